// Any bytes may sit in the count file: the reader takes every whole record
// up to its bound, the newest ones, and nothing of a partial tail; the time
// text of any stamp is empty exactly when the stamp is not finite.
#include "sidewindows/countfile.h"

#include <QtEndian>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const int limit = size > 0 ? 1 + data[0] % 64 : 1;
    const QVector<CountRecord> records = parseCountRecords(bytes, limit);
    const qsizetype whole = bytes.size() / countRecordSize;
    if (records.size() != std::min<qsizetype>(whole, limit))
        std::abort();
    if (!records.isEmpty()) {
        const char *last = bytes.constData() + (whole - 1) * countRecordSize;
        const CountRecord &r = records.last();
        const double t = qFromLittleEndian<double>(last);
        if (std::memcmp(&t, &r.time, sizeof t) != 0 || r.raw[0] != qFromLittleEndian<quint16>(last + 8)
            || r.raw[7] != qFromLittleEndian<quint16>(last + 22))
            std::abort();
    }
    for (const CountRecord &r : records) {
        const QString text = countTimeText(r.time);
        if (text.isEmpty() == std::isfinite(r.time) || (!text.isEmpty() && text.size() != 8))
            std::abort();
    }
    return 0;
}
