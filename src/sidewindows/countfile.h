#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <array>
#include <limits>
#include <optional>

// One record of the station program's lightning count file
// ("graphdata5.inf"): 24 bytes, little-endian, no header.
struct CountRecord
{
    double time = 0; // days since 30 December 1899; the fraction is the time of day
    std::array<quint16, 8> raw{}; // channel 1 is the lightning count
};

// The file's records in order. A partial record at the end (the station
// program may be writing it) is left out, and so is everything beyond
// maxRecords: the newest ones are kept. A missing file gives none.
inline constexpr int countRecordSize = 24;
inline constexpr int maxCountRecords = 1 << 20;
QVector<CountRecord> readCountFile(const QString &path, int maxRecords = maxCountRecords);
QVector<CountRecord> parseCountRecords(const QByteArray &bytes, int maxRecords = maxCountRecords);

// Local time stamps to milliseconds since the epoch, as a date and time of
// day in the local zone would give them. Records come in time order, a
// minute or a second apart, so the zone is asked about midnights only, once
// for each new day; a day that a clock change makes shorter or longer is
// converted record by record. Nothing for a stamp that is not finite or
// lies beyond the calendar's reach.
class CountTimes
{
public:
    std::optional<qint64> msecs(double stamp);

private:
    qint64 m_day = std::numeric_limits<qint64>::min();
    qint64 m_midnight = 0;
    bool m_plainDay = false;
};

// The time of day of a record's stamp as the cursor readout shows it
// ("hh:mm:ss"); empty for a stamp that is not a finite number.
QString countTimeText(double stamp);
