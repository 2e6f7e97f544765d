#pragma once
// Copies of what an opaque widget drew, kept by what decided the drawing (its state, its text),
// so that drawing the same thing again copies pixels instead of drawing them. A drawing is
// copied from the surface it was drawn onto, and copied back onto one of that pixel format: only
// an image surface, moved from the widget by whole device pixels, where a copy lands on exactly
// the pixels the drawing did. Past a budget of bytes the drawings used longest ago are dropped.
#include <QCache>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>

template <class Key>
class drawncache {
public:
    explicit drawncache(qsizetype budget) : kept_(budget) {}

    // The format of the images p's surface takes copies of; Format_Invalid where a copy might
    // not land on a drawing's pixels (then draw, and keep nothing).
    static QImage::Format surface(QPainter& p) {
        const QImage* s = surfaceimage(p);
        return s ? s->format() : QImage::Format_Invalid;
    }

    // The image kept for k in this format, a null image where none is.
    QImage find(const Key& k, QImage::Format format) {
        const QImage* kept = kept_.object(entry{k, format});
        return kept ? *kept : QImage();
    }

    // Keeps for k what p's surface shows over the painter's rectangle (0, 0, size), once the
    // widget has drawn it: where the paint event's region covered it whole.
    void keepfrom(QPainter& p, const QRegion& painted, const Key& k, QSize size) {
        const QImage* s = surfaceimage(p);
        if (!s || !(QRegion(QRect(QPoint(), size)) - painted).isEmpty()) return;
        const QRect r(QPoint(qRound(p.deviceTransform().dx()), qRound(p.deviceTransform().dy())), size);
        if (!s->rect().contains(r)) return;
        const QImage image = s->copy(r);
        kept_.insert(entry{k, image.format()}, new QImage(image), image.sizeInBytes());
    }

private:
    static const QImage* surfaceimage(QPainter& p) {
        QPaintDevice* d = p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr;
        const QTransform& t = p.deviceTransform();
        if (!d || d->devType() != QInternal::Image || t.type() > QTransform::TxTranslate ||
            t.dx() != qRound(t.dx()) || t.dy() != qRound(t.dy()))
            return nullptr;
        return static_cast<const QImage*>(d);
    }

    struct entry {
        Key key;
        QImage::Format format;
        bool operator==(const entry& o) const { return format == o.format && key == o.key; }
        friend size_t qHash(const entry& e, size_t seed = 0) {
            return qHashMulti(seed, e.key, int(e.format));
        }
    };
    QCache<entry, QImage> kept_;
};
