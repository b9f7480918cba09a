/*
 * Turns integers and day-fraction times into the report's fixed-width texts by chaining thin
 * wrappers over the common string helpers. IntToZeroText converts, cuts, then pads.
 * TimeToHourMinText splits a day fraction into clock parts before joining them with the locale's
 * separator.
 */
#include "workbench/core/TimeText.h"

#include "common/core/RuntimeError.h"
#include "common/core/StringRoutines.h"
#include "common/core/TextConvert.h"
#include "workbench/core/CpString.h"

namespace workbench {

std::string IntToText(std::int32_t n) {
    return std::to_string(n);
}

std::string LeftText(const std::string& text, int n) {
    return LeftCopy(text, n);
}

std::string FillText(char c, int n) {
    return common::RepeatChar(c, n);
}

std::string PadLeftText(const std::string& text, char c, int width) {
    return common::PadLeft(c, text, width);
}

std::string IntToZeroText(std::int32_t n, std::uint8_t width) {
    return PadLeftText(LeftText(IntToText(n), width), '0', width);
}

std::string TimeToHourMinText(double time, const common::Locale& locale) {
    // The report shows an empty time rather than stopping on one it cannot read.
    try {
        const common::ClockTime t = common::DayFractionToClock(time);
        return IntToText(t.hour) + locale.timeSeparator + IntToZeroText(t.minute, 2);
    } catch (const common::RuntimeError&) {
        return {};
    }
}

double AddMinutes(double time, long double minutes) {
    // A day has 1440 minutes, so 90 minutes adds 0.0625 to the day fraction. The sum is taken in
    // long double and only narrowed back to double at the end.
    return static_cast<double>(static_cast<long double>(time) + minutes / 1440.0L);
}

}  // namespace workbench
