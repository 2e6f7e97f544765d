/*
 * Builds each font from one fixed family list and ignores the name; the second family serves where
 * the first is missing, and the sans-serif hint steers further substitutes.
 */
#include "keyfont.h"

#include <QStringList>

namespace {
constexpr int defaultpixels = 12;
}

QFont keyfont(const QString&, int pixels, bool bold, bool italic, bool underline) {
    QFont f(QStringList{QStringLiteral("Liberation Sans"),
                        QStringLiteral("DejaVu Sans Condensed")});
    f.setStyleHint(QFont::SansSerif);
    // Sizes are given in points of one pixel each.
    f.setPixelSize(pixels > 0 ? pixels : defaultpixels);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}
