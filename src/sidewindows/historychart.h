#pragma once

#include "sidewindows/historyfiles.h"
#include "shared/units.h"

#include <QString>

#include <array>
#include <vector>

// The arithmetic of the history charts, apart from any widget: scale limits,
// derived quantities and one record per chart column, so tests and the
// benchmark run it directly. The graphs window copies the result into its
// charts, scale meters and time strips.

// The chart width the columns are laid out for. Fixed: a resized window does
// not change which minutes are drawn, nor how many records a chart gets.
inline constexpr int chartDesignWidth = 394;
inline constexpr int chartColumns = chartDesignWidth - 5;

struct GraphOptions {
    int spanMinutes = 1440;
    int spanOffset = 0;
    bool plotSolar = false;
    bool useMaxTemp = false;
    int maxTemp = 40; // deg C
    bool useMinTemp = false;
    int minTemp = 0; // deg C
};

// Dew point by Magnus; 50 outside -60 < T < 60, 0 < RH < 110.
double magnusDewPoint(double temperature, double humidity);
// Mean direction of ten minutes, each weighted by its speed (1 when calm);
// 0 < result <= 360.
double plotrollingdirection(const std::array<double, 10> &rollDirection, const std::array<double, 10> &rollSpeed);
// The charts' own Beaufort table, on a speed in mph, without rounding it.
int graphBeaufort(double mph);
// Windchill from the gust (knots) and temperature (deg C), in deg C.
double graphWindchill(double gustKnots, double temperature);
double graphHumidex(double temperature, double dewPoint);

// Minute index and time index of column k (1 .. chartColumns).
int columnMinute(int spanMinutes, int spanOffset, int k);
int columnTimeIndex(int spanMinutes, int spanOffset, int k);

struct GraphScales {
    double tempFloor = 0;      // floor of the temperature channels, in the unit shown
    double tempTop = 40;       // top of the temperature channels, in the unit shown
    double rainTop = 30;       // in the rain unit
    double gustTop = 25;       // in the wind unit
    double pressureFloor = 995; // in the pressure unit
    double pressureTop = 1040;
};

// The temperature floor rounded down to a multiple of 5 where the rules say
// so: in Celsius between -65 and 0, otherwise between -35 and 32.
double graphFloorRounded(double floor, bool celsius);

// Scale limits of a span (the scan and every rule that follows it).
GraphScales graphScales(const THistoryRecord &data, const TickedUnits &units, const GraphOptions &options);

// A text written into the time strip at x (top at 0).
struct GraphLabel {
    int x = 0;
    QString text;
};

struct GraphRecords {
    using Values = std::array<float, 8>;
    GraphScales scales;
    std::vector<Values> bottom;    // time, solar, humidity, chill, indoor, dew point, temperature, rain
    std::vector<Values> top;       // spike, gust, mean, third, pressure, time, 0, 0
    std::vector<Values> direction; // spike, direction, opposite, time, 0...
    std::vector<GraphLabel> labels;
    // Caption of the windchill readout after the last column ("Windchill" or "Humidex").
    QString chillCaption;
};

// The whole drawing's arithmetic. Values go as the charts are to be given
// them: temperatures less |floor|, the barometer less its floor.
void buildGraphRecords(const THistoryRecord &data, const THistoryExtraRecord &extra, const TickedUnits &units,
                       const GraphOptions &options, GraphRecords &out);

// Text of a label value: "0" in front below 10.
QString graphLabelText(int value);
