#include "keptlayouts.h"

#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <vector>

namespace {

// A piece of a text laid out alone: its layout, its baseline below the layout's top, its advance.
struct piece {
    QStaticText layout;
    qreal ascent = 0, advance = 0;
};

// What has been laid out so far for one font (everything drawn in the same font shares it).
struct layouts {
    QFont font;
    QHash<QString, QStaticText> texts;
    QHash<QString, piece> pieces;
    QHash<quint32, bool> cuts;  // by the characters either side: whether a text may be cut there
};

layouts& layoutsof(const QFont& font) {
    static std::vector<layouts> kept;
    constexpr size_t fonts = 8;
    auto of = std::find_if(kept.begin(), kept.end(), [&](const layouts& l) { return l.font == font; });
    if (of == kept.end()) {
        if (kept.size() >= fonts) kept.clear();
        of = kept.insert(kept.end(), layouts{font, {}, {}, {}});
    }
    return *of;
}

QStaticText prepared(const QString& text, const QFont& font) {
    QStaticText s(text);
    s.setTextFormat(Qt::PlainText);
    s.prepare(QTransform(), font);
    return s;
}

// One line of text laid out as drawText lays it out.
struct line {
    QTextLayout layout;
    QTextLine l;
    line(const QString& text, const QFont& font) : layout(text, font) {
        layout.beginLayout();
        l = layout.createLine();
        layout.endLayout();
    }
};

// The glyphs text is shaped into and where they lie from its start on the baseline, moved by dx.
struct glyphat {
    quint32 index;
    QPointF at;
    bool operator==(const glyphat& o) const { return index == o.index && at == o.at; }
};
std::vector<glyphat> shaped(const line& t, qreal dx) {
    std::vector<glyphat> glyphs;
    for (const QGlyphRun& run : t.layout.glyphRuns()) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> at = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i)
            glyphs.push_back({indexes[i], at[i] + QPointF(dx, -t.l.ascent())});
    }
    return glyphs;
}

bool separator(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char(':'); }

// True when a and b together are shaped into the glyphs and places they have apart, b drawn
// at a's advance. Glyph positions are multiples of 1/64 pixel: the sums are exact.
bool cuts(layouts& of, QChar a, QChar b) {
    const quint32 key = quint32(a.unicode()) << 16 | b.unicode();
    const auto known = of.cuts.constFind(key);
    if (known != of.cuts.constEnd()) return *known;
    constexpr qsizetype most = 4096;
    if (of.cuts.size() >= most) of.cuts.clear();
    const line first(QString(a), of.font), second(QString(b), of.font), both(QString(a) + b, of.font);
    std::vector<glyphat> apart = shaped(first, 0);
    const std::vector<glyphat> then = shaped(second, first.l.horizontalAdvance());
    apart.insert(apart.end(), then.begin(), then.end());
    return *of.cuts.insert(key, apart == shaped(both, 0));
}

const piece& pieceof(layouts& of, const QString& text) {
    const auto known = of.pieces.constFind(text);
    if (known != of.pieces.constEnd()) return *known;
    constexpr qsizetype most = 2048;
    if (of.pieces.size() >= most) of.pieces.clear();
    const line l(text, of.font);
    return *of.pieces.insert(text, {prepared(text, of.font), l.l.ascent(), l.l.horizontalAdvance()});
}

// Calls f with each piece of text in turn.
template <class F>
void eachpiece(layouts& of, const QString& text, F f) {
    qsizetype start = 0;
    for (qsizetype i = 1; i <= text.size(); ++i)
        if (i == text.size() ||
            (separator(text[i - 1]) && !separator(text[i]) && cuts(of, text[i - 1], text[i]))) {
            f(pieceof(of, text.mid(start, i - start)));
            start = i;
        }
}

// True when a kept layout draws text as drawText does: no control character (C0, DEL, C1).
bool keepable(const QString& text) {
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || (u >= 0x7F && u < 0xA0);
    });
}

}  // namespace

const QStaticText& keptlayout(const QString& text, const QFont& font) {
    layouts& of = layoutsof(font);
    const auto known = of.texts.constFind(text);
    if (known != of.texts.constEnd()) return *known;
    constexpr qsizetype most = 1024;
    if (of.texts.size() >= most) of.texts.clear();
    return *of.texts.insert(text, prepared(text, font));
}

void drawkept(QPainter& p, const QPointF& baseline, const QString& text, const QFont& font) {
    if (!keepable(text)) {
        p.drawText(baseline, text);
        return;
    }
    qreal x = baseline.x();
    eachpiece(layoutsof(font), text, [&](const piece& pc) {
        p.drawStaticText(QPointF(x, baseline.y() - pc.ascent), pc.layout);
        x += pc.advance;
    });
}

qreal keptadvance(const QString& text, const QFont& font) {
    if (!keepable(text)) return line(text, font).l.horizontalAdvance();
    qreal advance = 0;
    eachpiece(layoutsof(font), text, [&](const piece& pc) { advance += pc.advance; });
    return advance;
}
