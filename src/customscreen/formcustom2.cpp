#include "customscreen/formcustom2.h"

#include "customscreen/clocktext.h"
#include "customscreen/customstate.h"
#include "customscreen/fonttext.h"
#include "customscreen/taglist.h"
#include "shared/webaddress.h"
#include "instruments/shadowlabel.h"
#include "platform/apperror.h"
#include "platform/colours.h"
#include "platform/designfont.h"
#include "platform/designstyle.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/inifile.h"
#include "platform/numbers.h"
#include "platform/picturebox.h"
#include "platform/pictureloader.h"
#include "platform/screenfit.h"
#include "platform/webview.h"
#include "ui_formcustom2.h"
#include "shared/viewerstate.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QLocale>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QMenu>
#include <QScreen>
#include <QShowEvent>
#include <QTime>
#include <QTimer>

namespace {
// Labels are laid out in the design's fixed pixels, so a font text's
// size in points maps to the same pixels as on the design screen.
constexpr int screenPixelsPerInch = 96;

QString key(const char *text)
{
    return QString::fromLatin1(text);
}

// Only the exact lower-case texts count.
bool isYes(const QString &v)
{
    return v == QLatin1String("yes");
}
bool showsWhen(const QString &v)
{
    return !v.isEmpty() && v != QLatin1String("no");
}
} // namespace

TFormcustom2::TFormcustom2(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TFormcustom2)
{
    ui->setupUi(this);
    // A dark desktop reaches our dialogs, not the colours and style this
    // window was designed in: its texts would turn light on the faces it
    // paints itself, or stay black on a dark style's faces.
    setPalette(designPalette());
    useDesignStyle(this);
    useDesignFont(this, QStringLiteral("MS Sans Serif"));
    setModal(true);
    // Files and the network fill these labels: never markup.
    for (QLabel *l : ui->canvas->findChildren<QLabel *>())
        l->setTextFormat(Qt::PlainText);

    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);
    Timer3 = new QTimer(this);
    Timer3->setInterval(5000);
    connect(Timer2, &QTimer::timeout, this, guard(this, &TFormcustom2::Timer2Timer));
    connect(Timer3, &QTimer::timeout, this, guard(this, &TFormcustom2::Timer3Timer));
    connect(ui->Button1, &QPushButton::clicked, this, guard(this, &TFormcustom2::Button1Click));

    buildMenus();
    buildLabelMenus();
    ui->canvas->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->canvas, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenuweb->popup(ui->canvas->mapToGlobal(p)); });
    // The movable objects open their menus on the right button's release
    // (eventFilter): a right press arms a drag, and the stock context-menu
    // event, which comes with the press here, would cut it short.
    QList<QWidget *> movable;
    for (int n = 1; n <= tagSlotCount; ++n)
        movable.append(tagLabel(n));
    for (int n = 1; n <= 4; ++n)
        movable.append(picture(n));
    movable.append(ui->Button1);
    for (QWidget *w : movable) {
        w->setContextMenuPolicy(Qt::PreventContextMenu);
        w->installEventFilter(this);
    }
    // The scrolled area grows with whatever is shown on it.
    for (QWidget *w : {static_cast<QWidget *>(ui->Imageback), static_cast<QWidget *>(ui->clock), ui->Web})
        w->installEventFilter(this);
    ui->ListBoxtags->installEventFilter(this);
    // Labels but 24 size themselves to their captions, the design's too.
    for (int n = 1; n <= tagSlotCount; ++n)
        if (n != 24) {
            tagLabel(n)->setCursor(Qt::PointingHandCursor);
            tagLabel(n)->adjustSize();
        }

    // Labels start in the form's font, label 24 in yellow Arial; the font
    // dialogs start from these.
    for (int n = 1; n <= tagSlotCount; ++n)
        labelFonts[n - 1] = FontDescription::windowFont();
    labelFonts[23].name = QStringLiteral("Arial");
    labelFonts[23].colour = 65535;
    applyFont(24, labelFonts[23]);
    if (auto *shadow = qobject_cast<ShadowLabel *>(tagLabel(24))) {
        shadow->setShadowColour(colorFromInt(10268080));
        shadow->setShadowOffset(3);
    }
    // A picture without a file keeps its design size as an empty frame, so
    // that its menu, the only way to load one, can be reached.
    for (int n = 1; n <= 4; ++n) {
        m_pictureDesignSize[n - 1] = picture(n)->size();
        picture(n)->setFramedWhenEmpty(true);
    }
    ColorDialogback = ui->canvas->palette().color(QPalette::Window);

    // The picker's list is the station program's vocabulary, shown as text.
    ui->ListBoxtags->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->ListBoxtags->setUniformItemSizes(true);
    ui->ListBoxtags->addItems(tagListLines());
    connect(ui->ListBoxtags, &QListWidget::itemClicked, this, guard(this, &TFormcustom2::ListBoxtagsClick));

    // The memo is never read; a screen left open for weeks must not grow it without end.
    ui->Memoerror->setMaximumBlockCount(1000);

    // The panel shows an empty white page until its first address, as a
    // browser control does; the page view fills it once created.
    auto *webLayout = new QVBoxLayout(ui->Web);
    webLayout->setContentsMargins(0, 0, 0, 0);
    ui->Web->setAutoFillBackground(true);
    QPalette webPalette = ui->Web->palette();
    webPalette.setColor(QPalette::Window, Qt::white);
    ui->Web->setPalette(webPalette);
    ui->Web->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->Web, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenuweb->popup(ui->Web->mapToGlobal(p)); });

    Timer3->start();
    guarded([this] { FormCreate(); });
}

TFormcustom2::~TFormcustom2()
{
    delete ui;
}

void TFormcustom2::buildMenus()
{
    auto radio = [this](QMenu *menu, const QString &yesName, const QString &noName, QAction *&yes, QAction *&no) {
        auto *group = new QActionGroup(menu);
        yes = menu->addAction(QStringLiteral("Yes"));
        no = menu->addAction(QStringLiteral("No"));
        yes->setObjectName(yesName);
        no->setObjectName(noName);
        for (QAction *a : {yes, no}) {
            a->setCheckable(true);
            group->addAction(a);
        }
        no->setChecked(true);
    };
    auto item = [](QMenu *menu, const QString &caption, const QString &name) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(name);
        return a;
    };

    PopupMenuweb = new QMenu(this);
    PopupMenuweb->setObjectName(QStringLiteral("PopupMenuweb"));
    item(PopupMenuweb, QStringLiteral("Tip: Hold down the CTRL key to resize objects"), QStringLiteral("Tip1"));
    QMenu *scroll = PopupMenuweb->addMenu(QStringLiteral("Show scroll bars"));
    radio(scroll, QStringLiteral("Yes1"), QStringLiteral("No1"), Yes1, No1);
    connect(item(PopupMenuweb, QStringLiteral("Set/load background image of this screen"),
                 QStringLiteral("Setloadbackgroundimageofthisscreen1")),
            &QAction::triggered, this, guard(this, &TFormcustom2::Setloadbackgroundimageofthisscreen1Click));
    connect(item(PopupMenuweb, QStringLiteral("Set background colour"), QStringLiteral("Setbackgroundcolour1")),
            &QAction::triggered, this, guard(this, &TFormcustom2::Setbackgroundcolour1Click));
    PopupMenuweb->addSeparator();
    const char *imageItems[] = {"Showcustomimage11", "Showcustomimage21", "Showimage31", "Showcustomimage41"};
    for (int n = 1; n <= 4; ++n) {
        QAction *a = item(PopupMenuweb, QStringLiteral("Show custom image %1").arg(n), QString::fromLatin1(imageItems[n - 1]));
        connect(a, &QAction::triggered, this, [this, n] { picture(n)->setVisible(!picture(n)->isVisible()); });
    }
    connect(item(PopupMenuweb, QStringLiteral("Show web window"), QStringLiteral("Showwebwindow1")),
            &QAction::triggered, this, guard(this, &TFormcustom2::Showwebwindow1Click));
    QAction *back = item(PopupMenuweb, QStringLiteral("Show back ground image"), QStringLiteral("Showbackgroundimage1"));
    connect(back, &QAction::triggered, this, [this] { ui->Imageback->setVisible(!ui->Imageback->isVisible()); });
    PopupMenuweb->addSeparator();
    for (int n = 1; n <= 24; ++n) {
        QAction *a = n < 24 ? item(PopupMenuweb, QStringLiteral("Show custom tag %1").arg(n),
                                   QStringLiteral("Showcustomtag%1").arg(n) + QLatin1Char('1'))
                            : item(PopupMenuweb, QStringLiteral("Show custom tag 24 (shadow text)"),
                                   QStringLiteral("Showcustomtag24shadowtext1"));
        connect(a, &QAction::triggered, this, [this, n] {
            guarded([&] {
                QLabel *l = tagLabel(n);
                l->setVisible(!l->isVisible());
                writeOption(QStringLiteral("custtag%1 vis").arg(n), l->isVisible());
            });
        });
    }
    Savesettingsnow1 = item(PopupMenuweb, QStringLiteral("Save settings now"), QStringLiteral("Savesettingsnow1"));
    connect(Savesettingsnow1, &QAction::triggered, this, guard(this, &TFormcustom2::Savesettingsnow1Click));

    PopupMenuweb2 = new QMenu(this);
    PopupMenuweb2->setObjectName(QStringLiteral("PopupMenuweb2"));
    using Handler = void (TFormcustom2::*)();
    for (auto [caption, name, handler] :
         {std::tuple<const char *, const char *, Handler>{"Load web page (on your hard drive)", "Loadwebpageonyourharddrive1",
                                                          &TFormcustom2::Loadwebpageonyourharddrive1Click},
          std::tuple<const char *, const char *, Handler>{
              "Load image from internet (you need to be already connected)",
              "Loadimagefrominternetyouneedtobealreadyconnected1",
              &TFormcustom2::Loadimagefrominternetyouneedtobealreadyconnected1Click},
          std::tuple<const char *, const char *, Handler>{"Remember last viewed image", "Rememberlastviewedimage1",
                                                          &TFormcustom2::Rememberlastviewedimage1Click},
          std::tuple<const char *, const char *, Handler>{"Refresh/load image", "Refreshloadimage1",
                                                          &TFormcustom2::Refreshloadimage1Click}})
        connect(item(PopupMenuweb2, QString::fromLatin1(caption), QString::fromLatin1(name)), &QAction::triggered,
                this, guard(this, handler));
    QMenu *autoLoad = PopupMenuweb2->addMenu(QStringLiteral("Auto load/refresh"));
    radio(autoLoad, QStringLiteral("Yes2"), QStringLiteral("No2"), Yes2, No2);

    QAction **yes[] = {&Yes7, &Yes8, &Yes9, &Yes11};
    QAction **no[] = {&No5, &No6, &no9, &No7};
    const char *yesNames[] = {"Yes7", "Yes8", "Yes9", "Yes11"};
    const char *noNames[] = {"No5", "No6", "no9", "No7"};
    const char *loadNames[] = {"Loadimage1", "Loadimage2", "MenuItem99", "MenuItem102"};
    Handler loads[] = {&TFormcustom2::Loadimage1Click, &TFormcustom2::Loadimage2Click, &TFormcustom2::MenuItem99Click,
                       &TFormcustom2::MenuItem102Click};
    for (int n = 1; n <= 4; ++n) {
        QMenu *m = new QMenu(this);
        m->setObjectName(QStringLiteral("PopupMenuimage%1").arg(n));
        PopupMenuimage[n - 1] = m;
        connect(item(m, QStringLiteral("Load image"), QString::fromLatin1(loadNames[n - 1])), &QAction::triggered, this,
                guard(this, loads[n - 1]));
        QMenu *reload = m->addMenu(QStringLiteral("Re load image each screen update"));
        radio(reload, QString::fromLatin1(yesNames[n - 1]), QString::fromLatin1(noNames[n - 1]), *yes[n - 1], *no[n - 1]);
    }

    // triggered, not toggled: the creation sets these items from the
    // settings, and that must write nothing back.
    const QString imageKey = QStringLiteral("update image %1 each");
    for (int n = 1; n <= 4; ++n) {
        connect(*yes[n - 1], &QAction::triggered, this, [this, n, imageKey] { guarded([&] { writeOption(imageKey.arg(n), true); }); });
        connect(*no[n - 1], &QAction::triggered, this, [this, n, imageKey] { guarded([&] { writeOption(imageKey.arg(n), false); }); });
    }
    connect(Yes1, &QAction::triggered, this, [this] {
        guarded([&] {
            writeOption(QStringLiteral("show screen scroll bars"), true);
            setBorderSizeable(true);
        });
    });
    connect(No1, &QAction::triggered, this, [this] {
        guarded([&] {
            writeOption(QStringLiteral("show screen scroll bars"), false);
            setBorderSizeable(false);
        });
    });
    connect(Yes2, &QAction::triggered, this, [this] { guarded([&] { writeOption(QStringLiteral("web image auto"), true); }); });
    connect(No2, &QAction::triggered, this, [this] { guarded([&] { writeOption(QStringLiteral("web image auto"), false); }); });
}

void TFormcustom2::writeOption(const QString &k, bool yes)
{
    viewerIni->writeString(customViewSection(), k, yes ? QStringLiteral("yes") : QStringLiteral("no"));
}

QLabel *TFormcustom2::tagLabel(int n) const
{
    return ui->canvas->findChild<QLabel *>(n <= 24 ? QStringLiteral("customtag%1").arg(n)
                                                   : QStringLiteral("Customtag%1").arg(n),
                                           Qt::FindDirectChildrenOnly);
}

PictureBox *TFormcustom2::picture(int n) const
{
    switch (n) {
    case 1:
        return ui->Image1;
    case 2:
        return ui->Image2;
    case 3:
        return ui->Image3;
    default:
        return ui->Image4;
    }
}

QAction *TFormcustom2::reloadYes(int n) const
{
    QAction *const items[] = {Yes7, Yes8, Yes9, Yes11};
    return items[n - 1];
}

OpenDialog &TFormcustom2::pictureDialog(int n)
{
    OpenDialog *const dialogs[] = {&OpenDialog2, &OpenDialog3, &OpenDialog5, &OpenDialog6};
    return *dialogs[n - 1];
}

qint64 TFormcustom2::fileSizeOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return -1;
    return info.isDir() ? 0 : info.size();
}

int TFormcustom2::readIntegerInto(const QString &k, int current) const
{
    return viewerIni->readInteger(customViewSection(), k, current);
}

void TFormcustom2::setCaption(int n, const QString &caption)
{
    QLabel *l = tagLabel(n);
    l->setText(caption);
    // Label 24 keeps the size it was given; the others fit their text.
    if (n != 24)
        l->adjustSize();
}

void TFormcustom2::applyFont(int n, const FontDescription &font)
{
    QLabel *l = n == 0 ? ui->clock : tagLabel(n);
    (n == 0 ? clockFont : labelFonts[n - 1]) = font;
    l->setFont(font.toQFont(screenPixelsPerInch));
    setTextColour(l, colorFromInt(font.colour));
    if (n != 24)
        l->adjustSize();
}

void TFormcustom2::loadPictureQuietly(PictureBox *box, const QString &path)
{
    if (fileSizeOf(path) <= 0)
        return;
    try {
        box->setPicture(PictureLoader::load(path));
    } catch (const AppError &e) {
        ui->Memoerror->appendPlainText(e.message());
    }
}

void TFormcustom2::setBorderSizeable(bool on)
{
    m_sizeable = on;
    if (on) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(size());
    }
    showScrollBars();
}

// The fixed frame shows no scroll bars, except where the screen cut the
// window short of its stored size: its content must stay in reach.
void TFormcustom2::showScrollBars()
{
    const Qt::ScrollBarPolicy bars = m_sizeable || m_cutShort ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    ui->scrollArea->setHorizontalScrollBarPolicy(bars);
    ui->scrollArea->setVerticalScrollBarPolicy(bars);
}

// A stored rectangle lands on a screen, at most as large as its free area;
// where that cuts the screen short, its content scrolls, also in the fixed
// frame. The stored rectangle stays as it was (a laptop away from its large
// screen must not shrink the layout for good) unless it lies on no screen.
void TFormcustom2::setWindowBounds(int left, int top, int w, int h)
{
    const QRect wanted(ScreenFit::boundedPosition(QPoint(left, top)), ScreenFit::boundedSize(QSize(w, h)));
    // Fitted with the window manager's frame around it.
    const QMargins frame = ScreenFit::frameOf(this);
    QRect r = ScreenFit::fitWindow(wanted.marginsAdded(frame));
    r = QRect(r.topLeft(), r.marginsRemoved(frame).size());
    m_shownBounds = r;
    // Against the size as stored, not as bounded to the screens, and also
    // where the rectangle lies on no screen and what is shown replaces it in
    // the settings: the content is as large as it was.
    m_cutShort = r.width() < w || r.height() < h;
    // What a screen can show in part is kept as stored; a size past the
    // bound or a rectangle on no screen is replaced by what is shown.
    // The stored values may be anything a file holds: the rectangle is made
    // of them only once its place needed no bound and its size is plausible,
    // where its far edge cannot overflow.
    const bool sane = wanted.topLeft() == QPoint(left, top) && ScreenFit::plausibleSize(QSize(w, h));
    m_storedBounds = sane && ScreenFit::onAnyScreen(QRect(left, top, w, h)) ? QRect(left, top, w, h) : r;
    if (!m_sizeable)
        setFixedSize(r.size());
    else
        resize(r.size());
    move(r.topLeft());
    showScrollBars();
}

void TFormcustom2::applyWebVisibility()
{
    const QString v = viewerIni->readString(customViewSection(), key("web vis"));
    if (v.isEmpty() || v == QLatin1String("no")) {
        ui->Button1->hide();
        ui->Web->resize(0, 0);
        QCoreApplication::processEvents();
    }
}

void TFormcustom2::FormCreate()
{
    // The station program looks for this marker. It and the empty graph
    // files made below are extras of the screen: without them the layout and the
    // tags still load.
    reportAndGoOn([] { ensureMarker(customFolder, QString::fromLatin1(creationMarkerName)); });
    // A fresh start: the screen's name and no pictures reloaded yet.
    screenId = QStringLiteral("client");
    imageReloadCount = 0;
    auto read = [](const QString &k) { return viewerIni->readString(customViewSection(), k); };

    // Reload options.
    for (int n = 1; n <= 4; ++n) {
        QAction *yes = reloadYes(n);
        QAction *no = yes->actionGroup()->actions().at(1);
        (isYes(read(QStringLiteral("update image %1 each").arg(n))) ? yes : no)->setChecked(true);
    }
    // Border.
    {
        const QString v = read(key("show screen scroll bars"));
        const bool on = v.isEmpty() || isYes(v);
        setBorderSizeable(on);
        (on ? Yes1 : No1)->setChecked(true);
    }
    setWindowTitle(QStringLiteral("Custom screen #") + screenId);
    // Background picture.
    {
        const QString name = viewerIni->readString(customScreenSection(), key("custom background"));
        OpenDialog4.FileName = name;
        if (isExistingFile(name))
            loadPictureQuietly(ui->Imageback, name);
    }
    // Background size.
    {
        const QString w = read(key("last background width"));
        if (!w.isEmpty()) {
            ui->Imageback->setAutoSize(false);
            ui->Imageback->setWidth(ScreenFit::boundedSize(QSize(strToInt(w), 0)).width());
        }
        const QString h = read(key("last background height"));
        if (!h.isEmpty())
            ui->Imageback->setHeight(ScreenFit::boundedSize(QSize(0, strToInt(h))).height());
    }
    // The web panel's address; an existing file is also where its file dialog starts.
    webAddress = read(key("last view web"));
    if (isExistingFile(webAddress))
        OpenDialog1.FileName = webAddress;
    // The empty graph files the station program fills, where they are missing.
    reportAndGoOn([] { createDefaultGraphFiles(dataFolder); });
    // Label positions.
    for (int n = 1; n <= tagSlotCount; ++n) {
        QLabel *l = tagLabel(n);
        const int left = readIntegerInto(QStringLiteral("last custtag%1 left").arg(n), l->x());
        const int top = readIntegerInto(QStringLiteral("last custtag%1 top").arg(n), l->y());
        l->move(ScreenFit::boundedPosition(QPoint(left, top)));
        if (n == 24) {
            const int w = readIntegerInto(key("last custtag24 width"), l->width());
            const int h = readIntegerInto(key("last custtag24 height"), l->height());
            l->resize(ScreenFit::boundedSize(QSize(w, h)));
        }
    }
    // Clock font.
    {
        const QString t = read(key("clock font value"));
        if (!t.isEmpty()) {
            StrToFont(t, tempFont);
            applyFont(0, tempFont);
        }
    }
    // Fonts and texts of the tag slots.
    for (int n = 1; n <= tagSlotCount; ++n) {
        const QString t = read(QStringLiteral("cust tag%1 font value").arg(n));
        if (!t.isEmpty()) {
            StrToFont(t, tempFont);
            applyFont(n, tempFont);
        }
        TagSlot &slot = tagSlots[n - 1];
        slot.tagText = read(QStringLiteral("cust tag%1 string").arg(n));
        slot.textBefore = read(QStringLiteral("cust tag%1 string before").arg(n));
        slot.textAfter = read(QStringLiteral("cust tag%1 string after").arg(n));
    }
    // The font dialogs start from the labels' fonts.
    for (int n = 1; n <= tagSlotCount; ++n)
        FontDialogcusttag[n - 1].Font = labelFonts[n - 1];
    // Visibility.
    for (int n = 1; n <= tagSlotCount; ++n)
        tagLabel(n)->setVisible(showsWhen(read(QStringLiteral("custtag%1 vis").arg(n))));
    ui->clock->setVisible(showsWhen(read(key("clock vis"))));
    for (int n = 1; n <= 4; ++n)
        picture(n)->setVisible(showsWhen(read(QStringLiteral("image%1 vis").arg(n))));
    // Web panel size.
    {
        const int w = readIntegerInto(key("last web width"), ui->Web->width());
        const int h = readIntegerInto(key("last web height"), ui->Web->height());
        ui->Web->resize(ScreenFit::boundedSize(QSize(w, h)));
    }
    applyWebVisibility();
    // Background picture visibility.
    {
        const QString v = read(key("imageback vis"));
        if (v.isEmpty() || v == QLatin1String("no"))
            ui->Imageback->hide();
    }
    // Background colour.
    {
        const QString v = read(key("back colour"));
        if (!v.isEmpty()) {
            ColorDialogback = colorFromInt(strToInt(v));
            QPalette pal = ui->canvas->palette();
            pal.setColor(QPalette::Window, ColorDialogback);
            ui->canvas->setPalette(pal);
        }
    }
    // Pictures, in the order 3, 4, 2, 1.
    for (int n : {3, 4, 2, 1}) {
        const QString name = read(QStringLiteral("last image%1 name").arg(n));
        if (isExistingFile(name)) {
            pictureDialog(n).FileName = name;
            loadPictureQuietly(picture(n), name);
        }
    }
    // Window.
    {
        const int w = readIntegerInto(key("last window width"), width());
        const int h = readIntegerInto(key("last window height"), height());
        const int l = readIntegerInto(key("last window left"), x());
        const int t = readIntegerInto(key("last window top"), y());
        setWindowBounds(l, t, w, h);
    }
    // Positions of the pictures, the web panel and its button.
    for (int n = 1; n <= 4; ++n) {
        PictureBox *p = picture(n);
        const int left = readIntegerInto(QStringLiteral("last image%1 left").arg(n), p->x());
        const int top = readIntegerInto(QStringLiteral("last image%1 top").arg(n), p->y());
        const QPoint at = ScreenFit::boundedPosition(QPoint(left, top));
        p->setBounds(at.x(), at.y(), p->width(), p->height());
    }
    {
        const int left = readIntegerInto(key("last web left"), ui->Web->x());
        const int top = readIntegerInto(key("last web top"), ui->Web->y());
        ui->Web->move(ScreenFit::boundedPosition(QPoint(left, top)));
    }
    ui->Button1->move(ui->Web->pos());
    // Clock.
    {
        const QRect r = ui->clock->geometry();
        const int left = readIntegerInto(key("last clock left"), r.x());
        const int top = readIntegerInto(key("last clock top"), r.y());
        const int w = readIntegerInto(key("last clock width"), r.width());
        const int h = readIntegerInto(key("last clock height"), r.height());
        ui->clock->setGeometry(QRect(ScreenFit::boundedPosition(QPoint(left, top)), ScreenFit::boundedSize(QSize(w, h))));
    }
    // Picture sizes.
    for (int n = 1; n <= 4; ++n)
        if (!read(QStringLiteral("last image%1 width").arg(n)).isEmpty())
            picture(n)->setAutoSize(false);
    for (int n = 1; n <= 4; ++n) {
        PictureBox *p = picture(n);
        const int w = readIntegerInto(QStringLiteral("last image%1 width").arg(n), p->width());
        const int h = readIntegerInto(QStringLiteral("last image%1 height").arg(n), p->height());
        const QSize size = ScreenFit::boundedSize(QSize(w, h));
        p->setBounds(p->x(), p->y(), size.width(), size.height());
        // Without a picture the control is its empty frame at its design
        // size; the 0 x 0 an earlier close may have stored counts as none.
        if (p->picture().isNull() && (p->autoSize() || p->width() == 0 || p->height() == 0)) {
            p->setAutoSize(false);
            p->setBounds(p->x(), p->y(), m_pictureDesignSize[n - 1].width(), m_pictureDesignSize[n - 1].height());
        }
    }
    // Everything the layout save writes back has now been loaded.
    m_layoutLoaded = true;
    // Web auto-load.
    bool autoLoad = false;
    {
        const QString v = read(key("web image auto"));
        autoLoad = v.isEmpty() || isYes(v);
        (autoLoad ? Yes2 : No2)->setChecked(true);
    }
    // The first refresh and the clock. The refresh reports its own failure and goes on.
    Button1Click();
    Timer2Timer();
    // An address that opens nothing (a Windows path) is reported; the
    // screen is there all the same.
    if (!webAddress.isEmpty() && autoLoad)
        reportAndGoOn([this] { navigateWeb(webAddress); });
    // From now on one timer runs the clock and the refresh every 5 s.
    Timer2->stop();
    Timer3->start();
    updateCanvasExtent();
}

void TFormcustom2::reportAndGoOn(const std::function<void()> &step)
{
    try {
        step();
    } catch (const AppError &e) {
        reportError(e.message());
    }
}

void TFormcustom2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

void TFormcustom2::FormShow()
{
    Timer2->start();
    applyWebVisibility();
}

// Escape and the window manager's close both end here (QDialog's close
// event rejects), so the close handler runs whichever way the window goes.
void TFormcustom2::reject()
{
    runClose();
    QDialog::reject();
}

void TFormcustom2::closeEvent(QCloseEvent *event)
{
    runClose();
    // A save that failed has shown its message; the window closes anyway.
    event->accept();
    QDialog::closeEvent(event);
}

void TFormcustom2::runClose()
{
    if (m_closeHandled)
        return;
    m_closeHandled = true;
    guarded([this] { FormClose(); });
}

void TFormcustom2::FormClose()
{
    Timer2->stop();
    Timer3->stop();
    // A creation that stopped early left design values in place of the
    // stored ones: saving them would overwrite the user's layout.
    if (m_layoutLoaded)
        BitBtn1Click();
}

void TFormcustom2::Savesettingsnow1Click()
{
    if (!m_layoutLoaded) {
        dialogs().message(this, QStringLiteral("The layout was not fully loaded, so it was not saved."));
        return;
    }
    BitBtn1Click();
}

void TFormcustom2::BitBtn1Click()
{
    const QString section = customViewSection();
    // All keys in one replacement of the file.
    IniFile::Batch batch(*viewerIni);
    auto put = [&](const QString &k, int v) { viewerIni->writeInteger(section, k, v); };
    // Positions and sizes as move() and resize() take them; each as stored
    // while it is still as fitted to the screen at the opening.
    auto kept = [](int now, int shown, int stored) { return now == shown ? stored : now; };
    put(key("last window width"), kept(width(), m_shownBounds.width(), m_storedBounds.width()));
    put(key("last window height"), kept(height(), m_shownBounds.height(), m_storedBounds.height()));
    put(key("last window left"), kept(x(), m_shownBounds.x(), m_storedBounds.x()));
    put(key("last window top"), kept(y(), m_shownBounds.y(), m_storedBounds.y()));
    for (int n = 1; n <= tagSlotCount; ++n) {
        QLabel *l = tagLabel(n);
        put(QStringLiteral("last custtag%1 left").arg(n), l->x());
        put(QStringLiteral("last custtag%1 top").arg(n), l->y());
        if (n == 24) {
            put(key("last custtag24 width"), l->width());
            put(key("last custtag24 height"), l->height());
        }
    }
    put(key("last clock left"), ui->clock->x());
    put(key("last clock top"), ui->clock->y());
    put(key("last clock width"), ui->clock->width());
    put(key("last clock height"), ui->clock->height());
    for (int n = 1; n <= 4; ++n) {
        put(QStringLiteral("last image%1 left").arg(n), picture(n)->x());
        put(QStringLiteral("last image%1 top").arg(n), picture(n)->y());
    }
    put(key("last web left"), ui->Web->x());
    put(key("last web top"), ui->Web->y());
    for (int n = 1; n <= 4; ++n) {
        put(QStringLiteral("last image%1 width").arg(n), picture(n)->width());
        put(QStringLiteral("last image%1 height").arg(n), picture(n)->height());
    }
    put(key("last web width"), ui->Web->width());
    put(key("last web height"), ui->Web->height());
    batch.commit();
}

void TFormcustom2::Button1Click()
{
    customnow();
}

void TFormcustom2::Timer2Timer()
{
    // The desktop's locale (the program sets no other default).
    const QLocale locale;
    ui->clock->setText(locale.toString(QTime::currentTime(), timeFormatWithoutZone(locale.timeFormat(QLocale::LongFormat))));
    ui->clock->adjustSize();
}

void TFormcustom2::Timer3Timer()
{
    Timer2Timer();
    customnow();
}

void TFormcustom2::customnow()
{
    bool anyOn = false;
    for (int n = 1; n <= 4; ++n)
        anyOn = anyOn || reloadYes(n)->isChecked();
    if (countReload(anyOn, imageReloadCount)) {
        for (int n = 1; n <= 4; ++n) {
            if (!reloadYes(n)->isChecked())
                continue;
            const QString name = pictureDialog(n).FileName;
            if (isExistingFile(name))
                loadPictureQuietly(picture(n), name);
        }
    }
    // A folder that stays full or read-only fails every 5 s: its message is
    // shown once, and again only after a refresh that wrote everything.
    try {
        exchangeTags(customFolder, tagSlots, [this](int n, const QString &caption) { setCaption(n, caption); },
                     &lastIoResult);
        m_refreshFailed = false;
    } catch (const AppError &e) {
        if (!m_refreshFailed) {
            m_refreshFailed = true;
            reportError(e.message());
        }
    }
}

// Menus of the tag labels. Their wordings differ from layout to layout and
// stand as they are.
void TFormcustom2::buildLabelMenus()
{
    for (int n = 1; n <= tagSlotCount; ++n) {
        if (n == 25)
            continue;
        auto *m = new QMenu(this);
        m->setObjectName(QStringLiteral("PopupMenucusttag%1").arg(n));
        PopupMenucusttag[n - 1] = m;
        const bool layoutA = n == 1;
        const bool layoutB = n >= 2 && n <= 15;
        const bool layoutD = n >= 26 && n != 31;
        QAction *font = m->addAction(QStringLiteral("Set font type/colour/size"));
        QAction *tag = m->addAction(QStringLiteral("Set the tag to use"));
        QAction *before = m->addAction(layoutA || layoutB ? QStringLiteral("Set label before the tag")
                                                          : QStringLiteral("Set the label before the tag"));
        QAction *after = m->addAction(layoutA ? QStringLiteral("Set label after the tag")
                                              : QStringLiteral("Set the label after the tag"));
        connect(font, &QAction::triggered, this, [this, n] { guarded([&] { Setfonttypecoloursize1Click(n); }); });
        if (n <= 24) {
            connect(tag, &QAction::triggered, this, [this, n] { guarded([&] { Setthetagtouse1Click(n); }); });
            connect(before, &QAction::triggered, this, [this, n] { guarded([&] { Setlabelbeforetag1Click(n); }); });
            connect(after, &QAction::triggered, this, [this, n] { guarded([&] { Setlabelaftertag1Click(n); }); });
        } else {
            // Slots 26 to 35 take their tags and texts from the settings only;
            // an item that would do nothing is shown as such.
            for (QAction *a : {tag, before, after})
                a->setEnabled(false);
            if (layoutD)
                m->addAction(QStringLiteral("Type in the tag to use"))->setEnabled(false);
        }
    }
}

QMenu *TFormcustom2::labelMenu(int n) const
{
    return PopupMenucusttag[(n == 25 ? 23 : n) - 1];
}

QMenu *TFormcustom2::menuOf(QWidget *object) const
{
    if (object == ui->Button1)
        return PopupMenuweb2;
    for (int n = 1; n <= 4; ++n)
        if (object == picture(n))
            return PopupMenuimage[n - 1];
    for (int n = 1; n <= tagSlotCount; ++n)
        if (object == tagLabel(n))
            return labelMenu(n);
    return nullptr;
}

bool TFormcustom2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->ListBoxtags)
        return filterTagList(event) || QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (watched->parent() == ui->canvas)
            updateCanvasExtent();
        return QDialog::eventFilter(watched, event);
    default:
        break;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        break;
    default:
        return QDialog::eventFilter(watched, event);
    }
    auto *w = qobject_cast<QWidget *>(watched);
    QMenu *menu = w ? menuOf(w) : nullptr;
    if (!menu)
        return QDialog::eventFilter(watched, event);
    // The button also clicks: its own handling of the left button goes on.
    const bool consume = w != ui->Button1;
    switch (event->type()) {
    // The second press of a double-click starts a drag like any press.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const QPoint p = static_cast<QMouseEvent *>(event)->position().toPoint();
        guarded([&] { objectMouseDown(w, p.x(), p.y()); });
        return consume;
    }
    case QEvent::MouseMove: {
        const QPoint p = static_cast<QMouseEvent *>(event)->position().toPoint();
        guarded([&] { objectMouseMove(w, p.x(), p.y()); });
        return consume;
    }
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(event);
        guarded([&] { objectMouseUp(w); });
        if (me->button() == Qt::RightButton)
            menu->popup(w->mapToGlobal(me->position().toPoint()));
        return consume;
    }
    default:
        return QDialog::eventFilter(watched, event);
    }
}

// The shown objects set the scrolled area's size, so the scroll bars
// appear while one lies beyond the visible part. Positions and sizes are
// bounded when loaded, and so is the area.
void TFormcustom2::updateCanvasExtent()
{
    QRect extent(0, 0, 1, 1);
    for (QObject *o : ui->canvas->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w == ui->ListBoxtags || w == ui->Memoerror || !w->isVisibleTo(ui->canvas))
            continue;
        const QRect r = w->geometry();
        if (!r.isEmpty())
            extent = extent.united(QRect(QPoint(0, 0), r.bottomRight()));
    }
    if (ui->canvas->minimumSize() != extent.size())
        ui->canvas->setMinimumSize(extent.size());
}

// Arrows move, typing jumps to a tag, Enter takes the tag as a click does,
// and Escape closes the list only, not the screen.
bool TFormcustom2::filterTagList(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    QListWidget *list = ui->ListBoxtags;
    switch (key->key()) {
    case Qt::Key_Escape:
        list->hide();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        guarded([this] { ListBoxtagsClick(); });
        return true;
    default:
        break;
    }
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isPrint() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - m_typedAt > QApplication::keyboardInputInterval())
        m_typedSearch.clear();
    m_typedAt = now;
    m_typedSearch += text;
    const int at = lineForTypedText(tagListLines(), m_typedSearch, qMax(0, list->currentRow()));
    if (at >= 0) {
        list->setCurrentRow(at);
        list->scrollToItem(list->item(at), QAbstractItemView::PositionAtTop);
    }
    return true;
}

// Neither the button nor the shift state counts: a right press drags too.
// Qt keeps sending the pressed widget the moves and the release until the
// release, which is the capture the protocol asks for.
void TFormcustom2::objectMouseDown(QWidget *, int x, int y)
{
    dragStartX = x;
    dragStartY = y;
    dragActive = true;
}

// The point pressed stays under the pointer: x and y are relative to the
// object, which moves with them.
void TFormcustom2::objectMouseMove(QWidget *sender, int x, int y)
{
    if (!dragActive)
        return;
    const int dx = x - dragStartX;
    const int dy = y - dragStartY;
    if (auto *box = qobject_cast<PictureBox *>(sender)) {
        box->setLeft(box->x() + dx);
        box->setTop(box->y() + dy);
        return;
    }
    sender->move(sender->x() + dx, sender->y() + dy);
    // The web panel follows its button.
    if (sender == ui->Button1)
        ui->Web->move(ui->Web->x() + dx, ui->Web->y() + dy);
}

void TFormcustom2::objectMouseUp(QWidget *)
{
    if (dragActive)
        dragActive = false;
}

void TFormcustom2::ListBoxtagsClick()
{
    const QListWidgetItem *selected = ui->ListBoxtags->currentItem();
    if (!selected)
        return;
    QString tag = tagFromLine(selected->text());
    if (tag == QLatin1String(metarReportTag)) {
        const std::optional<QString> report = dialogs().inputBox(
            this, QString(), QStringLiteral("Please type in the metar to use (e.g NZAA.MET, then press ENTER"), QString());
        // Cancel leaves the slot's tag and the open list as they were.
        if (!report)
            return;
        tag += *report;
    }
    if (pickerSlot >= 1 && pickerSlot <= 24) {
        const int n = pickerSlot;
        // Stored first: a tag the settings refuse changes nothing.
        viewerIni->writeString(customViewSection(), QStringLiteral("cust tag%1 string").arg(n), tag);
        setCaption(n, tag);
        ui->ListBoxtags->hide();
        tagSlots[n - 1].tagText = tag;
    }
    customnow();
    // A title label shows a placeholder until the next refresh gives it its texts.
    for (int n = 1; n <= 24; ++n) {
        const TagSlot &slot = tagSlots[n - 1];
        if (slot.tagText == QLatin1String(ownLabelTag) && slot.textBefore.isEmpty()) {
            setCaption(n, QStringLiteral("temptag%1").arg(n));
            break;
        }
    }
}

void TFormcustom2::Setfonttypecoloursize1Click(int n)
{
    FontDialog &dialog = FontDialogcusttag[n - 1];
    const std::optional<FontChoice> choice =
        dialogs().font(this, dialog.Font.toQFont(screenPixelsPerInch), colorFromInt(dialog.Font.colour));
    if (!choice)
        return;
    const FontDescription font =
        FontDescription::fromQFont(choice->font, colorToInt(choice->colour), screenPixelsPerInch);
    viewerIni->writeString(customViewSection(), QStringLiteral("cust tag%1 font value").arg(n), FontToStr(font));
    dialog.Font = font;
    applyFont(n, font);
}

void TFormcustom2::Setthetagtouse1Click(int n)
{
    pickerSlot = qint16(n);
    QLabel *l = tagLabel(n);
    ui->ListBoxtags->move(l->x(), l->y());
    ui->ListBoxtags->show();
    ui->ListBoxtags->raise();
    ui->ListBoxtags->setFocus(Qt::OtherFocusReason);
    if (ui->ListBoxtags->currentRow() < 0)
        ui->ListBoxtags->setCurrentRow(0);
    m_typedSearch.clear();
}

void TFormcustom2::Setlabelbeforetag1Click(int n)
{
    askLabelText(n, true);
}

void TFormcustom2::Setlabelaftertag1Click(int n)
{
    askLabelText(n, false);
}

void TFormcustom2::askLabelText(int n, bool before)
{
    const std::optional<QString> text = dialogs().inputBox(
        this, QString(),
        before ? QStringLiteral("Please type in the label before the tag, then press ENTER")
               : QStringLiteral("Please type in the label after the tag, then press ENTER"),
        QString());
    if (!text)
        return;
    viewerIni->writeString(customViewSection(),
                           QString::fromLatin1(before ? "cust tag%1 string before" : "cust tag%1 string after").arg(n), *text);
    (before ? tagSlots[n - 1].textBefore : tagSlots[n - 1].textAfter) = *text;
    customnow();
}

// A failed load raises before anything changed. The picture takes its
// natural size for the load only; the name is stored last, so a name the
// settings refuse (a line break in it) still leaves the picture shown.
void TFormcustom2::loadImageInto(PictureBox *box, OpenDialog &dialog, const QString &section, const QString &k)
{
    const std::optional<QString> name =
        dialogs().openFile(this, QString(), startFolder(dialog.FileName), PictureLoader::dialogFilter());
    if (!name) {
        box->setAutoSize(false);
        return;
    }
    const QImage image = PictureLoader::load(*name);
    box->setAutoSize(true);
    box->setPicture(image);
    box->setAutoSize(false);
    dialog.FileName = *name;
    viewerIni->writeString(section, k, *name);
}

void TFormcustom2::Loadimage1Click()
{
    loadImageInto(ui->Image1, OpenDialog2, customViewSection(), key("last image1 name"));
}

void TFormcustom2::Loadimage2Click()
{
    loadImageInto(ui->Image2, OpenDialog3, customViewSection(), key("last image2 name"));
}

void TFormcustom2::MenuItem99Click()
{
    loadImageInto(ui->Image3, OpenDialog5, customViewSection(), key("last image3 name"));
}

void TFormcustom2::MenuItem102Click()
{
    loadImageInto(ui->Image4, OpenDialog6, customViewSection(), key("last image4 name"));
}

void TFormcustom2::Setloadbackgroundimageofthisscreen1Click()
{
    loadImageInto(ui->Imageback, OpenDialog4, customScreenSection(), key("custom background"));
}

void TFormcustom2::Setbackgroundcolour1Click()
{
    const std::optional<QColor> c = dialogs().colour(this, ColorDialogback);
    if (!c)
        return;
    viewerIni->writeString(customViewSection(), key("back colour"), QString::number(colorToInt(*c)));
    ColorDialogback = *c;
    QPalette pal = ui->canvas->palette();
    pal.setColor(QPalette::Window, *c);
    ui->canvas->setPalette(pal);
}

WebView *TFormcustom2::webView()
{
    if (!m_webView) {
        m_webView = createWebView(ui->Web);
        ui->Web->layout()->addWidget(m_webView);
        // The screen's menu over the panel, in place of the page's own.
        m_webView->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_webView, &QWidget::customContextMenuRequested, this,
                [this](const QPoint &p) { PopupMenuweb->popup(m_webView->mapToGlobal(p)); });
    }
    return m_webView;
}

void TFormcustom2::navigateWeb(const QString &address)
{
    webView()->navigate(webPanelTarget(address));
}

// The open dialogs start where their current file lies.
QString TFormcustom2::startFolder(const QString &fileName) const
{
    const QString folder = folderPart(fileName);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void TFormcustom2::Loadwebpageonyourharddrive1Click()
{
    const std::optional<QString> name = dialogs().openFile(this, QString(), startFolder(OpenDialog1.FileName), QString());
    if (!name)
        return;
    const QString target = webPanelTarget(*name);
    OpenDialog1.FileName = *name;
    webAddress = *name;
    webView()->navigate(target);
}

void TFormcustom2::Loadimagefrominternetyouneedtobealreadyconnected1Click()
{
    const std::optional<QString> typed =
        dialogs().inputBox(this, QString(), QStringLiteral("Please type in the URL, then press ENTER"), QString());
    if (!typed)
        return;
    // An address that cannot be opened is refused before it replaces the last good one.
    const QString target = webPanelTarget(*typed);
    webAddress = *typed;
    webView()->navigate(target);
}

void TFormcustom2::Rememberlastviewedimage1Click()
{
    viewerIni->writeString(customViewSection(), key("last view web"), webAddress);
}

void TFormcustom2::Refreshloadimage1Click()
{
    if (!webAddress.isEmpty())
        navigateWeb(webAddress);
}

void TFormcustom2::Showwebwindow1Click()
{
    const bool show = ui->Web->width() < 2;
    writeOption(key("web vis"), show);
    if (show) {
        ui->Web->resize(513, 433);
        ui->Button1->show();
    } else {
        ui->Button1->hide();
        ui->Web->resize(0, 0);
    }
}
