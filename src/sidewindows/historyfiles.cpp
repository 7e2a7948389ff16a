#include "sidewindows/historyfiles.h"

#include "platform/textfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cstring>
#include <memory>
#include <vector>

THistoryRecord historyData{};
THistoryExtraRecord historyExtra{};

namespace {

template<typename T, size_t N>
void takeArray(std::array<T, N> &to, const char *bytes, qint64 at)
{
    if constexpr (sizeof(T) == 1) {
        std::memcpy(to.data(), bytes + at, N);
    } else if constexpr (std::is_same_v<T, double>) {
        // Through the integer of the same width, so every bit pattern (NaNs
        // included) arrives as written.
        for (size_t k = 0; k < N; ++k) {
            const quint64 bits = qFromLittleEndian<quint64>(bytes + at + qint64(k * 8));
            std::memcpy(&to[k], &bits, 8);
        }
    } else {
        qFromLittleEndian<T>(bytes + at, qsizetype(N), to.data());
    }
}

// The whole record from the start of the file, or a result code.
int readRecordBytes(const QString &path, qint64 recordSize, std::vector<char> &bytes)
{
    QFile f;
    if (!openRegularFile(f, path))
        return QFileInfo::exists(path) ? historyAccessDenied : historyFileNotFound;
    bytes.resize(size_t(recordSize));
    qint64 got = 0;
    while (got < recordSize) {
        const qint64 n = f.read(bytes.data() + got, recordSize - got);
        if (n <= 0)
            break;
        got += n;
    }
    return got == recordSize ? historyReadOk : historyFileTooShort;
}

template<typename Record, typename Decode>
int readInto(const QString &path, Record &into, Decode decode)
{
    // One buffer per thread, reused: every drawing reads both files.
    thread_local std::vector<char> bytes;
    const int result = readRecordBytes(path, Record::fileSize, bytes);
    if (result == historyReadOk)
        decode(bytes.data(), Record::fileSize, into);
    return result;
}

} // namespace

bool decodeHistoryData(const char *bytes, qint64 size, THistoryRecord &into)
{
    if (!bytes || size < THistoryRecord::fileSize)
        return false;
    takeArray(into.speed, bytes, THistoryRecord::speedAt);
    takeArray(into.gust, bytes, THistoryRecord::gustAt);
    takeArray(into.speed3, bytes, THistoryRecord::speed3At);
    takeArray(into.hour, bytes, THistoryRecord::hourAt);
    takeArray(into.day, bytes, THistoryRecord::dayAt);
    takeArray(into.temperature, bytes, THistoryRecord::temperatureAt);
    takeArray(into.barometer, bytes, THistoryRecord::barometerAt);
    takeArray(into.rain, bytes, THistoryRecord::rainAt);
    takeArray(into.humidity, bytes, THistoryRecord::humidityAt);
    takeArray(into.direction, bytes, THistoryRecord::directionAt);
    return true;
}

bool decodeHistoryExtra(const char *bytes, qint64 size, THistoryExtraRecord &into)
{
    if (!bytes || size < THistoryExtraRecord::fileSize)
        return false;
    takeArray(into.solar, bytes, THistoryExtraRecord::solarAt);
    return true;
}

int readHistoryData(const QString &path, THistoryRecord &into)
{
    return readInto(path, into, decodeHistoryData);
}

int readHistoryExtra(const QString &path, THistoryExtraRecord &into)
{
    return readInto(path, into, decodeHistoryExtra);
}

QString historySizeProblem(qint64 size, qint64 recordSize)
{
    // The reader takes one record and looks at nothing after it: a body of
    // two records is no file the station program writes.
    if (size == recordSize)
        return {};
    return QStringLiteral("The file of %1 bytes is not one %2-byte record").arg(size).arg(recordSize);
}
