#include "common/qt/StandardIcon.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>

namespace common {

namespace {

QHash<int, QIcon>& LookedUp() {
    static QHash<int, QIcon> icons;
    return icons;
}

const QIcon& StyleIcon(QStyle::StandardPixmap glyph) {
    QHash<int, QIcon>& icons = LookedUp();
    const auto found = icons.constFind(glyph);
    if (found != icons.cend()) return *found;
    // The pixmaps go with the application object, not after it.
    if (icons.isEmpty()) qAddPostRoutine([] { LookedUp().clear(); });
    return *icons.insert(glyph, QApplication::style()->standardIcon(glyph));
}

// Stands for the style's icon and hands every question on to it, asking the
// style only once something is to be drawn or measured. The style has a
// picture of its own for every glyph, so the icon is never null.
class DeferredStyleIcon : public QIconEngine {
  public:
    explicit DeferredStyleIcon(QStyle::StandardPixmap glyph) : glyph_(glyph) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        StyleIcon(glyph_).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return StyleIcon(glyph_).actualSize(size, mode, state);
    }
    // The pixmaps are asked for at a device pixel ratio of 1: the ratio is
    // the outer icon's to apply, as it is for any engine.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return StyleIcon(glyph_).pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return StyleIcon(glyph_).pixmap(size / scale, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return StyleIcon(glyph_).availableSizes(mode, state);
    }
    QString iconName() override { return StyleIcon(glyph_).name(); }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("DeferredStyleIcon"); }
    QIconEngine* clone() const override { return new DeferredStyleIcon(glyph_); }

  private:
    QStyle::StandardPixmap glyph_;
};

}  // namespace

QIcon StandardIcon(QStyle::StandardPixmap glyph) {
    return QIcon(new DeferredStyleIcon(glyph));
}

}  // namespace common
