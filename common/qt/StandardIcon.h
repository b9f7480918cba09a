#pragma once

#include <QIcon>
#include <QStyle>

namespace common {

// The application style's standard icon, looked up when it is first drawn
// and then kept for the program's life. With no icon theme installed each
// lookup probes every folder of the fallback theme for every image type,
// some 650 file checks a name, and a start that looked up the glyphs of the
// pages not yet shown spent most of its time on them.
QIcon StandardIcon(QStyle::StandardPixmap glyph);

}  // namespace common
