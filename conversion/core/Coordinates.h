#pragma once

#include <cstdint>
#include <string>

namespace conversion {

// Planner units per degree. The planner divides by these in extended
// precision, so they are the long doubles nearest to the decimal figures
// (55565.277 is 55565.2770000000000010231815394945442676544189453125), not the
// doubles, whose quotients differ in the last places.
inline constexpr long double kLatitudeUnitsPerDegree = 55565.277L;
inline constexpr long double kLongitudeUnitsPerDegree = 46603.377L;

// Signed degrees, north and east positive.
double LatitudeDegrees(std::int32_t raw);
double LongitudeDegrees(std::int32_t raw);

// Hemisphere, whole degrees, "* ", minutes as "%6.3f", "'": "N 42* 12.889'",
// "S 0*  0.000'" (raw 0 counts as south / west). Minutes are never carried into the degrees, so a
// value just under a whole degree prints 60.000.
std::string LatitudeText(std::int32_t raw);
std::string LongitudeText(std::int32_t raw);

}  // namespace conversion
