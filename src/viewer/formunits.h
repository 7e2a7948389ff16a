#pragma once

#include <QDialog>
#include <array>

namespace Ui {
class TFormunits;
}

class IniFile;
class QCheckBox;
class QColor;
class QLineEdit;
class QSpinBox;
class SettingsLoad;
struct ColorDialog;

// The settings window. Its controls are the viewer's run-time settings: the
// main window reads them at every use. Loading fills them from the settings
// file at creation and at every showing; OK writes them back.
class TFormunits : public QDialog
{
    Q_OBJECT
public:
    explicit TFormunits(QWidget *parent = nullptr);
    ~TFormunits() override;

    // --- The layout's controls ---

    Ui::TFormunits *ui;

    // Controls that come in rows, in order.
    // The six gauge-range sections, in loading order.
    enum Section { TempMax, TempMin, DewMax, DewMin, IndoorMax, IndoorMin, SectionCount };

    std::array<QSpinBox *, 6> gaugeSpins() const;
    std::array<QCheckBox *, 6> gaugeUseBoxes() const;
    std::array<QCheckBox *, 5> bookmarkUseBoxes() const;
    std::array<QSpinBox *, 5> bookmarkPorts() const;

    // --- The window's state, and what the main window calls ---

    // True while the settings are being loaded into the controls: what is
    // loaded is in the stored unit, and a unit button set by the loading
    // must not convert it.
    bool loadingSettings() const { return loading; }

    // Puts a gauge-range section's limit on its thermometer (and, for the
    // outdoor temperature, on the trend and its scale).
    void setSectionBounds(int section, int value);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Tests reach the window's inner state through this one accessor
    // (tests/support/unitsaccess.h), not through public members.
    friend struct TFormunitsTestAccess;

    // --- Handlers only the window's own controls and events run ---

    // "OK": writes the settings and hides the window.
    void BitBtn1Click();
    // "Cancel", Escape and the title bar's close: hides the window.
    void BitBtn2Click();

    // The constructor, once.
    void FormCreate();
    // Every showing: loads the settings file into the controls.
    void FormShow();

    // Actions that loading runs as a user's change would.
    // "Use (and graph scale)" of the outdoor temperature's maximum.
    void CheckBoxtempgaugemaxClick();
    // "Use (and graph scale)" of the outdoor temperature's minimum.
    void CheckBoxtempgaugeminClick();
    // "Use" of the dew point's maximum.
    void CheckBoxdewgaugemaxClick();
    // "Use" of the dew point's minimum.
    void CheckBoxdewgaugeminClick();
    // "Use" of the indoor temperature's maximum.
    void CheckBoxindoorgaugemaxClick();
    // "Use" of the indoor temperature's minimum.
    void CheckBoxindoorgaugeminClick();
    // "Show time on the graphs".
    void CheckBoxtimeClick();
    // "Start when windows starts", "Start minimised" and "Start hidden".
    void CheckBox1Click();
    // The station height box (feet above sea level, for the cloud base).
    void sealevelChange();

    // Actions that take effect the moment they are used; Cancel undoes none
    // of them, only the download pause ends with the window.
    // "Select clientraw.txt file".
    void Button5Click();
    // "Select File" of bookmark 1.
    void SpeedButton1Click();
    // "Select File" of bookmark 2.
    void SpeedButton2Click();
    // "Select File" of bookmark 3.
    void SpeedButton3Click();
    // "Select File" of bookmark 4.
    void SpeedButton4Click();
    // "Select File" of bookmark 5.
    void SpeedButton5Click();
    // "CRV web files location for custom screen custom tags".
    void Button6Click();
    // "Temp line colour".
    void Button1Click();
    // "Humidity line colour".
    void Button2Click();
    // "Wind line colour".
    void Button3Click();
    // "Direction line colour".
    void Button4Click();
    // "Back ground colour".
    void Button20Click();
    // "Set the labels/data colour".
    void Button21Click();
    // "Set the heading colours".
    void Button22Click();
    // A mouse press into the internet address box: pauses the download
    // while the address is edited.
    void EditurlClick();
    // "Set settings files as localy stored (then restart)".
    void SpeedButton6Click();

    // --- State and helpers only the window uses ---

    // The section key of the trends' time-line flag.
    static constexpr const char *timeLineKey = "graph time line";
    std::array<QLineEdit *, 5> bookmarkNames() const;

    // The temperature unit as the last loading or OK left it: a change since
    // then was laid out by the main window when the button was ticked.
    bool celsiusAtLoad = true;
    bool loading = false;
    void connectUnitButtons();
    // Puts the ticked units into the run's shared state.
    void publishUnits() const;
    void useBoxClicked(int section);
    void applyBookmarkCaptions();
    void setTrendOptions(bool timeLine);
    void loadSettings(SettingsLoad &load);
    // OK's two halves: every key into the settings file, then what the keys
    // say onto the main window.
    void writeSettings(IniFile &ini);
    void applySettings();
    // The "wind" key's word for the ticked wind unit.
    QString windWord() const;
    void pickBookmark(int n);
    void pickColour(ColorDialog &dialog, const char *key, void (*apply)(const QColor &));
};
