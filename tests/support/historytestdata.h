/*
 * Builds history files byte for byte for reader tests. realisticHistory and realisticSolar fill
 * records with a synthetic month. historyDataBytes and historyExtraBytes then lay those records
 * out at fixed field offsets through HistoryFileWriter. Each field holds one entry per index,
 * written at its start plus the index times the field's width. Both generators use the same
 * minute-to-clock mapping, so sunshine lines up with the temperature cycle and the day stamps.
 */
#pragma once

#include "sidewindows/historyfiles.h"

#include <QByteArray>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <memory>

// Bytes of history files as the station program writes them, little-endian,
// built field by field from the documented offsets, independent of the reader.
struct HistoryFileWriter {
    // The whole file, zero-filled to its size, so any byte not written reads as zero.
    QByteArray bytes;
    explicit HistoryFileWriter(qint64 size) : bytes(int(size), '\0') {}
    void u8(qint64 at, int i, int v) { bytes[int(at + i)] = char(v); }
    void f64(qint64 at, int i, double v)
    {
        quint64 bits;
        // Copied into an integer of the same size so its eight bytes can be stored little-endian
        // whatever the host order.
        std::memcpy(&bits, &v, 8);
        qToLittleEndian(bits, bytes.data() + at + 8 * i);
    }
    void i32(qint64 at, int i, qint32 v) { qToLittleEndian(v, bytes.data() + at + 4 * i); }
};

// A realistic month: a diurnal temperature cycle, a front passing two days
// before the end (pressure falling and rising, wind veering, a gusty
// shower), the station's hour and day stamps.
inline std::unique_ptr<THistoryRecord> realisticHistory()
{
    auto d = std::make_unique<THistoryRecord>();
    for (int i = 0; i < historyEntries; ++i) {
        const int minutesAgo = newestMinute - i;
        // The newest minute is 14:20 on day 31.
        const int clock = (14 * 60 + 20 - minutesAgo % 1440 + 1440) % 1440;
        // Adding the 580 minutes left until midnight makes the count roll over at day boundaries:
        // 900 minutes back gives (900 + 580) / 1440 = 1, day 30, and clock 1400, 23:20.
        const int daysAgo = (minutesAgo + (1440 - (14 * 60 + 20))) / 1440;
        d->hour[size_t(i)] = std::uint8_t(clock / 60);
        // Days before day 1 wrap into a 30-day previous month: daysAgo 31 gives 30, 32 gives 29.
        d->day[size_t(i)] = std::uint8_t(31 - daysAgo > 0 ? 31 - daysAgo : 30 + (31 - daysAgo));
        // Zero at 15:00, so the cosine puts the 18-degree temperature peak and the humidity low
        // there.
        const double dayPhase = (clock - 15 * 60) / 1440.0 * 2 * M_PI;
        // Zero two days back, where frontShape is 1, falling to about 0.37 at 300 minutes either
        // side.
        const double front = (minutesAgo - 2 * 1440.0) / 300.0; // hours-scale passage
        const double frontShape = std::exp(-front * front);
        double temp = 12 + 6 * std::cos(dayPhase) + 3 * std::sin(i / 9000.0) - 4 * (front < 0 ? 1 - frontShape : 0);
        d->temperature[size_t(i)] = temp;
        // Clamped, since a night maximum plus the full front reaches 115.
        d->humidity[size_t(i)] = qBound(20, int(75 - 20 * std::cos(dayPhase) + 20 * frontShape), 100);
        d->barometer[size_t(i)] = 1016 + 6 * std::sin(i / 15000.0) - 22 * frontShape;
        const bool shower = std::abs(front) < 0.6;
        // Rain reads 0 before the front, 4 up to 7.6 within 180 minutes of it, and 10 after.
        d->rain[size_t(i)] = shower ? 4.0 + 6 * (0.6 - std::abs(front)) : (front < 0 ? 10.0 : 0.0);
        const double speed = 6 + 4 * std::sin(i / 700.0) + 14 * frontShape + 2 * std::sin(i * 0.7);
        // Clamped at zero before the byte cast; the largest speed, 26, and gust, about 42, fit.
        d->speed[size_t(i)] = std::uint8_t(std::max(0.0, speed));
        d->gust[size_t(i)] = std::uint8_t(std::max(0.0, speed * 1.5 + 3 * std::fabs(std::sin(i * 1.3))));
        d->speed3[size_t(i)] = std::uint8_t(std::max(0.0, speed * 0.8));
        // About 140 before the front, about 260 after; the +360 keeps the value non-negative for
        // the %.
        int dir = int(200 + 60 * std::tanh(-front) + 25 * std::sin(i / 50.0) + 360) % 360;
        d->direction[size_t(i)] = dir;
    }
    return d;
}

inline std::unique_ptr<THistoryExtraRecord> realisticSolar()
{
    auto e = std::make_unique<THistoryExtraRecord>();
    for (int i = 0; i < historyEntries; ++i) {
        const int minutesAgo = newestMinute - i;
        const int clock = (14 * 60 + 20 - minutesAgo % 1440 + 1440) % 1440;
        // Positive only between 06:00 and 18:00, so solar peaks at 850 at noon and is 0 at night.
        const double sun = std::sin((clock - 6 * 60) / 720.0 * M_PI);
        e->solar[size_t(i)] = sun > 0 ? 850 * sun : 0;
    }
    return e;
}

// The file bytes of a record.
inline QByteArray historyDataBytes(const THistoryRecord &d)
{
    HistoryFileWriter w(1651720);
    for (int i = 0; i < historyEntries; ++i) {
        w.u8(0, i, d.speed[size_t(i)]);
        w.u8(44641, i, d.gust[size_t(i)]);
        w.u8(89282, i, d.speed3[size_t(i)]);
        w.u8(133923, i, d.hour[size_t(i)]);
        w.u8(178564, i, d.day[size_t(i)]);
        w.f64(223208, i, d.temperature[size_t(i)]);
        w.f64(580336, i, d.barometer[size_t(i)]);
        w.f64(937464, i, d.rain[size_t(i)]);
        w.i32(1294592, i, d.humidity[size_t(i)]);
        w.i32(1473156, i, d.direction[size_t(i)]);
    }
    return w.bytes;
}

inline QByteArray historyExtraBytes(const THistoryExtraRecord &e)
{
    // Only the solar field is written; every other byte stays zero.
    HistoryFileWriter w(1696360);
    for (int i = 0; i < historyEntries; ++i)
        w.f64(1339232, i, e.solar[size_t(i)]);
    return w.bytes;
}
