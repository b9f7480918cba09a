/*
 * Checks the conversions between text and numbers, clock times and dates. These cover integer
 * parsing in decimal and hex forms, clock times read with the locale's separator, error messages
 * that cut long input, rounding and truncation, and number, time and date text built from locale
 * format strings. Each table case runs under SCOPED_TRACE, so a failure names its input.
 */
#include "common/core/TextConvert.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "common/core/RuntimeError.h"

using testing::StrEq;
using testing::ThrowsMessage;

namespace common {

TEST(TextToInt, AcceptsTheFormsTheKitReads) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit in an
    // int. The hex prefixes "$", "x" and "0x" take either case, and "$FFFFFFFF" reads as the
    // 32-bit pattern of -1.
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"  42", 42},
        {"+7", 7},
        {"-7", -7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"$1F", 31},
        {"x1f", 31},
        {"X10", 16},
        {"0x10", 16},
        {"0XfF", 255},
        {"$FFFFFFFF", -1},
        {"007", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToInt(c.text), c.value);
    }
}

TEST(TextToInt, RejectsEverythingElseWithTheTextInTheMessage) {
    // Leading spaces are accepted but a leading tab is not, and trailing spaces are rejected too.
    // A sign before "$" is rejected, and so is any value beyond 32 bits: "$100000000" needs 33.
    const char* cases[] = {"",    "   ",        "12 ",         "1 2",        "12a",
                           "-",   "+",          "$",           "0x",         "-$10",
                           "1.5", "2147483648", "-2147483649", "$100000000", "\t5"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_THAT([&] { TextToInt(text); },
                    ThrowsMessage<RuntimeError>(
                        StrEq(std::string("'") + text + "' is not a valid integer value")));
    }
}

TEST(TextToTime, ReadsClockTimesWithTheLocaleSeparator) {
    Locale colon;
    Locale dot;
    dot.timeSeparator = '.';
    struct Case {
        const char* text;
        const Locale& locale;
        double minutes;  // of the day, or -1 for a rejected text
    };
    // The default Locale reads ':' as its separator, and "9.45" is accepted only with '.' set.
    // Hours run 0 to 23 and minutes and seconds 0 to 59, so "10:00:30" gives 600 + 30/60 = 600.5
    // minutes.
    const Case cases[] = {
        {"14:5", colon, 14 * 60 + 5},
        {"0:00", colon, 0},
        {"23:59", colon, 23 * 60 + 59},
        {" 9:30 ", colon, 9 * 60 + 30},
        {"10:00:30", colon, 600.5},
        {"9.45", dot, 9 * 60 + 45},
        {"24:00", colon, -1},
        {"12:60", colon, -1},
        {"12:00:60", colon, -1},
        {"12", colon, -1},
        {"", colon, -1},
        {"a:10", colon, -1},
        {"9.45", colon, -1},
        {"1:2:3:4", colon, -1},
        {"12:", colon, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.minutes < 0) {
            EXPECT_THAT([&] { TextToTime(c.text, c.locale); },
                        ThrowsMessage<RuntimeError>(
                            StrEq(std::string("'") + c.text + "' is not a valid time")));
        } else {
            // The result is a fraction of a day, so multiplying by 1440 turns it into minutes.
            EXPECT_NEAR(TextToTime(c.text, c.locale) * 1440.0, c.minutes, 1e-9);
        }
    }
}

// A file may hold a field of any length; the error box shows its beginning.
TEST(TextToInt, AVeryLongTextIsCutInTheMessage) {
    // Sixty-four characters is the longest text the message shows whole; a longer one shows its
    // first 64 followed by "...".
    const std::string sixtyFour(64, '7');
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {sixtyFour + "x", sixtyFour + "..."},
        {"x" + sixtyFour, "x" + sixtyFour.substr(1) + "..."},
        {sixtyFour + std::string(50'000'000, 'x'), sixtyFour + "..."},
    };
    for (const auto& c : cases) {
        // The trace shows the size, not the text, which may run to 50 million characters.
        SCOPED_TRACE(c.text.size());
        EXPECT_THAT(
            [&] { TextToInt(c.text); },
            ThrowsMessage<RuntimeError>(StrEq("'" + c.shown + "' is not a valid integer value")));
        EXPECT_THAT([&] { TextToTime(c.text, Locale{}); },
                    ThrowsMessage<RuntimeError>(StrEq("'" + c.shown + "' is not a valid time")));
    }
    // The longest text shown whole.
    EXPECT_THAT([&] { TextToTime(sixtyFour, Locale{}); },
                ThrowsMessage<RuntimeError>(StrEq("'" + sixtyFour + "' is not a valid time")));
}

TEST(Rounding, HalvesGoToTheEvenNeighbourAndTruncationDropsTowardZero) {
    struct Case {
        long double value;
        std::int64_t rounded, truncated;
    };
    // Halves go to the even neighbour: 2.5 gives 2 and -1.5 gives -2. Truncation drops toward
    // zero, so -0.6 gives 0.
    const Case cases[] = {{1.5L, 2, 1},     {2.5L, 2, 2},       {-2.5L, -2, -2}, {-1.5L, -2, -1},
                          {0.49999L, 0, 0}, {91.9995L, 92, 91}, {-0.6L, -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.value));
        EXPECT_EQ(RoundToInt64(c.value), c.rounded);
        EXPECT_EQ(TruncToInt64(c.value), c.truncated);
    }
    // 1e30 is beyond the 64-bit range.
    EXPECT_THROW(RoundToInt64(1e30L), RuntimeError);
}

TEST(NumberText, GeneralFixedAndZeroPaddedForms) {
    // FloatToText drops trailing zeros and keeps at most 15 significant digits, so 1/3 shows
    // fifteen threes.
    EXPECT_EQ(FloatToText(1234 / 100.0L), "12.34");
    EXPECT_EQ(FloatToText(1250 / 100.0L), "12.5");
    EXPECT_EQ(FloatToText(1200 / 100.0L), "12");
    EXPECT_EQ(FloatToText(11147 / 100.0L), "111.47");
    EXPECT_EQ(FloatToText(0), "0");
    EXPECT_EQ(FloatToText(-0.25L), "-0.25");
    EXPECT_EQ(FloatToText(1.0L / 3), "0.333333333333333");

    // The width counts digits only and never cuts, so -500 at width 5 gives "-00500" and 123456
    // stays whole.
    EXPECT_EQ(ZeroPaddedText(10000, 5), "10000");
    EXPECT_EQ(ZeroPaddedText(500, 5), "00500");
    EXPECT_EQ(ZeroPaddedText(0, 5), "00000");
    EXPECT_EQ(ZeroPaddedText(123456, 5), "123456");
    EXPECT_EQ(ZeroPaddedText(-500, 5), "-00500");

    // A width of 6 with 3 decimals pads on the left with spaces and rounds, and a wider value is
    // not cut: 123.4567 gives "123.457".
    EXPECT_EQ(FixedText(5.5L, 6, 3), " 5.500");
    EXPECT_EQ(FixedText(45.12345L, 6, 3), "45.123");
    EXPECT_EQ(FixedText(0, 6, 3), " 0.000");
    EXPECT_EQ(FixedText(123.4567L, 6, 3), "123.457");
}

TEST(ClockText, DayFractionsInTheLocaleFormats) {
    Locale locale;
    locale.longTimeFormat = "hh:mm:ss";
    locale.shortDateFormat = "dd/MM/yyyy";
    // t is 9:05:07 as a fraction of a day, 32707/86400.
    const double t = (9 * 3600 + 5 * 60 + 7) / 86400.0;
    EXPECT_EQ(HourMinuteText(t, locale), "09:05");
    EXPECT_EQ(LongTimeText(t, locale), "09:05:07");
    // Whole days are dropped, and a negative value shows the clock time of its magnitude.
    EXPECT_EQ(LongTimeText(1.0 + t, locale), "09:05:07");
    EXPECT_EQ(LongTimeText(-t, locale), "09:05:07");

    locale.longTimeFormat = "h:mm:ss AP";
    // t + 0.5 is 21:05:07, which shows as 9 PM.
    EXPECT_EQ(LongTimeText(t + 0.5, locale), "9:05:07 PM");
    // Noon and midnight are 12 on a 12-hour clock: the take-off and landing
    // rows show "12:05" for both.
    EXPECT_EQ(LongTimeText(t + 0.125, locale), "12:05:07 PM");
    // t - 0.375 is 0:05:07, which shows as 12 AM.
    EXPECT_EQ(LongTimeText(t - 0.375, locale), "12:05:07 AM");
    locale.longTimeFormat = "H.mm.ss";
    EXPECT_EQ(LongTimeText(t, locale), "9.05.07");
    // The quoted 'h' is literal text between the hours and the minutes.
    locale.longTimeFormat = "HH'h'mm";
    EXPECT_EQ(LongTimeText(t, locale), "09h05");

    // MMM and MMMM give short and full month names, and ddd and dddd give short and full weekdays.
    // 14 December 2026 is a Monday and 29 February 2004 a Sunday.
    EXPECT_EQ(ShortDateText({2004, 3, 7}, locale), "07/03/2004");
    locale.shortDateFormat = "M/d/yy";
    EXPECT_EQ(ShortDateText({2004, 3, 7}, locale), "3/7/04");
    locale.shortDateFormat = "yyyy-MM-dd";
    EXPECT_EQ(ShortDateText({2004, 12, 31}, locale), "2004-12-31");
    locale.shortDateFormat = "d MMM yyyy";
    EXPECT_EQ(ShortDateText({2026, 12, 14}, locale), "14 Dec 2026");
    locale.shortDateFormat = "dddd, d MMMM yy";
    EXPECT_EQ(ShortDateText({2026, 12, 14}, locale), "Monday, 14 December 26");
    locale.shortDateFormat = "ddd dd/MM";
    EXPECT_EQ(ShortDateText({2004, 2, 29}, locale), "Sun 29/02");
}

TEST(ClockText, DayFractionsThatAreNoTimeAreAnInvalidOperation) {
    Locale locale;
    locale.longTimeFormat = "hh:mm:ss";
    using Limits = std::numeric_limits<double>;
    // 1e12 days is past the 64-bit count of milliseconds; 1e11 days is not.
    const double values[] = {Limits::quiet_NaN(),
                             -Limits::quiet_NaN(),
                             Limits::infinity(),
                             -Limits::infinity(),
                             1e12,
                             -1e12,
                             Limits::max()};
    // Every conversion must reject every value in the table with the same message.
    const std::function<void(double)> conversions[] = {
        [](double t) { DayFractionToClock(t); },
        [](double t) { FormatTime(t, "h:mm AP"); },
        [&](double t) { HourMinuteText(t, locale); },
        [&](double t) { LongTimeText(t, locale); },
    };
    for (const double value : values) {
        for (std::size_t i = 0; i < std::size(conversions); ++i) {
            SCOPED_TRACE(testing::Message() << value << " through conversion " << i);
            EXPECT_THAT([&] { conversions[i](value); },
                        ThrowsMessage<RuntimeError>(StrEq("Invalid floating point operation")));
        }
    }
    // At 1e11 the fraction 0.5 survives in a double, so the clock reads noon.
    EXPECT_EQ(LongTimeText(1e11 + 0.5, locale), "12:00:00");
    // The magnitude's fraction is 0.25, which shows as 06:00.
    EXPECT_EQ(HourMinuteText(-1e11 - 0.25, locale), "06:00");
}

}  // namespace common
