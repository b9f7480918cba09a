/*
 * Checks that padding never cuts a longer text, that RemoveBlanks drops spaces but keeps tabs, and
 * that a negative repeat count gives an empty text.
 */
#include "common/core/StringRoutines.h"

#include <gtest/gtest.h>

namespace common {

TEST(StringRoutines, PaddingNeverCutsAndBlanksGo) {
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
