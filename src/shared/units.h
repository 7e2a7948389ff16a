#pragma once

// The units the settings window offers, the factors between them, and the
// choice ticked there. Every reading is converted here, so each factor is
// written once. The factors are the station program's rounded figures, not
// the exact ones, so a reading shows the same digits as its own pages do.

enum class WindUnit { Knots, Mph, Kmh, Ms, Beaufort };
enum class BaroUnit { Hpa, Mb, Kpa, Inches };

inline constexpr double mphPerKnot = 1.15;
inline constexpr double kmhPerKnot = 1.85;
inline constexpr double knotsPerMs = 1.943;
inline constexpr double inchesPerMm = 0.03937;
inline constexpr double inchesPerHpa = 0.02953;
inline constexpr double hpaPerKpa = 10;
inline constexpr double fahrenheitPerCelsius = 1.8;

// Each is the one expression the readings were always given by: m/s divides
// by its factor (multiplying by the inverse may differ in the last bit, and
// a reading on a rounding edge would then show another digit).
inline double mphFromKnots(double knots) { return knots * mphPerKnot; }
inline double kmhFromKnots(double knots) { return knots * kmhPerKnot; }
inline double msFromKnots(double knots) { return knots / knotsPerMs; }
inline double fahrenheitFromCelsius(double c) { return c * fahrenheitPerCelsius + 32; }
inline double celsiusFromFahrenheit(double f) { return (f - 32) / fahrenheitPerCelsius; }
inline double inchesFromMm(double mm) { return mm * inchesPerMm; }
inline double inchesFromHpa(double hpa) { return hpa * inchesPerHpa; }
inline double kpaFromHpa(double hpa) { return hpa / hpaPerKpa; }

// Beaufort number of a speed in knots, from the whole miles per hour it makes.
int beaufortNumber(double knots);

// A speed in knots in the unit, as the live display shows it: in Beaufort the
// dials and trend keep knots on their scales (the force comes from
// beaufortNumber). The history charts plot the force itself instead
// (chartWindInUnit beside them).
double liveWindInUnit(double knots, WindUnit unit);

// The units ticked in the settings window, kept current by it the moment a
// unit button changes; every window reads them here, none reads the buttons.
// The temperature buttons are one group, so Fahrenheit is !celsius.
struct TickedUnits
{
    WindUnit wind = WindUnit::Knots;
    bool celsius = true;
    bool rainInches = false;
    BaroUnit baro = BaroUnit::Hpa;
};
extern TickedUnits tickedUnits;
