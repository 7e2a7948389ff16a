#pragma once

#include <QDialog>
#include <array>

namespace Ui {
class TFormunits;
}

class QCheckBox;
class QLineEdit;
class QSpinBox;
class SettingsLoad;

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

    // The section key of the trends' time-line flag.
    static constexpr const char *timeLineKey = "graph time line";

    // Controls that come in rows, in order.
    // The six gauge-range sections, in loading order.
    enum Section { TempMax, TempMin, DewMax, DewMin, IndoorMax, IndoorMin, SectionCount };

    std::array<QSpinBox *, 6> gaugeSpins() const;
    std::array<QCheckBox *, 6> gaugeUseBoxes() const;
    std::array<QCheckBox *, 5> bookmarkUseBoxes() const;
    std::array<QSpinBox *, 5> bookmarkPorts() const;
    std::array<QLineEdit *, 5> bookmarkNames() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void useBoxClicked(int section);
    void setSectionBounds(int section, int value);
    void setTrendOptions(bool timeLine);
    void loadSettings(SettingsLoad &load);
};
