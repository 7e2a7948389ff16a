#include "viewer/mainform.h"
#include "sidewindows/formgraphs.h"

#include "viewer/formunits.h"
#include "sidewindows/formnexstorm.h"
#include "instruments/repaintpacer.h"
#include "platform/addresstext.h"
#include "platform/apperror.h"
#include "platform/atomicfile.h"
#include "platform/autostart.h"
#include "platform/colours.h"
#include "platform/designfont.h"
#include "platform/designstyle.h"
#include "platform/folders.h"
#include "platform/httpclient.h"
#include "platform/inifile.h"
#include "platform/multicastreceiver.h"
#include "platform/numbers.h"
#include "platform/screenfit.h"
#include "platform/textfiles.h"
#include "platform/trayicon.h"
#include "platform/windowactions.h"
#include "sidewindows/formimageview.h"
#include "sidewindows/formweb.h"
#include "sidewindows/formwebcam.h"
#include "shared/displaytexts.h"
#include "viewer/settingsload.h"
#include "shared/settingsrules.h"
#include "viewer/toolbaricons.h"
#include "viewer/traypicture.h"
#include "customscreen/formcustom2.h"
#include "ui_formunits.h"
#include "ui_mainform.h"
#include "shared/viewerstate.h"
#include "viewer/mainstate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace {
const QString degC = QStringLiteral("\u00B0C");
const QString degF = QStringLiteral("\u00B0F");

QTimer *makeTimer(QObject *parent, int interval, bool enabled)
{
    auto *t = new QTimer(parent);
    t->setInterval(interval);
    if (enabled)
        t->start();
    return t;
}

// The wind unit the settings window has ticked, read at every use.
WindUnit windUnit()
{
    Ui::TFormunits *u = Formunits->ui;
    if (u->windinmph->isChecked())
        return WindUnit::Mph;
    if (u->windinkmh->isChecked())
        return WindUnit::Kmh;
    if (u->windinms->isChecked())
        return WindUnit::Ms;
    if (u->windinbft->isChecked())
        return WindUnit::Beaufort;
    return WindUnit::Knots;
}

// Ranges only widen during a run: a threshold moves an end outwards, never in.
void widenLow(Gauge *g, double v)
{
    if (v < g->valueFrom())
        g->setValueFrom(v);
}
void widenHigh(Gauge *g, double v)
{
    if (v > g->valueTo())
        g->setValueTo(v);
}

// The wind scales' top in a unit, as a start in it lays them out.
int defaultWindGraphTop(WindUnit unit)
{
    if (unit == WindUnit::Kmh)
        return 100;
    if (unit == WindUnit::Ms)
        return 25;
    return 50;
}

double fahrenheit(double c)
{
    return c * 1.8 + 32;
}

// The station's name in its fixed place: a name too long for it ends in
// "…" and shows whole in the tool tip. Every record repeats the name, so an
// unchanged one is recognised before any measuring.
void setStationName(QLabel *label, const QString &name)
{
    if (name == label->text() || (!label->toolTip().isEmpty() && name == label->toolTip()))
        return;
    const QString shown = label->fontMetrics().elidedText(name, Qt::ElideRight, label->contentsRect().width());
    label->setText(shown);
    label->setToolTip(shown == name ? QString() : name);
}

} // namespace

Tmainform::Tmainform(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::Tmainform)
{
    mainform = this;
    ui->setupUi(this);
    useDesignFont(this, QStringLiteral("MS Sans Serif"));
    useDesignStyle(this);
    setWindowIcon(applicationIcon());
    setDesignValues();
    // A label whose text changes asks its parent to lay out again: a posted
    // event, and with it a pass of the event loop of its own, for every
    // record. These sit at fixed places in a window without layouts, so
    // their size is fixed and the request never goes out.
    for (QLabel *l : {ui->stationname, ui->time, ui->solarreading, ui->Labellightningcounts, ui->Label30})
        l->setFixedSize(l->size());
    // Records may come faster than frames: paint what they changed once a frame.
    auto *pacer = new RepaintPacer(this);

    Timer1 = makeTimer(this, 2500, true);
    Timer2 = makeTimer(this, 1000, true);
    ledtimer = makeTimer(this, 1000, false);
    hidetimer = makeTimer(this, 1000, false);
    shiftwind = makeTimer(this, 10, false);
    shiftwind->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, guard(this, &Tmainform::Timer1Timer));
    connect(Timer2, &QTimer::timeout, this, guard(this, &Tmainform::Timer2Timer));
    connect(ledtimer, &QTimer::timeout, this, guard(this, &Tmainform::ledtimerTimer));
    connect(hidetimer, &QTimer::timeout, this, guard(this, &Tmainform::hidetimerTimer));
    connect(shiftwind, &QTimer::timeout, this, guard(this, &Tmainform::shiftwindTimer));

    client = new MulticastReceiver(this);
    // Any host may send a malformed datagram: its message must not stop
    // reception while the box waits for OK.
    connect(client, &MulticastReceiver::dataIn, this,
            [this](const QByteArray &text) { guardedLater([&] { clientDataIn(text); }); });
    // Records that come while a repaint is held wait in the socket and are
    // all read just before it goes out: every frame shows what it showed
    // when each record was read as it came, for one pass of the event loop
    // per frame in place of one per record.
    connect(pacer, &RepaintPacer::repaintHeld, client, [this] { client->setDeferred(true); });
    connect(pacer, &RepaintPacer::aboutToRepaint, client, [this] { client->setDeferred(false); });
    httpgetfile = new HttpClient(this);
    // A record file is small: a server that sends nothing for this long has
    // stalled, and one still sending after the deadline is trickling; either
    // way the tick, which waits for the download, goes on without it.
    httpgetfile->setTimeoutMs(10000);
    httpgetfile->setDeadlineMs(30000);
    // Only the first line is used; a record is a few kilobytes.
    httpgetfile->setMaximumSize(1024 * 1024);
    // A 204, an empty 200 or an error page is no record: the last good file stays.
    httpgetfile->setBodyCheck([](const QByteArray &line) {
        return splitRecord(line).view(0) == u"12345";
    });
    // The memo is never read; with the server down a poll every 2.5 s adds
    // a line, and a day's lines must not pile up without end.
    ui->Memo1->setMaximumBlockCount(1000);
    connect(httpgetfile, &HttpClient::error, this, guard(this, &Tmainform::httpgetfileError));
    connect(httpgetfile, &HttpClient::finished, this, guard(this, &Tmainform::downloadFinished));
    FormTrayIcon1 = new TrayIcon(this);
    connect(FormTrayIcon1, &TrayIcon::quitRequested, this, &QWidget::close);
    windowActions = new WindowActions(this, ui->menuWindow, FormTrayIcon1);
    RaylightAutostart1 = std::make_unique<Autostart>();

    buildToolBar();
    applyChrome();
    // The panel takes the focus at start: a focus frame on "Bookmark #1"
    // would read as that bookmark being chosen. Tab still reaches the buttons.
    ui->centralwidget->setFocusPolicy(Qt::ClickFocus);
    ui->centralwidget->setFocus(Qt::OtherFocusReason);
    connect(ui->Button1, &QPushButton::clicked, this, guard(this, &Tmainform::Button1Click));
    connect(ui->Button7, &QPushButton::clicked, this, guard(this, &Tmainform::resetall));
    connect(ui->AbRockerSwitch1, &QAbstractButton::clicked, this, guard(this, &Tmainform::AbRockerSwitch1Click));
    connect(ui->Button2, &QPushButton::clicked, this, guard(this, &Tmainform::Button2Click));
    connect(ui->Button3, &QPushButton::clicked, this, guard(this, &Tmainform::Button3Click));
    connect(ui->Button4, &QPushButton::clicked, this, guard(this, &Tmainform::Button4Click));
    connect(ui->Button5, &QPushButton::clicked, this, guard(this, &Tmainform::Button5Click));
    connect(ui->Button6, &QPushButton::clicked, this, guard(this, &Tmainform::Button6Click));

    guarded([this] { FormCreate(); });
}

Tmainform::~Tmainform()
{
    client->setActive(false);
    delete Formunits; // a child, but it must go while the main window's controls it reads still exist
    if (mainform == this)
        mainform = nullptr;
    delete ui;
}

void Tmainform::setDesignValues()
{
    Ui::Tmainform *m = ui;
    const QString kts = QStringLiteral("kts");
    m->gustdial->setRange(0, 50);
    m->gustdial->setValueUnit(kts);
    m->averagedial->setRange(0, 50);
    m->averagedial->setValueUnit(kts);
    m->AbCompass1->setRange(0, 360);
    m->AbCompass1->setValueUnit(QStringLiteral("\u00B0"));
    m->AbGearDial->setRange(0, 360);
    for (Thermometer *t : {m->temperaturedial, m->heatindexdial, m->indoortempdial, m->dewpointdial}) {
        t->setRange(-20, 30);
        t->setValueUnit(degC);
    }
    m->windchill->setRange(0, 30);
    m->windchill->setValueUnit(degC);
    m->windchill->setName1(QStringLiteral("Wind chill"));
    m->windchill->setName2(QStringLiteral("depression"));
    m->humiditydial->setRange(0, 100);
    m->humiditydial->setValueUnit(QStringLiteral("%"));
    m->barometerdial->setRange(970, 1040);
    m->barometerdial->setValueUnit(QStringLiteral("mb"));
    m->indoorhumdial->setRange(0, 100);
    m->indoorhumdial->setValueUnit(QStringLiteral("%"));
    m->cloudheight->setRange(0, 12000);
    m->cloudheight->setValueUnit(QStringLiteral("ft"));
    m->cloudheight->setName1(QStringLiteral("Cloud base"));
    m->cloudheight->setName2(QStringLiteral("height (est.)"));
    m->raintoday->setRange(0, 50);
    m->raintoday->setValueUnit(QStringLiteral("mm"));
    m->trend->setTimeScale(10);
    // The trend spans what its scale beside it shows, so line and scale agree.
    m->trend->setValueFrom(1, -20);
    m->trend->setValueTo(1, 40);
    m->trend->setValueUnit(1, degC);
    m->trend->setValueFrom(2, 0);
    m->trend->setValueTo(2, 100);
    m->trend->setValueUnit(2, QStringLiteral("%"));
    m->trend2->setTimeScale(10);
    m->trend2->setValueFrom(1, 0);
    m->trend2->setValueTo(1, 360);
    m->trend2->setValueUnit(1, QStringLiteral("\u00B0"));
    m->trend2->setValueFrom(2, 0);
    m->trend2->setValueTo(2, 50);
    m->trend2->setValueUnit(2, kts);
    m->tempscale->setRange(-20, 40);
    m->AbVMeter1->setRange(0, 100);
    m->dirscale->setRange(0, 360);
    m->windscale->setRange(0, 50);
    // The scales right of the trends face them.
    m->AbVMeter1->setMirrored(true);
    m->windscale->setMirrored(true);
    m->datainled->setCaption(QStringLiteral("Updated"));
    m->datainled->setChecked(false);
    m->AbRockerSwitch1->setToolTip(QStringLiteral("Change wind speed scale"));
    m->Labellightning->hide();
    m->Labellightningcounts->hide();
    m->Memo1->hide();
    // Labels show texts from records and files: never as markup.
    for (QLabel *label : findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
}

void Tmainform::buildToolBar()
{
    QToolBar *bar = ui->ToolBar1;
    bar->setMovable(false);
    bar->setIconSize(QSize(24, 24));
    auto add = [&](int picture, const QString &hint) {
        QAction *a = bar->addAction(toolBarIcon(picture), hint);
        a->setToolTip(hint);
        return a;
    };
    // Separators stand between the buttons, as the original layout had them.
    ToolButton1 = add(0, QStringLiteral("Setup Units/Colours"));
    bar->addSeparator();
    ToolButton2 = add(1, QStringLiteral("Show web cam image/movie"));
    bar->addSeparator();
    ToolButton3 = add(2, QStringLiteral("View graphs"));
    bar->addSeparator();
    ToolButton5 = add(3, QStringLiteral("Nexstorm lightning strikes"));
    bar->addSeparator();
    ToolButton9 = add(4, QStringLiteral("Image viewer"));
    bar->addSeparator();
    ToolButton11 = add(5, QStringLiteral("Web browser"));
    bar->addSeparator();
    ToolButton13 = add(6, QString());
    ToolButton13->setToolTip(QString());
    connect(ToolButton1, &QAction::triggered, this, guard(this, &Tmainform::ToolButton1Click));
    connect(ToolButton2, &QAction::triggered, this, guard(this, &Tmainform::ToolButton2Click));
    connect(ToolButton3, &QAction::triggered, this, guard(this, &Tmainform::ToolButton3Click));
    connect(ToolButton5, &QAction::triggered, this, guard(this, &Tmainform::ToolButton5Click));
    connect(ToolButton9, &QAction::triggered, this, guard(this, &Tmainform::ToolButton9Click));
    connect(ToolButton11, &QAction::triggered, this, guard(this, &Tmainform::ToolButton11Click));
    connect(ToolButton13, &QAction::triggered, this, guard(this, &Tmainform::ToolButton13Click));
}

void Tmainform::applyChrome()
{
    // Dark chrome around the black instrument panel, so the gauges, not the
    // menu and tool bar, catch the eye. Each sheet sits on the widget it
    // styles and never on the window: a sheet there would reach the settings
    // window and every dialog parented to this one. The labels keep the
    // palettes the colour scheme gives them.
    ui->menubar->setStyleSheet(QStringLiteral(
        "QMenuBar { background: #1c1f24; color: #dfe3ea; }"
        "QMenuBar::item { padding: 3px 10px; background: transparent; }"
        "QMenuBar::item:selected { background: #343a44; }"
        "QMenuBar:focus { border-bottom: 1px solid #f0c23c; }"));
    ui->ToolBar1->setStyleSheet(QStringLiteral(
        "QToolBar { background: #1c1f24; border: none; border-bottom: 1px solid #2c313a; padding: 2px; spacing: 2px; }"
        "QToolBar::separator { background: #3a404a; width: 1px; margin: 6px 4px 6px 3px; }"
        "QToolButton { border: 1px solid transparent; border-radius: 4px; padding: 2px; }"
        "QToolButton:hover { background: #343a44; }"
        "QToolButton:pressed { background: #262b33; }"
        "QToolButton:focus { border-color: #f0c23c; }"));
    ui->centralwidget->setStyleSheet(QStringLiteral(
        "QPushButton { background: #2a2f37; color: #e4e8ee; border: 1px solid #4a515c; border-radius: 3px;"
        "  padding: 1px 4px; }"
        "QPushButton:hover { background: #363c46; border-color: #6a7381; }"
        "QPushButton:pressed { background: #1f2329; }"
        "QPushButton:focus { border: 2px solid #f0c23c; padding: 0px 3px; }"));
}

void Tmainform::FormCreate()
{
    trayBitmap = QImage();
    // Hints are always on for Qt widgets; the dials' tool tips carry the extremes.
    startHideDone = false;
    firstNeedleMove = true;
    startCaption = windowTitle();
    httpPaused = false;
    bookmarkChosen = false;
    firstRecordPending = true;

    programFolder = executableFolder();
    openSettingsStores(programFolder);
    // Temporaries a killed write left behind; a running instance's are younger.
    for (const QString &written : {viewerIni->fileName(), screenIni->fileName(),
                                   programFolder + QStringLiteral("skyglassrawdata.txt"),
                                   programFolder + QStringLiteral("clientraw.txt"), RaylightAutostart1->entryPath()})
        AtomicFile::removeStaleTemporaries(written);
    customFolder = startCustomFolder(*viewerIni, programFolder);
    // Every folder the program writes into: downloads, pictures and pages
    // beside the program, request files, the graphs' data files.
    // The two settings files share a folder, often the program's too: each
    // folder is read once.
    QStringList folders{folderPart(viewerIni->fileName()), folderPart(screenIni->fileName()), programFolder,
                        customFolder, folderPart(RaylightAutostart1->entryPath()),
                        viewerIni->readString(QStringLiteral("graphs"), QStringLiteral("datalocation"))};
    folders.removeDuplicates();
    for (const QString &folder : std::as_const(folders))
        AtomicFile::removeStaleTemporariesIn(folder);
    // A settings file that is not read would otherwise only show as lost settings.
    for (const IniFile *store : {viewerIni, screenIni})
        if (const QString why = store->fault(); !why.isEmpty())
            reportErrorLater(why);

    // Centred on the screen when first shown; on a screen smaller than the
    // window (a small one, or a scaled desktop) it fits the screen and its
    // gauges scroll under the tool bar.
    if (QScreen *s = QGuiApplication::primaryScreen()) {
        QRect wanted(QPoint(), size());
        wanted.moveCenter(s->availableGeometry().center());
        ScreenFit::placeInReach(this, wanted.topLeft());
    }
}

void Tmainform::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Always on top re-shows the window for its new flags: no showing, so the
    // listener keeps a bookmark's port and the settings window its texts.
    if (!event->spontaneous() && !windowActions->changingFlags())
        guarded([this] { formshow(); });
}

void Tmainform::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    if (!event->spontaneous() && !windowActions->changingFlags())
        guarded([this] { formhide(); });
}

void Tmainform::closeEvent(QCloseEvent *event)
{
    guarded([this] { FormClose(); });
    QMainWindow::closeEvent(event);
    // The program ends with its main window, also while the settings window is open.
    qApp->quit();
}

void Tmainform::formshow()
{
    mainWindowShown = true;
    SettingsLoad load(*viewerIni);
    // A bad value in one step never keeps the later steps from running.
    const auto report = qScopeGuard([&load] { load.report(); });

    if (!settingsWindowCreated) {
        settingsWindowCreated = true;
        Formunits = new TFormunits(this);
        applyColourScheme(load);
        applyUnitRanges();
    }
    restartListener(load);
    if (!dataStatus.hasRecord())
        showWaiting();
    if (viewerIni->readString(QStringLiteral("clientrawfile"), QStringLiteral("start hide")) == QLatin1String("yes"))
        hidetimer->start();
}

void Tmainform::applyColourScheme(SettingsLoad &load)
{
    const QString section = QStringLiteral("Weather dials colour");
    // A line colour applies only when stored; the scheme colours have defaults.
    auto colour = [&](const char *key, std::optional<int> fallback) -> std::optional<QColor> {
        if (auto v = load.integer(section, QLatin1String(key)))
            return colorFromInt(*v);
        if (fallback)
            return colorFromInt(*fallback);
        return std::nullopt;
    };
    // A line colour never stored leaves the line as it is drawn, and its
    // dialog opens on that colour, not on black.
    auto line = [&](const char *key, ColorDialog &dialog, MiniTrend *trend, int channel) {
        if (auto c = colour(key, std::nullopt))
            trend->setSignalColor(channel, *c);
        dialog.color = trend->signalColor(channel);
    };
    line("temp line", ColorDialogtempline, ui->trend, 1);
    line("hum line", ColorDialoghumline, ui->trend, 2);
    line("wind line", ColorDialogwindline, ui->trend2, 2);
    line("dir line", ColorDialogdirline, ui->trend2, 1);
    ColorDialogbackground.color = *colour("background", 0);
    applyBackgroundColour(ColorDialogbackground.color);
    ColorDialognumbers.color = *colour("numbers", 65280);
    applyNumbersColour(ColorDialognumbers.color);
    ColorDialogheadings.color = *colour("headings", 16777215);
    applyHeadingsColour(ColorDialogheadings.color);
}

void Tmainform::applyBackgroundColour(const QColor &c)
{
    Ui::Tmainform *m = ui;
    QPalette pal = m->centralwidget->palette();
    pal.setColor(QPalette::Window, c);
    m->centralwidget->setPalette(pal);
    m->centralwidget->setAutoFillBackground(true);
    QPalette dp = m->direction_disp->palette();
    dp.setColor(QPalette::Window, c);
    m->direction_disp->setPalette(dp);
    m->direction_disp->setAutoFillBackground(true);
    m->cloudheight->setOuterBevelColor(c);
    m->AbCompass1->setOuterBevelColor(c);
    for (Gauge *g : std::initializer_list<Gauge *>{m->temperaturedial, m->dewpointdial, m->indoortempdial,
                                                    m->heatindexdial, m->windchill, m->cloudheight})
        g->setValueBevelColor(c);
}

void Tmainform::applyNumbersColour(const QColor &c)
{
    Ui::Tmainform *m = ui;
    for (QWidget *w : {static_cast<QWidget *>(m->Label3), static_cast<QWidget *>(m->Label1),
                       static_cast<QWidget *>(m->Labellightning), static_cast<QWidget *>(m->Labellightningcounts),
                       static_cast<QWidget *>(m->solarreading), static_cast<QWidget *>(m->direction_disp)})
        setTextColour(w, c);
    m->trend->setFontColor(c);
    m->trend2->setFontColor(c);
    for (Gauge *g : std::initializer_list<Gauge *>{m->humiditydial, m->gustdial, m->averagedial, m->barometerdial,
                                                    m->indoorhumdial, m->raintoday})
        g->setUnitFontColor(c);
    for (Gauge *g : std::initializer_list<Gauge *>{m->gustdial, m->averagedial, m->humiditydial, m->barometerdial,
                                                    m->heatindexdial, m->temperaturedial, m->dewpointdial,
                                                    m->indoortempdial, m->indoorhumdial, m->raintoday,
                                                    m->cloudheight})
        g->setScaleFontColor(c);
    for (Gauge *g : std::initializer_list<Gauge *>{m->heatindexdial, m->windchill, m->temperaturedial,
                                                    m->dewpointdial, m->indoortempdial, m->cloudheight})
        g->setValueFontColor(c);
    m->Shape2->setStyleSheet(QStringLiteral("QFrame#Shape2 { border: 2px solid %1; background: transparent; }")
                                 .arg(c.name()));
}

void Tmainform::applyHeadingsColour(const QColor &c)
{
    Ui::Tmainform *m = ui;
    for (QWidget *w : {m->Label2, m->Label4, m->Label5, m->Label6, m->Label7, m->Label8, m->Label9, m->Label10,
                       m->Label11, m->Label12, m->Label13, m->Label14, m->Label15, m->Label16, m->Label17,
                       m->Label18, m->Label19, m->Label20, m->Label21, m->Label30, m->Label31, m->stationname,
                       m->time})
        setTextColour(w, c);
    m->datainled->setFontColor(c);
    for (Gauge *g : std::initializer_list<Gauge *>{m->temperaturedial, m->dewpointdial, m->indoortempdial,
                                                    m->heatindexdial, m->windchill, m->cloudheight})
        g->setFontColor(c);
    for (Gauge *g : std::initializer_list<Gauge *>{m->gustdial, m->averagedial, m->barometerdial, m->humiditydial,
                                                    m->heatindexdial, m->temperaturedial, m->dewpointdial,
                                                    m->indoortempdial, m->indoorhumdial, m->raintoday,
                                                    m->cloudheight, m->AbCompass1})
        g->setScaleColor(c);
}

void Tmainform::applyUnitRanges()
{
    Ui::Tmainform *m = ui;
    Ui::TFormunits *u = Formunits->ui;
    if (u->rainininches->isChecked())
        m->raintoday->setValueTo(4);
    m->gustdial->setValueUnit(QStringLiteral("Current"));
    m->averagedial->setValueUnit(QStringLiteral("Average"));
    applyTemperatureLayout(true);
    applyBarometerLayout();
    applyWindLayout(true);
    unitsShown = chosenUnits();
}

Tmainform::UnitChoice Tmainform::chosenUnits() const
{
    Ui::TFormunits *u = Formunits->ui;
    UnitChoice c;
    c.wind = windUnit();
    c.celsius = u->tempincelsius->isChecked();
    c.rainInches = u->rainininches->isChecked();
    c.baroInches = u->baroininches->isChecked();
    return c;
}

void Tmainform::applyTemperatureLayout(bool atStart)
{
    Ui::Tmainform *m = ui;
    Ui::TFormunits *u = Formunits->ui;
    const bool faren = u->tempinfaren->isChecked();
    const double low = faren ? -10 : -20;
    const double high = faren ? 90 : 35;
    const QString unit = faren ? degF : degC;
    struct Ends
    {
        Thermometer *dial;
        QCheckBox *minBox;
        QCheckBox *maxBox;
    };
    for (const Ends &e : {Ends{m->indoortempdial, u->CheckBoxindoorgaugemin, u->CheckBoxindoorgaugemax},
                          Ends{m->temperaturedial, u->CheckBoxtempgaugemin, u->CheckBoxtempgaugemax},
                          Ends{m->dewpointdial, u->CheckBoxdewgaugemin, u->CheckBoxdewgaugemax}}) {
        if (!e.minBox->isChecked())
            e.dial->setValueFrom(low);
        if (!e.maxBox->isChecked())
            e.dial->setValueTo(high);
        e.dial->setValueUnit(unit);
    }
    m->windchill->setValueUnit(unit);
    m->trend->setValueUnit(1, unit);

    // The temperature trend and its scale span the range the refresh widens
    // them to in this unit: Fahrenheit values on a Celsius span sit clipped
    // at its top. A ticked Use box keeps the user's end.
    const double trendLow = faren ? -40 : -20;
    const double trendHigh = faren ? 120 : 40;
    if (atStart) {
        m->heatindexdial->setRange(faren ? 68 : 18, faren ? 140 : 50);
        m->heatindexdial->setValueUnit(unit);
        // At start the design span is Celsius; a stored graph range is the user's own.
        if (faren) {
            const QString newUnits = QStringLiteral("New units");
            if (!u->CheckBoxtempgaugemin->isChecked()
                && viewerIni->readString(newUnits, QStringLiteral("graph temp low")).isEmpty()) {
                m->trend->setValueFrom(1, trendLow);
                m->tempscale->setValueFrom(trendLow);
            }
            if (!u->CheckBoxtempgaugemax->isChecked()
                && viewerIni->readString(newUnits, QStringLiteral("graph temp high")).isEmpty()) {
                m->trend->setValueTo(1, trendHigh);
                m->tempscale->setValueTo(trendHigh);
            }
        }
        return;
    }
    // The limits and graph range on page Ranges were converted to this unit
    // (followUnits); a graph range the user never set takes this unit's
    // default span. The spin edits follow, so OK stores what is shown.
    const auto spins = Formunits->gaugeSpins();
    const auto useBoxes = Formunits->gaugeUseBoxes();
    for (int s = 0; s < TFormunits::SectionCount; ++s)
        if (useBoxes[s]->isChecked())
            Formunits->setSectionBounds(s, spins[s]->value());
    // A ticked Use box holds the trend's end to the user's limit, but the
    // graph range is stored with the new unit all the same: left in the old
    // unit, the next start would span it in the new one.
    const double graphLow = userTempGraphLow ? *userTempGraphLow : trendLow;
    const double graphHigh = userTempGraphHigh ? *userTempGraphHigh : trendHigh;
    u->SpinEdittemplow->setValue(int(graphLow));
    u->SpinEdittemphigh->setValue(int(graphHigh));
    if (!u->CheckBoxtempgaugemin->isChecked()) {
        m->trend->setValueFrom(1, graphLow);
        m->tempscale->setValueFrom(graphLow);
    }
    if (!u->CheckBoxtempgaugemax->isChecked()) {
        m->trend->setValueTo(1, graphHigh);
        m->tempscale->setValueTo(graphHigh);
    }
    m->Label4->setText(faren ? QStringLiteral("Temperature (\u00B0F)") : QStringLiteral("Temperature (\u00B0C)"));
    m->Label8->setText(faren ? QStringLiteral("Indoor Temperature (\u00B0F)")
                             : QStringLiteral("Indoor Temperature (\u00B0C)"));
    m->Label6->setText(faren ? QStringLiteral("Dew point Temp. (\u00B0F)") : QStringLiteral("Dew point Temp. (\u00B0C)"));
    showDerivedTemperatures();
}

void Tmainform::applyBarometerLayout()
{
    Ui::Tmainform *m = ui;
    if (Formunits->ui->baroininches->isChecked()) {
        m->barometerdial->setRange(286, 307);
        m->barometerdial->setValueUnit(QStringLiteral("in. (*10)"));
        m->Label7->setText(QStringLiteral("Barometer (in. *10)"));
    } else {
        m->barometerdial->setRange(970, 1040);
        m->Label7->setText(QStringLiteral("Barometer "));
    }
}

void Tmainform::applyWindLayout(bool atStart)
{
    Ui::Tmainform *m = ui;
    Ui::TFormunits *u = Formunits->ui;
    const WindUnit unit = windUnit();
    switch (unit) {
    case WindUnit::Mph:
        m->Label21->setText(QStringLiteral("Direction/Windspeed (mph)"));
        break;
    case WindUnit::Kmh:
        m->Label21->setText(QStringLiteral("Direction/Windspeed (kmh)"));
        break;
    case WindUnit::Ms:
        m->Label21->setText(QStringLiteral("Direction/Windspeed (m/s)"));
        break;
    default:
        // Knots and Beaufort have no unit in this heading; a change back to
        // them must not leave the last unit's.
        if (!atStart)
            m->Label21->setText(QStringLiteral("Direction/Windspeed"));
        break;
    }

    const double top = defaultWindGraphTop(unit);
    if (atStart && (unit == WindUnit::Knots || unit == WindUnit::Beaufort))
        return; // the design values and the stored graph range stand
    m->gustdial->setValueTo(unit == WindUnit::Beaufort ? 12 : top);
    m->averagedial->setValueTo(unit == WindUnit::Beaufort ? 12 : top);
    // A graph range the user set was converted to this unit (followUnits).
    const double graphTop = !atStart && userWindGraphHigh ? *userWindGraphHigh : top;
    m->trend2->setValueTo(2, graphTop);
    // The scale beside the trend shows the trend's span, m/s included.
    m->windscale->setValueTo(graphTop);
    if (atStart)
        return;
    // The rocker's extra 25 belonged to the old unit's scale.
    m->AbRockerSwitch1->setChecked(false);
    u->SpinEditwindhigh->setValue(int(graphTop));
}

void Tmainform::showDerivedTemperatures()
{
    Ui::Tmainform *m = ui;
    const bool faren = Formunits->ui->tempinfaren->isChecked();
    if (firstRecordPending) {
        // No record yet: the dial waits with the first showing's range.
        m->heatindexdial->setRange(faren ? 68 : 18, faren ? 140 : 50);
        m->heatindexdial->setValueUnit(faren ? degF : degC);
        return;
    }
    // The mode stays; its range and unit are given again in the new unit.
    heatIndex.dialRangeApplied = 0;
    showWindchillAndHeatIndex();
}

void Tmainform::showWindchillAndHeatIndex()
{
    Ui::Tmainform *m = ui;
    Ui::TFormunits *u = Formunits->ui;
    const bool celsius = u->tempincelsius->isChecked();
    const bool faren = u->tempinfaren->isChecked();
    const double w = windchillC(live.liveTemp, live.liveAverageSpeed);
    m->windchill->setValue(windchillDepression(live.liveTemp, w, faren));
    const double hf = heatIndexF(live.liveTemp, live.liveHumidity);
    const HeatIndexMode::Update mode = heatIndex.update(live.liveTemp, celsius);
    if (mode.labelText)
        m->Label30->setText(*mode.labelText);
    if (mode.range) {
        m->heatindexdial->setValueUnit(mode.range->unitText);
        m->heatindexdial->setRange(mode.range->minimum, mode.range->maximum);
    }
    // Set once, to what it shows: the markers follow every value given.
    if (mode.showHeatIndex)
        m->heatindexdial->setValue(faren ? hf : (hf - 32) / 1.8);
    else
        m->heatindexdial->setValue(celsius ? w : w * 1.8 + 32);
}

void Tmainform::followUnits()
{
    if (!unitsShown || !Formunits)
        return;
    const UnitChoice now = chosenUnits();
    const UnitChoice before = *unitsShown;
    if (now == before)
        return;
    unitsShown = now;
    Ui::Tmainform *m = ui;
    // Markers and trend lines of the old unit would stand against the new
    // scale: they start again, as after the reset button.
    Ui::TFormunits *u = Formunits->ui;
    userTempGraphLow.reset();
    userTempGraphHigh.reset();
    userWindGraphHigh.reset();
    // Figures being loaded are in the stored unit already.
    const bool convert = !Formunits->loadingSettings();
    if (now.celsius != before.celsius && convert) {
        // The limits the user typed mean the same temperatures in the new unit.
        for (QSpinBox *spin : Formunits->gaugeSpins())
            spin->setValue(temperatureLimitInUnit(spin->value(), before.celsius, now.celsius));
        // A graph range other than the old unit's default span is the user's own.
        const int oldLow = before.celsius ? -20 : -40;
        const int oldHigh = before.celsius ? 40 : 120;
        if (u->SpinEdittemplow->value() != oldLow)
            userTempGraphLow = temperatureLimitInUnit(u->SpinEdittemplow->value(), before.celsius, now.celsius);
        if (u->SpinEdittemphigh->value() != oldHigh)
            userTempGraphHigh = temperatureLimitInUnit(u->SpinEdittemphigh->value(), before.celsius, now.celsius);
    }
    if (now.celsius != before.celsius) {
        for (Gauge *g : std::initializer_list<Gauge *>{m->indoortempdial, m->temperaturedial, m->heatindexdial,
                                                        m->dewpointdial, m->windchill}) {
            g->setMaxMarker(-100);
            g->setMinMarker(100);
        }
        m->trend->clearSamples(1);
        applyTemperatureLayout(false);
    }
    if (now.baroInches != before.baroInches) {
        m->barometerdial->setMaxMarker(0);
        m->barometerdial->setMinMarker(2000);
        applyBarometerLayout();
    }
    if (now.wind != before.wind) {
        if (convert && u->SpinEditwindhigh->value() != defaultWindGraphTop(before.wind))
            userWindGraphHigh = windLimitInUnit(u->SpinEditwindhigh->value(), before.wind, now.wind);
        for (Gauge *g : std::initializer_list<Gauge *>{m->gustdial, m->averagedial}) {
            g->setMaxMarker(0);
            g->setMinMarker(100);
        }
        m->trend2->clearSamples(2);
        applyWindLayout(false);
        // The needle jumps to the new unit's figure instead of sweeping there.
        shiftwind->stop();
        needleTarget = now.wind == WindUnit::Beaufort ? beaufortNumber(live.liveGustSpeed)
                                                      : windInUnit(live.liveGustSpeed, now.wind);
        needlePosition = needleTarget;
        m->gustdial->setValue(needleTarget);
    }
    if (now.rainInches != before.rainInches && now.rainInches)
        m->raintoday->setValueTo(4);
    // Every read-out in the new unit now, not at the next tick.
    refreshSteps();
}

Tmainform::ListenerTarget Tmainform::listenerTarget(SettingsLoad &load) const
{
    const QString newUnits = QStringLiteral("New units");
    ListenerTarget t;
    t.server = load.text(newUnits, QStringLiteral("server"));
    if (t.server.isEmpty())
        t.server = QStringLiteral("231.31.31.31");
    t.portText = load.text(newUnits, QStringLiteral("port"));
    if (t.portText.isEmpty())
        t.portText = QStringLiteral("333");
    if (const auto v = load.integer(newUnits, QStringLiteral("port"))) {
        // Reported, never wrapped into range: 65869 must not become port 333 by accident.
        if (*v >= 1 && *v <= 65535)
            t.port = *v;
        else
            load.note(QStringLiteral("The multicast port %1 is outside 1 to 65535 (crvviewer.ini, section "
                                     "\"New units\", key \"port\")")
                          .arg(*v));
    }
    return t;
}

void Tmainform::restartListener(SettingsLoad &load)
{
    client->setActive(false);
    if (Formunits->ui->CheckBoxinternet->isChecked()) {
        // Listening on nothing: an OK that unticks the box starts it.
        listenerStarted.reset();
        return;
    }
    const ListenerTarget t = listenerTarget(load);
    Formunits->ui->serveredit->setText(t.server);
    client->setMulticastGroup(t.server);
    client->setRemoteHost(t.server);
    Formunits->ui->portedit->setText(t.portText);
    client->setLocalPort(t.port);
    client->setRemotePort(t.port);
    listenerStarted = t;
    listenerBookmark = 0;
    client->setActive(true);
}

void Tmainform::followListenerSettings()
{
    if (!Formunits || Formunits->ui->CheckBoxinternet->isChecked())
        return;
    // Compared with what the settings last started, not with the port in
    // use: a bookmark's port stays until the user changes page Multicast.
    // A port that cannot be opened, or a bad port text, is reported again
    // only when it changed.
    SettingsLoad check(*viewerIni);
    if (listenerStarted && listenerTarget(check) == *listenerStarted)
        return;
    SettingsLoad load(*viewerIni);
    const auto report = qScopeGuard([&load] { load.report(); });
    restartListener(load);
    if (!dataStatus.hasRecord())
        showWaiting();
}

void Tmainform::formhide()
{
    mainWindowShown = false;
}

void Tmainform::FormClose()
{
    client->setActive(false);
    if (Formunits)
        Formunits->close();
}

bool &Tmainform::bookmarkSelected(int n)
{
    switch (n) {
    case 1:
        return bookmarkSelected1;
    case 2:
        return bookmarkSelected2;
    case 3:
        return bookmarkSelected3;
    case 4:
        return bookmarkSelected4;
    default:
        return bookmarkSelected5;
    }
}

void Tmainform::Timer1Timer()
{
    // The tick shows every record that came before it.
    client->catchUp();
    // The settings window comes with the first showing; the tick reads it.
    if (!Formunits)
        return;
    if (Formunits->ui->screensaver->isChecked()) {
        // The line is for another program: a refused write must not freeze
        // the live display, nor bring up a box every tick.
        try {
            writeScreenSaverLine();
            screenSaverWriteFailed = false;
        } catch (const AppError &e) {
            if (!screenSaverWriteFailed)
                reportErrorLater(e.message());
            screenSaverWriteFailed = true;
        }
    }
    // While a download runs the tick waits for it: the rest of the tick runs
    // when it ends, so the downloaded record is shown in the same tick.
    if (poll() == Poll::DownloadStarted)
        return;
    refreshSteps();
}

void Tmainform::refreshSteps()
{
    Ui::Tmainform *m = ui;
    Ui::TFormunits *u = Formunits->ui;
    const WindUnit unit = windUnit();
    if (!dataStatus.hasRecord()) {
        showWaiting();
        return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    m->datainled->setCaption(dataStatus.ledCaption(now));
    // The tool tip has room for the seconds, the day and where from.
    m->datainled->setToolTip((dataStatus.stale(now) ? dataStatus.stoppedText(now) : dataStatus.ledCaption(now))
                             + sourceClause());

    // Compass point, trends and direction dials.
    point = compassText(live.liveDirection);
    m->trend->setValue(1, u->tempincelsius->isChecked() ? live.liveTemp : fahrenheit(live.liveTemp));
    m->trend->setValue(2, live.liveHumidity);
    m->trend2->setValue(1, live.liveDirection);
    m->trend2->setValue(2, windInUnit(live.liveGustSpeed, unit));
    // The trends' read-outs name the unit of the values they are given.
    m->trend->setValueUnit(1, u->tempincelsius->isChecked() ? QStringLiteral("\u00B0C") : QStringLiteral("\u00B0F"));
    m->trend2->setValueUnit(2, windUnitText(unit));
    m->AbGearDial->setValue(live.liveDirection);
    m->direction_disp->setText(point + QLatin1Char(' ') + intText(live.liveDirection) + QStringLiteral(" \u00B0"));
    m->AbCompass1->setValueShould(live.liveDirection);

    drawTrayBitmap();
    if (u->tempincelsius->isChecked())
        refreshCelsius();
    refreshBarometer();
    if (u->tempinfaren->isChecked())
        refreshFahrenheit();
    refreshRain();
    // In Beaufort the gust dial is set directly; the title, the tray's tool
    // tip and the hints follow the data in every unit, or they would go on
    // showing the readings of the last tick in another unit as current.
    if (refreshWind())
        startNeedle();
    refreshTitle();
    refreshHints();
}

QString Tmainform::temperatureText() const
{
    if (Formunits->ui->tempincelsius->isChecked())
        return fixedText(live.liveTemp, 1) + QStringLiteral(" \u00B0C");
    return fixedText(fahrenheit(live.liveTemp), 1) + QStringLiteral(" \u00B0F");
}

void Tmainform::writeScreenSaverLine()
{
    Ui::TFormunits *u = Formunits->ui;
    QString speed;
    switch (windUnit()) {
    case WindUnit::Knots:
        speed = fixedText(live.liveGustSpeed, 1) + QStringLiteral(" kts");
        break;
    case WindUnit::Kmh:
        speed = fixedText(live.liveGustSpeed * 1.85, 1) + QStringLiteral(" kph");
        break;
    case WindUnit::Mph:
        speed = fixedText(live.liveGustSpeed * 1.15, 1) + QStringLiteral(" mph");
        break;
    case WindUnit::Ms:
        speed = fixedText(live.liveGustSpeed / 1.943, 1) + QStringLiteral(" m/s");
        break;
    case WindUnit::Beaufort:
        speed = intText(beaufortNumber(live.liveGustSpeed)) + QStringLiteral(" bft");
        break;
    }
    const QString temperature = temperatureText();
    const QString humidity = intText(live.liveHumidity) + QStringLiteral(" %");
    const QString pressure = u->baroininches->isChecked()
        ? fixedText(live.livePressure * 0.02953, 1) + QStringLiteral(" in.")
        : fixedText(live.livePressure, 1) + QStringLiteral(" hpa");
    const QString rain = u->raininmm->isChecked() ? fixedText(live.liveRainDay, 1) + QStringLiteral(" mm")
                                                  : fixedText(live.liveRainDay * 0.03937, 1) + QStringLiteral(" in.");
    const QString line = speed + QLatin1Char(' ') + ui->direction_disp->text() + QLatin1Char(' ') + temperature
        + QLatin1Char(' ') + humidity + QLatin1Char(' ') + pressure + QLatin1Char(' ') + rain;
    screenIni->writeString(QStringLiteral("screen saver"), QStringLiteral("data"), line);
}

void Tmainform::drawTrayBitmap()
{
    Ui::TFormunits *u = Formunits->ui;
    TrayPicture picture;
    if (u->CheckBoxspeedicon->isChecked()) {
        const WindUnit unit = windUnit();
        const qint64 n = unit == WindUnit::Beaufort ? beaufortNumber(live.liveGustSpeed)
                                                    : roundHalfEven(windInUnit(live.liveGustSpeed, unit));
        picture.text = intText(n);
        picture.pointSize = 9;
        picture.tick = true;
        picture.tickIndex = compassIndex(live.liveDirection);
    } else {
        const double t = u->tempincelsius->isChecked() ? live.liveTemp : fahrenheit(live.liveTemp);
        picture.text = intText(roundHalfEven(t)) + QStringLiteral(".0");
        picture.pointSize = u->SpinEdittrayicon->value();
    }
    showTrayPicture(picture);
}

void Tmainform::showTrayPicture(const TrayPicture &picture)
{
    // Fitting the text to the picture draws it several times over; most
    // records leave the rounded number as it was, so nothing is drawn then.
    if (!trayBitmap.isNull() && picture == trayPictureShown)
        return;
    trayPictureShown = picture;
    const QImage image = drawTrayPicture(picture);
    if (image == trayBitmap)
        return;
    trayBitmap = image;
    // The tray gets the picture drawn at its real sizes, not a blown-up 16 x 16.
    FormTrayIcon1->setIcon(trayPictureIcon(picture, devicePixelRatio()));
}

void Tmainform::widenTemperatureRanges(double t, double ti, double d, double top, double indoorDewTop)
{
    Ui::Tmainform *m = ui;
    Ui::TFormunits *u = Formunits->ui;
    // A ticked gauge-range box keeps the user's own end.
    if (t <= -20 && !u->CheckBoxtempgaugemin->isChecked()) {
        widenLow(m->temperaturedial, -40);
        widenLow(m->tempscale, -40);
        if (-40 < m->trend->valueFrom(1))
            m->trend->setValueFrom(1, -40);
    }
    if (t >= 30 && std::isfinite(top) && !u->CheckBoxtempgaugemax->isChecked()) {
        widenHigh(m->temperaturedial, top);
        widenHigh(m->tempscale, top);
        if (top > m->trend->valueTo(1))
            m->trend->setValueTo(1, top);
    }
    if (ti >= 30 || ti <= -20) {
        if (!u->CheckBoxindoorgaugemin->isChecked())
            widenLow(m->indoortempdial, -40);
        if (!u->CheckBoxindoorgaugemax->isChecked())
            widenHigh(m->indoortempdial, indoorDewTop);
    }
    if (d >= 30 || d <= -20) {
        if (!u->CheckBoxdewgaugemin->isChecked())
            widenLow(m->dewpointdial, -40);
        if (!u->CheckBoxdewgaugemax->isChecked())
            widenHigh(m->dewpointdial, indoorDewTop);
    }
}

void Tmainform::refreshCelsius()
{
    Ui::Tmainform *m = ui;
    const double t = live.liveTemp;
    const double ti = live.liveIndoorTemp;
    const double d = dewPoint(t, live.liveHumidity);
    widenTemperatureRanges(t, ti, d, 50, 60);
    m->temperaturedial->setValue(t);
    m->humiditydial->setValue(live.liveHumidity);
    m->humiditydial->setValueUnit(fixedText(m->humiditydial->value(), 0) + QStringLiteral(" %"));
    if (live.liveHumidity > 0)
        m->dewpointdial->setValue(d);
    m->indoortempdial->setValue(ti);
    m->indoorhumdial->setValue(live.liveIndoorHumidity);
    m->indoorhumdial->setValueUnit(intText(live.liveIndoorHumidity) + QStringLiteral(" %"));
    // A station without an indoor sensor sends 0: the dial and its heading step aside.
    if (live.liveIndoorHumidity == 0 && !m->Label9->isHidden()) {
        m->indoorhumdial->hide();
        m->Label9->hide();
    } else if (live.liveIndoorHumidity > 0 && m->Label9->isHidden()) {
        m->indoorhumdial->show();
        m->Label9->show();
    }
}

void Tmainform::refreshBarometer()
{
    Ui::Tmainform *m = ui;
    Ui::TFormunits *u = Formunits->ui;
    const double p = live.livePressure;
    const bool inches = u->baroininches->isChecked();
    if (p > 1040)
        widenHigh(m->barometerdial, inches ? 307 : 1050);
    if (p > 0 && p < 970)
        widenLow(m->barometerdial, inches ? 276 : 950);
    if (inches) {
        // The dial shows inches times ten.
        m->barometerdial->setValue(p * 0.02953 * 10);
        m->barometerdial->setValueUnit(fixedText(p * 0.02953, 3) + QStringLiteral(" in."));
    } else {
        m->barometerdial->setValue(p);
        m->barometerdial->setValueUnit(fixedText(m->barometerdial->value(), 1)
                                       + (u->baroinhpa->isChecked() ? QStringLiteral(" hPa") : QStringLiteral(" mb")));
    }
}

void Tmainform::refreshFahrenheit()
{
    Ui::Tmainform *m = ui;
    const double t = live.liveTemp;
    const double ti = live.liveIndoorTemp;
    const double d = dewPoint(t, live.liveHumidity);
    // The outdoor top moves to 120 only while the thermometer is below it.
    widenTemperatureRanges(t, ti, d, m->temperaturedial->valueTo() < 120 ? 120 : qInf(), 120);
    m->temperaturedial->setValue(fahrenheit(t));
    m->humiditydial->setValue(live.liveHumidity);
    m->humiditydial->setValueUnit(intText(live.liveHumidity) + QStringLiteral(" %"));
    m->dewpointdial->setValue(fahrenheit(d));
    m->indoortempdial->setValue(fahrenheit(ti));
    m->indoorhumdial->setValue(live.liveIndoorHumidity);
    m->indoorhumdial->setValueUnit(intText(live.liveIndoorHumidity) + QStringLiteral(" %"));
}

void Tmainform::refreshRain()
{
    Ui::Tmainform *m = ui;
    const double day = live.liveRainDay;
    if (Formunits->ui->rainininches->isChecked()) {
        m->raintoday->setValueTo(day > 50 ? 4 : 2);
        const double v = day * 0.03937;
        if (v >= 0) {
            m->raintoday->setValue(v);
            m->raintoday->setValueUnit(QStringLiteral("day/mth/yr ") + fixedText(v, 3) + QStringLiteral(" / ")
                                       + fixedText(live.liveRainMonth * 0.03937, 3) + QStringLiteral(" / ")
                                       + fixedText(live.liveRainYear * 0.03937, 3) + QStringLiteral(" in."));
            m->Labelrainrate->setText(QStringLiteral("Rain rate ") + fixedText(live.liveRainRate * 0.03937, 3)
                                      + QStringLiteral(" .in/min"));
        }
    } else {
        m->raintoday->setValueTo(day > 50 ? 100 : 50);
        if (day >= 0) {
            m->raintoday->setValue(day);
            m->raintoday->setValueUnit(QStringLiteral("day/mth/yr ") + fixedText(day, 1) + QStringLiteral(" / ")
                                       + fixedText(live.liveRainMonth, 1) + QStringLiteral(" / ")
                                       + fixedText(live.liveRainYear, 1) + QStringLiteral(" mm"));
            m->Labelrainrate->setText(QStringLiteral("Rain rate ") + fixedText(live.liveRainRate, 1)
                                      + QStringLiteral(" mm/min"));
        }
    }
}

bool Tmainform::refreshWind()
{
    Ui::Tmainform *m = ui;
    const WindUnit unit = windUnit();
    if (unit == WindUnit::Beaufort) {
        const int g = beaufortNumber(live.liveGustSpeed);
        m->Label3->setText(intText(g) + QStringLiteral(" bft"));
        m->gustdial->setValue(g);
        const int a = beaufortNumber(live.liveAverageSpeed);
        m->Label1->setText(intText(a) + QStringLiteral(" bft"));
        m->averagedial->setValue(a);
        return false;
    }
    const QString text = QLatin1Char(' ') + windUnitText(unit);
    m->Label3->setText(fixedText(windInUnit(live.liveGustSpeed, unit), 1) + text);
    m->Label1->setText(fixedText(windInUnit(live.liveAverageSpeed, unit), 1) + text);
    m->averagedial->setValue(windInUnit(live.liveAverageSpeed, unit));
    return true;
}

void Tmainform::startNeedle()
{
    previousTarget = needleTarget;
    // The needle never starts or heads past its dial's ends (the rocker
    // switch moves them): a gust of 99999999999, or a marker value the rocker
    // switch put on the dial, would keep the animation running for days.
    const double from = std::min(ui->gustdial->valueFrom(), ui->gustdial->valueTo());
    const double to = std::max(ui->gustdial->valueFrom(), ui->gustdial->valueTo());
    const double shown = ui->gustdial->value();
    needlePosition = std::isfinite(shown) ? std::clamp(shown, from, to) : from;
    const double target = windInUnit(live.liveGustSpeed, windUnit());
    needleTarget = std::isfinite(target) ? std::clamp(target, from, to) : from;
    // The first gust is shown at once: a sweep up from the bottom would mark
    // a minimum no reading gave.
    if (std::isnan(shown)) {
        needlePosition = needleTarget;
        ui->gustdial->setValue(needleTarget);
    }
    if (std::fabs(needleTarget - previousTarget) > 0.4 || firstNeedleMove) {
        // Faster winds step faster; from 95 up the rule would give no delay
        // at all, and a needle must never spin a core.
        // The pace follows the wind itself, also past the dial's end.
        const double pace = std::isfinite(target) ? target : needleTarget;
        shiftwind->setInterval(int(std::clamp<qint64>(roundHalfEven(10 - std::clamp(pace, -1000.0, 1000.0) / 10), 1, 10)));
        shiftwind->start();
        firstNeedleMove = false;
    }
}

QString Tmainform::speedText(double knots) const
{
    const WindUnit unit = windUnit();
    if (unit == WindUnit::Beaufort)
        return intText(beaufortNumber(knots));
    return fixedText(windInUnit(knots, unit), 1);
}

void Tmainform::refreshTitle()
{
    const QDateTime now = QDateTime::currentDateTime();
    if (dataStatus.stale(now)) {
        // The dials keep the last reading; what sums it up for the desktop
        // says that it is old and since when, not the reading as if current.
        applicationTitle = dataStatus.stoppedText(now) + sourceClause();
        FormTrayIcon1->setHint(applicationTitle);
        showTitle();
        return;
    }
    Ui::TFormunits *u = Formunits->ui;
    const QString t = temperatureText();
    const QString speed = speedText(live.liveGustSpeed);
    const QString rain = u->rainininches->isChecked() ? fixedText(live.liveRainDay * 0.03937, 3) + QStringLiteral(" in.")
                                                      : fixedText(live.liveRainDay, 1) + QStringLiteral(" mm");
    const QString summary = point + QLatin1Char(',') + speed + QLatin1Char(',') + t + QLatin1Char(',') + rain;
    applicationTitle = summary + QLatin1Char(' ') + ui->time->text();
    FormTrayIcon1->setHint(summary);
    showTitle();
}

void Tmainform::showTitle()
{
    // The main window's caption, and with it its task bar entry, carries the
    // live summary, shown or hidden. Only this window's: the application's
    // display name would be joined to every window's and dialog's caption.
    setWindowTitle(startCaption + QLatin1Char(' ') + applicationTitle);
}

Tmainform::DataSource Tmainform::dataSource()
{
    Ui::TFormunits *u = Formunits->ui;
    // The same order as the poll: the source it takes is the one named.
    const auto boxes = Formunits->bookmarkUseBoxes();
    for (int n = 1; n <= 5; ++n)
        if (boxes[n - 1]->isChecked() && bookmarkSelected(n))
            return {bookmarkPath(n).isEmpty() ? QStringLiteral("bookmark %1 (no record file chosen)").arg(n)
                                              : bookmarkPath(n)};
    if (u->CheckBox3->isChecked())
        return {clientrawPath.isEmpty() ? QStringLiteral("a record file (none chosen)") : clientrawPath};
    if (u->CheckBoxinternet->isChecked())
        return {u->Editurl->text().isEmpty() ? QStringLiteral("the internet (no address given)")
                                             : addressForDisplay(u->Editurl->text())};
    return {multicastSourceText(client->multicastGroup(), client->localPort()), true};
}

QString Tmainform::listenerProblem()
{
    if (client->isActive() || client->failure() == MulticastReceiver::Failure::None || !dataSource().multicast)
        return {};
    const QString settings = QStringLiteral("Units/colour/setup, page Multicast");
    switch (client->failure()) {
    case MulticastReceiver::Failure::Group:
        return QStringLiteral("'%1' is no multicast group: change it in %2").arg(client->multicastGroup(), settings);
    case MulticastReceiver::Failure::Join:
        return QStringLiteral("The multicast group %1 could not be joined: check it in %2")
            .arg(client->multicastGroup(), settings);
    default:
        // The port is page Multicast's unless a bookmark's button switched to its own.
        return QStringLiteral("UDP port %1 could not be opened: change it in %2")
            .arg(client->localPort())
            .arg(listenerBookmark ? QStringLiteral("Units/colour/setup, page Bookmarks (bookmark %1)").arg(listenerBookmark)
                                  : settings);
    }
}

QString Tmainform::sourceClause()
{
    const QString problem = listenerProblem();
    return problem.isEmpty() ? QStringLiteral(" from ") + dataStatus.sourceText(dataSource().text)
                             : QStringLiteral(": ") + problem;
}

void Tmainform::showWaiting()
{
    Ui::Tmainform *m = ui;
    Ui::TFormunits *u = Formunits->ui;
    // Nothing has been measured: no zeros that read like a reading, and no
    // range widened for them.
    const QString none = QStringLiteral("---");
    for (QLabel *l : {m->Label3, m->Label1, m->direction_disp, m->Labelrainrate})
        l->setText(none);
    // A value that is not a number rests at the bottom of its scale and
    // shows no figure or marker.
    for (Gauge *g : std::initializer_list<Gauge *>{m->gustdial, m->averagedial, m->temperaturedial, m->heatindexdial,
                                                    m->windchill, m->humiditydial, m->barometerdial,
                                                    m->indoortempdial, m->indoorhumdial, m->dewpointdial,
                                                    m->cloudheight, m->raintoday, m->AbGearDial})
        g->setValue(qQNaN());
    m->AbCompass1->setValueShould(qQNaN());
    m->humiditydial->setValueUnit(QStringLiteral("%"));
    m->indoorhumdial->setValueUnit(QStringLiteral("%"));
    m->raintoday->setValueUnit(u->rainininches->isChecked() ? QStringLiteral("in.") : QStringLiteral("mm"));
    if (u->baroininches->isChecked())
        m->barometerdial->setValueUnit(QStringLiteral("in. (*10)"));
    else
        m->barometerdial->setValueUnit(u->baroinhpa->isChecked() ? QStringLiteral("hPa") : QStringLiteral("mb"));

    TrayPicture picture;
    picture.text = QStringLiteral("--");
    picture.pointSize = u->CheckBoxspeedicon->isChecked() ? 9 : u->SpinEdittrayicon->value();
    showTrayPicture(picture);

    // A listener that could not start waits for nothing: the user learns
    // why and where to change it.
    const QString problem = listenerProblem();
    const QString waiting = problem.isEmpty() ? waitingText(dataStatus.sourceText(dataSource().text)) : problem;
    m->datainled->setCaption(dataStatus.ledCaption(QDateTime::currentDateTime()));
    m->datainled->setToolTip(waiting);
    applicationTitle = waiting;
    FormTrayIcon1->setHint(waiting);
    showTitle();
}

void Tmainform::refreshHints()
{
    Ui::TFormunits *u = Formunits->ui;
    // The gust in the unit of the labels.
    ui->gustdial->setToolTip(QStringLiteral("Max gust =") + speedText(live.liveMaxGust));
    const bool celsius = u->tempincelsius->isChecked();
    const double hi = celsius ? live.liveMaxTemp : fahrenheit(live.liveMaxTemp);
    const double lo = celsius ? live.liveMinTemp : fahrenheit(live.liveMinTemp);
    ui->temperaturedial->setToolTip(QStringLiteral("Max= ") + fixedText(hi, 1) + QStringLiteral(" Min= ")
                                    + fixedText(lo, 1));
}

Tmainform::Poll Tmainform::poll()
{
    Ui::TFormunits *u = Formunits->ui;
    // The first source whose condition holds is the only one; a missing
    // file ends the poll without trying the next.
    const auto boxes = Formunits->bookmarkUseBoxes();
    for (int n = 1; n <= 5; ++n) {
        if (boxes[n - 1]->isChecked() && bookmarkSelected(n)) {
            readPolledFile(bookmarkPath(n));
            return Poll::Done;
        }
    }
    if (u->CheckBox3->isChecked()) {
        const QString path = clientrawPath;
        if (readPolledFile(path)) {
            if (u->CheckBoxlocal->isChecked()) {
                const QString copy = programFolder + QStringLiteral("clientraw.txt");
                QString why;
                const bool copied = replaceWithCopy(path, copy, maxCopyBytes, &why);
                lastIoResult = copied ? 0 : 1;
                // A record file too large to copy is no fault of the copy's place.
                if (copied) {
                    localCopyWriteFailed = false;
                } else if (!localCopyWriteFailed && QFileInfo(path).size() <= maxCopyBytes) {
                    localCopyWriteFailed = true;
                    reportErrorLater(why
                                     + QStringLiteral("\n\nThe local copy of the record file is not kept up to date "
                                                      "until it can be written again."));
                }
            }
        }
        return Poll::Done;
    }
    if (u->CheckBoxinternet->isChecked() && !httpPaused)
        return startDownload();
    return Poll::Done;
}

bool Tmainform::readPolledFile(const QString &path)
{
    // Only regular files: a FIFO would block, a device never ends. The
    // captions say why nothing comes; that no file was chosen, the source's
    // own text says.
    if (const QString why = pollProblem(path); !why.isEmpty()) {
        if (!path.isEmpty())
            dataStatus.sourceFailed(path, why);
        return false;
    }
    QFile f;
    QByteArray line;
    const bool opened = openRegularFile(f, path);
    if (opened)
        line = firstLine(f);
    lastIoResult = int(f.error());
    if (!opened || f.error() != QFileDevice::NoError)
        dataStatus.sourceFailed(path, QStringLiteral("cannot be read"));
    f.close();
    // Also after a failed read: the empty line is rejected by the parser.
    update(splitRecord(line));
    return true;
}

Tmainform::Poll Tmainform::startDownload()
{
    Timer1->stop();
    // The running download ends this tick and starts Timer1 again.
    if (httpgetfile->isBusy())
        return Poll::DownloadStarted;
    auto restart = qScopeGuard([this] { Timer1->start(); });
    httpgetfile->setUrl(Formunits->ui->Editurl->text());
    // An emptied proxy setting means a direct connection again.
    httpgetfile->setProxyServer(viewerIni->readString(QStringLiteral("New units"), QStringLiteral("proxy server")));
    httpgetfile->setProxyPort(Formunits->ui->SpinEditproxyport->value());
    httpgetfile->setLocalFile(programFolder + QStringLiteral("skyglassrawdata.txt"));
    if (httpgetfile->url().isEmpty())
        return Poll::Done;
    restart.dismiss();
    httpgetfile->get();
    return Poll::DownloadStarted;
}

void Tmainform::downloadFinished(bool ok)
{
    // Timer1 runs again whatever happens below.
    auto restart = qScopeGuard([this] { Timer1->start(); });
    // A failed download is no new data: the last good file is not parsed
    // again and the LED stays dark.
    if (ok) {
        downloadWriteFailed = false;
        QFile f(programFolder + QStringLiteral("skyglassrawdata.txt"));
        if (!f.open(QIODevice::ReadOnly))
            throw AppError(ioErrorText(f));
        const QByteArray line = firstLine(f);
        if (f.error() != QFileDevice::NoError)
            throw AppError(ioErrorText(f));
        update(splitRecord(line));
    }
    refreshSteps();
}

void Tmainform::httpgetfileError(int code, const QString &description)
{
    // The memo keeps every failure whole; the title and the tool tips, the
    // newest one's reason in a few words, as a user asks why nothing comes.
    ui->Memo1->appendPlainText(description);
    dataStatus.sourceFailed(addressForDisplay(httpgetfile->url()), httpgetfile->reason());
    // Network trouble passes, and no box is raised for it; a download that
    // cannot be saved leaves the display unchanged for good, so it is said, once.
    if (code == HttpClient::FileFailed && !downloadWriteFailed) {
        downloadWriteFailed = true;
        // The client's text is the refused write's own: "Unable to write to <file>: <reason>".
        reportErrorLater(description
                         + QStringLiteral("\n\nThe downloaded record cannot be kept, so the display shows no new "
                                          "data until the file can be written again."));
    }
}

void Tmainform::clientDataIn(const QByteArray &text)
{
    // One datagram is one record, line breaks and all; of a flood of large
    // ones only what the parser reads is decoded.
    update(splitRecord(text));
}

void Tmainform::bookmarkClick(int n)
{
    for (int k = 1; k <= 5; ++k)
        bookmarkSelected(k) = (k == n);
    bookmarkChosen = true;
    const QString key = n == 1 ? QStringLiteral("internet url") : QStringLiteral("internet url%1").arg(n);
    Formunits->ui->Editurl->setText(viewerIni->readString(QStringLiteral("New units"), key));
    const int port = Formunits->bookmarkPorts()[n - 1]->value();
    if (port != client->localPort()) {
        client->setActive(false);
        client->setLocalPort(port);
        client->setRemotePort(port);
        listenerBookmark = n;
        client->setActive(true);
    }
    if (!dataStatus.hasRecord())
        showWaiting();
}

void Tmainform::Button2Click()
{
    bookmarkClick(1);
}

void Tmainform::Button3Click()
{
    bookmarkClick(2);
}

void Tmainform::Button4Click()
{
    bookmarkClick(3);
}

void Tmainform::Button5Click()
{
    bookmarkClick(4);
}

void Tmainform::Button6Click()
{
    bookmarkClick(5);
}

void Tmainform::update(const QString &text)
{
    update(splitRecord(text));
}

void Tmainform::update(const RecordFields &fields)
{
    Ui::Tmainform *m = ui;
    Ui::TFormunits *u = Formunits->ui;
    const QString &text = fields.text();
    RecordOutcome out;

    // What the record reached is shown even when a strict field then raises.
    auto showValues = [&] {
        // The same record again is no new data: the LED stays dark and the
        // time of the last data stays, so a stopped station goes stale.
        if (out.valid && dataStatus.isNewRecord(text)) {
            m->datainled->setCaption(dataStatus.recordArrivedAt(QDateTime::currentMSecsSinceEpoch()));
            m->datainled->setChecked(true);
            // Not restarted while running: in a burst the LED still blinks.
            if (!ledtimer->isActive())
                ledtimer->start();
        }
        if (out.lightningSeen) {
            if (out.lightningNonZero && u->CheckBoxshowcounts->isChecked()) {
                m->Labellightning->show();
                m->Labellightningcounts->show();
            }
            m->Labellightningcounts->setText(out.lightningText);
        }
        if (out.solarSeen)
            m->solarreading->setText(out.solarText);
    };
    try {
        parseRecordValues(fields, live, out);
    } catch (...) {
        showValues();
        throw;
    }
    showValues();

    showWindchillAndHeatIndex();
    m->cloudheight->setValue(
        cloudBase(live.liveTemp, live.liveHumidity, seaLevelFeet, u->CheckBoxcloud->isChecked()));

    auto showTime = [&] {
        if (out.timeDone) {
            setStationName(m->stationname, out.stationName);
            m->time->setText(out.timeText);
        }
    };
    try {
        parseRecordExtras(fields, live, out);
    } catch (...) {
        showTime();
        throw;
    }
    showTime();

    if (firstRecordPending) {
        // The first values become the minima.
        firstRecordPending = false;
        m->temperaturedial->setMinMarker(130);
        m->heatindexdial->setMinMarker(150);
        m->indoortempdial->setMinMarker(100);
        m->dewpointdial->setMinMarker(100);
        m->barometerdial->setMinMarker(2000);
        m->humiditydial->setMinMarker(100);
        m->indoorhumdial->setMinMarker(100);
        m->gustdial->setMinMarker(25);
        m->averagedial->setMinMarker(25);
    }
}

void Tmainform::Timer2Timer()
{
    Timer2->stop();
    if (Formunits)
        Formunits->hide();
}

void Tmainform::hidetimerTimer()
{
    hidetimer->stop();
    if (!startHideDone) {
        setWindowState(Qt::WindowNoState);
        FormTrayIcon1->minimiseToTray();
        startHideDone = true;
    }
}

void Tmainform::ledtimerTimer()
{
    // Records that came before the tick light the LED before it goes out.
    client->catchUp();
    ledtimer->stop();
    ui->datainled->setChecked(false);
}

void Tmainform::shiftwindTimer()
{
    // Steps of 0.2 towards the target; the needle rests at the last step
    // that does not pass it.
    if (!std::isfinite(needlePosition) || !std::isfinite(needleTarget)) {
        shiftwind->stop();
        return;
    }
    if (needleTarget > needlePosition) {
        needlePosition += 0.2;
        if (needlePosition > needleTarget) {
            shiftwind->stop();
            return;
        }
    } else {
        needlePosition -= 0.2;
        if (needlePosition < needleTarget) {
            shiftwind->stop();
            return;
        }
    }
    ui->gustdial->setValue(needlePosition);
}

void Tmainform::AbRockerSwitch1Click()
{
    Ui::Tmainform *m = ui;
    const double gustMax = m->gustdial->maxMarker();
    const double averageMax = m->averagedial->maxMarker();
    if (Formunits->ui->windinms->isChecked())
        return;
    const double step = m->AbRockerSwitch1->isChecked() ? 25 : -25;
    m->gustdial->setValueTo(m->gustdial->valueTo() + step);
    m->averagedial->setValueTo(m->averagedial->valueTo() + step);
    // Marks the former maxima again on the new scale.
    m->gustdial->setMaxMarker(-9999999);
    m->averagedial->setMaxMarker(-9999999);
    m->gustdial->setValue(gustMax);
    m->averagedial->setValue(averageMax);
}

void Tmainform::resetall()
{
    Ui::Tmainform *m = ui;
    for (Gauge *g : std::initializer_list<Gauge *>{m->indoortempdial, m->temperaturedial, m->heatindexdial,
                                                    m->dewpointdial, m->windchill}) {
        g->setMaxMarker(-100);
        g->setMinMarker(100);
    }
    for (Gauge *g : std::initializer_list<Gauge *>{m->humiditydial, m->indoorhumdial, m->gustdial, m->averagedial}) {
        g->setMaxMarker(0);
        g->setMinMarker(100);
    }
    m->barometerdial->setMaxMarker(0);
    m->barometerdial->setMinMarker(2000);
    // The rain bar's markers start unset: the next value sets both.
    m->raintoday->setMaxMarker(qQNaN());
    m->raintoday->setMinMarker(qQNaN());
}

void Tmainform::Button1Click()
{
    ToolButton1Click();
}

// The custom screen is built from the settings at every opening and freed when closed.
void Tmainform::ToolButton13Click()
{
    TFormcustom2 screen(this);
    screen.exec();
}

// The lightning window lives only while it is shown: every opening
// rebuilds it from the settings, and it is freed also when showing fails.
void Tmainform::ToolButton5Click()
{
    std::unique_ptr<TFormnexstorm> form(new TFormnexstorm(this));
    form->exec();
}

void Tmainform::ToolButton1Click()
{
    Formunits->show();
    Formunits->raise();
    Formunits->activateWindow();
}

void Tmainform::ToolButton3Click()
{
    // Modeless, and kept between showings: closing it only hides it.
    if (!Formgraphs)
        return;
    Formgraphs->show();
    Formgraphs->raise();
    Formgraphs->activateWindow();
}

// The side windows are built anew from the settings at each opening and
// freed when they close; the web engine and the media framework start with
// the first window that needs them, never with this one.
void Tmainform::ToolButton2Click()
{
    TFormwebcam Formwebcam(this);
    Formwebcam.exec();
}

void Tmainform::ToolButton9Click()
{
    TFormimageview Formimageview(this);
    Formimageview.exec();
}

void Tmainform::ToolButton11Click()
{
    TFormweb Formweb(this);
    Formweb.exec();
}
