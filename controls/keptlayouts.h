#pragma once
// Texts that come back again and again (the MTC bytes, the revision captions, the bytes and
// fields of traffic rows and timecodes), each laid out once for its font and drawn again from the
// kept layout, on the same pixels as QPainter::drawText puts it. Event thread only.
#include <QFont>
#include <QPointF>
#include <QStaticText>
#include <QString>

class QPainter;

// The layout of a one-line plain text in font: drawn with its top at a point, its baseline lies
// the font's ascent below. At most 8 fonts and 1,024 texts a font are kept; beyond that a font's
// texts start again.
const QStaticText& keptlayout(const QString& text, const QFont& font);

// Draws a one-line text in font (the painter's) as p.drawText(baseline, text) does, from kept
// layouts of its pieces. A text is cut after each run of spaces and colons, wherever the font
// shapes the characters either side of the cut alike apart and together (no kerning or
// ligature across it): a row or timecode never seen before is then drawn from pieces seen
// before (its bytes, its fields), not shaped whole. A text holding a control character (C0, DEL,
// C1), which a kept layout draws otherwise, is drawn by drawText. At most 2,048 pieces a font are
// kept.
void drawkept(QPainter& p, const QPointF& baseline, const QString& text, const QFont& font);

// The advance text has in font, drawn whole, from the advances of its kept pieces.
qreal keptadvance(const QString& text, const QFont& font);
