#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/core/LineFile.h"

namespace workbench {

// The fuel block in the tail of a navigation-log report: the rate line and the
// subtotal, reserve, taxi and total lines below it, each in gallons with the
// liters in brackets.

// The nearest extended number to 3.786235; the liters must be taken from this
// value and not from its double, or a few totals come out one liter off.
inline constexpr long double LitersPerGallon = 3.786235L;

inline constexpr std::string_view kEstimatedRateSuffix = " gal/h (Estimated)";
inline constexpr std::string_view kCalculatedRateSuffix = " gal/h (Calculated by FS)";

// Every figure of the block, computed before a line is touched.
struct FuelFigures {
    std::int32_t minutes = 0;
    std::int32_t rate = 0;  // gallons per hour
    std::int32_t subtotalGallons = 0;
    std::int32_t subtotalLiters = 0;
    std::int32_t reserveMinutes = 45;
    std::int32_t reserveGallons = 0;
    std::int32_t reserveLiters = 0;
    std::int32_t taxiGallons = 12;
    std::int32_t taxiLiters = 45;
    std::int32_t totalGallons = 0;
    std::int32_t totalLiters = 0;
};

// Zero minutes: "Floating point division by zero", or "Invalid floating point
// operation" when the gallons are 0 too. A figure beyond 32 bits is
// "Range check error".
FuelFigures ComputeFuelFigures(std::int32_t minutes, double gallons);

// Rewrites the first block found (its line holds "Fuel rate:") with the
// figures: lines i, i+2, i+4, i+5 and i+7; i+1, i+3 and i+6 keep their text.
// False, with nothing changed, when no line holds "Fuel rate:". A block cut
// short by hand (fewer than seven lines after the rate line) is
// "List index out of bounds (%d)" for the first missing line, again with
// nothing changed.
bool RewriteFuelBlock(common::Lines& lines, const FuelFigures& figures,
                      std::string_view rateSuffix);

// Update Log's variant: flown minutes and the fuel used, on the editor's lines
// (which the pilot saves himself). Throws before any line changes.
bool WriteCalculatedFuelBlock(common::Lines& lines, std::int32_t minutes, double gallons);

// Report preparation's variant: planned minutes and the planner's required
// gallons, on the working file, which is written back whole whether or not a
// block was found. A failing figure leaves the file as it was.
void WriteEstimatedFuelBlock(const std::string& tempFile, std::int32_t minutes, double gallons);

}  // namespace workbench
