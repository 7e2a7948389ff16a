#include "sidewindows/formnexstorm.h"

#include "platform/screenfit.h"
#include "platform/apperror.h"
#include "platform/atomicfile.h"
#include "platform/colours.h"
#include "platform/compctrl.h"
#include "platform/designfont.h"
#include "platform/designstyle.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/inifile.h"
#include "platform/numbers.h"
#include "platform/pictureloader.h"
#include "sidewindows/polarbackground.h"
#include "sidewindows/strikesplitter.h"
#include "ui_formnexstorm.h"
#include "shared/viewerstate.h"

#include <QDir>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <cmath>
#include <cstring>

namespace {
const QString section = QStringLiteral("nexstorm");
const QString backgroundName = QStringLiteral("tempdirplot.bmp");
const QString countFileName = QStringLiteral("graphdata5.inf");
constexpr int gridPitch = 60;

QString backgroundPath()
{
    return programFolder + backgroundName;
}

bool isFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool isBitmap(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0;
}

double nowStamp()
{
    const QDateTime now = QDateTime::currentDateTime();
    return double(QDate(1899, 12, 30).daysTo(now.date())) + now.time().msecsSinceStartOfDay() / 86400000.0;
}
} // namespace

TFormnexstorm::TFormnexstorm(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TFormnexstorm)
    , ColorDialog(StrikePlot::defaultColours())
{
    ui->setupUi(this);
    // A dark desktop reaches our dialogs, not the colours and style this
    // window was designed in: its texts would turn light on the faces it
    // paints itself, or stay black on a dark style's faces.
    setPalette(designPalette());
    useDesignStyle(this);
    useDesignFont(this, QStringLiteral("MS Sans Serif"));
    // Texts from the strike files are shown as they are, never as markup.
    for (QLabel *label : findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    // The boxes are solid, so a map moved under them does not show through.
    for (QWidget *box : {ui->GroupBox1, ui->GroupBox2, ui->GroupBox3, ui->GroupBox4})
        box->setAutoFillBackground(true);

    ColourSwatch *swatches[] = {ui->AbGradient1, ui->AbGradient2, ui->AbGradient3, ui->AbGradient4, ui->AbGradient5};
    for (int i = 0; i < StrikePlot::classCount; ++i) {
        swatches[i]->setFromColor(ColorDialog[i]);
        swatches[i]->setToColor(ColorDialog[i]);
    }

    TrendRecorder *chart = ui->AbTrend2;
    for (int c = 2; c <= TrendRecorder::channelCount; ++c)
        chart->setChannelVisible(c, false);
    chart->setChannelVisible(1, true);
    chart->setValueUnit(1, QStringLiteral("counts"));
    chart->setRange(1, 0, ui->SpinEdit1->value());
    chart->setChannelColor(1, QColor(0, 255, 0));
    chart->setFillChannelNo(1);
    chart->setScaleChannel(1);
    chart->setGridPitch(gridPitch);
    chart->setOptions(TrendRecorder::Grid | TrendRecorder::ValueScale | TrendRecorder::TimeAxis
                      | TrendRecorder::CursorLine);
    chart->setCaption(QStringLiteral("Lightning counts"));
    chart->setCapacity(maxCountRecords);

    // The chart records the channels' current values (none set: zeros) once
    // a second until a count file is loaded.
    m_liveRecording = new QTimer(this);
    m_liveRecording->setInterval(1000);
    connect(m_liveRecording, &QTimer::timeout, this, [this] {
        CountRecord r;
        r.time = nowStamp();
        m_counts.append(r);
        const qint64 ms = m_countTimes.msecs(r.time).value_or(TrendRecorder::noTime);
        m_countMsecs.push_back(ms);
        if (m_counts.size() > maxCountRecords) {
            m_counts.removeFirst();
            m_countMsecs.erase(m_countMsecs.begin());
        }
        ui->AbTrend2->addRecord(TrendRecorder::Values{}, ms);
    });
    m_liveRecording->start();

    // The design picture, drawn here rather than stored in the form.
    m_plot.picture = polarBackground();
    ui->Image1->setPicture(m_plot.picture, true);

    connect(ui->Button1, &QPushButton::clicked, this, guard(this, &TFormnexstorm::Button1Click));
    connect(ui->Button2, &QPushButton::clicked, this, guard(this, &TFormnexstorm::Button2Click));
    connect(ui->Button3, &QPushButton::clicked, this, guard(this, &TFormnexstorm::Button3Click));
    connect(ui->Button4, &QPushButton::clicked, this, guard(this, &TFormnexstorm::Button4Click));
    // valueChanged: a value set from code runs the handler as a user's change would.
    connect(ui->SpinEdit1, &QSpinBox::valueChanged, this, [this] { guarded([this] { SpinEdit1Change(); }); });
    connect(ui->SpinEdit2, &QSpinBox::valueChanged, this, [this] { guarded([this] { SpinEdit2Change(); }); });
    QToolButton *buttons[] = {ui->SpeedButton1, ui->SpeedButton2, ui->SpeedButton3, ui->SpeedButton4,
                              ui->SpeedButton5};
    for (int i = 0; i < StrikePlot::classCount; ++i)
        connect(buttons[i], &QToolButton::clicked, this, [this, i] { guarded([&] { SpeedButtonClick(i + 1); }); });
    connect(ui->AbTrend2, &TrendRecorder::newCursorPos, this, guard(this, &TFormnexstorm::AbTrend2NewCursorPos));

    CompCtrl1 = new TCompCtrl(this);
    CompCtrl1->setEnableMove(true);
    CompCtrl1->setEnableSize(true);
    CompCtrl1->setEnableFront(true);

    // An error here ends the creation steps; the window still opens.
    guarded([this] { FormCreate(); });
    // At the design position, kept on the screen; on a screen smaller than
    // the window its content scrolls.
    ScreenFit::placeInReach(this, QPoint(73, 67));
}

TFormnexstorm::~TFormnexstorm()
{
    delete ui;
}

void TFormnexstorm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

void TFormnexstorm::reject()
{
    if (!m_closing) {
        m_closing = true;
        // A save that fails shows its message; the window closes anyway.
        guarded([this] { FormClose(); });
    }
    QDialog::reject();
}

void TFormnexstorm::FormCreate()
{
    const QString target = backgroundPath();
    AtomicFile file(target);
    if (!(file.open() && file.write(windowsBitmap555(polarBackground())) && file.commit()))
        throw AppError(QFileInfo(target).isDir() || !QFileInfo(folderPart(target)).isWritable()
                           ? QStringLiteral("File access denied")
                           : file.errorString());
}

void TFormnexstorm::FormShow()
{
    m_closing = false;
    const QString left = viewerIni->readString(section, QStringLiteral("map left"));
    if (!left.isEmpty())
        ui->Image2->move(ScreenFit::boundedPosition(QPoint(strToInt(left), ui->Image2->y())));
    const QString top = viewerIni->readString(section, QStringLiteral("map top"));
    if (!top.isEmpty())
        ui->Image2->move(ScreenFit::boundedPosition(QPoint(ui->Image2->x(), strToInt(top))));

    for (int cls = 1; cls <= StrikePlot::classCount; ++cls) {
        const QString v = viewerIni->readString(section, QStringLiteral("color %1").arg(cls));
        if (!v.isEmpty())
            setClassColour(cls, colorFromInt(strToInt(v)));
    }

    {
        // Showing the current hour must not read that hour's file.
        const QSignalBlocker quiet(ui->SpinEdit2);
        ui->SpinEdit2->setValue(clock().hour());
    }
    pastHourMode = false;

    const QString yAxis = viewerIni->readString(section, QStringLiteral("y axis"));
    if (!yAxis.isEmpty()) {
        ui->SpinEdit1->setValue(strToInt(yAxis));
        if (ui->AbTrend2->valueTo(1) != ui->SpinEdit1->value()) {
            ui->AbTrend2->setRange(1, 0, ui->SpinEdit1->value());
            showCounts();
        }
    }

    dataFolder = viewerIni->readString(QStringLiteral("graphs"), QStringLiteral("datalocation"));
    strikeFile = viewerIni->readString(section, QStringLiteral("filename"));
    strikeFolder = folderPart(strikeFile);

    const QString map = viewerIni->readString(section, QStringLiteral("filename map"));
    if (isFile(map)) {
        // A stored map that cannot be read is reported; the showing goes on.
        guarded([&] { ui->Image2->setPicture(PictureLoader::load(map), isBitmap(map)); });
    }

    Button2Click();
}

void TFormnexstorm::FormClose()
{
    IniFile::Batch batch(*viewerIni);
    viewerIni->writeString(section, QStringLiteral("map left"), QString::number(ui->Image2->x()));
    viewerIni->writeString(section, QStringLiteral("map top"), QString::number(ui->Image2->y()));
    batch.commit();
}

void TFormnexstorm::Button2Click()
{
    pastHourMode = false;
    if (isFile(dataFolder + countFileName))
        loadCounts();
    resetPlot();
    m_plot.referenceSeconds = nowSeconds();
    updatedata();
}

void TFormnexstorm::loadCounts()
{
    m_liveRecording->stop();
    m_counts = readCountFile(dataFolder + countFileName);
    // Converted once here, not at every change of the axis; a zone changed
    // since the last loading is seen.
    m_countTimes = CountTimes();
    m_countMsecs.clear();
    m_countMsecs.reserve(size_t(m_counts.size()));
    for (const CountRecord &c : m_counts)
        m_countMsecs.push_back(m_countTimes.msecs(c.time).value_or(TrendRecorder::noTime));
    showCounts();
    // The view goes to the end, then 300 records back.
    const int n = int(m_counts.size());
    const int lastStart = std::max(0, n - gridPitch - 1);
    ui->AbTrend2->setFirstVisible(std::max(0, lastStart - 300));
    ui->AbTrend2->update();
}

// The chart draws a raw count r at r / 1000 of its height and labels its
// scale from 0 to the "Y axis max" M, so it is given r * M / 1000 against
// the range 0 to M; the cursor readout shows the same value.
void TFormnexstorm::showCounts()
{
    const double max = ui->AbTrend2->valueTo(1);
    std::vector<TrendRecorder::Record> records;
    records.reserve(size_t(m_counts.size()));
    for (qsizetype i = 0; i < m_counts.size(); ++i) {
        TrendRecorder::Record r;
        for (int ch = 0; ch < TrendRecorder::channelCount; ++ch)
            r.values[size_t(ch)] = float(m_counts[i].raw[size_t(ch)] * max / 1000.0);
        r.msecs = m_countMsecs[size_t(i)];
        records.push_back(r);
    }
    const int first = ui->AbTrend2->firstVisible();
    ui->AbTrend2->setRecords(std::move(records));
    ui->AbTrend2->setFirstVisible(first);
}

void TFormnexstorm::resetPlot()
{
    const QString path = backgroundPath();
    const QFileInfo info(path);
    if (info.isFile()) {
        // Decoded again only when the file changed: a refresh is a copy.
        const std::pair stamp{info.lastModified(), info.size()};
        if (m_background.isNull() || stamp != m_backgroundStamp) {
            m_background = PictureLoader::load(path).convertToFormat(QImage::Format_RGB32);
            m_backgroundStamp = stamp;
        }
        // The picture shown before the last one is no longer shared: its
        // memory takes the background again, so a refresh allocates no new
        // picture (fresh memory costs more than the copy).
        std::swap(m_plot.picture, m_sparePicture);
        if (m_plot.picture.size() == m_background.size() && m_plot.picture.format() == m_background.format()
            && m_plot.picture.isDetached()) {
            std::memcpy(m_plot.picture.bits(), m_background.constBits(), size_t(m_background.sizeInBytes()));
        } else {
            m_plot.picture = m_background.copy();
        }
    } else {
        m_plot.picture = QImage(ui->Image1->size(), QImage::Format_RGB32);
        m_plot.picture.fill(Qt::white);
    }
    m_plot.pen = Qt::black;
}

int TFormnexstorm::nowSeconds() const
{
    return clock().msecsSinceStartOfDay() / 1000;
}

void TFormnexstorm::updatedata()
{
    if (pastHourMode)
        strikeFile = strikeFolder + QStringLiteral("nextstormhour") + QString::number(pastHour) + QStringLiteral(".txt");
    else
        strikeFile = viewerIni->readString(section, QStringLiteral("filename"));
    m_plot.colours = ColorDialog;
    m_badTimes = 0;
    m_firstBadTime.clear();
    m_latest.reset();
    if (isFile(strikeFile)) {
        StrikeSplitter splitter([this](const StrikeSplitter::Fields &f) {
            StrikeSplitter::Fields fields = f;
            drawdata(fields);
        });
        splitter.feed(readStrikeText(strikeFile));
        splitter.finish();
        // Only the last record shows, so the labels are set once (from
        // views that live as long as the splitter).
        if (m_latest) {
            ui->Label1->setText(m_latest->first.toString());
            ui->Label2->setText(m_latest->second.toString());
            m_latest.reset();
        }
    }
    // The plot is handed to its control once per reading, reset or not: a
    // picture the control shares is copied at the first strike drawn, and
    // the control rebuilds its transparent copy at every hand-over.
    ui->Image1->setPicture(m_plot.picture, true);
    // One corrupt record must not hide the strikes after it: it is skipped,
    // and the reading names the first such text once.
    if (m_badTimes > 0)
        throw AppError(QStringLiteral("'%1' is not a valid time (in the strike file %2)")
                           .arg(m_firstBadTime, QDir::toNativeSeparators(strikeFile)));
}

void TFormnexstorm::drawdata(std::array<QStringView, 7> &fields)
{
    if (m_plot.draw(fields) == StrikePlot::Outcome::BadTime) {
        if (m_badTimes++ == 0)
            m_firstBadTime = fields[0].toString();
        return;
    }
    m_latest.emplace(fields[0], fields[1]);
}

void TFormnexstorm::Button1Click()
{
    const std::optional<QString> name = dialogs().openFile(this, QString(), strikeFolder, QString());
    if (!name)
        return;
    strikeFile = *name;
    strikeFolder = folderPart(*name);
    viewerIni->writeString(section, QStringLiteral("filename"), *name);
    updatedata();
}

void TFormnexstorm::Button3Click()
{
    // Only the pictures that load are offered.
    const std::optional<QString> name = dialogs().openFile(this, QString(), QString(), PictureLoader::dialogFilter());
    if (!name)
        return;
    // Stored only once it has loaded, so a map that cannot be read never
    // stops a later showing.
    const QImage map = PictureLoader::load(*name);
    ui->Image2->setPicture(map, isBitmap(*name));
    viewerIni->writeString(section, QStringLiteral("filename map"), *name);
}

void TFormnexstorm::Button4Click()
{
    const std::optional<QString> name = dialogs().openFile(this, QString(), dataFolder, QString());
    if (!name)
        return;
    dataFolder = folderPart(*name);
    viewerIni->writeString(QStringLiteral("graphs"), QStringLiteral("datalocation"), dataFolder);
}

void TFormnexstorm::SpinEdit1Change()
{
    const int value = ui->SpinEdit1->value();
    if (ui->AbTrend2->valueTo(1) != value) {
        ui->AbTrend2->setRange(1, 0, value);
        showCounts();
    }
    viewerIni->writeString(section, QStringLiteral("y axis"), QString::number(value));
}

void TFormnexstorm::SpinEdit2Change()
{
    const int v = ui->SpinEdit2->value();
    pastHour = v < 0 ? v + 24 : v;
    resetPlot();
    pastHourMode = true;
    m_plot.referenceSeconds = nowSeconds();
    updatedata();
}

void TFormnexstorm::SpeedButtonClick(int cls)
{
    const std::optional<QColor> c = dialogs().colour(this, ColorDialog[size_t(cls - 1)]);
    if (!c)
        return;
    setClassColour(cls, *c);
    viewerIni->writeString(section, QStringLiteral("color %1").arg(cls), QString::number(colorToInt(*c)));
    Button2Click();
}

void TFormnexstorm::setClassColour(int cls, const QColor &c)
{
    ColorDialog[size_t(cls - 1)] = c;
    ColourSwatch *swatches[] = {ui->AbGradient1, ui->AbGradient2, ui->AbGradient3, ui->AbGradient4, ui->AbGradient5};
    swatches[cls - 1]->setFromColor(c);
    swatches[cls - 1]->setToColor(c);
}

void TFormnexstorm::AbTrend2NewCursorPos(int record)
{
    if (record < 0 || record >= m_counts.size() || !std::isfinite(m_counts[record].time)) {
        ui->timelabel2->clear();
        ui->Labelcounts2->clear();
        return;
    }
    ui->timelabel2->setText(countTimeText(m_counts[record].time));
    const double value = ui->AbTrend2->recordValue(record, 1);
    ui->Labelcounts2->setText(std::isfinite(value) ? QString::asprintf("%2.0f", value) : QString());
}
