/*
 * Cuts prefixes and suffixes of a given length from text and picks separated fields out of a line.
 * GetField counts fields with FieldCount to turn away a field past the last.
 */
#include "workbench/core/CpString.h"

namespace workbench {

std::string LeftCopy(const std::string& text, int n) {
    if (n < 1) return {};
    return text.substr(0, static_cast<std::size_t>(n));
}

std::string RightCopy(const std::string& text, int n) {
    if (n < 1) return {};
    const auto count = static_cast<std::size_t>(n);
    // A count at or past the length returns the whole text.
    return count >= text.size() ? text : text.substr(text.size() - count);
}

std::int16_t FieldCount(const std::string& line, char separator) {
    if (line.empty()) return 0;
    int count = 1;
    // The last character is never counted, so "a;b;" has 2 fields and ";" has 1.
    for (std::size_t i = 0; i + 1 < line.size(); ++i)
        if (line[i] == separator) ++count;
    return static_cast<std::int16_t>(count);
}

std::string GetField(const std::string& line, int n, char separator) {
    if (line.empty()) return {};
    std::string rest = line;
    // The appended blank makes the trailing separator count: "a;" becomes "a; ", which has 2
    // fields, and field 2 trims to ''.
    if (rest.back() == separator) rest += ' ';
    if (FieldCount(rest, separator) < n) return {};
    std::size_t start = 0;
    std::size_t end = 0;
    for (int k = 1; k <= n; ++k) {
        end = rest.find(separator, start);
        if (end == std::string::npos) end = rest.size();
        if (k < n) start = end + 1;
    }
    std::string field = rest.substr(start, end - start);
    while (!field.empty() && static_cast<unsigned char>(field.back()) <= 32) field.pop_back();
    return field;
}

}  // namespace workbench
