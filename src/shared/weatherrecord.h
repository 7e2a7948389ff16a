#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <array>
#include <optional>

// The weather record: one line of blank-separated fields starting with
// "12345", as the station program writes it, and the quantities derived from
// it. Plain computation, no widgets: the main window applies the results.

// The fields of one record text, as places in the text: a field is copied
// only when it is asked for as a string.
//
// Only a blank (code 32) separates fields: two adjacent blanks make an empty
// field, a leading blank an empty field 0 and a trailing blank an empty last
// field; tabs and line breaks stay inside their field, so a datagram of two
// lines is still one record.
//
// The table holds fields 0 to 499. A text with more fields keeps the first
// 500 (field 499 ends at the next blank like any other) and the rest is
// ignored. Only the first 32,767 characters of a longer text are split, as if
// the text ended there. A real record has fewer than 200 fields and a few
// kilobytes, so both limits only guard against rubbish on the port; what
// lies past them is neither kept nor, from bytes, decoded.
class RecordFields
{
public:
    static constexpr int maxFields = 500;
    static constexpr int maxLength = 32767;

    RecordFields() = default;

    // The text of field i; empty when the record has no such field.
    QString field(int i) const;
    QStringView view(int i) const;
    int count() const { return m_count; }
    // Field 0 is exactly "12345" and there are at least six fields.
    bool isValid() const;
    // The text the fields were split from, as far as it was split: two
    // records that agree in it read the same.
    const QString &text() const { return m_text; }

private:
    friend RecordFields splitRecord(const QString &text);
    friend RecordFields splitRecord(const QByteArray &windows1252);

    // Field i ends where m_ends[i] is (its blank, or the end of what is
    // split) and begins one past the end of field i - 1.
    int start(int i) const { return i == 0 ? 0 : m_ends[i - 1] + 1; }

    QString m_text;
    int m_count = 0;
    std::array<quint16, maxFields> m_ends;
};

RecordFields splitRecord(const QString &text);
// The same for the record's Windows-1252 bytes, decoded as far as they are
// split, in the same pass: a datagram of 65,507 bytes costs what its first
// 500 fields cost.
RecordFields splitRecord(const QByteArray &windows1252);

// The station's current values as the last records left them. A field that
// does not convert leaves its value as it was.
struct LiveValues
{
    double liveAverageSpeed = 0; // knots
    double liveGustSpeed = 0;    // knots
    qint16 liveDirection = 0;    // degrees
    double liveTemp = 0;         // °C
    qint16 liveHumidity = 0;     // %
    double livePressure = 0;     // hPa
    double liveRainDay = 0;      // mm
    double liveRainMonth = 0;    // mm
    double liveRainYear = 0;     // mm
    double liveRainRate = 0;     // mm per minute
    double liveIndoorTemp = 0;   // °C
    qint16 liveIndoorHumidity = 0; // %
    double liveMaxGust = 0;      // knots
    double liveMaxTemp = 0;      // °C
    double liveMinTemp = 0;      // °C
    QString liveTimeText;        // what the time label shows
};

// What one call of the parser reached, filled as it goes: when a strict
// conversion raises midway, the window still applies everything set here
// (the LED, captions, time label) before the error goes on to its handler.
struct RecordOutcome
{
    // parseRecordValues
    bool valid = false;            // the record was valid: light the LED
    bool lightningSeen = false;    // field 113 is not empty: update the counts caption
    bool lightningNonZero = false; // ... and is not "0": the labels may be shown
    QString lightningText;         // field 113 followed directly by field 114
    bool solarSeen = false;        // field 34 is not empty
    QString solarText;             // field 34 + " %"
    bool valuesDone = false;       // every value field was read

    // parseRecordExtras
    QString stationName;
    QString timeText;              // also in LiveValues::liveTimeText
    bool timeDone = false;         // station name and time label are ready
};

// The value fields of a valid record (1 to 13, 34, 113, 114), in the order
// that decides what stays stored when field 5 or 13 raises "'%s' is not a
// valid integer value". An invalid record changes nothing.
//
// Direction: rounded half to even, then normalised once each way, so any
// input from -360 to 720 ends between 0 and 360. A direction or humidity
// that does not fit 16 bits counts as a field that does not convert: the
// direction keeps its value quietly, a humidity raises like any other text
// that is not an integer.
void parseRecordValues(const RecordFields &f, LiveValues &live, RecordOutcome &out);

// The fields read for every text, valid or not: maximum gust, maximum and
// minimum temperature, station name and the time label. A month (field 36)
// that is not an integer raises after the name and the time are set. A month
// outside 1 to 12 has no name: the label then shows the time and the day.
void parseRecordExtras(const RecordFields &f, LiveValues &live, RecordOutcome &out);

// Saturation vapour pressure over water in hPa at t °C (Lowe's polynomial),
// and its derivative with respect to t.
double satVapourPressure(double t);
double satVapourSlope(double t);

// Dew point in °C of air at t °C and rh % relative humidity, by Newton's
// method on satVapourPressure. Where the iteration settles, its result is
// the answer, above 100 % as well (a dew point above the temperature). It
// always ends and always gives a finite number: it stops after 100 steps or
// when a step is no longer a finite number, keeping the last finite
// estimate, which is all a humidity without a root (most below 0 %) gets.
// A humidity that is not a number gives t (as at 100 %); a temperature that
// is not finite gives 0.
double dewPoint(double t, double rh);

// Windchill in °C (the North American index of 2001) for the average wind
// speed in knots. It is never above the temperature, and equals it at no
// wind; a negative speed counts as no wind, and a result that is not a
// finite number (absurd speeds) gives the temperature.
double windchillC(double tempC, double averageKnots);
// What the windchill bar shows: how far the windchill lies below the
// temperature, in °C or °F degrees.
double windchillDepression(double tempC, double w, bool fahrenheit);
// Heat index in °F (Rothfusz regression), never below the temperature.
double heatIndexF(double tempC, int humidity);
// Cloud base above sea level: in feet, or feet / 3.5 for metres.
double cloudBase(double tempC, int humidity, qint32 seaLevelFeet, bool metres);

// The heat-index dial shows the heat index from 17 °C up and the windchill
// below, and takes the range and unit of its mode once, at the first record
// and at each change of mode; a later change of the temperature unit does
// not re-range it until the mode changes again.
class HeatIndexMode
{
public:
    struct Range
    {
        double minimum;
        double maximum;
        QString unitText;
    };
    // What the window does for one record, after giving the dial the heat
    // index: set the label when there is a text, give the dial the windchill
    // in place of the heat index when showHeatIndex is false, and then
    // apply the range when there is one.
    struct Update
    {
        std::optional<QString> labelText;
        bool showHeatIndex = false;
        std::optional<Range> range;
    };

    Update update(double liveTemp, bool celsius);

    int heatIndexMode = 0;    // 1 while the dial shows the heat index
    int dialRangeApplied = 0; // 1 once the dial has the range of its mode
};
