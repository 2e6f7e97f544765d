#include "cachedlabel.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QStaticText>
#include <QStyleOption>
#include <QTextDocument>
#include <algorithm>
#include <vector>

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
