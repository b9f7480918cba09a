#pragma once

#include <cstdint>
#include <string>

#include "common/core/Locale.h"

namespace common {

// The text and time helpers the report and plan code lay out their lines
// with. Texts are 8-bit; counts below 1 give ''.

// Positions and fields of a separated line.
std::string LeftCopy(const std::string& text, int n);
// 1 + the separators in the line, a separator that ends the line not counted;
// 0 for an empty line.
std::int16_t FieldCount(const std::string& line, char separator);
// Field n (from 1) with its trailing blanks and control characters removed;
// '' for an empty line or a field past the last. A line that ends with the
// separator has an empty last field.
std::string GetField(const std::string& line, int n, char separator);

// Blanks and padding. For the two pad routines the character comes first,
// before the text.
std::string RemoveBlanks(const std::string& text);
std::string RemoveChar(const std::string& text, char c);
std::string RepeatChar(char c, int n);
// Fills to `width` with `c` on the left / right; never cuts a longer text.
std::string PadLeft(char c, const std::string& text, int width);
std::string PadRight(char c, const std::string& text, int width);

// Number and clock-time texts of the report.
std::string IntToText(std::int32_t n);
// IntToText of n cut to its first `width` characters, then zeros on the left
// up to `width`: 7 -> "07", 123 -> "12" for width 2.
std::string IntToZeroText(std::int32_t n, std::uint8_t width);
// Hours (no leading zero), the locale's time separator, two-digit minutes;
// seconds are dropped, not carried. '' when anything fails.
std::string TimeToHourMinText(double time, const Locale& locale);
// time + minutes / 1440 in extended precision; no wrap at midnight.
double AddMinutes(double time, long double minutes);

// The names the clock-time rules are written with, for two routines above;
// mind that PadLeftText takes the text before the character.
inline std::string LeftText(const std::string& text, int n) {
    return LeftCopy(text, n);
}
inline std::string PadLeftText(const std::string& text, char c, int width) {
    return PadLeft(c, text, width);
}

}  // namespace common
