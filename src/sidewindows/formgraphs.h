#pragma once

#include "sidewindows/historychart.h"

#include <QWidget>

class HistoryDownload;
class HttpClient;
class QLabel;
class QTimer;
class TrendRecorder;
namespace Ui {
class TFormgraphs;
}

// The span drawn and the minutes added to every minute index of a drawing;
// they outlive each showing, so a window shown again draws the last span.
extern qint32 spanMinutes;
extern qint32 spanOffset;
// Set by the download step, cleared by every showing: one download per showing.
extern bool historyDownloaded;

// The graphs window: created hidden at start and kept for the whole run;
// closing only hides it. It draws on showing, on its span buttons, on the
// "Use" boxes and on a new data folder.
class TFormgraphs : public QWidget
{
    Q_OBJECT
public:
    explicit TFormgraphs(QWidget *parent = nullptr);
    ~TFormgraphs() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Tests reach the window's inner state through this one accessor
    // (tests/support/graphsaccess.h), not through public members.
    friend struct TFormgraphsTestAccess;

    // --- The layout's controls ---

    Ui::TFormgraphs *ui;
    // Says over the charts why they are empty: no history file where the
    // last drawing looked. Hidden once a drawing read the file.
    QLabel *historyNote;

    // --- The drawing ---

    // The drawing. A request while one runs (a download in progress) is
    // kept and runs once when it has ended.
    void updategraph();
    bool isDrawing() const { return m_drawing; }
    // How many drawings reached their end (charts filled).
    int drawingsDone() const { return m_drawingsDone; }

    // --- Handlers only the window's own controls and events run ---

    // The constructor, once.
    void FormCreate();
    // Every showing: loads the range, solar and internet settings, then
    // draws (over the internet, a second later).
    void FormShow();
    // Closing, which only hides: keeps the typed internet address.
    void FormClose();
    // Timer1, once, a second after a showing that draws over the internet.
    void Timer1Timer();
    // The span buttons, "3 hrs" to "31 days".
    void spanButtonClick(int minutes, int offset, bool separators);
    // "Set location of CRV's data files".
    void Button1Click();
    // "Plot solar".
    void CheckBoxsolarClick();
    // "Use the above URL to the  data files dir".
    void CheckBox1Click();
    // "Use" of the "Range" group's maximum temperature.
    void CheckBoxmaxtempClick();
    // "Use" of the "Range" group's minimum temperature.
    void CheckBoxmintempClick();
    // The "Range" group's maximum temperature changing.
    void SpinEditmaxtempChange();
    // The "Range" group's minimum temperature changing.
    void SpinEditmintempChange();
    // The mouse moving over the bottom chart.
    void AbTrendnew1NewCursorPos();
    // The mouse moving over the middle chart.
    void AbTrendnew2NewCursorPos();
    // The mouse moving over the top chart.
    void AbTrendnew3NewCursorPos();
    // Bytes arriving in a history download.
    void httpgetfileTransfer(qint64 bytes);

    // --- Controls, helpers and state only the window uses ---

    // Fetches the history files when the data come over the internet.
    HttpClient *httpgetfile;
    // Puts off the drawing that a showing over the internet starts.
    QTimer *Timer1;

    void downloadFinished(bool ok, const QString &message);
    void readAndDraw();
    // Sets the note over the top chart; an empty note hides it.
    void showHistoryNote(const QString &note);
    void endDrawing();
    void fitTexts();
    void setupCharts();
    void paintTimeStrip(const std::vector<GraphLabel> &labels);

    HistoryDownload *m_download;
    GraphRecords m_records;
    bool m_drawing = false;
    bool m_drawAgain = false;
    bool m_cursorSaved = false;
    int m_drawingsDone = 0;
};
