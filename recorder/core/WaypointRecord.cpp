/*
 * Turns one SimSnapshot into the eighteen text fields of a log line and joins them with commas.
 * Raw simulator units are converted here: angles from fractions of a circle, altitude to feet,
 * fuel from tank levels and capacities, and the GPS distance to padded text rounded on its decimal
 * digits.
 */
#include "recorder/core/WaypointRecord.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/core/RuntimeError.h"
#include "common/core/TextConvert.h"

namespace recorder {

namespace {

std::string IntText(std::uint64_t value) {
    return std::to_string(value);
}

std::string IdentText(const std::array<char, 6>& ident) {
    // Stops at the first zero byte; an ident with none uses all six characters.
    const auto* end = static_cast<const char*>(std::memchr(ident.data(), 0, ident.size()));
    return std::string(ident.data(), end ? end : ident.data() + ident.size());
}

// Raw variation 65000 gives 357.06, taken as −2.94; heading 359.5 minus −2.94 is 362.44, wrapped
// to 2.44 and truncated to "2". A result of exactly 360 is not wrapped.
std::string MagneticHeadingText(const SimSnapshot& s) {
    long double variation = static_cast<long double>(s.VariationRaw) * 360.0L / 65536.0L;
    if (variation > 180.0L) variation -= 360.0L;
    long double heading = HeadingToDegrees(static_cast<long double>(s.HeadingRaw)) - variation;
    if (heading > 360.0L) heading -= 360.0L;
    if (heading < 0.0L) heading += 360.0L;
    return std::to_string(common::TruncToInt64(heading));
}

// A level of 8388608 means full, so a half-full tank (4194304) of capacity 100 adds 50; the sum is
// rounded once at the end.
std::string FuelTotalText(const SimSnapshot& s) {
    long double total = 0.0L;
    for (const auto& [level, capacity] : kCountedTanks)
        total += static_cast<long double>(s.FuelTanks[level]) / kFullTankLevel *
                 static_cast<long double>(s.FuelTanks[capacity]);
    return std::to_string(common::RoundToInt64(total));
}

}  // namespace

long double HeadingToDegrees(long double raw) {
    // Raw 0x40000000 gives 90; for any result already in [0, 360) the two corrections below cancel
    // out.
    long double a = raw / 256.0L / 16777216.0L * 360.0L;
    if (a > 180.0L) a -= 360.0L;
    if (a < 0.0L) a += 360.0L;
    return a;
}

std::string CloudCoverText(std::uint16_t code) {
    // Only these exact codes have names; a code between them, such as 0x1000, gives "N/A".
    switch (code) {
        case 0x0000:
            return "Haze";
        case 0x2000:
            return "Few 1/8";
        case 0x4000:
            return "Few 2/8";
        case 0x6000:
            return "Sct 3/8";
        case 0x8000:
            return "Sct 4/8";
        case 0xA000:
            return "Brk 5/8";
        case 0xC000:
            return "Brk 6/8";
        case 0xE000:
            return "Brk 7/8";
        case 0xFFFF:
            return "Overcas";
        default:
            return "N/A";
    }
}

std::string WaypointMessage(std::int32_t waypointNumber) {
    return ("REGISTERED WAYPOINT #" + std::to_string(waypointNumber)).substr(0, 128);
}

// The half is judged on the value's first 18 significant decimal digits, so a
// product such as 1.25 km x 0.54 that lands a hair under 0.675 in binary still
// counts as the half it stands for and goes up.
std::string DistanceText(long double value) {
    if (!std::isfinite(value)) throw common::errors::InvalidFloatOperation();
    char buf[64];
    // For example 1.23456000000000000e+03: one digit, the point, 17 digits, then the exponent;
    // digits gathers the 18 digits around the point.
    std::snprintf(buf, sizeof buf, "%.17Le", std::fabs(value));
    std::string digits(1, buf[0]);
    digits.append(buf + 2, 17);
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);

    // value x 10 = digits x 10^shift, digits read as a whole number.
    const int shift = exponent - 16;
    std::string tenths;
    // Only values of 10^16 and above take this branch, where every digit is a whole tenth and
    // zeros are appended.
    if (shift >= 0) {
        tenths = digits + std::string(static_cast<std::size_t>(shift), '0');
    } else {
        // The first dropped digit decides rounding: for 1234.56, exponent 3 gives shift −13,
        // tenths "12345" and next digit 6, so "12346".
        const auto cut = static_cast<std::size_t>(-shift);
        // Below 0.1 the cut reaches past the digits: 0.05 gives cut 18, empty tenths and rounding
        // digit 5, so tenths becomes "1".
        if (cut > digits.size()) digits.insert(0, cut - digits.size(), '0');
        tenths = digits.substr(0, digits.size() - cut);
        const bool up = digits[digits.size() - cut] >= '5';
        if (up) {
            std::size_t i = tenths.size();
            while (i > 0 && tenths[i - 1] == '9') tenths[--i] = '0';
            if (i == 0)
                tenths.insert(0, 1, '1');
            else
                ++tenths[i - 1];
        }
    }
    const auto first = tenths.find_first_not_of('0');
    // A value that rounds to zero leaves an empty string and loses its sign, so −0.01 prints
    // "000.0".
    tenths = first == std::string::npos ? "" : tenths.substr(first);
    const bool negative = value < 0 && !tenths.empty();
    // "7" becomes "000.7" and "12346" becomes "1234.6".
    if (tenths.size() < 4) tenths.insert(0, 4 - tenths.size(), '0');
    tenths.insert(tenths.size() - 1, 1, '.');
    return negative ? "-" + tenths : tenths;
}

WaypointRecord WaypointRecord::From(const SimSnapshot& s, char timeSeparator) {
    WaypointRecord r;
    // The hour is cut to two characters and the minute is not padded, so 9:05 comes out as "9",
    // the separator, then "5".
    r.WaypointTime = IntText(s.ClockHour).substr(0, 2) + timeSeparator + IntText(s.ClockMinute);
    r.MagneticHeading = MagneticHeadingText(s);
    const long double metres = static_cast<long double>(s.AltitudeMetres) +
                               static_cast<long double>(s.AltitudeFraction) / 68719476736.0L;
    r.AltitudeFeet = std::to_string(common::TruncToInt64(metres * 3.281L));
    const long double miles = static_cast<long double>(s.VisibilityRaw) / 100.0L;
    r.VisibilityText = miles > 50.0L ? "> 50" : common::FloatToText(miles);
    // Wind direction uses the same circle scaling, so raw 16384 gives 90.
    r.Qnh = std::to_string(common::RoundToInt64(static_cast<long double>(s.QnhRaw) / 16.0L));
    r.WindDirection = std::to_string(
        common::RoundToInt64(static_cast<long double>(s.WindDirectionRaw) * 360.0L / 65536.0L));
    r.WindSpeed = IntText(s.WindSpeedRaw);
    r.Temperature =
        std::to_string(common::TruncToInt64(static_cast<long double>(s.TemperatureRaw) / 256.0L));
    r.FuelTotal = FuelTotalText(s);
    r.CloudText = CloudCoverText(s.CloudCoverRaw);
    // Metres to km, times 0.54, then padded: 1250 becomes "000.7mi".
    r.NextDistance =
        DistanceText(static_cast<long double>(s.GpsDistance6048) / 1000.0L * 0.54L) + "mi";
    r.Gps6120 = IntText(s.GpsValue6120);
    r.Gps616C = IntText(s.GpsValue616C);
    r.GpsIdentPair = IdentText(s.GpsIdent6081) + "---->" + IdentText(s.GpsIdent60A4);
    r.Gps60E4 = IntText(s.GpsValue60E4);
    r.Gps60E8 = IntText(s.GpsValue60E8);
    r.Gps6198 = IntText(s.GpsValue6198);
    r.Gps619C = IntText(s.GpsValue619C);
    return r;
}

std::string WaypointRecord::Line() const {
    // The order is fixed; the comma goes before every field but the first, found by address, so an
    // empty field still keeps its place.
    const std::string* fields[] = {&WaypointTime, &MagneticHeading, &AltitudeFeet, &VisibilityText,
                                   &Qnh,          &WindDirection,   &WindSpeed,    &Temperature,
                                   &FuelTotal,    &CloudText,       &NextDistance, &Gps6120,
                                   &Gps616C,      &GpsIdentPair,    &Gps60E4,      &Gps60E8,
                                   &Gps6198,      &Gps619C};
    std::string line;
    for (const std::string* f : fields) {
        if (f != fields[0]) line += ',';
        line += *f;
    }
    return line;
}

}  // namespace recorder
