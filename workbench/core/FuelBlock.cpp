/*
 * Computes the fuel figures of a navigation-log report and writes them into its fuel block.
 * ComputeFuelFigures derives every figure first, rounding each through ToFigure and range-checking
 * it through Sum, so a bad figure throws before RewriteFuelBlock touches a line. RewriteFuelBlock
 * finds the rate label and checks that all four target rows exist before it overwrites any of
 * them. The two public writers differ in where the lines come from and go to, and in the rate
 * suffix they write.
 */
#include "workbench/core/FuelBlock.h"

#include <cmath>
#include <limits>

#include "common/core/RuntimeError.h"
#include "common/core/TextConvert.h"

namespace workbench {

namespace {

// The rate line is found by its label; the figure lines stand at fixed rows
// below it, and the rows between them are the pilot's to keep.
constexpr std::string_view kRateLabel = "Fuel rate:";
constexpr std::size_t kSubtotalRow = 2;
constexpr std::size_t kReserveRow = 4;
constexpr std::size_t kTaxiRow = 5;
constexpr std::size_t kTotalRow = 7;

// Narrows a 64-bit value to 32 bits, throwing a range check error rather than wrapping.
std::int32_t Sum(std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        throw common::errors::RangeCheck();
    return static_cast<std::int32_t>(value);
}

std::int32_t ToFigure(long double value) {
    return Sum(common::RoundToInt64(value));
}

std::int32_t Liters(std::int32_t gallons) {
    // The product is taken in long double with the extended constant: 100 gallons gives 378.6235,
    // which rounds to 379.
    return ToFigure(static_cast<long double>(gallons) * LitersPerGallon);
}

std::string Num(std::int32_t n) {
    return std::to_string(n);
}

}  // namespace

FuelFigures ComputeFuelFigures(std::int32_t minutes, double gallons) {
    // The gallons are scaled to an hour before dividing: 30 gallons over 90 minutes gives 1800 /
    // 90 = 20 gal/h.
    const long double perHour = static_cast<long double>(gallons) * 60.0L;
    if (!std::isfinite(perHour)) throw common::errors::InvalidFloatOperation();
    // Zero gallons over zero minutes would be 0/0, hence the invalid-operation error instead of
    // division by zero.
    if (minutes == 0) {
        if (perHour == 0.0L) throw common::errors::InvalidFloatOperation();
        throw common::errors::DivisionByZero();
    }
    FuelFigures f;
    f.minutes = minutes;
    f.rate = ToFigure(perHour / static_cast<long double>(minutes));
    // The subtotal is recomputed from the rounded rate, not from the raw gallons: rate 20 over 90
    // minutes gives 30 gallons, which is 114 liters.
    f.subtotalGallons = ToFigure(static_cast<long double>(std::int64_t{f.rate} * minutes) / 60.0L);
    f.subtotalLiters = Liters(f.subtotalGallons);
    // The reserve uses the default 45 minutes, so rate 20 gives 15 gallons, which is 57 liters.
    f.reserveGallons =
        ToFigure(static_cast<long double>(std::int64_t{f.rate} * f.reserveMinutes) / 60.0L);
    f.reserveLiters = Liters(f.reserveGallons);
    // The taxi gallons are the field's fixed 12, and their liters stay the fixed 45. In the
    // example the total is 30 + 15 + 12 = 57 gallons, which is 216 liters.
    f.totalGallons = Sum(std::int64_t{f.subtotalGallons} + f.reserveGallons + f.taxiGallons);
    f.totalLiters = Liters(f.totalGallons);
    return f;
}

bool RewriteFuelBlock(common::Lines& lines, const FuelFigures& f, std::string_view rateSuffix) {
    std::size_t i = 0;
    while (i < lines.size() && lines[i].find(kRateLabel) == std::string::npos) ++i;
    if (i == lines.size()) return false;
    // Every row is checked before the first write. The reported index is the first missing row in
    // the order 2, 4, 5, 7.
    for (std::size_t below : {kSubtotalRow, kReserveRow, kTaxiRow, kTotalRow})
        if (i + below >= lines.size())
            throw common::errors::ListIndexOutOfBounds(static_cast<long long>(i + below));

    lines[i] = std::string(kRateLabel) + " " + Num(f.rate) + std::string(rateSuffix);
    lines[i + kSubtotalRow] =
        "Subtotal to first landing - Minutes/Gallons(Liters):" + Num(f.minutes) + "/" +
        Num(f.subtotalGallons) + "(" + Num(f.subtotalLiters) + ")";
    lines[i + kReserveRow] =
        "Reserve - Minutes/Gallons(Liters)                   :" + Num(f.reserveMinutes) + "/" +
        Num(f.reserveGallons) + "(" + Num(f.reserveLiters) + ")";
    lines[i + kTaxiRow] =
        "Taxy / Run-up - Gallons(Liters)                          :" + Num(f.taxiGallons) + "(" +
        Num(f.taxiLiters) + ")";
    lines[i + kTotalRow] =
        "TOTAL                                                    :" + Num(f.totalGallons) + "(" +
        Num(f.totalLiters) + ")";
    return true;
}

bool WriteCalculatedFuelBlock(common::Lines& lines, std::int32_t minutes, double gallons) {
    return RewriteFuelBlock(lines, ComputeFuelFigures(minutes, gallons), kCalculatedRateSuffix);
}

void WriteEstimatedFuelBlock(const std::string& tempFile, std::int32_t minutes, double gallons) {
    common::Lines lines = common::LoadLines(tempFile);
    const FuelFigures figures = ComputeFuelFigures(minutes, gallons);
    // The found or not-found result is dropped, because the save below runs either way.
    RewriteFuelBlock(lines, figures, kEstimatedRateSuffix);
    // The working file is scratch that the run reads back at once: only the
    // report itself needs to wait for the disk.
    common::SaveLines(tempFile, lines, common::Durability::kCached);
}

}  // namespace workbench
