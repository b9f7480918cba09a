/*
 * Tests the FSNavigator converter. Each test writes planner files into a scratch temporary folder,
 * converts them, and reads Velma.fsn back byte by byte with little-endian helpers. The tests check
 * the fixed header, the table of offset and count words, the 10-byte point records, the altitude
 * list and the trailer for several point counts. They also check how planner kinds map to record
 * kinds, and what plan file and ConversionOutput each kind of failure leaves behind, including
 * that a failed open keeps an earlier plan.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "common/core/RuntimeError.h"
#include "common/tests/FileSizeLimit.h"
#include "conversion/core/FSNavigatorPlan.h"
#include "conversion/tests/ConversionTestKit.h"

namespace conversion {

using testing::StrEq;
using testing::ThrowsMessage;

namespace {

// Little-endian: the highest byte is shifted in first. at() throws on a plan too short, so a bad
// layout fails the test instead of reading past the end.
std::uint32_t U32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(b.at(at + k));
    return v;
}

std::uint16_t U16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b.at(at)) |
                                      static_cast<unsigned char>(b.at(at + 1)) << 8);
}

// Coordinates are stored as the raw bits of a 32-bit float.
float F32(const std::string& b, std::size_t at) {
    return std::bit_cast<float>(U32(b, at));
}

// substr cuts the range at the end of the string, so a range running past it checks only the bytes
// that exist.
bool AllZero(const std::string& b, std::size_t at, std::size_t count) {
    return b.substr(at, count).find_first_not_of('\0') == std::string::npos;
}

// Renders bytes as space-separated lowercase hex pairs, so a mismatch prints readably.
std::string Hex(const std::string& b, std::size_t at, std::size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = at; i < at + count; ++i) {
        const auto c = static_cast<unsigned char>(b.at(i));
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Kind "2" with raw coordinates 2345678, which the coordinate tests show as 42.2148 degrees of
// latitude and 50.3328 degrees of longitude.
PointLines Vor() {
    return {"2", "OST", "OSTIA", "1147", "2345678", "2345678"};
}

struct Converted {
    std::string error;
    std::string plan;  // the bytes of Velma.fsn, empty when there is none
    // Starts with marker values, so a test can tell whether the converter touched the output.
    ConversionOutput output{"previous", 4};
};

Converted Convert(Workspace& w, const std::string& planner) {
    Converted c;
    // The plan is read even after an error, so the tests can see what a failed conversion left.
    c.error = ErrorOf([&] { ConvertToFSNavigator(planner, w.files, c.output); });
    if (common::FileExists(w.temp + kFsnPlanName))
        c.plan = common::ReadFileBytes(w.temp + kFsnPlanName);
    return c;
}

TEST(FSNavigatorPlan, LayoutOfTheHeaderAndBlocks) {
    struct Case {
        int n;
        std::size_t size;
        std::uint32_t altitudes;
        std::uint32_t trailer;
    };
    // The size is 400 + 14n: a 10-byte record and a 4-byte altitude per point. Records start at
    // 388, the altitudes at 388 + 10n (408 for n = 2), and the 12-byte trailer follows at
    // altitudes + 4n (416).
    for (const Case& c : {Case{0, 400, 388, 388}, Case{2, 428, 408, 416}, Case{8, 512, 468, 500}}) {
        SCOPED_TRACE(c.n);
        Workspace w;
        const Converted r = Convert(
            w, w.Planner(PlannerLines(std::to_string(c.n), std::vector<PointLines>(c.n, Vor()))));
        ASSERT_EQ(r.error, "");
        const std::string& b = r.plan;
        ASSERT_EQ(b.size(), c.size);
        EXPECT_EQ(U32(b, 0), c.size);
        EXPECT_EQ(b.substr(4, 2), "FP");
        EXPECT_EQ(U16(b, 6), 101);
        EXPECT_TRUE(AllZero(b, 8, 8));
        EXPECT_EQ(b[16], 26);
        EXPECT_EQ(b.substr(17, 26), "Plan Created By Arkel Lund");
        EXPECT_TRUE(AllZero(b, 43, 272 - 43));
        // Each pair is an offset and a count: the block at 320 once, n records at 388, n
        // altitudes, and one trailer.
        const std::uint32_t pairs[8] = {
            320, 1, 388, std::uint32_t(c.n), c.altitudes, std::uint32_t(c.n), c.trailer, 1};
        for (int k = 0; k < 8; ++k) EXPECT_EQ(U32(b, 272 + 4 * k), pairs[k]) << "pair word " << k;
        EXPECT_TRUE(AllZero(b, 304, 16));
        EXPECT_EQ(b.substr(320, 10), "Boeing 737");
        EXPECT_TRUE(AllZero(b, 330, 388 - 330));
        for (int i = 0; i < c.n; ++i) EXPECT_EQ(U32(b, c.altitudes + 4 * i), 31000u);
        EXPECT_EQ(U32(b, c.trailer), 270u);
        EXPECT_EQ(U32(b, c.trailer + 4), 31000u);
        EXPECT_EQ(U32(b, c.trailer + 8), 31000u);
        EXPECT_EQ(r.output.OutFile, w.temp + "Velma.fsn");
        EXPECT_EQ(r.output.OutKind, 3);
    }
}

// A record is a 2-byte kind (4 for planner kind 2), then the latitude float at +2 and the
// longitude float at +6.
TEST(FSNavigatorPlan, BytesOfAVor) {
    Workspace w;
    const Converted r = Convert(w, w.Planner(PlannerLines("1", {Vor()})));
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(Hex(r.plan, 388, 10), "04 00 f9 db 28 42 c7 54 49 42");
    EXPECT_EQ(F32(r.plan, 390), 42.21481704711914f);
    EXPECT_EQ(F32(r.plan, 394), 50.33279037475586f);
}

TEST(FSNavigatorPlan, KindsOfPoints) {
    // The kind keeps its low 16 bits: 65542 - 65536 = 6, which maps like "6" to 8. Kinds without a
    // mapping become 0.
    const std::pair<const char*, std::uint16_t> kinds[] = {
        {"2", 4}, {"4", 1}, {"6", 8}, {"8", 512}, {"5", 0}, {"0", 0}, {"10", 0}, {"65542", 8}};
    std::vector<PointLines> points;
    for (const auto& [kind, _] : kinds)
        points.push_back({kind, "X", "X", "", "-600000", "-600000"});
    Workspace w;
    const Converted r = Convert(w, w.Planner(PlannerLines("8", points)));
    ASSERT_EQ(r.error, "");
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(kinds[i].first);
        EXPECT_EQ(U16(r.plan, 388 + 10 * i), kinds[i].second);
        // Coordinates go in whatever the kind.
        EXPECT_FLOAT_EQ(F32(r.plan, 388 + 10 * i + 6), -12.874603486353f);
    }
}

// A count that is not a number still writes a 400-byte plan with no points. A count of 40000 wraps
// to -25536 and writes nothing. A bad point writes the full 400 + 14·3 = 442 bytes, with the
// records from that point on left zero.
TEST(FSNavigatorPlan, WhatEachFailureLeaves) {
    const std::vector<PointLines> three{Vor(), {"2", "X", "X", "", " ab c", "1"}, Vor()};
    struct Case {
        const char* what;
        common::Lines lines;
        std::string error;
        std::size_t planSize;  // 0: no plan
        int pointsAsRead;      // records before the first zero one
    };
    const std::vector<Case> cases{
        {"count not a number", PlannerLines("abc", {Vor()}), "'abc' is not a valid integer value",
         400, 0},
        {"no count line", common::Lines{"FP", "TEXT"}, "List index out of bounds (2)", 400, 0},
        {"negative count", PlannerLines("40000", {Vor()}), "Range check error", 0, 0},
        {"a bad latitude at point 1 of 3", PlannerLines("3", three),
         "'abc' is not a valid integer value", 442, 1},
        {"the block of point 1 lacks its latitude", Resized(PlannerLines("3", {Vor()}), 3 + 14 + 3),
         "List index out of bounds (20)", 442, 1},
        {"a short file ends quietly", Resized(PlannerLines("3", {Vor(), Vor()}), 3 + 28 + 1), "",
         442, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Workspace w;
        const Converted r = Convert(w, w.Planner(c.lines));
        EXPECT_EQ(r.error, c.error);
        ASSERT_EQ(r.plan.size(), c.planSize);
        // With no plan written, the output keeps its marker values.
        if (c.planSize == 0) {
            EXPECT_EQ(r.output.OutFile, "previous");
            EXPECT_EQ(r.output.OutKind, 4);
            continue;
        }
        EXPECT_EQ(U32(r.plan, 0), c.planSize);
        EXPECT_EQ(r.output.OutKind, 3);
        // Word 284 is the record count from the header's count, not the number of points actually
        // read.
        const int n = static_cast<int>(U32(r.plan, 284));
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(AllZero(r.plan, 388 + 10 * i, 10), i >= c.pointsAsRead);
        }
    }
}

// The earlier plan survives unchanged, so the planner file is opened before the plan is created.
// SaveLines ends its line with CR LF.
TEST(FSNavigatorPlan, MissingPlannerFileTouchesNoPlan) {
    Workspace w;
    common::SaveLines(w.temp + kFsnPlanName, {"earlier plan"});
    const Converted r = Convert(w, w.scratch.File("none.wpt"));
    EXPECT_EQ(r.error, "Cannot open file " + w.scratch.File("none.wpt"));
    EXPECT_EQ(r.plan, "earlier plan\r\n");
    EXPECT_EQ(r.output.OutFile, "previous");
}

// The count "abc" fails the reading, but the writing that follows throws its own error instead:
// first from a temporary folder that does not exist, then from a file size limit of 0. Either way
// the output keeps its marker values.
TEST(FSNavigatorPlan, WritingErrorsReplaceTheReadingError) {
    Workspace w;
    const std::string planner = w.Planner(PlannerLines("abc", {}));
    ConversionOutput output{"previous", 4};

    const std::string gone = w.scratch.File("gone") + common::kPathSeparator;
    FakeFileServices noFolder(gone);
    EXPECT_THAT(
        [&] { ConvertToFSNavigator(planner, noFolder, output); },
        ThrowsMessage<common::RuntimeError>(StrEq("Cannot create file " + gone + "Velma.fsn")));
    EXPECT_EQ(output.OutFile, "previous");

    // A full disk; the plan itself is never opened through a link.
    common::FileSizeLimit full(0);
    if (!full.Applied()) GTEST_SKIP() << "no file size limit to be had";
    EXPECT_THAT([&] { ConvertToFSNavigator(planner, w.files, output); },
                ThrowsMessage<common::RuntimeError>(StrEq("Stream write error")));
    EXPECT_EQ(output.OutFile, "previous");
}

// The writer throws before creating the file, and the output keeps its default kind 0.
TEST(FSNavigatorPlan, WriterRefusesANegativeCount) {
    Workspace w;
    ConversionOutput output;
    EXPECT_THROW(WriteFSNavigatorPlan({}, -1, w.files, output), common::RuntimeError);
    EXPECT_FALSE(common::FileExists(w.temp + kFsnPlanName));
    EXPECT_EQ(output.OutKind, 0);
}

}  // namespace

}  // namespace conversion
