/*
 * Holds the ticked units and derives Beaufort forces from whole miles per hour.
 */
#include "shared/units.h"

#include "platform/numbers.h"

TickedUnits tickedUnits;

int beaufortNumber(double knots)
{
    const qint64 mph = roundHalfEven(mphFromKnots(knots));
    static const int upper[12] = {1, 3, 7, 12, 18, 24, 31, 38, 46, 54, 63, 72};
    // upper[b] is the highest mph of force b. For example, 10 knots is 11.5 mph, rounded half to
    // even to 12, which is force 3; anything above 72 mph is force 12.
    for (int b = 0; b < 12; ++b)
        if (mph <= upper[b])
            return b;
    return 12;
}

double liveWindInUnit(double knots, WindUnit unit)
{
    switch (unit) {
    case WindUnit::Mph:
        return mphFromKnots(knots);
    case WindUnit::Kmh:
        return kmhFromKnots(knots);
    case WindUnit::Ms:
        return msFromKnots(knots);
    case WindUnit::Knots:
    case WindUnit::Beaufort:
        break;
    }
    return knots;
}
