#pragma once

#include <QDialog>
#include <array>

namespace Ui {
class TFormunits;
}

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

    Ui::TFormunits *ui;

    void FormCreate();
    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();

    // Actions that loading runs as a user's change would.
    void CheckBoxtempgaugemaxClick();
    void CheckBoxtempgaugeminClick();
    void CheckBoxdewgaugemaxClick();
    void CheckBoxdewgaugeminClick();
    void CheckBoxindoorgaugemaxClick();
    void CheckBoxindoorgaugeminClick();
    void CheckBoxtimeClick();
    void CheckBox1Click();
    void sealevelChange();

    // Actions that take effect the moment they are used; Cancel undoes none
    // of them, only the download pause ends with the window.
    void Button5Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void Button6Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button20Click();
    void Button21Click();
    void Button22Click();
    void EditurlClick();
    void SpeedButton6Click();

    // True while the settings are being loaded into the controls: what is
    // loaded is in the stored unit, and a unit button set by the loading
    // must not convert it.
    bool loadingSettings() const { return loading; }

    // The section key of the trends' time-line flag.
    static constexpr const char *timeLineKey = "graph time line";

    // Controls that come in rows, in order.
    // The six gauge-range sections, in loading order.
    enum Section { TempMax, TempMin, DewMax, DewMin, IndoorMax, IndoorMin, SectionCount };

    std::array<QSpinBox *, 6> gaugeSpins() const;
    // Puts a gauge-range section's limit on its thermometer (and, for the
    // outdoor temperature, on the trend and its scale).
    void setSectionBounds(int section, int value);
    std::array<QCheckBox *, 6> gaugeUseBoxes() const;
    std::array<QCheckBox *, 5> bookmarkUseBoxes() const;
    std::array<QSpinBox *, 5> bookmarkPorts() const;
    std::array<QLineEdit *, 5> bookmarkNames() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The temperature unit as the last loading or OK left it: a change since
    // then was laid out by the main window when the button was ticked.
    bool celsiusAtLoad = true;
    bool loading = false;
    void connectUnitButtons();
    void useBoxClicked(int section);
    void applyBookmarkCaptions();
    void setTrendOptions(bool timeLine);
    void loadSettings(SettingsLoad &load);
    void pickBookmark(int n);
    void pickColour(ColorDialog &dialog, const char *key, void (*apply)(const QColor &));
};
