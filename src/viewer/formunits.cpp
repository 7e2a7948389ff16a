#include "viewer/formunits.h"

#include <QScopedValueRollback>

#include "viewer/mainform.h"
#include "platform/apperror.h"
#include "platform/autostart.h"
#include "platform/colours.h"
#include "platform/screenfit.h"
#include "platform/designfont.h"
#include "platform/designstyle.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/inifile.h"
#include "platform/numbers.h"
#include "platform/textfiles.h"
#include "viewer/settingsload.h"
#include "ui_formunits.h"
#include "ui_mainform.h"
#include "shared/viewerstate.h"
#include "viewer/mainstate.h"

#include <QFile>
#include <QFileInfo>
#include <QHideEvent>
#include <QShowEvent>

namespace {
const QString newUnits = QStringLiteral("New units");
const QString clientraw = QStringLiteral("clientrawfile");

QString yesNo(bool on)
{
    return on ? QStringLiteral("yes") : QStringLiteral("no");
}

// Section names of the six gauge ranges ("guage" as the settings files spell it), in loading order.
const char *const sectionNames[6] = {"Temp guage max", "Temp guage min", "Dew guage max",
                                     "Dew guage min",  "Indoor guage max", "Indoor guage min"};

const QString dialsColour = QStringLiteral("Weather dials colour");


// The headings the button recolours: fewer than the first showing's set
// (no Label31, and of the gauges only the thermometers' captions).
void applyHeadingSet(const QColor &c)
{
    Ui::Tmainform *m = mainform->ui;
    for (QWidget *w : {m->Label20, m->Label10, m->Label21, m->Label30, m->Label2, m->Label4, m->Label8, m->Label5,
                       m->Label7, m->Label9, m->stationname, m->time, m->Label6, m->Label19, m->Label14, m->Label15,
                       m->Label16, m->Label17, m->Label18, m->Label11, m->Label12, m->Label13})
        setTextColour(w, c);
    m->datainled->setFontColor(c);
    for (Gauge *g : std::initializer_list<Gauge *>{m->temperaturedial, m->dewpointdial, m->indoortempdial})
        g->setFontColor(c);
    for (Gauge *g : std::initializer_list<Gauge *>{m->gustdial, m->cloudheight, m->averagedial, m->barometerdial,
                                                    m->humiditydial, m->temperaturedial, m->dewpointdial,
                                                    m->indoortempdial, m->indoorhumdial, m->raintoday,
                                                    m->AbCompass1})
        g->setScaleColor(c);
}
} // namespace

TFormunits::TFormunits(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TFormunits)
{
    ui->setupUi(this);
    // A dark desktop reaches our dialogs, not the colours and style this
    // window was designed in: its texts would turn light on the faces it
    // paints itself, or stay black on a dark style's faces.
    setPalette(designPalette());
    useDesignStyle(this);
    useDesignFont(this, QStringLiteral("MS Sans Serif"));
    setFixedSize(size());
    // The look sits on the page control and on OK and Cancel, never on the
    // window: a style sheet there would reach every file and colour dialog
    // opened from it, which must keep the desktop's own look.
    for (QWidget *w : {ui->BitBtn1, ui->BitBtn2})
        w->setStyleSheet(ui->PageControl1->styleSheet());
    // It shows a file name, which may hold anything that looks like markup.
    ui->Labelclientrawlocation->setTextFormat(Qt::PlainText);

    connect(ui->BitBtn1, &QPushButton::clicked, this, guard(this, &TFormunits::BitBtn1Click));
    connect(ui->BitBtn2, &QPushButton::clicked, this, guard(this, &TFormunits::BitBtn2Click));
    // toggled, not clicked: loading sets the boxes from code and relies on
    // their actions running as for a user's click.
    connect(ui->CheckBoxtempgaugemax, &QCheckBox::toggled, this, guard(this, &TFormunits::CheckBoxtempgaugemaxClick));
    connect(ui->CheckBoxtempgaugemin, &QCheckBox::toggled, this, guard(this, &TFormunits::CheckBoxtempgaugeminClick));
    connect(ui->CheckBoxdewgaugemax, &QCheckBox::toggled, this, guard(this, &TFormunits::CheckBoxdewgaugemaxClick));
    connect(ui->CheckBoxdewgaugemin, &QCheckBox::toggled, this, guard(this, &TFormunits::CheckBoxdewgaugeminClick));
    connect(ui->CheckBoxindoorgaugemax, &QCheckBox::toggled, this,
            guard(this, &TFormunits::CheckBoxindoorgaugemaxClick));
    connect(ui->CheckBoxindoorgaugemin, &QCheckBox::toggled, this,
            guard(this, &TFormunits::CheckBoxindoorgaugeminClick));
    connect(ui->CheckBoxtime, &QCheckBox::toggled, this, guard(this, &TFormunits::CheckBoxtimeClick));
    for (QCheckBox *box : {ui->CheckBox1, ui->CheckBox2, ui->CheckBoxhide})
        connect(box, &QCheckBox::toggled, this, guard(this, &TFormunits::CheckBox1Click));
    connect(ui->sealevel, &QLineEdit::textChanged, this, guard(this, &TFormunits::sealevelChange));

    connect(ui->Button5, &QPushButton::clicked, this, guard(this, &TFormunits::Button5Click));
    connect(ui->SpeedButton1, &QAbstractButton::clicked, this, guard(this, &TFormunits::SpeedButton1Click));
    connect(ui->SpeedButton2, &QAbstractButton::clicked, this, guard(this, &TFormunits::SpeedButton2Click));
    connect(ui->SpeedButton3, &QAbstractButton::clicked, this, guard(this, &TFormunits::SpeedButton3Click));
    connect(ui->SpeedButton4, &QAbstractButton::clicked, this, guard(this, &TFormunits::SpeedButton4Click));
    connect(ui->SpeedButton5, &QAbstractButton::clicked, this, guard(this, &TFormunits::SpeedButton5Click));
    connect(ui->Button6, &QPushButton::clicked, this, guard(this, &TFormunits::Button6Click));
    connect(ui->Button1, &QPushButton::clicked, this, guard(this, &TFormunits::Button1Click));
    connect(ui->Button2, &QPushButton::clicked, this, guard(this, &TFormunits::Button2Click));
    connect(ui->Button3, &QPushButton::clicked, this, guard(this, &TFormunits::Button3Click));
    connect(ui->Button4, &QPushButton::clicked, this, guard(this, &TFormunits::Button4Click));
    connect(ui->Button20, &QPushButton::clicked, this, guard(this, &TFormunits::Button20Click));
    connect(ui->Button21, &QPushButton::clicked, this, guard(this, &TFormunits::Button21Click));
    connect(ui->Button22, &QPushButton::clicked, this, guard(this, &TFormunits::Button22Click));
    connect(ui->SpeedButton6, &QAbstractButton::clicked, this, guard(this, &TFormunits::SpeedButton6Click));
    // A line edit has no click signal: a mouse press into it is the click.
    ui->Editurl->installEventFilter(this);

    connectUnitButtons();

    // Closing by the title bar or Escape hides, as Cancel does.
    connect(this, &QDialog::rejected, this, guard(this, &TFormunits::BitBtn2Click));
    // Centred on the main window as dialogs are; on a screen smaller than
    // the window its pages scroll, so OK and Cancel stay in reach.
    ScreenFit::placeInReach(this, std::nullopt);

    guarded([this] { FormCreate(); });
}

TFormunits::~TFormunits()
{
    if (Formunits == this) {
        Formunits = nullptr;
        tickedUnits = TickedUnits();
    }
    delete ui;
}

// A unit takes effect the moment its button is ticked; the main window lays
// its dials out again for it (once the first showing has laid them out).
void TFormunits::connectUnitButtons()
{
    publishUnits();
    for (QRadioButton *r : {ui->windinkts, ui->windinmph, ui->windinkmh, ui->windinms, ui->windinbft,
                            ui->tempincelsius, ui->tempinfaren, ui->raininmm, ui->rainininches, ui->baroinmb,
                            ui->baroinhpa, ui->baroinkpa, ui->baroininches})
        connect(r, &QAbstractButton::toggled, this, [this](bool on) {
            publishUnits();
            if (on && mainform)
                guarded([] { mainform->followUnits(); });
        });
}

// The first ticked button of each group, in the order the readouts test them.
void TFormunits::publishUnits() const
{
    TickedUnits units;
    if (ui->windinmph->isChecked())
        units.wind = WindUnit::Mph;
    else if (ui->windinkmh->isChecked())
        units.wind = WindUnit::Kmh;
    else if (ui->windinms->isChecked())
        units.wind = WindUnit::Ms;
    else if (ui->windinbft->isChecked())
        units.wind = WindUnit::Beaufort;
    units.celsius = ui->tempincelsius->isChecked();
    units.rainInches = ui->rainininches->isChecked();
    if (ui->baroininches->isChecked())
        units.baro = TickedUnits::Baro::Inches;
    else if (ui->baroinkpa->isChecked())
        units.baro = TickedUnits::Baro::Kpa;
    else if (ui->baroinmb->isChecked())
        units.baro = TickedUnits::Baro::Mb;
    tickedUnits = units;
}

void TFormunits::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

// However the window goes away (OK, Cancel, the title bar, the main window
// closing), a download paused by a click into the address box runs again:
// live data never stays stopped without a sign.
void TFormunits::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        httpPaused = false;
}

bool TFormunits::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->Editurl && event->type() == QEvent::MouseButtonPress)
        guarded([this] { EditurlClick(); });
    return QDialog::eventFilter(watched, event);
}

void TFormunits::FormShow()
{
    FormCreate();
}

void TFormunits::FormCreate()
{
    SettingsLoad load(*viewerIni);
    {
        const QScopedValueRollback<bool> loadingNow(loading, true);
        loadSettings(load);
    }
    load.report();
}

void TFormunits::setSectionBounds(int section, int value)
{
    Ui::Tmainform *m = mainform->ui;
    switch (section) {
    case TempMax:
        m->temperaturedial->setValueTo(value);
        m->trend->setValueTo(1, value);
        m->tempscale->setValueTo(value);
        break;
    case TempMin:
        m->temperaturedial->setValueFrom(value);
        m->trend->setValueFrom(1, value);
        m->tempscale->setValueFrom(value);
        break;
    case DewMax:
        m->dewpointdial->setValueTo(value);
        break;
    case DewMin:
        m->dewpointdial->setValueFrom(value);
        break;
    case IndoorMax:
        m->indoortempdial->setValueTo(value);
        break;
    case IndoorMin:
        m->indoortempdial->setValueFrom(value);
        break;
    }
}

void TFormunits::setTrendOptions(bool timeLine)
{
    MiniTrend::Options o = MiniTrend::BevelInner | MiniTrend::Grid;
    if (timeLine)
        o |= MiniTrend::TimeLine;
    mainform->ui->trend->setOptions(o);
    mainform->ui->trend2->setOptions(o);
}

void TFormunits::loadSettings(SettingsLoad &load)
{
    Ui::Tmainform *m = mainform->ui;
    const auto spins = gaugeSpins();
    const auto useBoxes = gaugeUseBoxes();

    // Gauge ranges. Ticking a Use box first sets the bound from the spin
    // edit as it stands; the stored value then overrides it.
    for (int s = 0; s < SectionCount; ++s) {
        const QString section = QLatin1String(sectionNames[s]);
        const bool use = load.flag(section, QStringLiteral("user value use"));
        useBoxes[s]->setChecked(use);
        if (const auto v = load.integer(section, QStringLiteral("user value"))) {
            spins[s]->setValue(*v);
            if (use)
                setSectionBounds(s, spins[s]->value());
        }
    }

    // Record file and bookmarks.
    ui->CheckBoxhide->setChecked(load.flag(clientraw, QStringLiteral("start hide")));
    ui->CheckBox3->setChecked(load.flag(clientraw, QStringLiteral("use")));
    const auto bookmarkBoxes = bookmarkUseBoxes();
    for (int n = 1; n <= 5; ++n)
        bookmarkBoxes[n - 1]->setChecked(load.flag(clientraw, QStringLiteral("bookmark%1 use").arg(n)));
    ui->CheckBoxlocal->setChecked(load.flag(clientraw, QStringLiteral("local copy")));
    clientrawPath = load.text(clientraw, QStringLiteral("location"));
    ui->Labelclientrawlocation->setText(clientrawPath);
    for (int n = 1; n <= 5; ++n)
        bookmarkPath(n) = load.text(clientraw, QStringLiteral("location bookmark%1").arg(n));

    ui->screensaver->setChecked(load.flag(newUnits, QStringLiteral("screen saver")));
    const bool counts = load.flag(newUnits, QStringLiteral("show counts"));
    ui->CheckBoxshowcounts->setChecked(counts);
    m->Labellightning->setVisible(counts);
    m->Labellightningcounts->setVisible(counts);
    ui->CheckBoxspeedicon->setChecked(load.flag(newUnits, QStringLiteral("speed icon")));

    // Bookmark ports and the tray number's size.
    const auto ports = bookmarkPorts();
    for (int n = 1; n <= 5; ++n)
        ports[n - 1]->setValue(load.integer(newUnits, QStringLiteral("bookmark port %1").arg(n), 333));
    ui->SpinEdittrayicon->setValue(load.integer(newUnits, QStringLiteral("tray icon size"), 7));

    // Graph time span.
    if (const auto v = load.integer(newUnits, QStringLiteral("graph time"))) {
        ui->SpinEditgraphtime->setValue(*v);
        m->trend->setTimeScale(ui->SpinEditgraphtime->value());
        m->trend2->setTimeScale(ui->SpinEditgraphtime->value());
    } else {
        ui->SpinEditgraphtime->setValue(10);
    }

    // Multicast group and port, only when stored.
    const QString port = load.text(newUnits, QStringLiteral("port"));
    if (!port.isEmpty())
        ui->portedit->setText(port);
    const QString server = load.text(newUnits, QStringLiteral("server"));
    if (!server.isEmpty())
        ui->serveredit->setText(server);

    // Station height; the edit's change action sets seaLevelFeet as well.
    const QString height = load.text(newUnits, QStringLiteral("sealevel"));
    if (!height.isEmpty()) {
        seaLevelFeet = leadingInt(height);
        ui->sealevel->setText(height);
    } else {
        seaLevelFeet = 0;
    }

    ui->CheckBox1->setChecked(load.flag(newUnits, QStringLiteral("windows start")));
    const bool minimised = load.flag(newUnits, QStringLiteral("windows start minimised"));
    ui->CheckBox2->setChecked(minimised);
    if (minimised)
        mainform->setWindowState(mainform->windowState() | Qt::WindowMinimized);
    ui->CheckBoxinternet->setChecked(load.flag(newUnits, QStringLiteral("use http?")));

    // Addresses and proxy. A bookmark pressed in this run keeps its address in the box.
    if (!bookmarkChosen)
        ui->Editurl->setText(load.text(newUnits, QStringLiteral("internet url")));
    QLineEdit *const urls[4] = {ui->Editurl2, ui->Editurl3, ui->Editurl4, ui->Editurl5};
    for (int n = 2; n <= 5; ++n)
        urls[n - 2]->setText(load.text(newUnits, QStringLiteral("internet url%1").arg(n)));
    ui->editproxyserver->setText(load.text(newUnits, QStringLiteral("proxy server")));
    ui->SpinEditproxyport->setValue(load.integer(newUnits, QStringLiteral("proxy port"), 80));

    // Bookmark names, and the main window's buttons for those that are set.
    const auto names = bookmarkNames();
    for (int n = 1; n <= 5; ++n) {
        const QString key = n == 1 ? QStringLiteral("internet url name") : QStringLiteral("internet url%1 name").arg(n);
        names[n - 1]->setText(load.text(newUnits, key));
    }
    applyBookmarkCaptions();

    // Unit choice; an unknown word leaves its group alone.
    const QString wind = load.text(newUnits, QStringLiteral("wind"));
    if (wind == QLatin1String("kts")) {
        ui->windinkts->setChecked(true);
    } else if (wind == QLatin1String("mph")) {
        ui->windinmph->setChecked(true);
    } else if (wind == QLatin1String("kmh")) {
        ui->windinkmh->setChecked(true);
    } else if (wind == QLatin1String("ms")) {
        ui->windinms->setChecked(true);
    } else if (wind == QLatin1String("bft")) {
        ui->windinbft->setChecked(true);
        m->gustdial->setValueTo(12);
        m->averagedial->setValueTo(12);
    }
    const QString temp = load.text(newUnits, QStringLiteral("temp"));
    if (temp == QLatin1String("celsius"))
        ui->tempincelsius->setChecked(true);
    else if (temp == QLatin1String("faren"))
        ui->tempinfaren->setChecked(true);
    const QString rain = load.text(newUnits, QStringLiteral("rain"));
    if (rain == QLatin1String("mm"))
        ui->raininmm->setChecked(true);
    else if (rain == QLatin1String("inches"))
        ui->rainininches->setChecked(true);
    const QString baro = load.text(newUnits, QStringLiteral("baro"));
    if (baro == QLatin1String("mb"))
        ui->baroinmb->setChecked(true);
    else if (baro == QLatin1String("hpa"))
        ui->baroinhpa->setChecked(true);
    else if (baro == QLatin1String("kpa"))
        ui->baroinkpa->setChecked(true);
    else if (baro == QLatin1String("inches"))
        ui->baroininches->setChecked(true);

    // Temperature graph range, whatever the Use boxes say.
    const bool celsius = ui->tempincelsius->isChecked();
    if (const auto v = load.integer(newUnits, QStringLiteral("graph temp high"))) {
        if (*v != m->trend->valueTo(1)) {
            m->trend->setValueTo(1, *v);
            m->tempscale->setValueTo(*v);
        }
        ui->SpinEdittemphigh->setValue(*v);
    } else {
        ui->SpinEdittemphigh->setValue(celsius ? 30 : 100);
    }
    if (const auto v = load.integer(newUnits, QStringLiteral("graph temp low"))) {
        if (*v != m->trend->valueFrom(1)) {
            m->trend->setValueFrom(1, *v);
            m->tempscale->setValueFrom(*v);
        }
        ui->SpinEdittemplow->setValue(*v);
    } else {
        ui->SpinEdittemplow->setValue(celsius ? 0 : 32);
    }

    if (const auto v = load.integer(newUnits, QStringLiteral("graph wind high"))) {
        ui->SpinEditwindhigh->setValue(*v);
        m->windscale->setValueTo(ui->SpinEditwindhigh->value());
        m->trend2->setValueTo(2, ui->SpinEditwindhigh->value());
    }

    // The trends' time line. The box's action sets the trends when it changes; set them in any case.
    const bool timeLine = load.flag(newUnits, QLatin1String(timeLineKey));
    ui->CheckBoxtime->setChecked(timeLine);
    setTrendOptions(timeLine);

    if (load.flag(newUnits, QStringLiteral("cloud in m"))) {
        m->cloudheight->setValueUnit(QStringLiteral(" m"));
        ui->CheckBoxcloud->setChecked(true);
    } else {
        ui->CheckBoxcloud->setChecked(false);
    }
    celsiusAtLoad = ui->tempincelsius->isChecked();
}

// OK. The file comes first: a save it refuses ends here, with nothing applied
// to the main window and the window left open with the message, so what is
// shown never differs from what was stored. The keys go in one replacement
// of the file; the main window then takes what they say, in the same order.
void TFormunits::BitBtn1Click()
{
    {
        IniFile::Batch batch(*viewerIni);
        writeSettings(*viewerIni);
        batch.commit();
    }
    applySettings();
    celsiusAtLoad = ui->tempincelsius->isChecked();

    // A group or port changed on page Multicast takes effect now, not at
    // the next showing of the main window.
    mainform->followListenerSettings();

    hide();
}

QString TFormunits::windWord() const
{
    if (ui->windinmph->isChecked())
        return QStringLiteral("mph");
    if (ui->windinkmh->isChecked())
        return QStringLiteral("kmh");
    if (ui->windinms->isChecked())
        return QStringLiteral("ms");
    if (ui->windinbft->isChecked())
        return QStringLiteral("bft");
    return QStringLiteral("kts");
}

void TFormunits::writeSettings(IniFile &ini)
{
    const auto spins = gaugeSpins();
    const auto useBoxes = gaugeUseBoxes();
    for (int s = 0; s < SectionCount; ++s) {
        const QString section = QLatin1String(sectionNames[s]);
        ini.writeString(section, QStringLiteral("user value"), QString::number(spins[s]->value()));
        ini.writeString(section, QStringLiteral("user value use"), yesNo(useBoxes[s]->isChecked()));
    }

    ini.writeString(clientraw, QStringLiteral("use"), yesNo(ui->CheckBox3->isChecked()));
    const auto bookmarkBoxes = bookmarkUseBoxes();
    for (int n = 1; n <= 5; ++n)
        ini.writeString(clientraw, QStringLiteral("bookmark%1 use").arg(n), yesNo(bookmarkBoxes[n - 1]->isChecked()));
    ini.writeString(clientraw, QStringLiteral("local copy"), yesNo(ui->CheckBoxlocal->isChecked()));
    ini.writeString(clientraw, QStringLiteral("start hide"), yesNo(ui->CheckBoxhide->isChecked()));

    ini.writeString(newUnits, QStringLiteral("screen saver"), yesNo(ui->screensaver->isChecked()));
    ini.writeString(newUnits, QStringLiteral("show counts"), yesNo(ui->CheckBoxshowcounts->isChecked()));
    ini.writeString(newUnits, QStringLiteral("speed icon"), yesNo(ui->CheckBoxspeedicon->isChecked()));
    const auto ports = bookmarkPorts();
    for (int n = 1; n <= 5; ++n)
        ini.writeString(newUnits, QStringLiteral("bookmark port %1").arg(n), QString::number(ports[n - 1]->value()));

    ini.writeString(newUnits, QStringLiteral("graph temp high"), QString::number(ui->SpinEdittemphigh->value()));
    ini.writeString(newUnits, QStringLiteral("graph temp low"), QString::number(ui->SpinEdittemplow->value()));
    ini.writeString(newUnits, QStringLiteral("graph wind high"), QString::number(ui->SpinEditwindhigh->value()));

    ini.writeString(newUnits, QStringLiteral("cloud in m"), yesNo(ui->CheckBoxcloud->isChecked()));
    ini.writeString(newUnits, QLatin1String(timeLineKey), yesNo(ui->CheckBoxtime->isChecked()));
    ini.writeString(newUnits, QStringLiteral("tray icon size"), QString::number(ui->SpinEdittrayicon->value()));
    ini.writeString(newUnits, QStringLiteral("graph time"), QString::number(ui->SpinEditgraphtime->value()));

    ini.writeString(newUnits, QStringLiteral("internet url"), ui->Editurl->text());
    QLineEdit *const urls[4] = {ui->Editurl2, ui->Editurl3, ui->Editurl4, ui->Editurl5};
    for (int n = 2; n <= 5; ++n)
        ini.writeString(newUnits, QStringLiteral("internet url%1").arg(n), urls[n - 2]->text());
    ini.writeString(newUnits, QStringLiteral("proxy server"), ui->editproxyserver->text());
    ini.writeString(newUnits, QStringLiteral("proxy port"), QString::number(ui->SpinEditproxyport->value()));

    const auto names = bookmarkNames();
    for (int n = 1; n <= 5; ++n) {
        const QString key = n == 1 ? QStringLiteral("internet url name") : QStringLiteral("internet url%1 name").arg(n);
        ini.writeString(newUnits, key, names[n - 1]->text());
    }

    ini.writeString(newUnits, QStringLiteral("windows start minimised"), yesNo(ui->CheckBox2->isChecked()));
    ini.writeString(newUnits, QStringLiteral("windows start"), yesNo(ui->CheckBox1->isChecked()));
    ini.writeString(newUnits, QStringLiteral("use http?"), yesNo(ui->CheckBoxinternet->isChecked()));
    ini.writeString(newUnits, QStringLiteral("server"), ui->serveredit->text());
    ini.writeString(newUnits, QStringLiteral("port"), ui->portedit->text());
    ini.writeString(newUnits, QStringLiteral("sealevel"), ui->sealevel->text());

    ini.writeString(newUnits, QStringLiteral("wind"), windWord());
    ini.writeString(newUnits, QStringLiteral("rain"),
                    ui->raininmm->isChecked() ? QStringLiteral("mm") : QStringLiteral("inches"));
    if (ui->tempincelsius->isChecked())
        ini.writeString(newUnits, QStringLiteral("temp"), QStringLiteral("celsius"));
    else if (ui->tempinfaren->isChecked())
        ini.writeString(newUnits, QStringLiteral("temp"), QStringLiteral("faren"));

    QString baro = QStringLiteral("hpa");
    if (ui->baroinmb->isChecked())
        baro = QStringLiteral("mb");
    else if (ui->baroinhpa->isChecked())
        baro = QStringLiteral("hpa");
    else if (ui->baroinkpa->isChecked())
        baro = QStringLiteral("kpa");
    else if (ui->baroininches->isChecked())
        baro = QStringLiteral("inches");
    ini.writeString(newUnits, QStringLiteral("baro"), baro);
}

void TFormunits::applySettings()
{
    Ui::Tmainform *m = mainform->ui;

    if (ui->windinmph->isChecked())
        m->Label21->setText(QStringLiteral("Windspeed (mph)/direction"));
    else if (ui->windinkmh->isChecked())
        m->Label21->setText(QStringLiteral("Windspeed (kmh)/direction"));
    else if (ui->windinms->isChecked())
        m->Label21->setText(QStringLiteral("Windspeed (m/s)/direction"));
    else
        m->Label21->setText(QStringLiteral("Windspeed (kts)/direction"));

    httpPaused = false;

    const bool counts = ui->CheckBoxshowcounts->isChecked();
    m->Labellightning->setVisible(counts);
    m->Labellightningcounts->setVisible(counts);

    // Temperature graph range: the user's gauge limits keep the trend and
    // scale away from it.
    const int high = ui->SpinEdittemphigh->value();
    if (high != m->trend->valueTo(1) && !ui->CheckBoxtempgaugemax->isChecked()) {
        m->tempscale->setValueTo(high);
        m->trend->setValueTo(1, high);
    }
    const int low = ui->SpinEdittemplow->value();
    if (low != m->trend->valueFrom(1) && !ui->CheckBoxtempgaugemin->isChecked()) {
        m->trend->setValueFrom(1, low);
        m->tempscale->setValueFrom(low);
    }

    const int windHigh = ui->SpinEditwindhigh->value();
    m->windscale->setValueTo(windHigh);
    m->trend2->setValueTo(2, windHigh);

    m->cloudheight->setValueUnit(ui->CheckBoxcloud->isChecked() ? QStringLiteral(" m") : QStringLiteral(" ft"));
    const int span = ui->SpinEditgraphtime->value();
    if (span != m->trend->timeScale()) {
        m->trend->setTimeScale(span);
        m->trend2->setTimeScale(span);
    }

    applyBookmarkCaptions();

    if (ui->windinbft->isChecked()) {
        m->gustdial->setValueTo(12);
        m->averagedial->setValueTo(12);
    }

    // Temperature: the ranges change only when the scale is not at the
    // unit's top already.
    const QString degC = QStringLiteral("\u00B0C");
    const QString degF = QStringLiteral("\u00B0F");
    // A unit ticked since the loading was laid out as a start in it would
    // be; the top test below would only pull the ranges back apart.
    const bool unitChanged = ui->tempincelsius->isChecked() != celsiusAtLoad;
    // The barometer's heading names the barometer's unit, whatever the temperature's.
    const QString baroCaption = ui->baroininches->isChecked() ? QStringLiteral("Barometer (in. *10)")
                                                              : QStringLiteral("Barometer");
    if (ui->tempincelsius->isChecked()) {
        m->trend->setValueUnit(1, degC);
        if (!unitChanged && m->tempscale->valueTo() != 40) {
            if (!ui->CheckBoxtempgaugemax->isChecked()) {
                m->trend->setValueTo(1, 40);
                m->tempscale->setValueTo(40);
                m->temperaturedial->setValueTo(40);
            }
            if (!ui->CheckBoxdewgaugemax->isChecked())
                m->dewpointdial->setValueTo(40);
            if (!ui->CheckBoxindoorgaugemax->isChecked())
                m->indoortempdial->setValueTo(40);
            m->temperaturedial->setValueUnit(degC);
            m->dewpointdial->setValueUnit(degC);
            m->indoortempdial->setValueUnit(degC);
            m->Label4->setText(QStringLiteral("Temperature (\u00B0C)"));
            m->Label7->setText(baroCaption);
            m->Label8->setText(QStringLiteral("Indoor Temperature (\u00B0C)"));
            m->Label6->setText(QStringLiteral("Dew point Temp. (\u00B0C)"));
        }
    } else if (ui->tempinfaren->isChecked()) {
        if (!unitChanged && m->tempscale->valueTo() != 120) {
            if (!ui->CheckBoxtempgaugemax->isChecked()) {
                m->trend->setValueTo(1, 120);
                m->tempscale->setValueTo(120);
                m->temperaturedial->setValueTo(120);
            }
            m->trend->setValueUnit(1, degF);
            if (!ui->CheckBoxdewgaugemax->isChecked())
                m->dewpointdial->setValueTo(120);
            if (!ui->CheckBoxindoorgaugemax->isChecked())
                m->indoortempdial->setValueTo(120);
            if (!ui->CheckBoxindoorgaugemin->isChecked())
                m->indoortempdial->setValueFrom(20);
            m->temperaturedial->setValueUnit(degF);
            m->dewpointdial->setValueUnit(degF);
            m->indoortempdial->setValueUnit(degF);
            m->Label4->setText(QStringLiteral("Temperature (\u00B0F)"));
            m->Label7->setText(baroCaption);
            m->Label8->setText(QStringLiteral("Indoor Temperature (\u00B0F)"));
            m->Label6->setText(QStringLiteral("Dew point Temp. (\u00B0F)"));
        }
    }
}

void TFormunits::BitBtn2Click()
{
    httpPaused = false;
    hide();
}

void TFormunits::CheckBoxtempgaugemaxClick()
{
    useBoxClicked(TempMax);
}

void TFormunits::CheckBoxtempgaugeminClick()
{
    useBoxClicked(TempMin);
}

void TFormunits::CheckBoxdewgaugemaxClick()
{
    useBoxClicked(DewMax);
}

void TFormunits::CheckBoxdewgaugeminClick()
{
    useBoxClicked(DewMin);
}

void TFormunits::CheckBoxindoorgaugemaxClick()
{
    useBoxClicked(IndoorMax);
}

void TFormunits::CheckBoxindoorgaugeminClick()
{
    useBoxClicked(IndoorMin);
}

// A ticked Use box puts its spin edit's value on the thermometer's bound at
// once; unticking leaves the bound where it is.
void TFormunits::useBoxClicked(int section)
{
    if (!gaugeUseBoxes()[section]->isChecked())
        return;
    const int v = gaugeSpins()[section]->value();
    Ui::Tmainform *m = mainform->ui;
    Thermometer *const dials[SectionCount] = {m->temperaturedial, m->temperaturedial, m->dewpointdial,
                                              m->dewpointdial,    m->indoortempdial,  m->indoortempdial};
    if (section % 2 == 0)
        dials[section]->setValueTo(v);
    else
        dials[section]->setValueFrom(v);
}

// Each bookmark that has a name lends it to its button on the main window.
void TFormunits::applyBookmarkCaptions()
{
    Ui::Tmainform *m = mainform->ui;
    QPushButton *const buttons[5] = {m->Button2, m->Button3, m->Button4, m->Button5, m->Button6};
    const auto names = bookmarkNames();
    for (int n = 0; n < 5; ++n)
        if (!names[n]->text().isEmpty())
            buttons[n]->setText(names[n]->text());
}

std::array<QSpinBox *, 6> TFormunits::gaugeSpins() const
{
    return {ui->SpinEdittempgaugemax, ui->SpinEdittempgaugemin, ui->SpinEditdewgaugemax,
            ui->SpinEditdewgaugemin,  ui->SpinEditindoorgaugemax, ui->SpinEditindoorgaugemin};
}

std::array<QCheckBox *, 6> TFormunits::gaugeUseBoxes() const
{
    return {ui->CheckBoxtempgaugemax, ui->CheckBoxtempgaugemin, ui->CheckBoxdewgaugemax,
            ui->CheckBoxdewgaugemin,  ui->CheckBoxindoorgaugemax, ui->CheckBoxindoorgaugemin};
}

std::array<QCheckBox *, 5> TFormunits::bookmarkUseBoxes() const
{
    return {ui->CheckBoxclienttrawbookmark1, ui->CheckBoxclienttrawbookmark2, ui->CheckBoxclienttrawbookmark3,
            ui->CheckBoxclienttrawbookmark4, ui->CheckBoxclienttrawbookmark5};
}

std::array<QSpinBox *, 5> TFormunits::bookmarkPorts() const
{
    return {ui->SpinEditport1, ui->SpinEditport2, ui->SpinEditport3, ui->SpinEditport4, ui->SpinEditport5};
}

std::array<QLineEdit *, 5> TFormunits::bookmarkNames() const
{
    return {ui->editbookmarkname1, ui->Editbookmarkname2, ui->Editbookmarkname3, ui->Editbookmarkname4,
            ui->Editbookmarkname5};
}

void TFormunits::CheckBoxtimeClick()
{
    setTrendOptions(ui->CheckBoxtime->isChecked());
}

void TFormunits::CheckBox1Click()
{
    mainform->RaylightAutostart1->setAutostart(ui->CheckBox1->isChecked());
}

void TFormunits::sealevelChange()
{
    seaLevelFeet = leadingInt(ui->sealevel->text());
}

void TFormunits::Button5Click()
{
    const auto file = dialogs().openFile(this, QString(), QString(), QString());
    if (!file)
        return;
    // The key first: a refused write leaves the path in use unchanged.
    viewerIni->writeString(clientraw, QStringLiteral("location"), *file);
    clientrawPath = *file;
    ui->Labelclientrawlocation->setText(clientrawPath);
}

void TFormunits::pickBookmark(int n)
{
    const auto file = dialogs().openFile(this, QString(), QString(), QString());
    if (!file)
        return;
    viewerIni->writeString(clientraw, QStringLiteral("location bookmark%1").arg(n), *file);
    bookmarkPath(n) = *file;
}

void TFormunits::SpeedButton1Click()
{
    pickBookmark(1);
}

void TFormunits::SpeedButton2Click()
{
    pickBookmark(2);
}

void TFormunits::SpeedButton3Click()
{
    pickBookmark(3);
}

void TFormunits::SpeedButton4Click()
{
    pickBookmark(4);
}

void TFormunits::SpeedButton5Click()
{
    pickBookmark(5);
}

// The user picks any file inside the station program's web-files folder;
// that folder, with its trailing separator, is where the custom screen's
// files go from its next request on.
void TFormunits::Button6Click()
{
    const auto file = dialogs().openFile(this, QString(), QString(), QString());
    if (!file)
        return;
    const QString folder = folderPart(*file);
    viewerIni->writeString(QStringLiteral("customfile"), QStringLiteral("location"), folder);
    customFolder = folder;
}

void TFormunits::pickColour(ColorDialog &dialog, const char *key, void (*apply)(const QColor &))
{
    const auto chosen = dialogs().colour(this, dialog.color);
    if (!chosen)
        return;
    dialog.color = *chosen;
    apply(dialog.color);
    viewerIni->writeString(dialsColour, QLatin1String(key), QString::number(colorToInt(dialog.color)));
}

void TFormunits::Button1Click()
{
    pickColour(mainform->ColorDialogtempline, "temp line",
               [](const QColor &c) { mainform->ui->trend->setSignalColor(1, c); });
}

void TFormunits::Button2Click()
{
    pickColour(mainform->ColorDialoghumline, "hum line",
               [](const QColor &c) { mainform->ui->trend->setSignalColor(2, c); });
}

void TFormunits::Button3Click()
{
    pickColour(mainform->ColorDialogwindline, "wind line",
               [](const QColor &c) { mainform->ui->trend2->setSignalColor(2, c); });
}

void TFormunits::Button4Click()
{
    pickColour(mainform->ColorDialogdirline, "dir line",
               [](const QColor &c) { mainform->ui->trend2->setSignalColor(1, c); });
}

// The background and value-text sets are the ones the first showing uses.
void TFormunits::Button20Click()
{
    pickColour(mainform->ColorDialogbackground, "background",
               [](const QColor &c) { mainform->applyBackgroundColour(c); });
}

void TFormunits::Button21Click()
{
    pickColour(mainform->ColorDialognumbers, "numbers", [](const QColor &c) { mainform->applyNumbersColour(c); });
}

void TFormunits::Button22Click()
{
    pickColour(mainform->ColorDialogheadings, "headings", applyHeadingSet);
}

void TFormunits::EditurlClick()
{
    httpPaused = true;
}

// Puts the settings beside the program: the marker makes the next start open
// them there. The settings in use now are copied first, and the marker is
// written only once the copy is known to be there, so a failed copy never
// leaves a marker pointing at an empty file. The screen settings stay where
// they are; the next start begins a new one beside the program.
void TFormunits::SpeedButton6Click()
{
    const QString target = programFolder + QLatin1String(viewerIniName);
    const QString source = viewerIni->fileName();
    if (!QFileInfo(target).isFile() && QFileInfo::exists(source) && !replaceWithCopy(source, target))
        throw AppError(QStringLiteral("Unable to copy %1 to %2").arg(source, target));

    QFile marker(programFolder + QLatin1String(localSettingsMarker));
    const QByteArray line("do not delete\r\n");
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate) || marker.write(line) != line.size()
        || !marker.flush())
        throw AppError(ioErrorText(marker));
}
