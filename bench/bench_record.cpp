// Cost of one weather record: split, read, derive. A record arrives every
// few seconds, but a flood of datagrams on the port must not cost a core:
// the figure to watch is the median of BM_RecordDatagram (decoding the
// bytes included), which should stay at or below 1 microsecond on the full
// record of 177 fields. The ...DecodedWhole runs take the way of decoding
// every byte before splitting, side by side, for a ratio in one run; the
// ...Flood runs take that record padded to a datagram of 65,507 bytes.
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

// The largest datagram: the full record padded with short fields, as
// flood_sender sends it with BYTES=65507 (rubbish or malice on the port).
QByteArray floodDatagram()
{
    QByteArray d = sampleRecord();
    while (d.size() + 4 <= 65507)
        d += " 1.5";
    return d + QByteArray(65507 - d.size(), '7');
}

// The whole of one parser call apart from the widgets.
double processFields(const RecordFields &f, Viewer &v)
{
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

double processRecord(const QString &text, Viewer &v)
{
    return processFields(splitRecord(text), v);
}

void BM_RecordText(benchmark::State &state)
{
    const QString text = fromWindows1252(sampleRecord());
    Viewer v;
    for (auto _ : state)
        benchmark::DoNotOptimize(processRecord(text, v));
}
BENCHMARK(BM_RecordText)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// As a datagram arrives: its bytes decoded as far as they are split.
void BM_RecordDatagram(benchmark::State &state)
{
    const QByteArray datagram = sampleRecord();
    Viewer v;
    for (auto _ : state)
        benchmark::DoNotOptimize(processFields(splitRecord(datagram), v));
}
BENCHMARK(BM_RecordDatagram)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// Every byte decoded first, then split.
void BM_RecordDatagramDecodedWhole(benchmark::State &state)
{
    const QByteArray datagram = sampleRecord();
    Viewer v;
    for (auto _ : state)
        benchmark::DoNotOptimize(processRecord(fromWindows1252(datagram), v));
}
BENCHMARK(BM_RecordDatagramDecodedWhole)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_RecordFlood(benchmark::State &state)
{
    const QByteArray datagram = floodDatagram();
    Viewer v;
    for (auto _ : state)
        benchmark::DoNotOptimize(processFields(splitRecord(datagram), v));
}
BENCHMARK(BM_RecordFlood)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_RecordFloodDecodedWhole(benchmark::State &state)
{
    const QByteArray datagram = floodDatagram();
    Viewer v;
    for (auto _ : state)
        benchmark::DoNotOptimize(processRecord(fromWindows1252(datagram), v));
}
BENCHMARK(BM_RecordFloodDecodedWhole)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
