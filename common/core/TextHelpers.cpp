/*
 * Helpers for cutting, padding and number texts, used to lay out separated lines and clock times.
 * GetField leans on FieldCount to reject a field past the last, and the clock text is built from
 * DayFractionToClock and IntToZeroText.
 */
#include "common/core/TextHelpers.h"

#include <algorithm>

#include "common/core/RuntimeError.h"
#include "common/core/TextConvert.h"

namespace common {

// A negative count is caught here because it would otherwise wrap to a huge size_t; substr then
// takes the whole text.
std::string LeftCopy(const std::string& text, int n) {
    if (n < 1) return {};
    return text.substr(0, static_cast<std::size_t>(n));
}

std::int16_t FieldCount(const std::string& line, char separator) {
    if (line.empty()) return 0;
    int count = 1;
    // The bound i + 1 < size leaves the last character unchecked, so "a,b," counts 2.
    for (std::size_t i = 0; i + 1 < line.size(); ++i)
        if (line[i] == separator) ++count;
    return static_cast<std::int16_t>(count);
}

std::string GetField(const std::string& line, int n, char separator) {
    if (line.empty()) return {};
    std::string rest = line;
    // The added blank makes FieldCount count the empty last field and is trimmed off again below:
    // "a,b," with n = 3 gives ''.
    if (rest.back() == separator) rest += ' ';
    if (FieldCount(rest, separator) < n) return {};
    std::size_t start = 0;
    std::size_t end = 0;
    // Start moves past a separator only before the last pass, so [start, end) is field n: "a,b,c"
    // with n = 2 ends at start 2, end 3, giving "b". For n below 1 the loop never runs and the
    // field is ''.
    for (int k = 1; k <= n; ++k) {
        end = rest.find(separator, start);
        if (end == std::string::npos) end = rest.size();
        if (k < n) start = end + 1;
    }
    std::string field = rest.substr(start, end - start);
    while (!field.empty() && static_cast<unsigned char>(field.back()) <= 32) field.pop_back();
    return field;
}

std::string RemoveChar(const std::string& text, char c) {
    std::string out = text;
    out.erase(std::remove(out.begin(), out.end(), c), out.end());
    return out;
}

std::string RemoveBlanks(const std::string& text) {
    return RemoveChar(text, ' ');
}

std::string RepeatChar(char c, int n) {
    return n < 1 ? std::string() : std::string(static_cast<std::size_t>(n), c);
}

std::string PadLeft(char c, const std::string& text, int width) {
    const int missing = width - static_cast<int>(text.size());
    return missing > 0 ? RepeatChar(c, missing) + text : text;
}

std::string PadRight(char c, const std::string& text, int width) {
    const int missing = width - static_cast<int>(text.size());
    return missing > 0 ? text + RepeatChar(c, missing) : text;
}

std::string IntToText(std::int32_t n) {
    return std::to_string(n);
}

std::string IntToZeroText(std::int32_t n, std::uint8_t width) {
    // The cut comes before the padding, so a number longer than `width` loses its right-hand
    // digits.
    return PadLeftText(LeftText(IntToText(n), width), '0', width);
}

std::string TimeToHourMinText(double time, const Locale& locale) {
    // The report shows an empty time rather than stopping on one it cannot read.
    try {
        const ClockTime t = DayFractionToClock(time);
        // Hours are not padded: 0.5 gives "12", the separator, then "00".
        return IntToText(t.hour) + locale.timeSeparator + IntToZeroText(t.minute, 2);
    } catch (const RuntimeError&) {
        return {};
    }
}

double AddMinutes(double time, long double minutes) {
    // A day has 1440 minutes: 0.5 plus 90 minutes is 0.5625.
    return static_cast<double>(static_cast<long double>(time) + minutes / 1440.0L);
}

}  // namespace common
