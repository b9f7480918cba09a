/*
 * Builds the binary FSNavigator plan: a 320-byte header, a 68-byte aircraft block, 10 bytes per
 * point, 4 altitude bytes per point and a 12-byte trailer, all little-endian. ConvertToFSNavigator
 * reads the planner file into an FsnPoint table and keeps any reading error aside. It then passes
 * the table to WriteFSNavigatorPlan, which writes the header with a placeholder size, then the
 * body, then the real size at offset 0.
 */
#include "conversion/core/FSNavigatorPlan.h"

#include <bit>
#include <exception>

#include "common/core/RuntimeError.h"
#include "conversion/core/Coordinates.h"
#include "conversion/core/PlanFile.h"
#include "conversion/core/PlannerWaypointFile.h"

namespace conversion {

namespace {

constexpr std::int32_t kHeaderSize = 320;
constexpr std::int32_t kAircraftBlockSize = 68;
constexpr std::int32_t kPointsStart = kHeaderSize + kAircraftBlockSize;  // 388
constexpr std::int32_t kPointSize = 10;
constexpr std::int32_t kAltitudeSize = 4;
constexpr std::int32_t kTitleFieldSize = 256;
constexpr std::int32_t kAircraftNameSize = 32;
constexpr std::int32_t kCruiseAltitude = 31000;
// The size field holds this until everything else is written and the real
// size is known; a plan cut short by a full disk keeps it.
constexpr std::int32_t kSizePlaceholder = 512;
constexpr char kTitle[] = "Plan Created By Arkel Lund";
constexpr char kAircraft[] = "Boeing 737";

void Put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void Put32(std::string& out, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// Stores the float's IEEE bit pattern unchanged as a little-endian 32-bit word.
void PutFloat(std::string& out, float value) {
    Put32(out, static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(value)));
}

// Offsets 0 to 387: the header fields and the aircraft block.
std::string HeaderBytes(std::int32_t n) {
    std::string out;
    Put32(out, kSizePlaceholder);
    out += "FP";
    Put16(out, 101);
    Put32(out, 0);
    Put32(out, 0);
    std::string title(kTitleFieldSize, '\0');
    // A length byte (26) precedes the title; the rest of the 256-byte field stays zero.
    title[0] = static_cast<char>(sizeof kTitle - 1);
    title.replace(1, sizeof kTitle - 1, kTitle);
    out += title;
    // Example for n = 2: points start at 388, altitudes at 408, the trailer at 416, and the file
    // ends at 428.
    const std::int32_t altitudesStart = kPointsStart + kPointSize * n;
    const std::int32_t trailerStart = altitudesStart + kAltitudeSize * n;
    const std::int32_t blocks[4][2] = {
        {kHeaderSize, 1}, {kPointsStart, n}, {altitudesStart, n}, {trailerStart, 1}};
    for (const auto& [start, count] : blocks) {
        Put32(out, start);
        Put32(out, count);
    }
    // These 16 bytes bring the header to exactly 320 (16 + 256 + 32 + 16).
    out.append(16, '\0');
    std::string aircraft(kAircraftNameSize, '\0');
    aircraft.replace(0, sizeof kAircraft - 1, kAircraft);
    out += aircraft;
    out.append(kAircraftBlockSize - kAircraftNameSize, '\0');
    return out;
}

}  // namespace

std::uint16_t FsnKind(std::int16_t pointKind) {
    switch (pointKind) {
        case kVor:
            return 4;
        case kNdb:
            return 1;
        case kAirport:
            return 8;
        case kIntersection:
            return 512;
        default:
            return 0;
    }
}

void WriteFSNavigatorPlan(const std::vector<FsnPoint>& points, std::int16_t n,
                          common::FileServices& files, ConversionOutput& output) {
    // Checked before the file is opened, so a bad n leaves any earlier plan file and the output
    // untouched.
    if (n < 0 || points.size() < static_cast<std::size_t>(n)) throw common::errors::RangeCheck();
    const std::string path = files.TempFolder() + kFsnPlanName;
    PlanFile plan(path);
    plan.Write(HeaderBytes(n));
    // The whole body is built in memory and goes out in a single write after the header.
    std::string body;
    for (std::int16_t i = 0; i < n; ++i) {
        const FsnPoint& p = points[static_cast<std::size_t>(i)];
        Put16(body, p.kind);
        PutFloat(body, p.latitude);
        PutFloat(body, p.longitude);
    }
    for (std::int16_t i = 0; i < n; ++i) Put32(body, kCruiseAltitude);
    Put32(body, 270);
    Put32(body, kCruiseAltitude);
    Put32(body, kCruiseAltitude);
    plan.Write(body);
    std::string size;
    // Size flushes first, so the figure covers the whole body; writing it at offset 0 replaces the
    // placeholder.
    Put32(size, static_cast<std::int32_t>(plan.Size()));
    plan.WriteAt(0, size);
    plan.Close();
    // Recorded only after Close succeeds, so any earlier throw leaves output as it was.
    SetConversionOutput(output, path, kFsnPlanKind);
}

void ConvertToFSNavigator(const std::string& fileName, common::FileServices& files,
                          ConversionOutput& output) {
    // Loaded outside the try: if the file cannot be read, no plan is written.
    const PlannerWaypointFile file = PlannerWaypointFile::Load(fileName);
    // Stays 0 if the header cannot be read, which gives a plan of no points.
    std::int16_t n = 0;
    std::vector<FsnPoint> points;
    std::exception_ptr readingError;
    try {
        const std::int16_t count = file.ReadHeader().count;
        n = count;
        // Sized before reading, so if a point fails, it and the later points stay zero.
        points.resize(TableSize(n));
        file.ReadPoints(n, [&](int i, const PlannerPoint& p) {
            points[static_cast<std::size_t>(i)] =
                FsnPoint{FsnKind(p.kind), static_cast<float>(LatitudeDegrees(p.rawLatitude)),
                         static_cast<float>(LongitudeDegrees(p.rawLongitude))};
        });
    } catch (...) {
        readingError = std::current_exception();
    }
    // Runs whether or not reading failed; a throw here replaces the saved reading error.
    WriteFSNavigatorPlan(points, n, files, output);
    if (readingError) std::rethrow_exception(readingError);
}

}  // namespace conversion
