#include "ground.h"

#include <QWidget>

namespace {

// What w shows over r (w's coordinates) without its children: its own ground, or what lies
// under it, with what its paint event draws there.
QImage drawnover(const QWidget& w, const QRect& r) {
    const QWidget* parent = w.isWindow() ? nullptr : w.parentWidget();
    QImage img;
    if (!parent || w.autoFillBackground()) {
        img = QImage(r.size(), QImage::Format_RGB32);
        img.fill(w.palette().color(w.backgroundRole()));
    } else {
        img = drawnover(*parent, r.translated(w.pos()));
    }
    const_cast<QWidget&>(w).render(&img, QPoint(), QRegion(r), QWidget::RenderFlags());
    return img;
}

}  // namespace

QImage groundbehind(const QWidget& w) {
    const QWidget* parent = w.isWindow() ? nullptr : w.parentWidget();
    if (parent) return drawnover(*parent, w.geometry());
    QImage img(w.size(), QImage::Format_RGB32);
    img.fill(w.palette().color(QPalette::Window));
    return img;
}
