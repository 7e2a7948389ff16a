// Cost of one full refresh of the lightning plot: a strike file of 5,000
// lines read, split into records and each strike plotted on a fresh copy of
// the background. The window does this on every "Update data now", hour
// change and colour choice, while the user waits: the median of
// BM_ReadAndPlot5000 should stay under 10 ms.
//   build/bench/bench_strikes
#include "sidewindows/polarbackground.h"
#include "sidewindows/strikeplot.h"
#include "sidewindows/strikesplitter.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTime>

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

void BM_ReadAndPlot5000(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("nexstorm.txt");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(strikeFile(5000)) < 0) {
        state.SkipWithError("cannot write the strike file");
        return;
    }
    f.close();
    const QImage background = polarBackground();
    int drawn = 0;
    for (auto _ : state) {
        StrikePlot plot;
        plot.picture = background.copy();
        plot.referenceSeconds = 12 * 3600;
        StrikeSplitter splitter([&](const StrikeSplitter::Fields &fields) {
            std::array<QString, 7> f = fields;
            drawn += plot.draw(f) == StrikePlot::Outcome::Drawn;
        });
        for (const QString &line : readStrikeLines(path))
            splitter.feed(line);
        splitter.finish();
        benchmark::DoNotOptimize(plot.picture.constBits());
    }
    state.counters["strikes"] = double(drawn) / double(state.iterations());
}
BENCHMARK(BM_ReadAndPlot5000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

// The background's labels need fonts, so an application object exists;
// it runs headless.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
