/*
 * Parses integers and clock times from text and lays out numbers, dates and times as text. Times
 * travel as fractions of a day. Every time output first goes through DayFractionToClock, which
 * rounds to whole milliseconds. Both pattern formatters split a Locale pattern with ForEachToken
 * into letter runs and quoted literals. The Try forms report failure with false and leave the
 * value as it was; the others throw the matching RuntimeError.
 */
#include "common/core/TextConvert.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

#include "common/core/RuntimeError.h"

namespace common {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Pad2(int n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}

}  // namespace

// Only leading blanks are skipped, so "12 " fails. A leading $, x, X or 0x starts an unsigned
// hexadecimal number; otherwise an optional sign and decimal digits follow.
bool TryTextToInt(std::string_view text, std::int32_t& value) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    std::string_view rest = text.substr(i);
    if (rest.empty()) return false;

    std::size_t hexStart = 0;
    if (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')
        hexStart = 1;
    else if (rest.size() > 1 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'))
        hexStart = 2;
    if (hexStart > 0) {
        std::uint64_t v = 0;
        // A prefix with no digits after it, such as "$" or "0x", fails.
        if (hexStart == rest.size()) return false;
        for (std::size_t k = hexStart; k < rest.size(); ++k) {
            const int d = HexValue(rest[k]);
            if (d < 0) return false;
            v = v * 16 + static_cast<unsigned>(d);
            // Hex accepts any 32-bit pattern and reads it as signed: "$FFFFFFFF" gives -1, and a
            // ninth significant digit fails.
            if (v > 0xFFFFFFFFULL) return false;
        }
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
        return true;
    }

    bool negative = false;
    if (rest[0] == '+' || rest[0] == '-') {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    }
    if (rest.empty()) return false;
    std::int64_t v = 0;
    // The negative side reaches one further, so "-2147483648" parses and "2147483648" fails; the
    // check after each digit keeps v far from the 64-bit limit.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    for (char c : rest) {
        if (!IsDigit(c)) return false;
        v = v * 10 + (c - '0');
        if (v > limit) return false;
    }
    value = static_cast<std::int32_t>(negative ? -v : v);
    return true;
}

std::int32_t TextToInt(std::string_view text) {
    std::int32_t v = 0;
    if (!TryTextToInt(text, v)) throw errors::NotValidInteger(std::string(text));
    return v;
}

// Blanks are trimmed at both ends. Two or three parts split at the locale's separator then give a
// fraction of a day: "13:30" is 48,600,000 ms, which is 0.5625. There is no sign, no fraction of a
// second and no AM/PM.
bool TryTextToTime(std::string_view text, const Locale& locale, double& value) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    int parts[3] = {0, 0, 0};
    int count = 0;
    std::size_t pos = 0;
    while (true) {
        // Reached only before a fourth part is read, so "1:2:3:4" fails.
        if (count == 3) return false;
        std::size_t end = text.find(locale.timeSeparator, pos);
        std::string_view part = text.substr(pos, end == std::string_view::npos ? end : end - pos);
        // An empty part fails, as in "12:"; nine digits at most keep n inside an int.
        if (part.empty() || part.size() > 9) return false;
        int n = 0;
        for (char c : part) {
            if (!IsDigit(c)) return false;
            n = n * 10 + (c - '0');
        }
        parts[count++] = n;
        if (end == std::string_view::npos) break;
        pos = end + 1;
    }
    if (count < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return false;
    const long long ms = parts[0] * 3600000LL + parts[1] * 60000LL + parts[2] * 1000LL;
    value = static_cast<double>(ms) / 86400000.0;
    return true;
}

double TextToTime(std::string_view text, const Locale& locale) {
    double v = 0;
    if (!TryTextToTime(text, locale, v)) throw errors::NotValidTime(std::string(text));
    return v;
}

// nearbyintl follows the current rounding mode; under the default mode halves go to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
long double RoundHalfEven(long double value) {
    return std::nearbyintl(value);
}

namespace {
std::int64_t ToInt64Checked(long double whole) {
    // Both bounds are exact in long double: -2^63 passes and 2^63 fails, as do NaN and infinities.
    if (!std::isfinite(whole) || whole >= 9223372036854775808.0L || whole < -9223372036854775808.0L)
        throw errors::InvalidFloatOperation();
    return static_cast<std::int64_t>(whole);
}
}  // namespace

std::int64_t RoundToInt64(long double value) {
    return ToInt64Checked(RoundHalfEven(value));
}
std::int64_t TruncToInt64(long double value) {
    return ToInt64Checked(std::truncl(value));
}

std::string FloatToText(long double value) {
    if (!std::isfinite(value)) throw errors::InvalidFloatOperation();
    char buf[64];
    // Fifteen significant digits, fixed or scientific as printf's %g would choose.
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    std::string s(buf, r.ptr);
    // to_chars writes "1e-05"; the class library's general form is "1E-5".
    if (auto e = s.find('e'); e != std::string::npos) {
        // The exponent 1e-05 splits into "1" and "-05"; the sign is kept and the zeros are
        // dropped, giving "1E-5", while 1e+20 loses its plus and gives "1E20".
        std::string mant = s.substr(0, e);
        std::string exp = s.substr(e + 1);
        std::string sign = exp[0] == '-' ? "-" : "";
        exp.erase(0, 1);
        while (exp.size() > 1 && exp[0] == '0') exp.erase(0, 1);
        s = mant + "E" + sign + exp;
    }
    return s;
}

std::string ZeroPaddedText(std::int64_t value, int width) {
    const bool negative = value < 0;
    // Negating as unsigned keeps the lowest int64 value from overflowing.
    std::string digits = std::to_string(negative ? -static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value));
    // The width counts digits only, so -5 at width 3 is "-005".
    if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

std::string FixedText(long double value, int width, int decimals) {
    if (!std::isfinite(value)) throw errors::InvalidFloatOperation();
    char buf[128];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::string s(buf, r.ptr);
    // Pads with blanks and never cuts: 3.14159 at width 8 with 2 decimals gives "    3.14".
    if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
    return s;
}

ClockTime DayFractionToClock(double dayFraction) {
    // Every clock text starts from this whole count of milliseconds, so a NaN,
    // an infinity or a time past the 64-bit count fails here, once for all.
    const std::int64_t ms = RoundToInt64(static_cast<long double>(dayFraction) * 86400000.0L);
    // Whole days and the sign are dropped: 1.25 is 30 hours and shows 06:00, and -0.25 also shows
    // 06:00.
    const std::int64_t rest = ms % 86400000;
    const std::int64_t day = rest < 0 ? -rest : rest;
    ClockTime t;
    t.hour = static_cast<int>(day / 3600000);
    t.minute = static_cast<int>(day / 60000 % 60);
    t.second = static_cast<int>(day / 1000 % 60);
    t.millisecond = static_cast<int>(day % 1000);
    return t;
}

namespace {

// Walks a pattern and hands each token (a run of one letter) or literal to `emit`.
template <typename Emit>
void ForEachToken(std::string_view pattern, Emit emit) {
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        // A quoted run goes out as a literal with letter '\0', which every formatter copies in its
        // default branch; an unclosed quote takes the rest of the pattern, and '' gives nothing.
        if (c == '\'') {
            const std::size_t end = pattern.find('\'', i + 1);
            const std::size_t stop = end == std::string_view::npos ? pattern.size() : end;
            emit('\0', 0, pattern.substr(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        // Any other character goes out as its run: "hh:mm" gives h twice, one colon, m twice.
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        emit(c, static_cast<int>(run), pattern.substr(i, run));
        i += run;
    }
}

}  // namespace

std::string FormatTime(double dayFraction, std::string_view pattern) {
    const ClockTime t = DayFractionToClock(dayFraction);
    const bool twelveHour = pattern.find("AP") != std::string_view::npos ||
                            pattern.find("ap") != std::string_view::npos;
    std::string out;
    auto number = [&](int v, int run) { out += run >= 2 ? Pad2(v) : std::to_string(v); };
    ForEachToken(pattern, [&](char c, int run, std::string_view raw) {
        switch (c) {
            case 'h': {
                int h = t.hour;
                // Hours 0 and 12 both show 12, and 13 shows 1.
                if (twelveHour) h = h % 12 == 0 ? 12 : h % 12;
                number(h, run);
                break;
            }
            case 'H':
                number(t.hour, run);
                break;
            case 'm':
                number(t.minute, run);
                break;
            case 's':
                number(t.second, run);
                break;
            case 'z': {
                std::string z = std::to_string(t.millisecond);
                // "zzz" pads to three digits, so 7 gives "007"; "z" shows the bare count.
                out += run >= 3 ? std::string(3 - z.size(), '0') + z : z;
                break;
            }
            case 'A':
            case 'a':
                // Only a run of one A or a gives the half of the day, and the letter's case sets
                // the text's case; a longer run is copied.
                if (run == 1) {
                    // "AP"/"ap" comes through as two runs; the 'P' finishes it.
                    out += t.hour < 12 ? (c == 'A' ? "AM" : "am") : (c == 'A' ? "PM" : "pm");
                } else {
                    out += raw;
                }
                break;
            // A P or p run is dropped even where no A precedes it.
            case 'P':
            case 'p':
                break;
            default:
                out += raw;
        }
    });
    return out;
}

std::string FormatDate(const Date& date, std::string_view pattern, const Locale& locale) {
    using namespace std::chrono;
    const weekday wd{sys_days{year{date.year} / month{static_cast<unsigned>(date.month)} /
                              day{static_cast<unsigned>(date.day)}}};
    // c_encoding counts Sunday as 0; adding 6 makes Monday 0 and Sunday 6, the order of the
    // locale's day names.
    const auto dayIndex = (wd.c_encoding() + 6) % 7;  // Monday first
    const auto monthIndex = static_cast<std::size_t>((date.month + 11) % 12);
    std::string out;
    ForEachToken(pattern, [&](char c, int run, std::string_view raw) {
        switch (c) {
            case 'd':
                // "dddd" gives the long name, "ddd" the short name, "dd" two digits and "d" the
                // bare day.
                if (run >= 4)
                    out += locale.longDayNames[dayIndex];
                else if (run == 3)
                    out += locale.shortDayNames[dayIndex];
                else
                    out += run == 2 ? Pad2(date.day) : std::to_string(date.day);
                break;
            case 'M':
                if (run >= 4)
                    out += locale.longMonthNames[monthIndex];
                else if (run == 3)
                    out += locale.shortMonthNames[monthIndex];
                else
                    out += run == 2 ? Pad2(date.month) : std::to_string(date.month);
                break;
            case 'y':
                // "yyy" and longer give at least four digits, and "yy" gives the last two, so 2004
                // shows "04".
                out += run >= 3 ? ZeroPaddedText(date.year, 4) : Pad2(date.year % 100);
                break;
            default:
                out += raw;
        }
    });
    return out;
}

std::string HourMinuteText(double dayFraction, const Locale& locale) {
    const ClockTime t = DayFractionToClock(dayFraction);
    // Seconds are cut, not carried into minutes: 0.5 gives "12:00".
    return Pad2(t.hour) + locale.timeSeparator + Pad2(t.minute);
}

std::string LongTimeText(double dayFraction, const Locale& locale) {
    return FormatTime(dayFraction, locale.longTimeFormat);
}

std::string ShortDateText(const Date& date, const Locale& locale) {
    return FormatDate(date, locale.shortDateFormat, locale);
}

Date Today() {
    // tm_year counts from 1900 and tm_mon from 0; the reentrant calls share no buffer between
    // threads.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace common
