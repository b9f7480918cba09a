#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace conversion {

// A file's bytes as a text edit holds them, and the way back.
//
// A text edit keeps every 8-bit character, but a CR LF, a lone CR and a lone
// LF all become the same row break in it. The image remembers which of them
// each break stood for, so a file shown and saved again comes back byte for
// byte, a plan's binary fields included, with the pilot's edits in place.
class ByteImage {
  public:
    ByteImage() = default;
    explicit ByteImage(std::string_view bytes);

    // The text for the edit: one character per byte, '\n' at every row break.
    const std::string& Rows() const { return rows_; }

    // The edit replaced `removed` characters of its rows at `position` with
    // `added` (rows as above). Whatever the change leaves as it was keeps its
    // line ends. A new break (typed, pasted, or brought back by an undo) ends
    // its line as the row it splits ended, so a file keeps its own kind of
    // line end; with no break after it, as the one before; CR LF in a text
    // without breaks. Rows that come back to the loaded text, by undoing
    // every edit, come back to its bytes too.
    void Replace(std::size_t position, std::size_t removed, std::string_view added);

    std::string Bytes() const;

  private:
    enum class LineEnd : unsigned char { CrLf, Cr, Lf };

    std::string rows_;
    // The line end of each row break, in order.
    std::vector<LineEnd> ends_;
    std::string loadedRows_;
    std::vector<LineEnd> loadedEnds_;
};

}  // namespace conversion
