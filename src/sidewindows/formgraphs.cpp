#include "sidewindows/formgraphs.h"
#include "ui_formgraphs.h"

#include "sidewindows/graphreadouts.h"
#include "sidewindows/historydownload.h"
#include "sidewindows/historyfiles.h"
#include "sidewindows/historynote.h"
#include "instruments/trendrecorder.h"
#include "instruments/vmeter.h"
#include "platform/screenfit.h"
#include "platform/apperror.h"
#include "platform/colours.h"
#include "platform/designfont.h"
#include "platform/designstyle.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/httpclient.h"
#include "platform/inifile.h"
#include "platform/numbers.h"
#include "shared/viewerstate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTimer>

qint32 spanMinutes = 1440;
qint32 spanOffset = 0;
bool historyDownloaded = false;

namespace {

const QString graphsSection = QStringLiteral("graphs");
const QString unitsSection = QStringLiteral("New units");

bool yes(const QString &section, const char *key)
{
    // Exactly "yes": "Yes" and "YES" read as no.
    return viewerIni->readString(section, QLatin1String(key)) == QLatin1String("yes");
}

void writeYesNo(const QString &section, const char *key, bool on)
{
    viewerIni->writeString(section, QLatin1String(key), on ? QStringLiteral("yes") : QStringLiteral("no"));
}

QString readKey(const QString &section, const char *key)
{
    return viewerIni->readString(section, QLatin1String(key));
}

// TColor values (red in the low byte) as the design gives them.
QColor tcolor(int v)
{
    return QColor(v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff);
}

} // namespace

TFormgraphs::TFormgraphs(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::TFormgraphs)
{
    ui->setupUi(this);
    // The readouts' navy and blue were chosen for the light face: on a dark
    // desktop's face they vanish, so the window keeps its design colours and
    // style as it keeps its design font.
    setPalette(designPalette());
    useDesignStyle(this);
    useDesignFont(this, QStringLiteral("MS Sans Serif"));
    fitTexts();
    setFixedSize(size());
    for (QLabel *label : findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);

    httpgetfile = new HttpClient(this);
    httpgetfile->setTimeoutMs(20000);
    httpgetfile->setDeadlineMs(120000);
    m_download = new HistoryDownload(httpgetfile, this);
    connect(m_download, &HistoryDownload::fileStarted, this, [this](int step, const QString &name, qint64 maximum) {
        ui->Label1->setText(name);
        // The bar is not reset before the first file, only before the second.
        if (step == 2)
            ui->ProgressBar1->setValue(0);
        ui->ProgressBar1->setMaximum(int(maximum));
    });
    connect(m_download, &HistoryDownload::transfer, this, guard(this, &TFormgraphs::httpgetfileTransfer));
    connect(m_download, &HistoryDownload::finished, this, guard(this, &TFormgraphs::downloadFinished));

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, guard(this, &TFormgraphs::Timer1Timer));

    const std::pair<QAbstractButton *, std::array<int, 2>> spans[] = {
        {ui->SpeedButton1, {180, 1}},    {ui->SpeedButton2, {360, 3}},   {ui->SpeedButton3, {720, 8}},
        {ui->SpeedButton4, {1440, 17}},  {ui->SpeedButton5, {2880, 36}}, {ui->SpeedButton6, {4320, 54}},
        {ui->SpeedButton7, {10080, 108}}, {ui->SpeedButton8, {43200, 216}}};
    for (const auto &[button, span] : spans) {
        const int minutes = span[0];
        const int offset = span[1];
        connect(button, &QAbstractButton::clicked, this, [this, minutes, offset] {
            guarded([&] { spanButtonClick(minutes, offset, minutes != 43200); });
        });
    }
    connect(ui->Button1, &QAbstractButton::clicked, this, guard(this, &TFormgraphs::Button1Click));
    // toggled, not clicked: a box set from code runs its handler as a click would.
    connect(ui->CheckBoxsolar, &QAbstractButton::toggled, this, guard(this, &TFormgraphs::CheckBoxsolarClick));
    connect(ui->CheckBox1, &QAbstractButton::toggled, this, guard(this, &TFormgraphs::CheckBox1Click));
    connect(ui->CheckBoxmaxtemp, &QAbstractButton::toggled, this, guard(this, &TFormgraphs::CheckBoxmaxtempClick));
    connect(ui->CheckBoxmintemp, &QAbstractButton::toggled, this, guard(this, &TFormgraphs::CheckBoxmintempClick));
    connect(ui->SpinEditmaxtemp, &QSpinBox::valueChanged, this, guard(this, &TFormgraphs::SpinEditmaxtempChange));
    connect(ui->SpinEditmintemp, &QSpinBox::valueChanged, this, guard(this, &TFormgraphs::SpinEditmintempChange));
    connect(ui->AbTrendnew1, &TrendRecorder::newCursorPos, this, guard(this, &TFormgraphs::AbTrendnew1NewCursorPos));
    connect(ui->AbTrendnew2, &TrendRecorder::newCursorPos, this, guard(this, &TFormgraphs::AbTrendnew2NewCursorPos));
    connect(ui->AbTrendnew3, &TrendRecorder::newCursorPos, this, guard(this, &TFormgraphs::AbTrendnew3NewCursorPos));

    setupCharts();
    // Over the empty top chart, where the eye looks for the data.
    historyNote = new QLabel(this);
    historyNote->setObjectName(QStringLiteral("historyNote"));
    historyNote->setTextFormat(Qt::PlainText);
    historyNote->setWordWrap(true);
    historyNote->setAlignment(Qt::AlignCenter);
    historyNote->setMargin(6);
    historyNote->setFrameShape(QFrame::Box);
    historyNote->setAutoFillBackground(true);
    QPalette notePalette = historyNote->palette();
    notePalette.setColor(QPalette::Window, QColor(255, 255, 225));
    notePalette.setColor(QPalette::WindowText, Qt::black);
    historyNote->setPalette(notePalette);
    const QRect chart(ui->AbTrendnew3->mapTo(this, QPoint(0, 0)), ui->AbTrendnew3->size());
    historyNote->setGeometry(chart.adjusted(24, 40, -24, -40));
    historyNote->hide();
    guarded([this] { FormCreate(); });
    // At the design position, kept on the screen; on a screen smaller than
    // the window its content scrolls.
    ScreenFit::placeInReach(this, QPoint(54, 8));
}

TFormgraphs::~TFormgraphs()
{
    if (m_cursorSaved)
        QApplication::restoreOverrideCursor();
    delete ui;
}

void TFormgraphs::fitTexts()
{
    Ui::TFormgraphs *u = ui;
    // The design's 8 pt face was narrower than the face that stands in for it
    // here. Where the design packs texts tight (the bottom chart's readouts
    // side by side, the direction beside its compass points, the folder
    // button) they take the narrower cut of the same face at the same height.
    for (QWidget *w : std::initializer_list<QWidget *>{
             u->Labelrain, u->Labelrain2, u->Labelhum, u->Labelhum2, u->Labeltemp, u->Labeltemp2, u->Labeldew,
             u->Labeldew2, u->Labelindoorhum, u->Labelindoorhum2, u->Labeldir, u->Button1}) {
        QFont f = w->font();
        f.setStretch(QFont::SemiCondensed);
        w->setFont(f);
    }
    // The direction readout starts at the group's right edge less 23 pixels,
    // too little for "360 °": it belongs to the window, at the same place, so
    // the group's edge does not cut it.
    const QPoint at = u->Labeldir->mapTo(this, QPoint(0, 0));
    u->Labeldir->setParent(this);
    u->Labeldir->move(at);
    u->Labeldir->resize(width() - at.x(), u->Labeldir->height());
    u->Labeldir->show();
}

void TFormgraphs::setupCharts()
{
    Ui::TFormgraphs *u = ui;
    const QColor fuchsia(255, 0, 255), lime(0, 255, 0), olive(128, 128, 0), navy(0, 0, 128), aqua(0, 255, 255),
        silver(192, 192, 192), gray(128, 128, 128);
    struct Channel {
        TrendRecorder *chart;
        int no;
        QColor colour;
        bool visible;
        double from, to;
    };
    const Channel channels[] = {
        {u->AbTrendnew1, 1, fuchsia, true, 0, 100},       {u->AbTrendnew1, 2, Qt::yellow, true, 0, 40},
        {u->AbTrendnew1, 3, Qt::blue, true, 0, 101},      {u->AbTrendnew1, 4, olive, false, 0, 40},
        {u->AbTrendnew1, 5, gray, false, 0, 40},          {u->AbTrendnew1, 6, tcolor(8388863), true, 0, 40},
        {u->AbTrendnew1, 7, lime, true, 0, 40},           {u->AbTrendnew1, 8, Qt::red, true, 0, 30},
        {u->AbTrendnew3, 1, tcolor(14539218), true, 0, 100}, {u->AbTrendnew3, 2, Qt::red, true, 0, 25},
        {u->AbTrendnew3, 3, navy, true, 0, 25},           {u->AbTrendnew3, 4, olive, true, 0, 25},
        {u->AbTrendnew3, 5, fuchsia, true, 995, 1040},    {u->AbTrendnew3, 6, aqua, false, 0, 360},
        {u->AbTrendnew3, 7, silver, false, 0, 100},       {u->AbTrendnew3, 8, Qt::blue, false, 0, 100},
        {u->AbTrendnew2, 1, tcolor(14540495), true, 0, 100}, {u->AbTrendnew2, 2, Qt::red, true, 0, 360},
        {u->AbTrendnew2, 3, fuchsia, false, 0, 360},      {u->AbTrendnew2, 4, fuchsia, false, 0, 360},
        {u->AbTrendnew2, 5, silver, false, 0, 100},       {u->AbTrendnew2, 6, silver, false, 0, 100},
        {u->AbTrendnew2, 7, silver, false, 0, 100},       {u->AbTrendnew2, 8, silver, false, 0, 100},
    };
    for (const Channel &c : channels) {
        c.chart->setChannelColor(c.no, c.colour);
        c.chart->setChannelVisible(c.no, c.visible);
        c.chart->setRange(c.no, c.from, c.to);
    }
    u->AbTrendnew2->setPenWidth(2, 2);
    for (TrendRecorder *chart : {u->AbTrendnew1, u->AbTrendnew2, u->AbTrendnew3}) {
        chart->setCapacity(TrendRecorder::defaultCapacity);
        chart->setCaption(QStringLiteral("Graph of weather data"));
        chart->setOptions(TrendRecorder::Grid | TrendRecorder::CursorLine);
        chart->setGridPitch(50);
        chart->setFont(designFont(QStringLiteral("MS Sans Serif"), 9));
    }
    u->AbTrendnew2->setGridSteps(4);
    // The direction chart shows its cursor too, but its line is not asked
    // for: keep it as dark as its background.
    u->AbTrendnew3->setCursorColor(Qt::white);
    u->AbTrendnew1->setCursorColor(Qt::black);
    u->AbTrendnew1->setBackgroundColor(QColor(64, 64, 64));
    // The bottom chart's time index is there to be read back at the cursor:
    // its values lie far above its 0 to 100, and drawn at the edge they made
    // a line along the top that dropped to the bottom where they end.
    u->AbTrendnew1->setHidesOutOfRange(1, true);

    const struct {
        VMeter *meter;
        double from, to;
        QColor colour;
    } scales[] = {{u->windscale, 0, 50, Qt::green},  {u->baroscale, 995, 1040, fuchsia}, {u->dirscale, 0, 360, Qt::red},
                  {u->rainscale, 0, 50, Qt::red},    {u->humscale, 0, 100, Qt::blue},     {u->tempscale, -20, 40, lime},
                  {u->indoorscale, 0, 40, gray},     {u->extrascale, 0, 40, gray}};
    for (const auto &s : scales) {
        s.meter->setRange(s.from, s.to);
        s.meter->setScaleColor(s.colour);
        s.meter->setScaleFontColor(s.colour);
    }
    // The scales at the right face the chart to their left.
    u->baroscale->setMirrored(true);
    u->tempscale->setMirrored(true);
    // The charts lie over the scales' inner edges: each axis runs just
    // outside its chart, so its numbers fall where they show.
    // Left of the bottom chart two scales share 30 pixels: the humidity
    // scale, which starts off the window's left edge, runs along that edge
    // and writes its inner numbers; the rain scale runs along the chart and
    // writes its limits (its top moves from 30 to 1000), so the two never
    // write at one height. The rain scale reaches left to the window's edge
    // for room for "1000" (its design box starts 16 pixels in).
    const int visibleLeft = -u->GroupBox5->x();
    u->rainscale->setGeometry(QRect(QPoint(visibleLeft, u->rainscale->y()), u->rainscale->geometry().bottomRight()));
    u->rainscale->setScaleNumbers(VMeter::ScaleNumbers::Ends);
    u->humscale->setMirrored(true);
    u->humscale->setAxisInset(visibleLeft - u->humscale->x());
    u->humscale->setScaleNumbers(VMeter::ScaleNumbers::Inner);
    for (auto [meter, chart] : {std::pair{u->windscale, u->AbTrendnew3}, std::pair{u->dirscale, u->AbTrendnew2},
                                std::pair{u->rainscale, u->AbTrendnew1}})
        meter->setAxisInset(meter->geometry().right() - chart->x() + 2);
    u->baroscale->setAxisInset(u->AbTrendnew3->geometry().right() - u->baroscale->x() + 2);
}

void TFormgraphs::FormCreate()
{
    spanMinutes = 1440;
}

void TFormgraphs::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Un-minimising sends a spontaneous show: not a showing of the window.
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

void TFormgraphs::closeEvent(QCloseEvent *event)
{
    guarded([this] { FormClose(); });
    event->accept(); // hides; the window lives for the whole run
}

void TFormgraphs::FormShow()
{
    ui->CheckBoxmaxtemp->setChecked(yes(unitsSection, "use max temp"));
    ui->CheckBoxmintemp->setChecked(yes(unitsSection, "use min temp"));
    const QString maxValue = readKey(unitsSection, "use max temp value");
    if (!maxValue.isEmpty())
        ui->SpinEditmaxtemp->setValue(strToInt(maxValue));
    const QString minValue = readKey(unitsSection, "use min temp value");
    if (!minValue.isEmpty())
        ui->SpinEditmintemp->setValue(strToInt(minValue));
    historyDownloaded = false;
    if (yes(graphsSection, "graph over internet option")) {
        ui->editurl->setText(readKey(graphsSection, "graph over internet"));
        ui->CheckBox1->setChecked(true);
    } else {
        ui->CheckBox1->setChecked(false);
    }
    ui->CheckBoxsolar->setChecked(yes(unitsSection, "plot solar"));
    dataFolder = readKey(graphsSection, "datalocation");
    if (ui->CheckBox1->isChecked())
        Timer1->start();
    else
        updategraph();
}

void TFormgraphs::FormClose()
{
    viewerIni->writeString(graphsSection, QStringLiteral("graph over internet"), ui->editurl->text());
}

void TFormgraphs::Timer1Timer()
{
    Timer1->stop();
    updategraph();
}

void TFormgraphs::spanButtonClick(int minutes, int offset, bool separators)
{
    ui->AbTrendnew3->setChannelVisible(1, separators);
    ui->AbTrendnew2->setChannelVisible(1, separators);
    spanOffset = offset;
    spanMinutes = minutes;
    updategraph();
}

void TFormgraphs::Button1Click()
{
    // The drawing follows whether or not a folder was chosen.
    const auto redraw = qScopeGuard([this] { updategraph(); });
    if (const auto chosen = dialogs().openFile(this, QString(), dataFolder, QString())) {
        dataFolder = folderPart(*chosen);
        viewerIni->writeString(graphsSection, QStringLiteral("datalocation"), dataFolder);
    }
}

void TFormgraphs::CheckBoxsolarClick()
{
    writeYesNo(unitsSection, "plot solar", ui->CheckBoxsolar->isChecked());
}

void TFormgraphs::CheckBox1Click()
{
    if (ui->CheckBox1->isChecked()) {
        writeYesNo(graphsSection, "graph over internet option", true);
        viewerIni->writeString(graphsSection, QStringLiteral("graph over internet"), ui->editurl->text());
    } else {
        writeYesNo(graphsSection, "graph over internet option", false);
    }
}

void TFormgraphs::CheckBoxmaxtempClick()
{
    writeYesNo(unitsSection, "use max temp", ui->CheckBoxmaxtemp->isChecked());
    updategraph();
}

void TFormgraphs::CheckBoxmintempClick()
{
    writeYesNo(unitsSection, "use min temp", ui->CheckBoxmintemp->isChecked());
    updategraph();
}

void TFormgraphs::SpinEditmaxtempChange()
{
    viewerIni->writeString(unitsSection, QStringLiteral("use max temp value"),
                           QString::number(ui->SpinEditmaxtemp->value()));
}

void TFormgraphs::SpinEditmintempChange()
{
    viewerIni->writeString(unitsSection, QStringLiteral("use min temp value"),
                           QString::number(ui->SpinEditmintemp->value()));
}

void TFormgraphs::httpgetfileTransfer(qint64 bytes)
{
    // A count past the maximum pins the bar full, as the design's bar did.
    ui->ProgressBar1->setValue(int(std::min<qint64>(bytes, ui->ProgressBar1->maximum())));
    ui->Label2->setText(QString::number(bytes) + QStringLiteral(" bytes"));
}

void TFormgraphs::updategraph()
{
    if (m_drawing) {
        m_drawAgain = true;
        return;
    }
    m_drawing = true;
    auto ended = qScopeGuard([this] { endDrawing(); });
    if (ui->CheckBox1->isChecked() && !historyDownloaded) {
        historyDownloaded = true;
        dataFolder = programFolder; // until the next showing; not stored
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_cursorSaved = true;
        m_download->start(ui->editurl->text(), dataFolder);
        ended.dismiss(); // the drawing goes on when the download has ended
        return;
    }
    readAndDraw();
}

void TFormgraphs::downloadFinished(bool ok, const QString &message)
{
    auto ended = qScopeGuard([this] { endDrawing(); });
    if (m_cursorSaved) {
        m_cursorSaved = false;
        QApplication::restoreOverrideCursor();
    }
    if (!ok) {
        // No read: the charts keep what they show, and the note over them
        // says why they hold nothing new after the message box has gone.
        showHistoryNote(historyDownloadNote(message));
        throw AppError(message);
    }
    readAndDraw();
}

void TFormgraphs::endDrawing()
{
    m_drawing = false;
    if (m_drawAgain) {
        m_drawAgain = false;
        // From the event loop, so a chain of requests never nests.
        QTimer::singleShot(0, this, guard(this, &TFormgraphs::updategraph));
    }
}

void TFormgraphs::showHistoryNote(const QString &note)
{
    historyNote->setText(note);
    historyNote->setVisible(!note.isEmpty());
    historyNote->raise();
}

void TFormgraphs::readAndDraw()
{
    lastIoResult = readHistoryData(dataFolder + QLatin1String(historyDataName), historyData);
    showHistoryNote(historyAbsentNote(dataFolder, lastIoResult, ui->CheckBox1->isChecked()));
    lastIoResult = readHistoryExtra(dataFolder + QLatin1String(historyExtraName), historyExtra);

    Ui::TFormgraphs *u = ui;
    TrendRecorder *bottom = u->AbTrendnew1, *top = u->AbTrendnew3, *dir = u->AbTrendnew2;
    for (TrendRecorder *chart : {bottom, top, dir})
        chart->setEnabled(false);

    GraphOptions options;
    options.spanMinutes = spanMinutes;
    options.spanOffset = spanOffset;
    options.plotSolar = u->CheckBoxsolar->isChecked();
    options.useMaxTemp = u->CheckBoxmaxtemp->isChecked();
    options.maxTemp = u->SpinEditmaxtemp->value();
    options.useMinTemp = u->CheckBoxmintemp->isChecked();
    options.minTemp = u->SpinEditmintemp->value();
    buildGraphRecords(historyData, historyExtra, tickedUnits, options, m_records);
    const GraphScales &s = m_records.scales;

    for (int c : {4, 6, 7})
        bottom->setRange(c, s.tempFloor, s.tempTop);
    bottom->setValueTo(8, s.rainTop);
    for (int c : {2, 3, 4})
        top->setValueTo(c, s.gustTop);
    top->setRange(5, s.pressureFloor, s.pressureTop);
    u->tempscale->setRange(bottom->valueFrom(6), bottom->valueTo(6));
    u->rainscale->setRange(bottom->valueFrom(8), bottom->valueTo(8));
    u->indoorscale->setRange(bottom->valueFrom(5), bottom->valueTo(5));
    u->windscale->setRange(top->valueFrom(2), top->valueTo(2));
    u->baroscale->setRange(top->valueFrom(5), top->valueTo(5));

    for (TrendRecorder *chart : {bottom, top, dir})
        chart->clearRecords();
    u->Imagedir->hide();
    dir->show();
    u->Labeldir->show();
    bottom->setRange(1, 0, 100);

    if (options.plotSolar) {
        bottom->setFillChannelNo(2);
        bottom->setRange(2, 0, 1500);
        bottom->setChannelVisible(2, true);
        u->Labelindoorhum->setText(QStringLiteral("Solar"));
        u->Labelindoorhum->show();
        u->Labelindoorhum2->show();
    }
    u->Labelchill->setText(m_records.chillCaption.isEmpty() ? u->Labelchill->text() : m_records.chillCaption);

    for (const auto &r : m_records.bottom)
        bottom->addRecord(r);
    for (const auto &r : m_records.direction)
        dir->addRecord(r);
    for (const auto &r : m_records.top)
        top->addRecord(r);
    paintTimeStrip(m_records.labels);
    for (TrendRecorder *chart : {bottom, top, dir})
        chart->setEnabled(true);
    ++m_drawingsDone;
}

void TFormgraphs::paintTimeStrip(const std::vector<GraphLabel> &labels)
{
    QPixmap strip(chartDesignWidth - 5, ui->Image1->height());
    strip.fill(Qt::white);
    QPainter p(&strip);
    p.setFont(designFont(QStringLiteral("MS Serif"), 9));
    p.setPen(Qt::black);
    // Half a number reads as another hour or day, and two run together as
    // one: a label that would run past the strip's end is left out, and so
    // is one that the next runs into (the first column's label meets the
    // first real change of hour or day that way).
    const QFontMetrics fm(p.font());
    for (size_t i = 0; i < labels.size(); ++i) {
        const GraphLabel &l = labels[i];
        const int end = l.x + fm.horizontalAdvance(l.text);
        if (end > strip.width() || (i + 1 < labels.size() && labels[i + 1].x < end))
            continue;
        p.drawText(QRect(l.x, 0, 40, strip.height()), Qt::AlignLeft | Qt::AlignTop, l.text);
    }
    p.end();
    ui->Image1->setPixmap(strip);
    ui->Image2->setPixmap(strip);
}

void TFormgraphs::AbTrendnew1NewCursorPos()
{
    const TrendRecorder *c = ui->AbTrendnew1;
    if (c->cursorRecord() < 0)
        return;
    const TickedUnits units = tickedUnits;
    ui->Labeltime->setText(graphHourText(historyData, c->cursorValue(1)).value_or(QString()));
    const double chill = c->cursorValue(4);
    ui->Labelchill2->setText(graphNumber(chill, 1));
    ui->Labelchill->setText(graphChillCaption(chill, units.celsius));
    ui->Labeldew2->setText(graphNumber(c->cursorValue(6), 1));
    ui->Labelindoor2->setText(graphNumber(c->cursorValue(5), 1)
                              + (units.celsius ? QStringLiteral(" °C") : QStringLiteral(" °F")));
    ui->Labelindoorhum2->setText(graphNumber(c->cursorValue(2), 0) + QStringLiteral(" wm2"));
    ui->Labeltemp2->setText(graphTempText(c->cursorValue(7), !units.celsius));
    ui->Labelrain2->setText(graphRainText(c->cursorValue(8), units.rainInches));
    ui->Labelhum2->setText(graphNumber(c->cursorValue(3), 0) + QStringLiteral(" %"));
}

void TFormgraphs::AbTrendnew3NewCursorPos()
{
    const TrendRecorder *c = ui->AbTrendnew3;
    if (c->cursorRecord() < 0)
        return;
    const TickedUnits units = tickedUnits;
    ui->Labelbaro2->setText(graphBaroText(c->cursorValue(5), units.baro));
    ui->Labelwind2->setText(graphWindText(c->cursorValue(2), units.wind));
    ui->Labelwind3->setText(graphWindText(c->cursorValue(3), units.wind));
    if (const auto hour = graphHourText(historyData, c->cursorValue(6)))
        ui->Labeltime->setText(*hour);
}

void TFormgraphs::AbTrendnew2NewCursorPos()
{
    const TrendRecorder *c = ui->AbTrendnew2;
    if (c->cursorRecord() < 0)
        return;
    ui->Labeldir->setText(graphNumber(c->cursorValue(2), 0) + QStringLiteral(" °"));
    if (const auto hour = graphHourText(historyData, c->cursorValue(4)))
        ui->Labeltime->setText(*hour);
}
