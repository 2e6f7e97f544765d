#include "cachedlabel.h"

#include <QPainter>
#include <QStyleOption>
#include <QTextDocument>

#include "keptlayouts.h"
#include "lineplace.h"

bool cachedlabel::plain() const {
    const QString& t = text();
    return isEnabled() && frameWidth() == 0 && margin() == 0 && indent() <= 0 && !isRightToLeft() &&
           alignment() == (Qt::AlignLeft | Qt::AlignVCenter) &&
           (textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(t))) &&
           keepable(t) && !t.contains(QLatin1Char('&'));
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
                     keptlayout(text(), font()));
}
