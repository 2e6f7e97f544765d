#pragma once
// Texts that come back again and again (the MTC bytes, the revision captions, the traffic rows),
// each laid out once for its font and drawn again from the kept layout, on the same pixels as
// QPainter::drawText puts it. Event thread only.
#include <QFont>
#include <QStaticText>
#include <QString>

// The layout of a one-line plain text in font: drawn with its top at a point, its baseline lies
// the font's ascent below. At most 8 fonts and 1,024 texts a font are kept; beyond that a font's
// texts start again.
const QStaticText& keptlayout(const QString& text, const QFont& font);

// True when keptlayout draws text as drawText does: one line, no control character (C0, DEL, C1).
bool keepable(const QString& text);
