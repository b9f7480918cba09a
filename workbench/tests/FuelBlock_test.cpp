/*
 * Tests for the fuel block of a navigation-log report. ComputeFuelFigures turns planned minutes
 * and gallons into rate, subtotal, reserve, taxi and total figures. WriteCalculatedFuelBlock finds
 * the first rate line in a list of lines and rewrites that block in memory, and
 * WriteEstimatedFuelBlock does the same on a file by path. The block is cut from the report
 * template's tail, so these tests follow that template. Failing inputs must raise RuntimeError
 * with the given message and leave the lines or the file unchanged.
 */
#include "workbench/core/FuelBlock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <charconv>

#include "common/core/RuntimeError.h"
#include "common/tests/ScratchFolder.h"
#include "workbench/core/NavigationLogReport.h"

namespace workbench {

using testing::StrEq;
using testing::ThrowsMessage;

namespace {

// The block as a fresh report's tail holds it, from the line above the rate
// line to the notes: the rate line is line 1.
common::Lines TemplateBlock() {
    const common::Lines tail = report::Coda();
    return common::Lines(tail.begin() + 20, tail.begin() + 31);
}

}  // namespace

TEST(FuelBlock, LitersPerGallonIsTheExtendedConstant) {
    char buf[128];
    // Printing 62 fixed digits shows the exact binary value stored, so a change to the constant's
    // type or value fails here; the liters rounding in Figures depends on this exact value.
    auto r = std::to_chars(buf, buf + sizeof buf, LitersPerGallon, std::chars_format::fixed, 62);
    EXPECT_EQ(std::string(buf, r.ptr),
              "3.78623500000000000006473988012345444076345302164554595947265625");
}

TEST(FuelBlock, Figures) {
    struct Case {
        const char* what;
        std::int32_t minutes;
        double gallons;
        FuelFigures expected;  // minutes, rate, sub gal, sub l, 45, res gal, res l, 12, 45, tot
    };
    // Worked example: 1500 gallons over 125 minutes give 1500/125*60 = 720 gal/h; subtotal gallons
    // are rate*minutes/60 = 1500; reserve is 720*45/60 = 540; total is 1500+540+12 = 2052, and its
    // liters are 2052*3.786235 ≈ 7769. Halves round to even: 37.5 gives 38, 22.5 gives 22 and 0.5
    // gives 0.
    const Case cases[] = {
        {"estimated worked example",
         125,
         1500,
         {125, 720, 1500, 5679, 45, 540, 2045, 12, 45, 2052, 7769}},
        {"calculated worked example; total liters from total gallons (not 378)",
         60,
         50,
         {60, 50, 50, 189, 45, 38, 144, 12, 45, 100, 379}},
        {"rate half 0.5 goes to 0", 120, 1, {120, 0, 0, 0, 45, 0, 0, 12, 45, 12, 45}},
        {"rate half 1.5 goes to 2, subtotal from the rounded rate",
         120,
         3,
         {120, 2, 4, 15, 45, 2, 8, 12, 45, 18, 68}},
        {"reserve half 22.5 goes to 22", 60, 30, {60, 30, 30, 114, 45, 22, 83, 12, 45, 64, 242}},
        {"no fuel", 90, 0, {90, 0, 0, 0, 45, 0, 0, 12, 45, 12, 45}},
        // 300000 x 3.786235 is a half; the double constant would tip it up.
        {"liters half goes to even",
         60,
         300000,
         {60, 300000, 300000, 1135870, 45, 225000, 851903, 12, 45, 525012, 1987819}},
        {"negative planned minutes from a wrapped sum",
         -60,
         60,
         {-60, -60, 60, 227, 45, -45, -170, 12, 45, 27, 102}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FuelFigures f = ComputeFuelFigures(c.minutes, c.gallons);
        const FuelFigures& e = c.expected;
        EXPECT_EQ(f.minutes, e.minutes);
        EXPECT_EQ(f.rate, e.rate);
        EXPECT_EQ(f.subtotalGallons, e.subtotalGallons);
        EXPECT_EQ(f.subtotalLiters, e.subtotalLiters);
        // Reserve minutes and taxi amounts are the same in every case, so they are checked against
        // constants.
        EXPECT_EQ(f.reserveMinutes, 45);
        EXPECT_EQ(f.reserveGallons, e.reserveGallons);
        EXPECT_EQ(f.reserveLiters, e.reserveLiters);
        EXPECT_EQ(f.taxiGallons, 12);
        EXPECT_EQ(f.taxiLiters, 45);
        EXPECT_EQ(f.totalGallons, e.totalGallons);
        EXPECT_EQ(f.totalLiters, e.totalLiters);
    }
}

TEST(FuelBlock, FiguresThatCannotBeComputed) {
    struct Case {
        std::int32_t minutes;
        double gallons;
        const char* error;
    };
    // Zero minutes divide by zero (0/0 is the invalid operation); one minute with 1e9 gallons
    // gives a rate of 6e10 gal/h, which the range check rejects.
    const Case cases[] = {
        {0, 50, "Floating point division by zero"},
        {0, 0, "Invalid floating point operation"},
        {1, 1e9, "Range check error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        common::Lines lines = TemplateBlock();
        EXPECT_THAT([&] { WriteCalculatedFuelBlock(lines, c.minutes, c.gallons); },
                    ThrowsMessage<common::RuntimeError>(StrEq(c.error)));
        // A failure must leave no half-rewritten block behind.
        EXPECT_EQ(lines, TemplateBlock());
    }
}

TEST(FuelBlock, RewritesTheFiveLinesOfTheFirstBlock) {
    common::Lines lines = TemplateBlock();
    const common::Lines second = TemplateBlock();
    // Two blocks in a row: only the first one found may change.
    lines.insert(lines.end(), second.begin(), second.end());

    ASSERT_TRUE(WriteCalculatedFuelBlock(lines, 60, 50));

    const common::Lines expectedFirst = {
        std::string(68, '-'),
        "Fuel rate: 50 gal/h (Calculated by FS)",
        "",
        "Subtotal to first landing - Minutes/Gallons(Liters):60/50(189)",
        "Subtotal to alternate - Minutes/Gallons(Liters)    :     /",
        "Reserve - Minutes/Gallons(Liters)                   :45/38(144)",
        "Taxy / Run-up - Gallons(Liters)                          :12(45)",
        "",
        "TOTAL                                                    :100(379)",
        std::string(66, '-'),
        "Notes:",
    };
    EXPECT_EQ(common::Lines(lines.begin(), lines.begin() + 11), expectedFirst);
    EXPECT_EQ(common::Lines(lines.begin() + 11, lines.end()), second);

    // The colons stand where the report's readers look for them.
    EXPECT_EQ(lines[3].find(':'), 51u);
    EXPECT_EQ(lines[5].find(':'), 52u);
    EXPECT_EQ(lines[6].find(':'), 57u);
    EXPECT_EQ(lines[8].find(':'), 57u);
}

TEST(FuelBlock, AFilledBlockIsFoundAgain) {
    common::Lines lines = TemplateBlock();
    // RewriteFuelBlock takes figures and a rate suffix directly. The later calls must find the
    // block again by its filled-in rate line, each overwriting the previous one.
    RewriteFuelBlock(lines, ComputeFuelFigures(125, 1500), kEstimatedRateSuffix);
    EXPECT_EQ(lines[1], "Fuel rate: 720 gal/h (Estimated)");
    ASSERT_TRUE(WriteCalculatedFuelBlock(lines, 60, 50));
    EXPECT_EQ(lines[1], "Fuel rate: 50 gal/h (Calculated by FS)");
    ASSERT_TRUE(WriteCalculatedFuelBlock(lines, 120, 3));
    EXPECT_EQ(lines[1], "Fuel rate: 2 gal/h (Calculated by FS)");
    // Third call: 3 gallons over 120 minutes round the rate to 2, so subtotal gallons are 2*120/60
    // = 4 rather than 3.
    EXPECT_EQ(lines[3], "Subtotal to first landing - Minutes/Gallons(Liters):120/4(15)");
}

TEST(FuelBlock, TextsWithoutACompleteBlock) {
    struct Case {
        const char* what;
        common::Lines lines;
        const char* error;  // "" when the call returns false
    };
    // A lower-case "fuel rate:" is no rate line, so the call returns false. The error index is the
    // first needed line past the end: with the rate line at 1, the total line at 8 is missing;
    // with the rate line at 0 and four lines, the reserve line at 4 fails first.
    const Case cases[] = {
        {"no rate line", {"Fuel: 3", "fuel rate: lower case", "TOTAL :"}, ""},
        {"rate line with six lines after it",
         {"x", "Fuel rate:", "", "s", "a", "r", "t", ""},
         "List index out of bounds (8)"},
        {"rate line with three lines after it",
         {"Fuel rate:", "", "s", "a"},
         "List index out of bounds (4)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        common::Lines lines = c.lines;
        if (*c.error == '\0') {
            EXPECT_FALSE(WriteCalculatedFuelBlock(lines, 60, 50));
        } else {
            EXPECT_THAT([&] { WriteCalculatedFuelBlock(lines, 60, 50); },
                        ThrowsMessage<common::RuntimeError>(StrEq(c.error)));
        }
        // Even when an error is raised partway through, the lines are unchanged.
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(FuelBlock, EstimatedVariantWorksOnTheFile) {
    common::ScratchFolder folder;
    const std::string file = folder.File("tmp1.tmp");

    common::SaveLines(file, TemplateBlock());
    // Works on the file by path, with the Estimated suffix on the rate line.
    WriteEstimatedFuelBlock(file, 125, 1500);
    common::Lines lines = common::LoadLines(file);
    EXPECT_EQ(lines[1], "Fuel rate: 720 gal/h (Estimated)");
    EXPECT_EQ(lines[3], "Subtotal to first landing - Minutes/Gallons(Liters):125/1500(5679)");
    EXPECT_EQ(lines[5], "Reserve - Minutes/Gallons(Liters)                   :45/540(2045)");
    EXPECT_EQ(lines[8], "TOTAL                                                    :2052(7769)");
    // The alternate line is left as the template has it.
    EXPECT_EQ(lines[4], TemplateBlock()[4]);

    // A failing division leaves the working file as it stood.
    common::SaveLines(file, TemplateBlock());
    const std::string before = common::ReadFileBytes(file);
    // Zero minutes fail in the division; whole bytes are compared afterwards, not just lines.
    EXPECT_THAT([&] { WriteEstimatedFuelBlock(file, 0, 1500); },
                ThrowsMessage<common::RuntimeError>(StrEq("Floating point division by zero")));
    EXPECT_EQ(common::ReadFileBytes(file), before);

    // Without a block the file is written back as it was, with CR LF ends.
    common::ReplaceFileWhole(file, "a\nb");
    WriteEstimatedFuelBlock(file, 60, 50);
    // The file is saved even when no block is found, so LF ends become CR LF and a final line end
    // is added.
    EXPECT_EQ(common::ReadFileBytes(file), "a\r\nb\r\n");

    const std::string missing = folder.File("gone.tmp");
    // A missing file is an error rather than a silent no-op.
    EXPECT_THAT([&] { WriteEstimatedFuelBlock(missing, 60, 50); },
                ThrowsMessage<common::RuntimeError>(StrEq("Cannot open file " + missing)));
}

}  // namespace workbench
