#pragma once
// Texts that come back again and again (the MTC bytes, the revision captions, repeated traffic
// rows), each laid out once for its font and drawn again from the kept layout, on the same pixels
// as QPainter::drawText puts it. Event thread only.
#include <QFont>
#include <QStaticText>
#include <QString>

// The layout of a one-line plain text in font: drawn with its top at a point, its baseline lies
// the font's ascent below. At most 8 fonts and 1,024 texts a font are kept; beyond that a font's
// texts start again.
const QStaticText& keptlayout(const QString& text, const QFont& font);

// As keptlayout, for texts most of which are never drawn again: null the first time a text is
// asked for (draw it as drawText does), its kept layout from the second time on.
const QStaticText* keptlayoutagain(const QString& text, const QFont& font);

// True when a kept layout draws text as drawText does: no control character (C0, DEL, C1).
bool keepable(const QString& text);
