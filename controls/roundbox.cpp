#include "roundbox.h"

#include <algorithm>

QRegion roundbox(const QRect& box) {
    QRegion r;
    const int w = box.width(), h = box.height();
    for (int y = 0; y < h; ++y) {
        // The row nearest the top or bottom edge steps in by 2 pixels, the next by 1.
        const int inset = std::max(0, 2 - std::min(y, h - 1 - y));
        if (w > 2 * inset) r += QRect(box.left() + inset, box.top() + y, w - 2 * inset, 1);
    }
    return r;
}

QRegion roundframe(const QRect& box) {
    const QRegion r = roundbox(box);
    // A pixel lies inside when its four neighbours all belong to the box.
    const QRegion inside =
        r & r.translated(1, 0) & r.translated(-1, 0) & r.translated(0, 1) & r.translated(0, -1);
    return r - inside;
}
