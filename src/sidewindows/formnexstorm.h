#pragma once

#include "sidewindows/countfile.h"
#include "sidewindows/strikeplot.h"

#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <QImage>
#include <QTime>
#include <QVector>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace Ui {
class TFormnexstorm;
}
class QTimer;
class TCompCtrl;

// The lightning window: strikes from the detector's files plotted by
// bearing, distance and age class over a movable map, the station program's
// lightning counts on a chart, and the latest strike. Opened modally and
// freed on closing, so every opening starts from the settings file.
class TFormnexstorm : public QDialog
{
    Q_OBJECT
public:
    explicit TFormnexstorm(QWidget *parent = nullptr);
    ~TFormnexstorm() override;

    // Escape and the window manager's close both come here.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Tests reach the window's inner state through this one accessor
    // (tests/support/nexstormaccess.h), not through public members.
    friend struct TFormnexstormTestAccess;

    // --- The layout's controls ---

    Ui::TFormnexstorm *ui;

    // --- Handlers and steps ---

    // Every showing: the stored map place, colours, chart top and files,
    // then as "Update data now".
    void FormShow();
    // The constructor, once: writes the map's background picture.
    void FormCreate();
    // Closing, Escape and the title bar's close alike: keeps the map's place.
    void FormClose();
    // "Update data now".
    void Button2Click();
    // "Select the nexstorm.txt file".
    void Button1Click();
    // "Select map image".
    void Button3Click();
    // "Select datafiles location".
    void Button4Click();
    // The counts chart's top value.
    void SpinEdit1Change();
    // "Hour" of "Load past data".
    void SpinEdit2Change();
    // The "Colour" buttons of the five age classes in "Time scale".
    void SpeedButtonClick(int cls); // 1..5
    // The mouse moving over the lightning counts chart.
    void AbTrend2NewCursorPos(int record);

    // --- Helpers and state only the window uses ---

    // The time of day the window takes as now; tests fix it.
    std::function<QTime()> clock = [] { return QTime::currentTime(); };
    // Lets the user move and size the map.
    TCompCtrl *CompCtrl1;
    // The five class colours (the colour dialogs' colours).
    std::array<QColor, StrikePlot::classCount> ColorDialog;
    // Showing a past hour's file rather than the live one.
    bool pastHourMode = false;

    // Reads the strike file (the live one or the chosen past hour's) and
    // plots it.
    void updatedata();
    // Draws one strike and notes it as the latest; the labels show the
    // latest once the whole file is read.
    void drawdata(std::array<QStringView, 7> &fields);

    // The strike file read (the live one or a past hour's), and the live
    // file's folder, where the past hours' files lie.
    QString strikeFile;
    QString strikeFolder;
    // The past hour shown in past-hour mode.
    int pastHour = 0;

    void resetPlot();
    void loadCounts();
    void showCounts();
    void setClassColour(int cls, const QColor &c);
    int nowSeconds() const;

    StrikePlot m_plot;
    QImage m_background;
    QImage m_sparePicture;
    std::pair<QDateTime, qint64> m_backgroundStamp;
    QVector<CountRecord> m_counts;
    std::vector<qint64> m_countMsecs; // the records' time stamps for the chart
    CountTimes m_countTimes;
    QTimer *m_liveRecording;
    bool m_closing = false;
    std::optional<std::pair<QStringView, QStringView>> m_latest;
    int m_badTimes = 0;
    QString m_firstBadTime;
};
