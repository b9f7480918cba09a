#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/core/LineFile.h"

namespace conversion {

// The planner's point kinds; any other value is a user point.
enum PointKind : std::int16_t {
    kVor = 2,
    kNdb = 4,
    kAirport = 6,
    kIntersection = 8,
};

// One point of a planner waypoint file as it stands in its 14-line block.
struct PlannerPoint {
    std::int16_t kind = 0;
    std::string ident;              // columns 1-5, blanks kept
    std::string name;               // columns 6-39, blanks kept
    std::string frequency;          // columns 40-44, blanks removed
    std::int32_t rawLatitude = 0;   // 1/55565.277 degree, north positive
    std::int32_t rawLongitude = 0;  // 1/46603.377 degree, east positive
};

// Lines 1 to 3. Neither plan uses the header texts, but both lines must be
// there: a file without them fails before its count is read.
struct PlannerHeader {
    std::string code;
    std::string text1;
    std::string text2;
    std::int16_t count = 0;  // the low 16 bits of the number on line 3
};

// A planner number: the planner pads and sometimes splits its figures with
// blanks, so every blank goes before the text is read as a 32-bit integer.
std::int32_t ReadWholeNumber(const std::string& line);

// The entries a point table needs for `count` points; a negative count is
// "Range check error".
std::size_t TableSize(std::int16_t count);

// The planner's numeric waypoint file, read whole before anything is parsed.
//
// Positions and point numbers are 16-bit, as in the planner's own format: the
// block start of point 2341 wraps to a negative index, so no file yields more
// than 2341 points and the one after fails as a missing line. A missing line
// is "List index out of bounds (%d)" with its index counted from 0.
class PlannerWaypointFile {
  public:
    // "Cannot open file %s" when the file cannot be read.
    static PlannerWaypointFile Load(const std::string& path);
    explicit PlannerWaypointFile(common::Lines lines) : lines_(std::move(lines)) {}

    int LineCount() const { return static_cast<int>(lines_.size()); }

    PlannerHeader ReadHeader() const;

    // Reads the points from line 4 on and hands each complete one to
    // `onPoint`, stopping after `count` points or, without an error, when the
    // next block has fewer than two lines. An error stops the reading where it
    // arises; the points handed on before it stay handed on.
    using PointSink = std::function<void(int index, const PlannerPoint& point)>;
    void ReadPoints(std::int16_t count, const PointSink& onPoint) const;

  private:
    const std::string& Line(int index) const;
    PlannerPoint ReadPoint(std::int16_t first) const;

    common::Lines lines_;
};

}  // namespace conversion
