#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/core/Locale.h"

namespace common {

// Whole-number text as the kit reads it: leading blanks, then either an
// optional sign and decimal digits, or (without a sign) hexadecimal digits
// after "$", "x" or "0x" (x in either case). Anything else, an empty text or a
// value outside the signed 32-bit range fails with
// "'%s' is not a valid integer value". Hexadecimal texts name a 32-bit pattern,
// so "$FFFFFFFF" is -1.
std::int32_t TextToInt(std::string_view text);
bool TryTextToInt(std::string_view text, std::int32_t& value);

// Clock time "h<sep>m" or "h<sep>m<sep>s" (blanks around it allowed; hours
// 0-23, minutes and seconds 0-59) to a day fraction; otherwise
// "'%s' is not a valid time".
double TextToTime(std::string_view text, const Locale& locale);
bool TryTextToTime(std::string_view text, const Locale& locale, double& value);

// Nearest whole number, halves to the even neighbour; the default rounding of
// every stored figure.
long double RoundHalfEven(long double value);
// As above, into an integer; an invalid or out-of-range value is
// "Invalid floating point operation".
std::int64_t RoundToInt64(long double value);
// Drops the fraction toward zero; same failure as RoundToInt64.
std::int64_t TruncToInt64(long double value);

// Shortest general text with at most 15 significant digits, "." as the point,
// no trailing zeros, no point for a whole number (12.34, 12.5, 12, 0.001).
std::string FloatToText(long double value);

// At least `width` digits, zeros on the left, minus sign in front: the "00000"
// pattern for width 5 ('00500', '123456', '-00500').
std::string ZeroPaddedText(std::int64_t value, int width);

// printf's "%<width>.<decimals>f" with "." as the point whatever the locale.
std::string FixedText(long double value, int width, int decimals);

// A day fraction read as a clock time: the magnitude rounded to whole
// milliseconds (halves to even), whole days dropped. A NaN, an infinity or a
// count of milliseconds outside the signed 64-bit range is
// "Invalid floating point operation", for every conversion below that takes a
// day fraction.
struct ClockTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};
ClockTime DayFractionToClock(double dayFraction);

// Formats a time of day or a date with a pattern of the tokens in Locale.h.
std::string FormatTime(double dayFraction, std::string_view pattern);
std::string FormatDate(const Date& date, std::string_view pattern, const Locale& locale);

// "hh", the locale's time separator, "nn": two-digit hours and minutes.
std::string HourMinuteText(double dayFraction, const Locale& locale);
std::string LongTimeText(double dayFraction, const Locale& locale);
std::string ShortDateText(const Date& date, const Locale& locale);

}  // namespace common
