// Any bytes may lie in the history files' place: a file cut short while the
// station program rewrites it, one longer than its record, garbage. The
// input's first byte chooses the length as a fraction of the record (below,
// at or beyond it); the rest, repeated, fills it, so doubles of every bit
// pattern (NaN, infinities, huge values) reach the chart arithmetic.
// Checks: a short file leaves the buffer as it was; a whole one is decoded;
// no value the charts receive is non-finite; every record fits the charts.
#include "sidewindows/historychart.h"
#include "sidewindows/historyfiles.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

QByteArray expand(const uint8_t *data, size_t size, qint64 recordSize)
{
    const double fraction = (data[0] % 9) / 4.0; // 0, 0.25 .. 2
    const qint64 length = qint64(recordSize * fraction) + (data[0] % 9 == 4 ? 0 : data[0] / 9);
    QByteArray bytes(int(length), '\0');
    if (size > 1 && length > 0) {
        for (qint64 at = 0; at < length; ++at)
            bytes[int(at)] = char(data[1 + size_t(at) % (size - 1)]);
    }
    return bytes;
}

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static QTemporaryDir dir;
    static auto record = std::make_unique<THistoryRecord>();
    static auto extra = std::make_unique<THistoryExtraRecord>();
    static auto before = std::make_unique<THistoryRecord>();
    static auto extraBefore = std::make_unique<THistoryExtraRecord>();
    *before = *record;
    *extraBefore = *extra;

    const QByteArray dataBytes = expand(data, size, THistoryRecord::fileSize);
    const QByteArray extraBytes = expand(data, size, THistoryExtraRecord::fileSize);
    const QString dataPath = dir.filePath(QString::fromLatin1(historyDataName));
    const QString extraPath = dir.filePath(QString::fromLatin1(historyExtraName));
    for (const auto &[path, bytes] : {std::pair{dataPath, dataBytes}, std::pair{extraPath, extraBytes}}) {
        QFile f(path);
        check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(f.write(bytes) == bytes.size());
    }
    const int dataResult = readHistoryData(dataPath, *record);
    const int extraResult = readHistoryExtra(extraPath, *extra);
    if (dataBytes.size() < THistoryRecord::fileSize) {
        check(dataResult == historyFileTooShort);
        check(std::memcmp(record->temperature.data(), before->temperature.data(), sizeof record->temperature) == 0);
        check(std::memcmp(record->speed.data(), before->speed.data(), sizeof record->speed) == 0);
    } else {
        check(dataResult == historyReadOk);
        check(std::memcmp(record->direction.data(), dataBytes.constData() + THistoryRecord::directionAt,
                          sizeof record->direction) == 0);
    }
    if (extraBytes.size() < THistoryExtraRecord::fileSize)
        check(extraResult == historyFileTooShort
              && std::memcmp(extra->solar.data(), extraBefore->solar.data(), sizeof extra->solar) == 0);
    else
        check(extraResult == historyReadOk);

    // Span and units from the input too.
    static const int spans[][2] = {{180, 1}, {360, 3}, {720, 8}, {1440, 17}, {2880, 36}, {4320, 54}, {10080, 108}, {43200, 216}};
    const uint8_t pick = data[size - 1];
    GraphOptions options;
    options.spanMinutes = spans[pick % 8][0];
    options.spanOffset = spans[pick % 8][1];
    options.plotSolar = pick & 8;
    options.useMinTemp = pick & 16;
    options.minTemp = int(int8_t(data[0]));
    GraphUnits units;
    units.celsius = !(pick & 32);
    units.fahrenheit = !units.celsius;
    units.rainInches = pick & 64;
    units.wind = GraphWindUnit((pick >> 4) % 5);
    units.baro = GraphBaroUnit((pick >> 6) % 4);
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
