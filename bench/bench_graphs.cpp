// One whole drawing of the history charts: both history files read (from the
// page cache), the arithmetic, the records added to the three charts; and the
// same with the three charts painted offscreen. Spans of 3 hours, 24 hours
// and 31 days. Goals: at most 5 ms for a 31-day drawing, under 20 ms with
// the painting.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_graphs
#include "historytestdata.h"
#include "instruments/trendrecorder.h"
#include "sidewindows/historychart.h"
#include "sidewindows/historyfiles.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

QTemporaryDir *folder = nullptr;

void writeFiles()
{
    folder = new QTemporaryDir;
    const auto data = realisticHistory();
    const auto extra = realisticSolar();
    QFile a(folder->filePath(historyDataName));
    a.open(QIODevice::WriteOnly);
    a.write(historyDataBytes(*data));
    QFile b(folder->filePath(historyExtraName));
    b.open(QIODevice::WriteOnly);
    b.write(historyExtraBytes(*extra));
}

struct Charts {
    TrendRecorder bottom, top, direction;
    Charts()
    {
        bottom.resize(394, 191);
        top.resize(394, 209);
        direction.resize(394, 69);
    }
};

void drawing(Charts &charts, GraphRecords &out, int span, int offset)
{
    readHistoryData(folder->filePath(historyDataName), historyData);
    readHistoryExtra(folder->filePath(historyExtraName), historyExtra);
    GraphOptions options;
    options.spanMinutes = span;
    options.spanOffset = offset;
    options.plotSolar = true;
    buildGraphRecords(historyData, historyExtra, GraphUnits{}, options, out);
    for (TrendRecorder *c : {&charts.bottom, &charts.top, &charts.direction})
        c->clearRecords();
    for (const auto &r : out.bottom)
        charts.bottom.addRecord(r);
    for (const auto &r : out.top)
        charts.top.addRecord(r);
    for (const auto &r : out.direction)
        charts.direction.addRecord(r);
}

void BM_Drawing(benchmark::State &state)
{
    Charts charts;
    GraphRecords out;
    for (auto _ : state) {
        drawing(charts, out, int(state.range(0)), int(state.range(1)));
        benchmark::DoNotOptimize(out.bottom.data());
    }
}

void BM_DrawingPainted(benchmark::State &state)
{
    Charts charts;
    GraphRecords out;
    QImage canvas(394, 209, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        drawing(charts, out, int(state.range(0)), int(state.range(1)));
        for (TrendRecorder *c : {&charts.bottom, &charts.top, &charts.direction})
            c->render(&canvas);
        benchmark::DoNotOptimize(canvas.constBits());
    }
}

} // namespace

BENCHMARK(BM_Drawing)->Args({180, 1})->Args({1440, 17})->Args({43200, 216})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawingPainted)->Args({180, 1})->Args({1440, 17})->Args({43200, 216})->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    writeFiles();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    delete folder;
    return 0;
}
