#pragma once

#include "shared/datastatus.h"
#include "shared/displaytexts.h"
#include "viewer/traypicture.h"
#include "shared/weatherrecord.h"

#include <QColor>
#include <QImage>
#include <QMainWindow>
#include <QString>
#include <memory>
#include <optional>

namespace Ui {
class Tmainform;
}

class QAction;
class QTimer;
class Autostart;
class HttpClient;
class MulticastReceiver;
class TrayIcon;
class WindowActions;

// Holds a colour the user may change, as the settings window's colour
// buttons open it.
struct ColorDialog
{
    QColor color = Qt::black;
};

// The main window: gauges, compass, trends and labels of the live record,
// the tool bar that opens every other window, and the timers and the
// multicast listener that keep it live.
class Tmainform : public QMainWindow
{
    Q_OBJECT
public:
    explicit Tmainform(QWidget *parent = nullptr);
    ~Tmainform() override;

    // --- The layout's controls ---

    // The window's controls, which the settings window also sets.
    Ui::Tmainform *ui;

    // "Start when windows starts" and its two boxes keep the desktop's entry.
    std::unique_ptr<Autostart> RaylightAutostart1;

    // The colours the settings window's colour buttons choose.
    ColorDialog ColorDialogtempline;
    ColorDialog ColorDialoghumline;
    ColorDialog ColorDialogwindline;
    ColorDialog ColorDialogdirline;
    ColorDialog ColorDialogbackground;
    ColorDialog ColorDialognumbers;
    ColorDialog ColorDialogheadings;

    // --- What the settings window calls ---

    // Colour sets the stored scheme recolours at the first showing; the
    // settings window's colour buttons use the first two as well.
    void applyBackgroundColour(const QColor &c);
    void applyNumbersColour(const QColor &c);

    // Lays the dials out again for every unit that differs from the one they
    // show; the settings window's unit buttons run it the moment they change.
    void followUnits();
    // After OK: listens on the group and port the settings now name when
    // they differ from those it was last started with.
    void followListenerSettings();

    // The record's update(text) below is the window's own; QWidget's stays.
    using QWidget::update;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Tests reach the window's inner state through this one accessor
    // (tests/support/mainformaccess.h), not through public members.
    friend struct TmainformTestAccess;

    // Made in code: the timers, the record's two ways in (the multicast
    // listener and the download over the internet), the tray and the
    // window-menu actions.
    QTimer *Timer1;
    QTimer *Timer2;
    QTimer *hidetimer;
    QTimer *shiftwind;
    MulticastReceiver *client;
    HttpClient *httpgetfile;
    TrayIcon *FormTrayIcon1;
    WindowActions *windowActions;

    // The tool bar, left to right: "Setup Units/Colours", "Show web cam
    // image/movie", "View graphs", the lightning strikes, "Image viewer",
    // "Web browser", and the custom screen's button (no hint).
    QAction *ToolButton1;
    QAction *ToolButton2;
    QAction *ToolButton3;
    QAction *ToolButton5;
    QAction *ToolButton9;
    QAction *ToolButton11;
    QAction *ToolButton13;

    // --- The window's state ---

    // Window state for the whole run.
    QImage trayBitmap;
    bool mainWindowShown = false;
    bool settingsWindowCreated = false;
    bool startHideDone = false;
    // Whether records come, and when the last one did.
    DataStatus dataStatus;
    // Which bookmark was chosen last ("Bookmark #1" to "#5"): its port
    // and address are the ones in use.
    bool bookmarkSelected1 = false;
    bool bookmarkSelected2 = false;
    bool bookmarkSelected3 = false;
    bool bookmarkSelected4 = false;
    bool bookmarkSelected5 = false;
    // Bookmark n's selection flag, n from 1 to 5.
    bool &bookmarkSelected(int n);

    // The station's current values.
    LiveValues live;

    // Where the gust needle is heading.
    double needleTarget = 0;
    // The application title the tick builds (also the tray hint's start).
    QString applicationTitle;

    // --- Handlers its timers run ---

    // Timer1, every 2.5 s: the refresh tick that polls the chosen source
    // and redraws every instrument.
    void Timer1Timer();
    // Timer2, once, a second after start: makes sure the settings window,
    // created with the first showing, is not left on screen.
    void Timer2Timer();
    // hidetimer, a second after a showing with "Start hidden": sends the
    // window to the tray.
    void hidetimerTimer();
    // ledtimer, a second after new data came: puts the data LED out.
    void ledtimerTimer();
    // shiftwind, every 1 to 10 ms while the gust needle moves: one step.
    void shiftwindTimer();

    // --- The record path ---

    // Parses one record text and applies it; a failed strict conversion
    // raises after what came before it was applied.
    void update(const QString &text);
    // The same for a record already split (from its bytes, as they come).
    void update(const RecordFields &fields);

    // --- Handlers only the window's own controls and events run ---

    // The constructor, once: the start-up state before the first showing.
    void FormCreate();
    // Closing the window (its title bar, the tray's quit, the program's
    // end): stops listening and closes the settings window.
    void FormClose();
    // Every showing but the re-show that always on top needs: loads the
    // settings, lays the dials out and starts the listener.
    void formshow();
    // Every hiding but that re-show.
    void formhide();
    // "Units/colour/setup".
    void Button1Click();
    // "Bookmark #1".
    void Button2Click();
    // "Bookmark #2".
    void Button3Click();
    // "Bookmark #3".
    void Button4Click();
    // "Bookmark #4".
    void Button5Click();
    // "Bookmark #5".
    void Button6Click();
    // The wind-scale rocker switch ("Change wind speed scale").
    void AbRockerSwitch1Click();
    // "Reset the max/min pointers".
    void resetall();
    // The tool bar's "Setup Units/Colours".
    void ToolButton1Click();
    // The custom screen's tool button.
    void ToolButton13Click();
    // The tool bar's "Show web cam image/movie".
    void ToolButton2Click();
    // The tool bar's "View graphs".
    void ToolButton3Click();
    // The tool bar's "Image viewer".
    void ToolButton9Click();
    // The tool bar's "Web browser".
    void ToolButton11Click();
    // The tool bar's lightning strikes button.
    void ToolButton5Click();
    // A datagram from the multicast listener.
    void clientDataIn(const QByteArray &text);
    // A download of the record file over the internet failed.
    void httpgetfileError(int code, const QString &description);

    // --- State only the window uses ---

    QTimer *ledtimer;
    TrayPicture trayPictureShown;
    QString startCaption;
    bool firstRecordPending = false;
    bool firstNeedleMove = false;
    // The screen-saver line's write failed and its message was shown; shown
    // again only after a write has succeeded.
    bool screenSaverWriteFailed = false;
    // The same for the downloaded record and the local copy of the record
    // file: a full disk is reported once, not at every tick.
    bool downloadWriteFailed = false;
    bool localCopyWriteFailed = false;
    // The heat-index dial's mode.
    HeatIndexMode heatIndex;
    // Gust-needle animation state.
    double needlePosition = 0;
    double previousTarget = 0;
    // The compass point of the current tick.
    QString point;

    // The units the settings window has ticked.
    struct UnitChoice
    {
        WindUnit wind = WindUnit::Knots;
        bool celsius = true;
        bool rainInches = false;
        bool baroInches = false;
        bool operator==(const UnitChoice &) const = default;
    };
    UnitChoice chosenUnits() const;

    // --- The refresh and the layout ---

    // The headings' colour of the first showing; the settings window's
    // button recolours a smaller set of its own.
    void applyHeadingsColour(const QColor &c);

    enum class Poll { Done, DownloadStarted };
    Poll poll();
    Poll startDownload();
    void downloadFinished(bool ok);
    // Reads a polled record file; false when it is no file to read (and the
    // source's failure says why).
    bool readPolledFile(const QString &path);
    // The tick after the poll: the refresh in the chosen units.
    void refreshSteps();
    // The outdoor temperature with one decimal and its unit, as title and screen saver show it.
    QString temperatureText() const;
    void writeScreenSaverLine();
    void drawTrayBitmap();
    // Moves the temperature gauges' ends outwards where the values crossed a
    // threshold; top is the outdoor top (infinite: leave it), indoorDewTop
    // that of the indoor and dew-point thermometers.
    void widenTemperatureRanges(double t, double ti, double d, double top, double indoorDewTop);
    void refreshCelsius();
    void refreshBarometer();
    void refreshFahrenheit();
    void refreshRain();
    // Returns false in Beaufort mode, where the gust dial is set at once
    // and the needle does not sweep.
    bool refreshWind();
    // The gust (or any speed in knots) as the title and the hints show it:
    // one decimal in the wind unit, the whole number in Beaufort.
    QString speedText(double knots) const;
    void startNeedle();
    void refreshTitle();
    void refreshHints();
    void bookmarkClick(int n);
    void setDesignValues();
    void buildToolBar();
    void applyChrome();
    void applyColourScheme(class SettingsLoad &load);
    void applyUnitRanges();
    // The unit-dependent layout of the first showing, one quantity each;
    // atStart false when a unit changes while running.
    void applyTemperatureLayout(bool atStart);
    void applyBarometerLayout();
    void applyWindLayout(bool atStart);
    // Windchill bar and heat-index dial from the current values, the dial's
    // mode and range decided afresh in the chosen unit.
    void showDerivedTemperatures();
    // Windchill bar, heat-index dial and its label from the current values in
    // the chosen temperature unit, for a record and for a change of unit alike.
    void showWindchillAndHeatIndex();
    // The units the dials are laid out for; empty until the first showing.
    std::optional<UnitChoice> unitsShown;
    // Graph ranges the user set, converted to the unit just chosen; empty
    // for ranges that take the new unit's default.
    std::optional<int> userTempGraphLow;
    std::optional<int> userTempGraphHigh;
    std::optional<int> userWindGraphHigh;
    // Puts the application title where the desktop shows it.
    void showTitle();
    void restartListener(class SettingsLoad &load);
    // The group and port the settings name, as the showing starts the listener on.
    struct ListenerTarget
    {
        QString server;
        QString portText;
        int port = 333;
        bool operator==(const ListenerTarget &) const = default;
    };
    ListenerTarget listenerTarget(class SettingsLoad &load) const;
    std::optional<ListenerTarget> listenerStarted;
    // Where the next record is expected from, as the user chose it.
    struct DataSource
    {
        QString text;
        bool multicast = false;
    };
    DataSource dataSource();
    // Why no record can come, when the multicast listener is the source and
    // could not be switched on, with where to change what it was given;
    // empty otherwise.
    QString listenerProblem();
    // The bookmark whose port the listener was last switched to, 0 when the
    // port is the one of page Multicast.
    int listenerBookmark = 0;
    // After "No data since" or "Waiting for data": where from, or why
    // nothing can come.
    QString sourceClause();
    // Until the first record: no numbers, instruments at rest, and the title
    // and captions saying what the viewer waits for.
    void showWaiting();
    void showTrayPicture(const TrayPicture &picture);
};
