// Cost of one weather record: split, read, derive. A record arrives every
// few seconds, but a flood of datagrams on the port must not cost a core:
// the figure to watch is the median of BM_RecordDatagram (decoding the
// bytes included), which should stay at or below 1 microsecond on the full
// record of 177 fields.
//   build/bench/bench_record
#include "platform/textcodec.h"
#include "shared/weatherrecord.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QStringList>

namespace {

// A full record of 177 fields as a station writes it: the fields the viewer
// reads hold plausible values, the others the station's own numbers and texts.
QByteArray sampleRecord()
{
    QStringList f;
    for (int i = 0; i < 177; ++i)
        f << (i % 7 == 0 ? QStringLiteral("-") : QString::number(i * 1.37 - 40, 'f', 1));
    const QList<std::pair<int, const char *>> named{
        {0, "12345"},  {1, "4.2"},     {2, "7.8"},   {3, "241"},          {4, "18.3"},   {5, "67"},
        {6, "1016.4"}, {7, "0.6"},     {8, "23.4"},  {9, "412.8"},        {10, "0.0"},   {12, "21.4"},
        {13, "48"},    {29, "14"},     {30, "7"},    {31, "3"},           {32, "Hilltop-Farm-14:07"},
        {34, "43"},    {35, "12"},     {36, "6"},    {46, "24.1"},        {47, "11.8"},  {49, "Dry"},
        {71, "21.4"},  {113, "3"},     {114, "/17"}, {176, "!!end!!"},
    };
    for (const auto &[i, text] : named)
        f[i] = QString::fromLatin1(text);
    return f.join(QLatin1Char(' ')).toLatin1();
}

struct Viewer
{
    LiveValues live;
    HeatIndexMode mode;
};

// The whole of one parser call apart from the widgets.
double processRecord(const QString &text, Viewer &v)
{
    const RecordFields f = splitRecord(text);
    RecordOutcome out;
    parseRecordValues(f, v.live, out);
    const double w = windchillC(v.live.liveTemp, v.live.liveAverageSpeed);
    double sum = windchillDepression(v.live.liveTemp, w, false);
    sum += heatIndexF(v.live.liveTemp, v.live.liveHumidity);
    const HeatIndexMode::Update u = v.mode.update(v.live.liveTemp, true);
    sum += u.showHeatIndex ? 1 : 0;
    sum += cloudBase(v.live.liveTemp, v.live.liveHumidity, 350, false);
    parseRecordExtras(f, v.live, out);
    return sum + double(out.timeText.size());
}

void BM_RecordText(benchmark::State &state)
{
    const QString text = fromWindows1252(sampleRecord());
    Viewer v;
    for (auto _ : state)
        benchmark::DoNotOptimize(processRecord(text, v));
}
BENCHMARK(BM_RecordText)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// As a datagram arrives: bytes first decoded from the code page.
void BM_RecordDatagram(benchmark::State &state)
{
    const QByteArray datagram = sampleRecord();
    Viewer v;
    for (auto _ : state)
        benchmark::DoNotOptimize(processRecord(fromWindows1252(datagram), v));
}
BENCHMARK(BM_RecordDatagram)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
