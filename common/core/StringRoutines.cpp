/*
 * Column helpers built on std::string: dropping every copy of one character, repeating a
 * character, and padding to a width from either side.
 */
#include "common/core/StringRoutines.h"

#include <algorithm>

namespace common {

std::string RemoveChar(const std::string& text, char c) {
    std::string out = text;
    out.erase(std::remove(out.begin(), out.end(), c), out.end());
    return out;
}

std::string RemoveBlanks(const std::string& text) {
    return RemoveChar(text, ' ');
}

std::string RepeatChar(char c, int n) {
    // A count of zero or less gives an empty string instead of a huge size_t.
    return n < 1 ? std::string() : std::string(static_cast<std::size_t>(n), c);
}

std::string PadLeft(char c, const std::string& text, int width) {
    // With width 5, "abc" misses 2 and gains two fills; a text at or past the width misses nothing
    // and comes back uncut.
    const int missing = width - static_cast<int>(text.size());
    return missing > 0 ? RepeatChar(c, missing) + text : text;
}

std::string PadRight(char c, const std::string& text, int width) {
    const int missing = width - static_cast<int>(text.size());
    return missing > 0 ? text + RepeatChar(c, missing) : text;
}

}  // namespace common
