/*
 * Turns the planner's raw integer coordinates into signed degrees and into hemisphere, degree and
 * minute text. Each divides by the units per degree in long double before narrowing to double.
 */
#include "conversion/core/Coordinates.h"

#include <cmath>

#include "common/core/TextConvert.h"

namespace conversion {

namespace {

std::string DegreesMinutesText(std::int32_t raw, long double unitsPerDegree, const char* positive,
                               const char* negative) {
    std::string text = raw > 0 ? positive : negative;
    // Example: raw 2345678 gives x of about 42.2148, so 42 degrees and 12.889 minutes. The
    // fraction comes from the double x, not from the long double quotient.
    const double x = static_cast<double>(std::fabs(static_cast<long double>(raw)) / unitsPerDegree);
    const long double degrees = std::trunc(static_cast<long double>(x));
    const double minutes = static_cast<double>((x - degrees) * 60.0L);
    text += std::to_string(static_cast<long long>(degrees));
    text += "* ";
    text += common::FixedText(minutes, 6, 3);
    text += "'";
    return text;
}

}  // namespace

double LatitudeDegrees(std::int32_t raw) {
    return static_cast<double>(static_cast<long double>(raw) / kLatitudeUnitsPerDegree);
}

double LongitudeDegrees(std::int32_t raw) {
    return static_cast<double>(static_cast<long double>(raw) / kLongitudeUnitsPerDegree);
}

std::string LatitudeText(std::int32_t raw) {
    return DegreesMinutesText(raw, kLatitudeUnitsPerDegree, "N ", "S ");
}

std::string LongitudeText(std::int32_t raw) {
    return DegreesMinutesText(raw, kLongitudeUnitsPerDegree, "E ", "W ");
}

}  // namespace conversion
