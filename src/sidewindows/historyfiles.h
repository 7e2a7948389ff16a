#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The station program's two 31-day history files: one record each, no
// header, little-endian, every array one entry per minute. Entry 44640 is
// the newest minute; entry i lies 44640 - i minutes before it.
inline constexpr int historyEntries = 31 * 1440 + 1;
inline constexpr int newestMinute = historyEntries - 1;

inline constexpr const char *historyDataName = "last31daysdata.inf";
inline constexpr const char *historyExtraName = "last31daysdataextra.inf";

struct THistoryRecord {
    std::array<std::uint8_t, historyEntries> speed;     // knots
    std::array<std::uint8_t, historyEntries> gust;      // knots
    std::array<std::uint8_t, historyEntries> speed3;    // knots
    std::array<std::uint8_t, historyEntries> hour;      // hour of day of the minute
    std::array<std::uint8_t, historyEntries> day;       // day of month of the minute
    std::array<double, historyEntries> temperature;     // deg C
    std::array<double, historyEntries> barometer;       // hPa
    std::array<double, historyEntries> rain;            // mm
    std::array<std::int32_t, historyEntries> humidity;  // %
    std::array<std::int32_t, historyEntries> direction; // degrees

    static constexpr qint64 fileSize = 1651720;
    // Byte offsets of the arrays in the file (three bytes of padding before the doubles).
    static constexpr qint64 speedAt = 0, gustAt = 44641, speed3At = 89282, hourAt = 133923, dayAt = 178564,
                            temperatureAt = 223208, barometerAt = 580336, rainAt = 937464,
                            humidityAt = 1294592, directionAt = 1473156;
};

// Of the extra file only the solar array, at its end, is ours to read; the
// bytes before it belong to the station program.
struct THistoryExtraRecord {
    std::array<double, historyEntries> solar; // W/m2

    static constexpr qint64 fileSize = 1696360;
    static constexpr qint64 solarAt = 1339232;
};

// The buffers the drawing reads, zero at start and overwritten only by a
// whole record, so a drawing never mixes two versions of a file.
extern THistoryRecord historyData;
extern THistoryExtraRecord historyExtra;

// Result codes of a read, as kept in lastIoResult.
enum HistoryReadResult : int {
    historyReadOk = 0,
    historyFileNotFound = 2,
    historyAccessDenied = 5,
    historyFileTooShort = 100,
};

// Decode a record from the bytes of a file. Fewer bytes than the record
// leave the target untouched and return false; bytes after the record are
// not looked at.
bool decodeHistoryData(const char *bytes, qint64 size, THistoryRecord &into);
bool decodeHistoryExtra(const char *bytes, qint64 size, THistoryExtraRecord &into);

// Why a downloaded history file of this size is no history file: any size
// but the one record of recordSize bytes (an error page, a cut body, a body
// of two records). Empty when the size is sound.
QString historySizeProblem(qint64 size, qint64 recordSize);

// Read the file at path (opened read-only, never written) into the target.
// The target changes only when a whole record was read; a missing,
// unreadable or short file leaves it as it was. Returns the result code.
int readHistoryData(const QString &path, THistoryRecord &into);
int readHistoryExtra(const QString &path, THistoryExtraRecord &into);
