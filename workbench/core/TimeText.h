#pragma once

#include <cstdint>
#include <string>

#include "common/core/Locale.h"

namespace workbench {

// Number and clock-time texts of the report.
std::string IntToText(std::int32_t n);
std::string LeftText(const std::string& text, int n);
std::string FillText(char c, int n);
std::string PadLeftText(const std::string& text, char c, int width);
// IntToText of n cut to its first `width` characters, then zeros on the left
// up to `width`: 7 -> "07", 123 -> "12" for width 2.
std::string IntToZeroText(std::int32_t n, std::uint8_t width);
// Hours (no leading zero), the locale's time separator, two-digit minutes;
// seconds are dropped, not carried. '' when anything fails.
std::string TimeToHourMinText(double time, const common::Locale& locale);
// time + minutes / 1440 in extended precision; no wrap at midnight.
double AddMinutes(double time, long double minutes);

}  // namespace workbench
