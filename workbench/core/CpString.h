#pragma once

#include <cstdint>
#include <string>

namespace workbench {

// Positions and fields of a separated line.
std::string LeftCopy(const std::string& text, int n);
std::string RightCopy(const std::string& text, int n);
// 1 + the separators in the line, a separator that ends the line not counted;
// 0 for an empty line.
std::int16_t FieldCount(const std::string& line, char separator);
// Field n (from 1) with its trailing blanks and control characters removed;
// '' for an empty line or a field past the last. A line that ends with the
// separator has an empty last field.
std::string GetField(const std::string& line, int n, char separator);

}  // namespace workbench
