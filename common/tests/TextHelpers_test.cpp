/*
 * Checks the text helpers: fields of separated lines and their count, left copies, clock text with
 * the locale's separator, adding minutes to day fractions, and integer text with zero padding.
 */
#include "common/core/TextHelpers.h"

#include <gtest/gtest.h>

#include <limits>

namespace common {

TEST(TextHelpers, FieldsOfSeparatedLines) {
    struct Case {
        std::string line;
        int n;
        char sep;
        std::string field;
    };
    // Field numbers start at 1, and a field beyond the last gives "". Trailing spaces and tabs of
    // a field are trimmed but leading ones are kept, so " x \t" gives " x".
    const Case cases[] = {
        {"", 1, '|', ""},      {"a|b|c", 4, '|', ""},    {"a|b|", 3, '|', ""},
        {"a|b|", 2, '|', "b"}, {" x  |y", 1, '|', " x"}, {" x \t|y", 1, '|', " x"},
        {"a||b", 2, '|', ""},  {"a||b", 3, '|', "b"},    {"abc", 1, ',', "abc"},
        {"abc", 2, ',', ""},   {"|", 1, '|', ""},        {"14:5,91,5000", 3, ',', "5000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line + " #" + std::to_string(c.n));
        EXPECT_EQ(GetField(c.line, c.n, c.sep), c.field);
    }

    struct Count {
        std::string line;
        int count;
    };
    // An empty line has no fields and a trailing separator adds none, yet "|" counts one field and
    // "a||b" three.
    const Count counts[] = {{"", 0}, {"|", 1}, {"abc", 1}, {"a|b", 2}, {"a|b|", 2}, {"a||b", 3}};
    for (const auto& c : counts) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(FieldCount(c.line, '|'), c.count);
    }
}

TEST(TextHelpers, LeftCopies) {
    // A zero or negative count gives "", and a count past the end gives the whole text.
    EXPECT_EQ(LeftCopy("abcdef", 3), "abc");
    EXPECT_EQ(LeftCopy("abc", 0), "");
    EXPECT_EQ(LeftCopy("abc", -2), "");
    EXPECT_EQ(LeftCopy("abc", 10), "abc");
}

TEST(TextHelpers, ClockTimesAndNumbers) {
    Locale locale;
    locale.timeSeparator = ':';
    struct Case {
        double time;
        std::string text;
    };
    const double hour = 1.0 / 24;
    // Hours are not padded and whole days are dropped. Seconds are dropped, as 13:45:59 shows
    // 13:45, yet 59.9996 seconds past 23:59 completes the day and shows "0:00".
    const Case cases[] = {
        {0.0, "0:00"},
        {0.5, "12:00"},
        {1.25, "6:00"},
        {-0.25, "6:00"},
        {13 * hour + 45 / 1440.0 + 59 / 86400.0, "13:45"},
        {23 * hour + 59 / 1440.0 + 59.9996 / 86400.0, "0:00"},
        {9 * hour + 5 / 1440.0, "9:05"},
        {1e11 + 0.5, "12:00"},
        // No time at all: the text is empty, never an error.
        {std::numeric_limits<double>::quiet_NaN(), ""},
        {std::numeric_limits<double>::infinity(), ""},
        {-std::numeric_limits<double>::infinity(), ""},
        {1e12, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(TimeToHourMinText(c.time, locale), c.text);
    }
    locale.timeSeparator = '.';
    EXPECT_EQ(TimeToHourMinText(0.5, locale), "12.00");

    // 90 minutes is 0.0625 of a day, and a sum past midnight is not wrapped.
    EXPECT_DOUBLE_EQ(AddMinutes(0.5, 90), 0.5625);
    EXPECT_GT(AddMinutes(0.99, 30), 1.0);
    EXPECT_DOUBLE_EQ(AddMinutes(0.5, 0.5L), 0.5 + 0.5 / 1440);

    EXPECT_EQ(IntToText(-305), "-305");
    EXPECT_EQ(IntToText(0), "0");
    EXPECT_EQ(IntToZeroText(7, 2), "07");
    // A number wider than the width keeps its leftmost digits, so 123 at width 2 gives "12", and
    // width 0 gives "".
    EXPECT_EQ(IntToZeroText(123, 2), "12");
    EXPECT_EQ(IntToZeroText(5, 0), "");
    EXPECT_EQ(PadLeftText("7", '0', 3), "007");
}

TEST(TextHelpers, PaddingNeverCutsAndBlanksGo) {
    // A width below the text's length returns the text uncut, and RemoveBlanks keeps the tab.
    EXPECT_EQ(PadLeft('0', "7:05", 5), "07:05");
    EXPECT_EQ(PadLeft('0', "12:30", 5), "12:30");
    EXPECT_EQ(PadRight(' ', "ABCDEFGHI", 8), "ABCDEFGHI");
    EXPECT_EQ(PadRight(' ', "AB", 4), "AB  ");
    EXPECT_EQ(RemoveBlanks(" 12 34 "), "1234");
    EXPECT_EQ(RemoveBlanks("1\t2 "), "1\t2");
    EXPECT_EQ(RemoveChar("a-b-c", '-'), "abc");
    EXPECT_EQ(RepeatChar('*', 4), "****");
    EXPECT_EQ(RepeatChar('*', -1), "");
}

}  // namespace common
