#include "keptlayouts.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace {

// The texts laid out so far, for one font: everything drawn in the same font shares them.
struct layouts {
    QFont font;
    QHash<QString, QStaticText> texts;
};

}  // namespace

const QStaticText& keptlayout(const QString& text, const QFont& font) {
    static std::vector<layouts> kept;
    constexpr size_t fonts = 8;
    constexpr qsizetype most = 1024;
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

bool keepable(const QString& text) {
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || (u >= 0x7F && u < 0xA0);
    });
}
