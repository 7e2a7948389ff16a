// Cost of a full refresh of the lightning window, and of its parts.
//
//   BM_PlainReading5000   the yardstick: a plain C++ reading of a strike
//                         file of 5,000 lines with the same marks set
//   BM_ReadAndPlot5000    our reading, splitting and plotting of that file,
//                         on a fresh copy of the background each time (the
//                         window reuses its pictures' memory; fresh memory
//                         costs page faults that can outweigh the drawing)
//   BM_WindowUpdate5000   the real window's "Update data now" on that file;
//                         goal: within 3x the yardstick, measured in one run
//   BM_WindowUpdateCounts the same with a count file of a million records
//                         and no strike file (the counts chart alone)
//   BM_WindowAxisCounts   a change of "Y axis max" with those counts loaded
//   BM_WindowUpdateSparse "Update data now" on a 2 GB strike file (sparse,
//                         its last lines real strikes)
// The window does a full refresh on showing, on "Update data now" and at
// every colour choice, while the user waits.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_strikes
#include "platform/apperror.h"
#include "platform/inifile.h"
#include "nexstormaccess.h"
#include "sidewindows/formnexstorm.h"
#include "sidewindows/polarbackground.h"
#include "sidewindows/strikeplot.h"
#include "sidewindows/strikesplitter.h"
#include "ui_formnexstorm.h"
#include "shared/viewerstate.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTime>
#include <QtEndian>

#include <charconv>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// One strike a line, of every age class, bearing and range, as the
// detector writes them.
QByteArray strikeFile(int lines)
{
    QByteArray out;
    for (int i = 0; i < lines; ++i) {
        const QTime t = QTime(12, 0, 0).addSecs(-(i * 7) % 4000);
        out += "^" + t.toString("HH:mm:ss").toLatin1() + " 12/12/2026 " + QByteArray::number(i % 97) + " "
            + QByteArray::number((i * 37) % 360) + ".0 " + QByteArray::number((i * 13) % 50) + ".5 0 0 \r\n";
    }
    return out;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

QString strikePath()
{
    static const QString path = [] {
        const QString p = scratch().filePath("nexstorm.txt");
        writeFile(p, strikeFile(5000));
        return p;
    }();
    return path;
}

// What any program would do with the file: read it, cut it at "^" and
// blanks, and set the same five pixels per strike on a copy of the picture.
int plainReading(const std::string &path, const QImage &background, QImage &out)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    std::erase(text, '\r');
    std::erase(text, '\n');
    out = background.copy();
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(255, 128, 0), qRgb(255, 255, 0), qRgb(128, 128, 0),
                            qRgb(128, 128, 128)};
    const int reference = 12 * 3600;
    int drawn = 0;
    std::string_view rest(text);
    while (!rest.empty()) {
        const size_t open = rest.find('^');
        if (open == std::string_view::npos)
            break;
        rest.remove_prefix(open + 1);
        const size_t end = rest.find('^');
        std::string_view record = rest.substr(0, end);
        std::string_view f[7];
        int k = 0;
        while (k < 7) {
            while (!record.empty() && record.front() == ' ')
                record.remove_prefix(1);
            const size_t blank = record.find(' ');
            if (blank == std::string_view::npos)
                break;
            f[k++] = record.substr(0, blank);
            record.remove_prefix(blank);
        }
        if (k < 7)
            continue;
        const int t = std::stoi(std::string(f[0].substr(0, 2))) * 3600 + std::stoi(std::string(f[0].substr(3, 2))) * 60
            + std::stoi(std::string(f[0].substr(6, 2)));
        const int age = reference - t;
        const int cls = age <= 120 ? 0 : age <= 1680 ? 1 : age <= 2400 ? 2 : age <= 3120 ? 3 : 4;
        double bearing = 0, distance = 0;
        std::from_chars(f[3].data(), f[3].data() + f[3].size(), bearing);
        std::from_chars(f[4].data(), f[4].data() + f[4].size(), distance);
        const double b = std::nearbyint(bearing);
        const double r = std::nearbyint(distance * 4);
        const int x = int(std::nearbyint(196 + r * std::sin(b / 57.2958)));
        const int y = int(std::nearbyint(198 - r * std::cos(b / 57.2958)));
        for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}})
            if (out.valid(x + dx, y + dy))
                out.setPixel(x + dx, y + dy, colours[cls]);
        ++drawn;
    }
    return drawn;
}

void BM_PlainReading5000(benchmark::State &state)
{
    const std::string path = strikePath().toStdString();
    const QImage background = polarBackground().convertToFormat(QImage::Format_RGB32);
    QImage out;
    int drawn = 0;
    for (auto _ : state) {
        drawn = plainReading(path, background, out);
        benchmark::DoNotOptimize(out.constBits());
    }
    state.counters["strikes"] = drawn;
}
BENCHMARK(BM_PlainReading5000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ReadAndPlot5000(benchmark::State &state)
{
    const QString path = strikePath();
    const QImage background = polarBackground().convertToFormat(QImage::Format_RGB32);
    int drawn = 0;
    for (auto _ : state) {
        drawn = 0;
        StrikePlot plot;
        plot.picture = background.copy();
        plot.referenceSeconds = 12 * 3600;
        StrikeSplitter splitter([&](const StrikeSplitter::Fields &fields) {
            StrikeSplitter::Fields f = fields;
            drawn += plot.draw(f) == StrikePlot::Outcome::Drawn;
        });
        splitter.feed(readStrikeText(path));
        splitter.finish();
        benchmark::DoNotOptimize(plot.picture.constBits());
    }
    state.counters["strikes"] = drawn;
}
BENCHMARK(BM_ReadAndPlot5000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The window over a scratch program folder and settings file, errors
// collected rather than shown.
struct Window
{
    QTemporaryDir dir;
    std::unique_ptr<IniFile> ini;
    RecordingErrorHandler errors;
    std::unique_ptr<TFormnexstorm> form;

    Window(const QString &strikes, const QByteArray &counts)
    {
        programFolder = dir.path() + "/program/";
        QDir().mkpath(programFolder);
        ini = std::make_unique<IniFile>(dir.filePath("crvviewer.ini"));
        viewerIni = ini.get();
        setErrorHandler(&errors);
        ini->writeString("nexstorm", "filename", strikes);
        ini->writeString("graphs", "datalocation", dir.path() + "/");
        if (!counts.isEmpty())
            writeFile(dir.filePath("graphdata5.inf"), counts);
        form = std::make_unique<TFormnexstorm>();
        inside(form).clock = [] { return QTime(12, 0, 0); };
        inside(form).FormShow();
    }
    ~Window()
    {
        form.reset();
        viewerIni = nullptr;
        setErrorHandler(nullptr);
    }
};

QByteArray millionCounts()
{
    QByteArray bytes(1000000 * 24, Qt::Uninitialized);
    for (int i = 0; i < 1000000; ++i) {
        char *rec = bytes.data() + i * 24;
        std::fill(rec, rec + 24, 0);
        qToLittleEndian<double>(45000.0 + i / 1440.0, rec);
        qToLittleEndian<quint16>(quint16(i % 1000), rec + 8);
    }
    return bytes;
}

void BM_WindowUpdate5000(benchmark::State &state)
{
    Window w(strikePath(), {});
    for (auto _ : state)
        inside(w.form).Button2Click();
    state.counters["errors"] = double(w.errors.messages.size());
}
BENCHMARK(BM_WindowUpdate5000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WindowUpdateCounts(benchmark::State &state)
{
    Window w(QString(), millionCounts());
    for (auto _ : state)
        inside(w.form).Button2Click();
    state.counters["records"] = double(inside(w.form).counts().size());
}
BENCHMARK(BM_WindowUpdateCounts)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_WindowAxisCounts(benchmark::State &state)
{
    Window w(QString(), millionCounts());
    int max = 100;
    for (auto _ : state)
        inside(w.form).ui->SpinEdit1->setValue(max = max == 100 ? 200 : 100);
}
BENCHMARK(BM_WindowAxisCounts)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_WindowUpdateSparse(benchmark::State &state)
{
    const QString path = scratch().filePath("sparse.txt");
    {
        QFile f(path);
        const QByteArray tail = strikeFile(20);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(2LL * 1024 * 1024 * 1024) || !f.seek(f.size())
            || f.write(tail) != tail.size()) {
            state.SkipWithError("cannot write the sparse file");
            return;
        }
    }
    Window w(path, {});
    for (auto _ : state)
        inside(w.form).Button2Click();
    QFile::remove(path);
}
BENCHMARK(BM_WindowUpdateSparse)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

// The window and the background's labels need an application object; it
// runs headless.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
