#include "cachedlabel.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QStaticText>
#include <QStyleOption>
#include <QTextDocument>

#include "lineplace.h"

namespace {

// The texts laid out so far, for one font: labels of the same font share them.
struct layouts {
    QFont font;
    QHash<QString, QStaticText> texts;
};

const QStaticText& layoutof(const QString& text, const QFont& font) {
    static layouts kept;
    constexpr qsizetype most = 1024;  // a label whose texts never repeat starts again
    if (font != kept.font || kept.texts.size() >= most) {
        kept.font = font;
        kept.texts.clear();
    }
    auto at = kept.texts.find(text);
    if (at == kept.texts.end()) {
        QStaticText s(text);
        s.setTextFormat(Qt::PlainText);
        s.prepare(QTransform(), font);
        at = kept.texts.insert(text, s);
    }
    return *at;
}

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
    p.setPen(QPen(o.palette.brush(foregroundRole()), p.pen().widthF()));
    const QRect r = contentsRect();
    p.drawStaticText(QPointF(r.x(), r.y() + centredlinetop(QFontMetricsF(font()), r.height())),
                     layoutof(text(), font()));
}
