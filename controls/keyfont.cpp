#include "keyfont.h"

#include <QFontDatabase>

QFont keyfont(const QString&, int pixels, bool bold, bool italic, bool underline) {
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Sizes are given in the original's points, one pixel each.
    if (pixels > 0) f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}
