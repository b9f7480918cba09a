/*
 * Holds a file's bytes as editable rows plus a list of which line end each row break stood for.
 * The constructor splits the bytes once and keeps a snapshot of both. Replace keeps that list
 * aligned with the rows' '\n' characters, one entry per break in order. Bytes walks the two
 * together to give the file back.
 */
#include "conversion/core/ByteImage.h"

#include <algorithm>
#include <iterator>

namespace conversion {

namespace {

// The number of breaks in a prefix of rows_ is the index of the next entry in ends_, because each
// '\n' has exactly one entry.
std::ptrdiff_t Breaks(std::string_view rows) {
    return std::count(rows.begin(), rows.end(), '\n');
}

}  // namespace

ByteImage::ByteImage(std::string_view bytes) {
    rows_.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // CR LF is tested before a lone CR so the pair counts as one break; the ++i then skips its
        // LF.
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            ends_.push_back(LineEnd::CrLf);
            ++i;
        } else if (c == '\r') {
            ends_.push_back(LineEnd::Cr);
        } else if (c == '\n') {
            ends_.push_back(LineEnd::Lf);
        } else {
            rows_ += c;
            continue;
        }
        rows_ += '\n';
    }
    loadedRows_ = rows_;
    loadedEnds_ = ends_;
}

void ByteImage::Replace(std::size_t position, std::size_t removed, std::string_view added) {
    position = std::min(position, rows_.size());
    removed = std::min(removed, rows_.size() - position);
    std::string_view old = std::string_view(rows_).substr(position, removed);
    // An edit often hands back more than it changed (a whole row, or the same
    // text in a new format): what it left alone keeps its line ends.
    const auto head = static_cast<std::size_t>(
        std::mismatch(old.begin(), old.end(), added.begin(), added.end()).first - old.begin());
    // For example, rows "ab\ncd" replaced whole by "ab\nxd" lose the shared head "ab\n" and tail
    // "d". Only "c" to "x" at position 3 remains, with no break removed or added, so ends_ is
    // untouched.
    old.remove_prefix(head);
    added.remove_prefix(head);
    const auto tail = static_cast<std::size_t>(
        std::mismatch(old.rbegin(), old.rend(), added.rbegin(), added.rend()).first - old.rbegin());
    old.remove_suffix(tail);
    added.remove_suffix(tail);
    position += head;

    const auto first = ends_.begin() + Breaks(std::string_view(rows_).substr(0, position));
    const auto next = ends_.erase(first, first + Breaks(old));
    const LineEnd typed = next != ends_.end()     ? *next
                          : next != ends_.begin() ? *std::prev(next)
                                                  : LineEnd::CrLf;
    ends_.insert(next, static_cast<std::size_t>(Breaks(added)), typed);
    rows_.replace(position, old.size(), added);
    // Once the rows equal the loaded text again, the loaded ends come back wholesale, even where
    // breaks retyped in between took a neighbour's kind.
    if (rows_ == loadedRows_) ends_ = loadedEnds_;
}

std::string ByteImage::Bytes() const {
    std::string bytes;
    bytes.reserve(rows_.size() + ends_.size());
    auto end = ends_.begin();
    for (const char c : rows_) {
        if (c != '\n') {
            bytes += c;
            continue;
        }
        // This relies on ends_ holding exactly one entry per '\n' in rows_.
        switch (*end++) {
            case LineEnd::CrLf:
                bytes += "\r\n";
                break;
            case LineEnd::Cr:
                bytes += '\r';
                break;
            case LineEnd::Lf:
                bytes += '\n';
                break;
        }
    }
    return bytes;
}

}  // namespace conversion
