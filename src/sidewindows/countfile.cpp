/*
 * Reads the lightning count file's fixed 24-byte records, either from a file or from bytes already
 * in memory, and keeps only the newest whole records. It also turns their day-number stamps into
 * epoch milliseconds and clock texts. Both readers decode each record the same way, as an 8-byte
 * little-endian double stamp followed by eight 16-bit channels. CountTimes caches local midnights
 * by day number, plus the last day asked about. This lets msecs convert most stamps with one
 * addition and consult the time zone per record only on days not 24 hours long.
 */
#include "sidewindows/countfile.h"

#include "platform/textfiles.h"

#include <QFile>
#include <QDateTime>
#include <QTime>
#include <QtEndian>
#include <cmath>
#include <vector>

namespace {
CountRecord decodeCountRecord(const uchar *r)
{
    CountRecord rec;
    rec.time = qFromLittleEndian<double>(r);
    for (int c = 0; c < 8; ++c)
        rec.raw[size_t(c)] = qFromLittleEndian<quint16>(r + 8 + 2 * c);
    return rec;
}
} // namespace

QVector<CountRecord> parseCountRecords(const QByteArray &bytes, int maxRecords)
{
    // Integer division drops a trailing partial record: 50 bytes give 2 records.
    const qsizetype whole = bytes.size() / countRecordSize;
    // With 10 whole records and maxRecords 4, decoding starts at record 6 and keeps records 6 to
    // 9.
    const qsizetype first = whole > maxRecords ? whole - maxRecords : 0;
    QVector<CountRecord> out;
    out.reserve(whole - first);
    const uchar *d = reinterpret_cast<const uchar *>(bytes.constData());
    for (qsizetype i = first; i < whole; ++i)
        out.append(decodeCountRecord(d + i * countRecordSize));
    return out;
}

QVector<CountRecord> readCountFile(const QString &path, int maxRecords)
{
    QFile file;
    if (!openRegularFile(file, path))
        return {};
    // Only the tail that is kept is read.
    const qint64 size = file.size();
    const qint64 whole = size / countRecordSize;
    const qint64 keep = std::min<qint64>(whole, maxRecords);
    // keep is zero for an empty or sub-record file, or when maxRecords is zero or negative.
    if (keep <= 0 || !file.seek((whole - keep) * countRecordSize))
        return {};
    // Read a block at a time: a million records would otherwise pass
    // through a second buffer of their size.
    QVector<CountRecord> out(keep);
    constexpr qint64 block = 4096;
    std::vector<uchar> buffer(size_t(block * countRecordSize));
    qint64 done = 0;
    while (done < keep) {
        const qint64 want = std::min(block, keep - done);
        const qint64 got = file.read(reinterpret_cast<char *>(buffer.data()), want * countRecordSize);
        // A file cut short while it is read gives the whole records it had.
        const qint64 n = std::max<qint64>(got, 0) / countRecordSize;
        for (qint64 i = 0; i < n; ++i)
            out[done + i] = decodeCountRecord(buffer.data() + i * countRecordSize);
        done += n;
        if (n < want)
            break;
    }
    // Drops the slots a short read left unfilled.
    out.resize(done);
    return out;
}

qint64 CountTimes::midnight(qint64 number)
{
    const auto [at, added] = m_midnights.try_emplace(number, 0);
    if (added)
        at->second = QDateTime(QDate(1899, 12, 30).addDays(number), QTime(0, 0)).toMSecsSinceEpoch();
    return at->second;
}

const CountTimes::Day &CountTimes::day(qint64 number)
{
    if (number != m_lastNumber) {
        const qint64 start = midnight(number);
        // A day is plain when the next midnight is exactly 86,400,000 ms later, so no clock change
        // falls in it.
        m_last = Day{start, midnight(number + 1) - start == 86400000};
        m_lastNumber = number;
    }
    return m_last;
}

std::optional<qint64> CountTimes::msecs(double stamp)
{
    if (!std::isfinite(stamp) || std::fabs(stamp) > 3.0e6)
        return std::nullopt;
    const double whole = std::floor(stamp);
    const qint64 number = qint64(whole);
    const qint64 ms = std::llround((stamp - whole) * 86400000.0);
    const Day &d = day(number);
    if (d.plain || ms >= 86400000)
        return d.midnight + ms;
    // On a day with a clock change, the date and time of day are converted by the local zone
    // directly.
    return QDateTime(QDate(1899, 12, 30).addDays(number), QTime::fromMSecsSinceStartOfDay(int(ms)))
        .toMSecsSinceEpoch();
}

QString countTimeText(double stamp)
{
    if (!std::isfinite(stamp))
        return QString();
    // The time of day of a stamp before 1899 is its fraction's size too.
    const double fraction = std::fabs(stamp - std::trunc(stamp));
    int ms = int(std::llround(fraction * 86400000.0));
    // A fraction that rounds up to a whole day shows as 00:00:00.
    if (ms >= 86400000)
        ms = 0;
    return QTime::fromMSecsSinceStartOfDay(ms).toString(QStringLiteral("HH:mm:ss"));
}
