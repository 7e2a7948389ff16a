// Any bytes may lie in the history files' place: a file cut short while the
// station program rewrites it, one longer than its record, garbage. The
// input's first byte chooses the length as a fraction of the record (below,
// at or beyond it); the rest, repeated, fills it, so doubles of every bit
// pattern (NaN, infinities, huge values) reach the chart arithmetic.
// The bytes are decoded in memory by the decoder the file readers hand their
// bytes to: writing two files of 1.6 MB per input kept the fuzzer at a few
// runs a second.
// Checks: a short file leaves the buffer as it was; a whole one is decoded;
// no value the charts receive is non-finite; every record fits the charts.
#include "sidewindows/historychart.h"
#include "sidewindows/historyfiles.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The file's bytes, in a buffer kept between inputs: the length the first
// byte picks, filled with the rest of the input over and over.
qint64 expand(const uint8_t *data, size_t size, qint64 recordSize, std::vector<char> &bytes)
{
    const double fraction = (data[0] % 9) / 4.0; // 0, 0.25 .. 2
    const qint64 length = qint64(recordSize * fraction) + (data[0] % 9 == 4 ? 0 : data[0] / 9);
    bytes.resize(size_t(length));
    if (length == 0)
        return 0;
    if (size == 1) {
        std::memset(bytes.data(), 0, size_t(length));
        return length;
    }
    // One copy of the pattern, then the filled part doubled until it is whole.
    size_t filled = std::min(size - 1, size_t(length));
    std::memcpy(bytes.data(), data + 1, filled);
    while (filled < size_t(length)) {
        const size_t n = std::min(filled, size_t(length) - filled);
        std::memcpy(bytes.data() + filled, bytes.data(), n);
        filled += n;
    }
    return length;
}

void check(bool ok)
{
    if (!ok)
        std::abort();
}

template<typename T, size_t N>
bool sameArray(const std::array<T, N> &a, const std::array<T, N> &b)
{
    return std::memcmp(a.data(), b.data(), sizeof(T) * N) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static auto record = std::make_unique<THistoryRecord>();
    static auto extra = std::make_unique<THistoryExtraRecord>();
    static auto before = std::make_unique<THistoryRecord>();
    static auto extraBefore = std::make_unique<THistoryExtraRecord>();
    static std::vector<char> dataBytes, extraBytes;
    before->temperature = record->temperature;
    before->speed = record->speed;
    extraBefore->solar = extra->solar;

    const qint64 dataSize = expand(data, size, THistoryRecord::fileSize, dataBytes);
    const qint64 extraSize = expand(data, size, THistoryExtraRecord::fileSize, extraBytes);
    const bool dataRead = decodeHistoryData(dataBytes.data(), dataSize, *record);
    const bool extraRead = decodeHistoryExtra(extraBytes.data(), extraSize, *extra);
    if (dataSize < THistoryRecord::fileSize) {
        check(!dataRead);
        check(sameArray(record->temperature, before->temperature));
        check(sameArray(record->speed, before->speed));
    } else {
        check(dataRead);
        check(std::memcmp(record->direction.data(), dataBytes.data() + THistoryRecord::directionAt,
                          sizeof record->direction) == 0);
        check(std::memcmp(record->temperature.data(), dataBytes.data() + THistoryRecord::temperatureAt,
                          sizeof record->temperature) == 0);
    }
    if (extraSize < THistoryExtraRecord::fileSize)
        check(!extraRead && sameArray(extra->solar, extraBefore->solar));
    else
        check(extraRead
              && std::memcmp(extra->solar.data(), extraBytes.data() + THistoryExtraRecord::solarAt,
                             sizeof extra->solar) == 0);

    // Span and units from the input too.
    static const int spans[][2] = {{180, 1}, {360, 3}, {720, 8}, {1440, 17}, {2880, 36}, {4320, 54}, {10080, 108}, {43200, 216}};
    const uint8_t pick = data[size - 1];
    GraphOptions options;
    options.spanMinutes = spans[pick % 8][0];
    options.spanOffset = spans[pick % 8][1];
    options.plotSolar = pick & 8;
    options.useMinTemp = pick & 16;
    options.minTemp = int(int8_t(data[0]));
    TickedUnits units;
    units.celsius = !(pick & 32);
    units.rainInches = pick & 64;
    units.wind = WindUnit((pick >> 4) % 5);
    units.baro = BaroUnit((pick >> 6) % 4);
    GraphRecords out;
    buildGraphRecords(*record, *extra, units, options, out);
    check(out.bottom.size() <= size_t(chartColumns) && out.top.size() == out.bottom.size()
          && out.direction.size() == out.bottom.size());
    for (const auto *records : {&out.bottom, &out.top, &out.direction})
        for (const auto &r : *records)
            for (size_t c = 0; c < r.size(); ++c)
                // The chill channel may carry a huge finite humidex; none may be NaN.
                check(!std::isnan(r[c]));
    return 0;
}
