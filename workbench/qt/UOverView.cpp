/*
 * Draws the workbench's welcome page: a bold white motto on a rounded blue band whose lower edge
 * ends in a row of downward teeth, above a sky of faint planes and a glowing disc with a plane in
 * the middle. The constructor builds the banner label and puts it at the top of a vertical layout.
 * The page's paintEvent paints the background behind it. The banner paints its band first and then
 * lets QLabel draw the text over it. The tooth constants size both the painted teeth and the
 * banner's margins and minimum width.
 */
#include "workbench/qt/UOverView.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "workbench/qt/Artwork.h"

namespace workbench {

namespace {

// These three values shape the painted teeth and also set the banner's bottom margin and minimum
// width, so changing one moves both the drawing and the layout limits.
constexpr int kTeeth = 6;
constexpr int kToothWidth = 45;
constexpr int kToothHeight = 10;

// A label on a rounded band whose lower edge ends in a row of teeth pointing
// down, centred under the text.
class ToothedBanner : public QLabel {
  public:
    using QLabel::QLabel;

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel offsets keep the 1-pixel outline on whole pixels. The band stops
        // kToothHeight above the label's bottom, which leaves the strip the teeth hang into.
        const QRectF band(0.5, 0.5, width() - 1.0, height() - kToothHeight - 1.0);
        QPainterPath shape;
        shape.addRoundedRect(band, 10, 10);
        // The teeth are centred under the band: 6 teeth of 45 make a row 270 wide, starting 135
        // left of the band's centre.
        const double teethLeft = band.center().x() - kTeeth * kToothWidth / 2.0;
        for (int i = 0; i < kTeeth; ++i) {
            const double left = teethLeft + i * kToothWidth;
            QPainterPath tooth;
            // Each tooth starts one pixel above the band's bottom, so it overlaps the band and the
            // union has no seam there.
            tooth.moveTo(left, band.bottom() - 1);
            tooth.lineTo(left + kToothWidth, band.bottom() - 1);
            tooth.lineTo(left + kToothWidth / 2.0, band.bottom() + kToothHeight);
            tooth.closeSubpath();
            // Merging every tooth into one path lets the pen draw a single outline around band and
            // teeth, not a line across each tooth's base.
            shape = shape.united(tooth);
        }
        QLinearGradient fill(0, 0, 0, height());
        fill.setColorAt(0, QColor(0x2f, 0x6f, 0xb5));
        fill.setColorAt(1, QColor(0x14, 0x34, 0x5c));
        painter.setPen(QPen(QColor(0x0c, 0x22, 0x3e), 1));
        painter.setBrush(fill);
        painter.drawPath(shape);
        // The painter is ended before QLabel paints, because QLabel opens its own painter on this
        // widget. The text then lands on top of the band.
        painter.end();
        QLabel::paintEvent(event);
    }
};

}  // namespace

// The context is not used by this page.
TFOverView::TFOverView(WorkbenchContext& /*context*/, QWidget* parent) : QWidget(parent) {
    setObjectName("FOverView");
    auto* banner = new ToothedBanner("A new integrated Flight Simulator log Reporter", this);
    banner->setAlignment(Qt::AlignCenter);
    banner->setWordWrap(true);
    // The bottom margin equals the tooth height, so the text centres within the band rather than
    // over the teeth.
    banner->setContentsMargins(24, 0, 24, kToothHeight);
    banner->setMinimumHeight(84);
    // 270 for the teeth plus 60 leaves about 30 pixels of band on each side of the tooth row.
    banner->setMinimumWidth(kTeeth * kToothWidth + 60);
    banner->setStyleSheet("color: white; background: transparent;");
    QFont font = banner->font();
    font.setPointSizeF(font.pointSizeF() * 1.45);
    font.setBold(true);
    banner->setFont(font);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 36, 40, 36);
    layout->addWidget(banner);
    // The stretch below the banner holds it at the top whatever the page's height.
    layout->addStretch(1);
}

void TFOverView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(0xf3, 0xf7, 0xfc));
    sky.setColorAt(1, QColor(0xc8, 0xda, 0xee));
    painter.fillRect(rect(), sky);

    // The pattern: small planes in offset rows, all heading the same way.
    const QColor faint(0x2f, 0x6f, 0xb5, 28);
    constexpr int step = 56;
    // Rows run one step past the bottom, and each row starts one step left of the edge, so partly
    // visible planes are drawn at both borders. Odd rows shift by half a step (28) to stagger the
    // pattern.
    for (int row = 0; row * step < height() + step; ++row) {
        const int shift = (row % 2) * step / 2;
        for (int x = -step + shift; x < width() + step; x += step) {
            painter.save();
            // The translate happens before the rotate, so each 18×18 glyph, centred on the origin,
            // turns 45 degrees about its own centre.
            painter.translate(x + 14, row * step + 14);
            painter.rotate(45);
            PaintGlyph(painter, Glyph::Plane, QRectF(-9, -9, 18, 18), faint);
            painter.restore();
        }
    }

    // The emblem in the middle of the free area below the banner.
    const double side = std::min(width(), height()) * 0.42;
    // At 58% of the height the disc sits lower than the middle, in the room left below the banner.
    const QPointF centre(width() / 2.0, height() * 0.58);
    const QRectF badge(centre.x() - side / 2, centre.y() - side / 2, side, side);
    QRadialGradient glow(centre, side * 0.75);
    glow.setColorAt(0, QColor(255, 255, 255, 210));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, side * 0.75, side * 0.75);
    QLinearGradient disc(badge.topLeft(), badge.bottomLeft());
    disc.setColorAt(0, QColor(0x3a, 0x7c, 0xc2));
    disc.setColorAt(1, QColor(0x14, 0x34, 0x5c));
    painter.setBrush(disc);
    painter.setPen(QPen(QColor(255, 255, 255, 200), 3));
    painter.drawEllipse(badge);
    // Insetting by 20% on every side leaves the white plane 60% of the disc's width.
    const double inset = side * 0.2;
    PaintGlyph(painter, Glyph::Plane, badge.adjusted(inset, inset, -inset, -inset), Qt::white);
}

}  // namespace workbench
