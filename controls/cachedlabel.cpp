#include "cachedlabel.h"

#include <QFont>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QStaticText>
#include <QStyleOption>
#include <QTextDocument>
#include <algorithm>
#include <vector>

#include "drawncache.h"
#include "lineplace.h"

namespace {

// The texts laid out so far, for one font: labels of the same font share them.
struct layouts {
    QFont font;
    QHash<QString, QStaticText> texts;
};

const QStaticText& layoutof(const QString& text, const QFont& font) {
    static std::vector<layouts> kept;
    constexpr size_t fonts = 8;       // labels in more fonts start again
    constexpr qsizetype most = 1024;  // a label whose texts never repeat starts again
    auto of = std::find_if(kept.begin(), kept.end(), [&](const layouts& l) { return l.font == font; });
    if (of == kept.end()) {
        if (kept.size() >= fonts) kept.clear();
        of = kept.insert(kept.end(), layouts{font, {}});
    }
    QHash<QString, QStaticText>& texts = of->texts;
    if (texts.size() >= most) texts.clear();
    auto at = texts.find(text);
    if (at == texts.end()) {
        QStaticText s(text);
        s.setTextFormat(Qt::PlainText);
        s.prepare(QTransform(), font);
        at = texts.insert(text, s);
    }
    return *at;
}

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
    p.drawStaticText(at, layoutof(text(), font()));
    if (keeps) drawn.keepfrom(p, e->region(), look, size());
}
