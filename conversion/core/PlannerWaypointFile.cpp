#include "conversion/core/PlannerWaypointFile.h"

#include "common/core/RuntimeError.h"
#include "common/core/TextConvert.h"
#include "common/core/TextHelpers.h"

namespace conversion {

namespace {

constexpr int kBlockLines = 14;

// Columns first..last (from 1) of a line, shorter or empty where the line ends.
std::string Columns(const std::string& line, std::size_t first, std::size_t last) {
    if (line.size() < first) return {};
    return line.substr(first - 1, last - first + 1);
}

std::int16_t Low16(std::int32_t value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

}  // namespace

std::int32_t ReadWholeNumber(const std::string& line) {
    return common::TextToInt(common::RemoveBlanks(line));
}

std::size_t TableSize(std::int16_t count) {
    if (count < 0) throw common::errors::RangeCheck();
    return static_cast<std::size_t>(count);
}

PlannerWaypointFile PlannerWaypointFile::Load(const std::string& path) {
    return PlannerWaypointFile(common::LoadLines(path));
}

const std::string& PlannerWaypointFile::Line(int index) const {
    return common::LineAt(lines_, index);
}

PlannerHeader PlannerWaypointFile::ReadHeader() const {
    PlannerHeader header;
    header.code = Columns(Line(0), 1, 2);
    const std::string& text = Line(1);
    header.text1 = Columns(text, 1, 34);
    header.text2 = Columns(text, 35, 68);
    header.count = Low16(ReadWholeNumber(Line(2)));
    return header;
}

PlannerPoint PlannerWaypointFile::ReadPoint(std::int16_t first) const {
    PlannerPoint point;
    point.kind = Low16(ReadWholeNumber(Line(first)));
    const std::string& names = Line(first + 1);
    point.ident = Columns(names, 1, 5);
    point.name = Columns(names, 6, 39);
    point.frequency = common::RemoveBlanks(Columns(names, 40, 44));
    point.rawLatitude = ReadWholeNumber(Line(first + 3));
    point.rawLongitude = ReadWholeNumber(Line(first + 4));
    return point;
}

void PlannerWaypointFile::ReadPoints(std::int16_t count, const PointSink& onPoint) const {
    std::int16_t first = 3;
    for (std::int16_t i = 0; i < count;) {
        onPoint(i, ReadPoint(first));
        ++i;
        first = static_cast<std::int16_t>(first + kBlockLines);
        // Compared with the wrapped start: past point 2340 the start is
        // negative, so this never stops a long file and the next read fails
        // on the negative index instead.
        if (first + 1 >= LineCount()) break;
    }
}

}  // namespace conversion
