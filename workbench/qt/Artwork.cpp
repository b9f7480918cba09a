/*
 * Draws the program's vector art with QPainter: small glyphs on a 24 by 24 grid and the
 * application badge on a 64 by 64 grid. PaintGlyph and PaintApplicationBadge each save the
 * painter, map their grid onto the given box with translate and scale, and restore it at the end.
 * Any pen or brush a glyph changes is therefore undone for the caller. GlyphIcon and
 * ApplicationIcon render these into transparent pixmaps and gather them into QIcons.
 */
#include "workbench/qt/Artwork.h"

#include <QPainter>
#include <QPixmap>

namespace workbench {

// A top-down plane on the 24 grid, symmetric about x = 12. The nose is at the top, the wings reach
// x 2 and 22, and the tail spans 7.8 to 16.2. closeSubpath joins the last point back to the nose.
QPainterPath PlaneOutline() {
    static const QPointF points[] = {
        {12.0, 1.5},  {13.3, 3.0},  {13.3, 9.0},  {22.0, 14.0}, {22.0, 16.0}, {13.3, 13.6},
        {13.3, 19.0}, {16.2, 21.0}, {16.2, 22.5}, {12.0, 21.6}, {7.8, 22.5},  {7.8, 21.0},
        {10.7, 19.0}, {10.7, 13.6}, {2.0, 16.0},  {2.0, 14.0},  {10.7, 9.0},  {10.7, 3.0},
    };
    QPainterPath path;
    path.addPolygon(QPolygonF(std::begin(points), std::end(points)));
    path.closeSubpath();
    return path;
}

namespace {

// Two strokes, from back plus side to the tip and on to back minus side, form an open V. side is
// the half-width, perpendicular to the shaft.
void ArrowHead(QPainterPath& path, QPointF tip, QPointF back, QPointF side) {
    path.moveTo(back + side);
    path.lineTo(tip);
    path.lineTo(back - side);
}

// Each glyph draws on a 24 by 24 grid with the painter's pen in its colour.

void PaintGlobe(QPainter& painter) {
    painter.drawEllipse(QPointF(12, 12), 9.5, 9.5);
    // The narrow ellipse draws a meridian, and the three lines below are the equator and two
    // parallels.
    painter.drawEllipse(QPointF(12, 12), 4.2, 9.5);
    painter.drawLine(QPointF(2.5, 12), QPointF(21.5, 12));
    painter.drawLine(QPointF(4.2, 7), QPointF(19.8, 7));
    painter.drawLine(QPointF(4.2, 17), QPointF(19.8, 17));
}

void PaintPilot(QPainter& painter) {
    painter.drawEllipse(QPointF(12, 9), 4.2, 4.2);
    // The peak of a pilot's cap over the head.
    painter.drawLine(QPointF(7.0, 5.6), QPointF(17.0, 5.6));
    QPainterPath body;
    body.moveTo(3.5, 22);
    body.cubicTo(4.0, 16.0, 8.0, 14.5, 12, 14.5);
    body.cubicTo(16.0, 14.5, 20.0, 16.0, 20.5, 22);
    painter.drawPath(body);
    painter.drawLine(QPointF(12, 15.5), QPointF(12, 19));
}

void PaintInfo(QPainter& painter, const QColor& colour) {
    painter.drawEllipse(QPointF(12, 12), 9.5, 9.5);
    painter.drawLine(QPointF(12, 10.5), QPointF(12, 17.5));
    // The dot is filled with the glyph colour and no outline. The changed brush and pen last until
    // PaintGlyph restores the painter.
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(12, 7), 1.3, 1.3);
}

void PaintNewFlight(QPainter& painter, const QColor& colour) {
    // The pen is copied because the fill below replaces it outside save and restore, and the plus
    // sign needs it back.
    const QPen pen = painter.pen();
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.save();
    // The plane is shifted left and shrunk so its right wingtip ends at 22 * 0.85 - 2.5 = 16.2,
    // leaving room for the plus centred at (19, 18).
    painter.translate(-2.5, 0);
    painter.scale(0.85, 0.85);
    painter.drawPath(PlaneOutline());
    painter.restore();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(19, 14), QPointF(19, 22));
    painter.drawLine(QPointF(15, 18), QPointF(23, 18));
}

void PaintDocument(QPainter& painter) {
    QPainterPath page;
    // The page outline cuts its top-right corner from (14, 2.5) to (19, 7.5). The second subpath
    // draws the folded flap.
    page.moveTo(5, 2.5);
    page.lineTo(14, 2.5);
    page.lineTo(19, 7.5);
    page.lineTo(19, 21.5);
    page.lineTo(5, 21.5);
    page.closeSubpath();
    page.moveTo(14, 2.5);
    page.lineTo(14, 7.5);
    page.lineTo(19, 7.5);
    painter.drawPath(page);
    for (double y : {11.0, 14.0, 17.0}) painter.drawLine(QPointF(8, y), QPointF(16, y));
}

void PaintConvert(QPainter& painter) {
    QPainterPath arrows;
    // Draws two opposed arrows: the upper one points right and the lower one points left.
    arrows.moveTo(4, 9);
    arrows.lineTo(19, 9);
    ArrowHead(arrows, QPointF(20, 9), QPointF(16, 9), QPointF(0, 3.5));
    arrows.moveTo(20, 16);
    arrows.lineTo(5, 16);
    ArrowHead(arrows, QPointF(4, 16), QPointF(8, 16), QPointF(0, 3.5));
    painter.drawPath(arrows);
}

void PaintPlane(QPainter& painter, const QColor& colour) {
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawPath(PlaneOutline());
}

}  // namespace

void PaintGlyph(QPainter& painter, Glyph glyph, const QRectF& box, const QColor& colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    // The pen width is in grid units and scales with the box, so at 48 pixels the stroke is 3.4
    // pixels wide.
    painter.setPen(QPen(colour, 1.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);

    // There is no default case, so a Glyph value outside these cases draws nothing.
    switch (glyph) {
        case Glyph::Globe:
            PaintGlobe(painter);
            break;
        case Glyph::Pilot:
            PaintPilot(painter);
            break;
        case Glyph::Info:
            PaintInfo(painter, colour);
            break;
        case Glyph::NewFlight:
            PaintNewFlight(painter, colour);
            break;
        case Glyph::Document:
            PaintDocument(painter);
            break;
        case Glyph::Convert:
            PaintConvert(painter);
            break;
        case Glyph::Plane:
            PaintPlane(painter, colour);
            break;
    }
    painter.restore();
}

QIcon GlyphIcon(Glyph glyph, int size, const QColor& colour) {
    QIcon icon;
    // Two resolutions, so high-density screens get crisp lines too.
    for (int scale : {1, 2}) {
        QPixmap pixmap(size * scale, size * scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        PaintGlyph(painter, glyph, QRectF(0, 0, size * scale, size * scale), colour);
        painter.end();
        pixmap.setDevicePixelRatio(scale);
        icon.addPixmap(pixmap);
    }
    return icon;
}

void PaintApplicationBadge(QPainter& painter, const QRectF& box) {
    // The same clipboard with a flown route as the icon of the desktop entry,
    // on its 64 x 64 grid.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    painter.scale(box.width() / 64.0, box.height() / 64.0);
    const QColor navy(0x1f, 0x4e, 0x79);
    painter.setPen(Qt::NoPen);
    painter.setBrush(navy);
    painter.drawRoundedRect(QRectF(10, 6, 44, 54), 5, 5);
    painter.setBrush(QColor(0xf4, 0xf7, 0xfb));
    painter.drawRoundedRect(QRectF(15, 13, 34, 42), 2, 2);
    painter.setBrush(QColor(0xc9, 0xa2, 0x27));
    painter.drawRoundedRect(QRectF(24, 3, 16, 8), 3, 3);
    // The route is drawn as a polyline first, and dots are then placed on its four points.
    const QPointF route[] = {{20, 47}, {28, 34}, {37, 39}, {45, 22}};
    painter.setPen(QPen(QColor(0x2e, 0x86, 0xde), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(route, 4);
    painter.setPen(Qt::NoPen);
    for (const QPointF& point : route) {
        // The last point is identified by its address, which works because the loop binds each
        // element by reference; it alone is painted red.
        painter.setBrush(&point == &route[3] ? QColor(0xc0, 0x39, 0x2b) : navy);
        painter.drawEllipse(point, 3, 3);
    }
    painter.restore();
}

QIcon ApplicationIcon() {
    QIcon icon;
    // Each size is painted directly at its own pixel size, so small icons are not downscaled from
    // a large one.
    for (int size : {16, 24, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        PaintApplicationBadge(painter, QRectF(0, 0, size, size));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace workbench
