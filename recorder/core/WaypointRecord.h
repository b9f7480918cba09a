#pragma once

#include <cstdint>
#include <string>

#include "recorder/core/SimSnapshot.h"

namespace recorder {

// One line of the flight log "FS98.log": eighteen fields joined by ",", with
// no blanks, quoting or escaping. The workbench reads the first ten back, so
// their text forms must not drift.
struct WaypointRecord {
    std::string WaypointTime;
    std::string MagneticHeading;
    std::string AltitudeFeet;
    std::string VisibilityText;
    std::string Qnh;
    std::string WindDirection;
    std::string WindSpeed;
    std::string Temperature;
    std::string FuelTotal;
    std::string CloudText;
    std::string NextDistance;
    std::string Gps6120;
    std::string Gps616C;
    std::string GpsIdentPair;
    std::string Gps60E4;
    std::string Gps60E8;
    std::string Gps6198;
    std::string Gps619C;

    // The fields from one sample; the clock's hour and minute are joined by
    // the locale's time separator.
    static WaypointRecord From(const SimSnapshot& snapshot, char timeSeparator);
    std::string Line() const;
};

// Raw heading (2^32 units to the circle) to degrees, 0 or more and below 360.
long double HeadingToDegrees(long double raw);

// The cloud cover code's text, at most seven characters; "N/A" for a code the
// table does not hold.
std::string CloudCoverText(std::uint16_t code);

// "REGISTERED WAYPOINT #" and the number, as the simulator shows it.
std::string WaypointMessage(std::int32_t waypointNumber);

// "000.0": at least three whole digits and one decimal, halves away from zero.
std::string DistanceText(long double value);

}  // namespace recorder
