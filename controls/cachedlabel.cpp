#include "cachedlabel.h"

#include <QFont>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTextDocument>

#include "drawncache.h"
#include "keptlayouts.h"
#include "lineplace.h"

namespace {

// What decides an opaque label's drawing.
struct drawnlabel {
    QString text;
    QFont font;
    QSize size;
    QPointF at;  // the line's top left
    QRgb pen, ground;
    bool operator==(const drawnlabel& o) const {
        return text == o.text && size == o.size && at == o.at && pen == o.pen && ground == o.ground &&
               font == o.font;
    }
    friend size_t qHash(const drawnlabel& l, size_t seed = 0) {
        return qHashMulti(seed, l.text, l.font, l.size.width(), l.size.height(), l.at.x(), l.at.y(), l.pen,
                          l.ground);
    }
};

}  // namespace

bool cachedlabel::plain() const {
    const QString& t = text();
    return isEnabled() && frameWidth() == 0 && margin() == 0 && indent() <= 0 && !isRightToLeft() &&
           alignment() == (Qt::AlignLeft | Qt::AlignVCenter) &&
           (textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(t))) &&
           !t.contains(QLatin1Char('\n')) && !t.contains(QLatin1Char('&')) && !t.contains(QLatin1Char('\t'));
}

void cachedlabel::paintEvent(QPaintEvent* e) {
    if (!plain()) {
        QLabel::paintEvent(e);
        return;
    }
    if (text().isEmpty()) return;
    QPainter p(this);
    // The pen and place QLabel's style gives the text: the window's colour group, the line
    // centred in the contents.
    QStyleOption o;
    o.initFrom(this);
    const QBrush pen = o.palette.brush(foregroundRole());
    const QRect r = contentsRect();
    const QPointF at(r.x(), r.y() + centredlinetop(QFontMetricsF(font()), r.height()));
    // A label that fills its ground with one colour is drawn whole each time: its drawings are
    // kept and copied (the MTC labels show 256 texts again and again).
    static drawncache<drawnlabel> drawn(1 << 20);
    const QBrush ground = palette().brush(backgroundRole());
    const QImage::Format format = drawncache<drawnlabel>::surface(p);
    const bool keeps = autoFillBackground() && format != QImage::Format_Invalid &&
                       ground.style() == Qt::SolidPattern && ground.isOpaque() &&
                       pen.style() == Qt::SolidPattern;
    const drawnlabel look{text(), font(), size(), at, pen.color().rgba(), ground.color().rgba()};
    if (keeps) {
        const QImage kept = drawn.find(look, format);
        if (!kept.isNull()) {
            p.drawImage(0, 0, kept);
            return;
        }
    }
    p.setPen(QPen(pen, p.pen().widthF()));
    p.drawStaticText(at, keptlayout(text(), font()));
    if (keeps) drawn.keepfrom(p, e->region(), look, size());
}
