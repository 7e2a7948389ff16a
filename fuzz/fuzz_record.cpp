// Any datagram may reach the record parser: no input may crash it, hang it
// or write past its field table. A NUL byte splits the input into two
// records handed to the parser one after the other, as the viewer keeps its
// current values and dial mode from one record to the next. The last 16
// bytes also feed the dew point directly, NaN and infinities included.
#include "platform/apperror.h"
#include "platform/textcodec.h"
#include "weatherrecord.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void processRecord(const QByteArray &bytes, LiveValues &live, HeatIndexMode &mode)
{
    const RecordFields f = splitRecord(fromWindows1252(bytes));
    if (f.count() < 1 || f.count() > RecordFields::maxFields)
        abort();
    RecordOutcome out;
    try {
        parseRecordValues(f, live, out);
    } catch (const AppError &) {
    }
    const double w = windchillC(live.liveTemp, live.liveAverageSpeed);
    windchillDepression(live.liveTemp, w, true);
    heatIndexF(live.liveTemp, live.liveHumidity);
    mode.update(live.liveTemp, live.liveHumidity % 2 == 0);
    cloudBase(live.liveTemp, live.liveHumidity, 350, true);
    if (!std::isfinite(dewPoint(live.liveTemp, live.liveHumidity)))
        abort();
    try {
        parseRecordExtras(f, live, out);
    } catch (const AppError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    LiveValues live;
    HeatIndexMode mode;
    const qsizetype nul = input.indexOf('\0');
    processRecord(input.left(nul < 0 ? input.size() : nul), live, mode);
    if (nul >= 0)
        processRecord(input.mid(nul + 1), live, mode);

    if (size >= 16) {
        double t = 0;
        double rh = 0;
        std::memcpy(&t, data + size - 16, sizeof t);
        std::memcpy(&rh, data + size - 8, sizeof rh);
        if (!std::isfinite(dewPoint(t, rh)))
            abort();
    }
    return 0;
}
