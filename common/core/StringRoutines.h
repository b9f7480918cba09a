#pragma once

#include <string>

namespace common {

// Small string routines the report and plan code lay out columns with. For
// the two pad routines the character comes first, before the text.
std::string RemoveBlanks(const std::string& text);
std::string RemoveChar(const std::string& text, char c);
std::string RepeatChar(char c, int n);
// Fills to `width` with `c` on the left / right; never cuts a longer text.
std::string PadLeft(char c, const std::string& text, int width);
std::string PadRight(char c, const std::string& text, int width);

}  // namespace common
