#pragma once

#include "historychart.h"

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

    Ui::TFormgraphs *ui;
    HttpClient *httpgetfile;
    // Says over the charts why they are empty: no history file where the
    // last drawing looked. Hidden once a drawing read the file.
    QLabel *historyNote;
    QTimer *Timer1;

    // The drawing. A request while one runs (a download in progress) is
    // kept and runs once when it has ended.
    void updategraph();
    bool isDrawing() const { return m_drawing; }
    // How many drawings reached their end (charts filled).
    int drawingsDone() const { return m_drawingsDone; }

    void FormCreate();
    void FormShow();
    void FormClose();
    void Timer1Timer();
    void spanButtonClick(int minutes, int offset, bool separators);
    void Button1Click();
    void CheckBoxsolarClick();
    void CheckBox1Click();
    void CheckBoxmaxtempClick();
    void CheckBoxmintempClick();
    void SpinEditmaxtempChange();
    void SpinEditmintempChange();
    void AbTrendnew1NewCursorPos();
    void AbTrendnew2NewCursorPos();
    void AbTrendnew3NewCursorPos();
    void httpgetfileTransfer(qint64 bytes);

    // The settings window's unit buttons as they stand now.
    static GraphUnits currentUnits();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void downloadFinished(bool ok, const QString &message);
    void readAndDraw();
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
