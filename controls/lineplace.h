#pragma once
// Where Qt's one-line text layout puts a line centred in a box's height (Qt::AlignVCenter):
// the top of the line, from the box's top. A line drawn there, or at this plus the ascent as
// its baseline, needs no layout of its own and lands on the same pixels.
#include <QFontMetricsF>

inline qreal centredlinetop(const QFontMetricsF& m, int height) { return (height - (m.ascent() + m.descent())) / 2; }
