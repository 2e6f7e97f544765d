#include "keptlayouts.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <vector>

namespace {

// The texts laid out so far for one font (everything drawn in the same font shares them), and
// those asked for once.
struct layouts {
    QFont font;
    QHash<QString, QStaticText> texts;
    QSet<size_t> once;  // by hash: a text taken for another costs one layout
};

layouts& layoutsof(const QFont& font) {
    static std::vector<layouts> kept;
    constexpr size_t fonts = 8;
    auto of = std::find_if(kept.begin(), kept.end(), [&](const layouts& l) { return l.font == font; });
    if (of == kept.end()) {
        if (kept.size() >= fonts) kept.clear();
        of = kept.insert(kept.end(), layouts{font, {}, {}});
    }
    return *of;
}

const QStaticText& layout(layouts& of, const QString& text) {
    constexpr qsizetype most = 1024;
    if (of.texts.size() >= most) of.texts.clear();
    QStaticText s(text);
    s.setTextFormat(Qt::PlainText);
    s.prepare(QTransform(), of.font);
    return *of.texts.insert(text, s);
}

}  // namespace

const QStaticText& keptlayout(const QString& text, const QFont& font) {
    layouts& of = layoutsof(font);
    auto at = of.texts.constFind(text);
    return at != of.texts.constEnd() ? *at : layout(of, text);
}

const QStaticText* keptlayoutagain(const QString& text, const QFont& font) {
    layouts& of = layoutsof(font);
    auto at = of.texts.constFind(text);
    if (at != of.texts.constEnd()) return &*at;
    constexpr qsizetype most = 4096;
    const size_t h = qHash(text);
    if (of.once.remove(h)) return &layout(of, text);
    if (of.once.size() >= most) of.once.clear();
    of.once.insert(h);
    return nullptr;
}

bool keepable(const QString& text) {
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || (u >= 0x7F && u < 0xA0);
    });
}
