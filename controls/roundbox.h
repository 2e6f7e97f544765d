#pragma once
// The pixels of a rounded rectangle with 6 x 6 corner arcs, as the keys draw their face, cursor
// block and outline. Fill and outline come from one shape, so the outline covers the face's edge
// exactly: no face pixel lies outside it and none of its pixels is missing.
#include <QRect>
#include <QRegion>

// Every pixel of the filled box: each corner leaves out the three pixels a 6-pixel circle does
// (its rows are 2, 4, 6, 6, 4 and 2 pixels wide).
QRegion roundbox(const QRect& box);

// Its one-pixel outline: the pixels of roundbox(box) beside (not only diagonal to) a pixel
// outside it.
QRegion roundframe(const QRect& box);
