/*
 * Tests that a ByteImage shows any mix of CR, LF and CR LF breaks as rows broken by LF alone,
 * while giving back the loaded bytes exactly. It also tests that Replace, given positions and
 * counts in row characters as the memo reports them, keeps the line ends of text the edit leaves
 * alone. A typed break takes the kind of the next break after it, or CR LF when none follows, and
 * undoing edits brings back the breaks that were deleted.
 */
#include "conversion/core/ByteImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace conversion {

namespace {

// Each of the 256 byte values once, in ascending order, so a byte's position equals its value;
// NUL, LF (10) and CR (13) are among them.
std::string EveryByte() {
    std::string bytes;
    for (int c = 0; c < 256; ++c) bytes += static_cast<char>(c);
    return bytes;
}

}  // namespace

TEST(ByteImage, ShowsEveryBreakAsOneRowBreakAndGivesTheBytesBack) {
    struct Case {
        std::string bytes;
        std::string rows;
    };
    std::string descending = EveryByte();
    std::reverse(descending.begin(), descending.end());
    // In order, byte 13 stands between 12 and 14: a lone CR, as the LF is.
    std::string ascendingRows = EveryByte();
    // Indexing by '\r' works only because position equals value here.
    ascendingRows['\r'] = '\n';
    // In descending order byte 13 is followed by 12, so the CR still stands alone and the rows are
    // just the ascending rows reversed.
    std::string descendingRows(ascendingRows.rbegin(), ascendingRows.rend());
    std::string shuffled = EveryByte();
    // A fixed seed keeps the shuffled order the same from run to run.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(13));
    // "\r\r\n\n" is a lone CR, a CR LF and an LF, so three breaks; "\n\r" is two breaks because an
    // LF followed by a CR is not one pair. The NUL case needs explicit lengths because the
    // literals hold embedded zero bytes.
    const Case cases[] = {
        {"", ""},
        {"a", "a"},
        {"\r", "\n"},
        {"\n", "\n"},
        {"\r\n", "\n"},
        {"\n\r", "\n\n"},
        {"\r\r\n\n", "\n\n\n"},
        {"FP\rA\rB\r", "FP\nA\nB\n"},
        {std::string("a\0\rb\n\0c\r\nd", 11), std::string("a\0\nb\n\0c\nd", 10)},
        {EveryByte(), ascendingRows},
        {descending, descendingRows},
        {shuffled, ""},  // rows left unchecked: where CR and LF fall is chance
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const ByteImage image(c.bytes);
        // An empty expected row string means unchecked, so the empty-bytes case relies on the two
        // checks below.
        if (!c.rows.empty()) {
            EXPECT_EQ(image.Rows(), c.rows);
        }
        EXPECT_EQ(image.Rows().find('\r'), std::string::npos);
        EXPECT_EQ(image.Bytes(), c.bytes);
    }
}

// "A deleted break" traced: rows "FP\nA\nB\n", position 2 and one removed character drop the break
// after FP together with its CR, giving "FPA\rB\r". Positions and counts past the end are cut back
// to it, so 100 appends and 99 removes everything.
TEST(ByteImage, EditsKeepTheLineEndsTheyLeaveAlone) {
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t position;
        std::size_t removed;
        std::string added;
        std::string expected;
    };
    const std::string crOnly = "FP\rA\rB\r";  // rows "FP\nA\nB\n"
    const std::string mixed = "a\rb\nc\r\nd";
    const Case cases[] = {
        {"a typed character", crOnly, 4, 0, "X", "FP\rAX\rB\r"},
        {"a typed break", crOnly, 1, 0, "\n", "F\rP\rA\rB\r"},
        {"a deleted break", crOnly, 2, 1, "", "FPA\rB\r"},
        {"a row handed back whole, one added", crOnly, 3, 2, "A\nC\n", "FP\rA\rC\rB\r"},
        {"a break typed in a row ending in LF", mixed, 3, 0, "\n", "a\rb\n\nc\r\nd"},
        {"a break typed after the last one", mixed, 7, 0, "\n", mixed + "\r\n"},
        {"a break typed where there was none", "ab", 1, 0, "\n", "a\r\nb"},
        {"the whole text handed back unchanged", crOnly, 0, 7, "FP\nA\nB\n", crOnly},
        {"breaks of three kinds, the first two deleted", mixed, 1, 4, "", "a\r\nd"},
        {"a change past the end", crOnly, 100, 5, "z", crOnly + "z"},
        {"everything deleted", crOnly, 0, 99, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ByteImage image(c.bytes);
        image.Replace(c.position, c.removed, c.added);
        EXPECT_EQ(image.Bytes(), c.expected);
        // The rows after an edit must match what a fresh load of the resulting bytes would show,
        // so the two views never drift apart.
        EXPECT_EQ(image.Rows(), ByteImage(c.expected).Rows());
    }
}

TEST(ByteImage, UndoingEveryEditBringsTheLoadedBytesBack) {
    // Each break comes back where a typed one would take the next one's end.
    const std::string mixed = "a\rb\nc\r\nd";
    ByteImage image(mixed);
    // Removes rows "\nb\nc", leaving "a" plus the untouched CR LF and "d".
    image.Replace(1, 4, "");
    image.Replace(1, 0, "X");
    image.Replace(1, 1, "");
    EXPECT_EQ(image.Bytes(), "a\r\nd");
    // Retyping the deleted text restores the lone CR and the LF in their places.
    image.Replace(1, 0, "\nb\nc");
    EXPECT_EQ(image.Bytes(), mixed);
}

}  // namespace conversion
