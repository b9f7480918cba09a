#pragma once

#include <QColor>
#include <QIcon>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace workbench {

// The workbench's pictures, drawn as simple line art so the program carries
// no image files and every glyph stays sharp at any size.
enum class Glyph { Globe, Pilot, Info, NewFlight, Document, Convert, Plane };

// Paints the glyph into `box` (any size; the art is laid out on a 24 x 24 grid).
void PaintGlyph(QPainter& painter, Glyph glyph, const QRectF& box, const QColor& colour);
QIcon GlyphIcon(Glyph glyph, int size, const QColor& colour);

// A top view of an airliner on the 24 x 24 grid, nose up.
QPainterPath PlaneOutline();

// The program's own icon, as its desktop entry shows it.
void PaintApplicationBadge(QPainter& painter, const QRectF& box);
QIcon ApplicationIcon();

}  // namespace workbench
