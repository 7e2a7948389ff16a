#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <array>
#include <limits>
#include <optional>
#include <unordered_map>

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
// day in the local zone would give them. The zone is asked about midnights
// only, once for each distinct day however the records are ordered: a file
// whose stamps jump between days at every record took a conversion of two
// midnights per record. A day that a clock change makes shorter or longer is
// converted record by record. Nothing for a stamp that is not finite or lies
// beyond the calendar's reach. One object serves one loading: a new zone is
// seen by the next.
class CountTimes
{
public:
    std::optional<qint64> msecs(double stamp);

private:
    struct Day
    {
        qint64 midnight = 0;
        bool plain = false; // 24 hours long
    };
    const Day &day(qint64 number);
    qint64 midnight(qint64 number);

    std::unordered_map<qint64, qint64> m_midnights; // by day number
    // The day asked about last: records in order mostly share it.
    qint64 m_lastNumber = std::numeric_limits<qint64>::min();
    Day m_last;
};

// The time of day of a record's stamp as the cursor readout shows it
// ("hh:mm:ss"); empty for a stamp that is not a finite number.
QString countTimeText(double stamp);
