#include "qvkey.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "keptlayouts.h"
#include "keyfont.h"
#include "keytext.h"
#include "qvsr.h"
#include "roundbox.h"

namespace {
// Width of one character cell under the cursor block, from the caption size.
int cellwidth(int32_t textsize) { return textsize * 9 / 16; }

// Left edge of character i's cell in a key W pixels wide: cells of c pixels, the whole text of
// 21 half cells centred, and half a cell less from character 6 on.
int cellleft(int W, int c, int i) {
    int x = static_cast<int>(W / 2.0 - 21.0 * c / 4.0);
    if (x < 0) x = 0;
    x += i * c;
    if (i > 5) x -= c / 2;
    return x;
}

void fill(QPainter& p, const QRegion& r, QRgb colour) {
    for (const QRect& x : r) p.fillRect(x, QColor::fromRgb(colour));
}
}  // namespace

qvkey::qvkey(QWidget* parent) : QWidget(parent) {
    // The picture covers every pixel: nothing behind the key needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void qvkey::setlayoutdefaults() {
    litcolor = 0x80FF80;
    Textfont = QStringLiteral("System");
    Bold = true;
    caption = QStringLiteral("Caption");
    deltay = -5;
    textsize = 0;
}

void qvkey::Event_Open() {
    opened_ = true;
    textsize = height() * 4 / 7;
}

// The face (white ground, rounded face, cursor block) and the outline change far less often than
// the caption: each is drawn once per change of what it shows and copied into every drawing.
bool qvkey::prepare() {
    const int W = width(), H = height();
    deltay = -H / 8;
    if (W <= 0 || H <= 0) return false;  // nothing to draw on
    const facestate f{W,
                      H,
                      lit ? litcolor : offcolor,
                      lit ? offcolor : litcolor,
                      highlight,
                      highlight ? kursor : 0,
                      highlight ? textsize : 0};
    if (!(f == facestate_) || face_.isNull()) drawface(f);
    return true;
}

void qvkey::draw(QPainter& p) {
    const int W = width(), H = height();
    p.drawImage(0, 0, face_);
    if (!caption.isEmpty()) {
        const fontstate fs{Textfont, textsize, Bold, Italic, underline};
        if (!(fs == fontstate_)) {
            fontstate_ = fs;
            font_ = keyfont(Textfont, textsize, Bold, Italic, underline);
        }
        p.setFont(font_);
        p.setPen(QColor::fromRgb(lit ? TextLitcolor : TextOffColor));
        const int y = static_cast<int>(H / 2.0 + textsize / 2.0) + deltay;
        if (highlight) {
            const QFontMetricsF m(font_);
            // Each character is centred in its own cell, so that the cursor block lies over the
            // character it marks whatever the widths of the face.
            const int c = cellwidth(textsize);
            for (int i = 0; i < caption.size(); ++i) {
                const int left = cellleft(W, c, i), width = cellleft(W, c, i + 1) - left;
                const double x = left + (width - m.horizontalAdvance(caption[i])) / 2.0;
                p.drawText(QPoint(static_cast<int>(std::lround(x)), y), QString(caption[i]));
            }
        } else {
            // Centred by its advance; both the advance and the drawing come from kept pieces (a
            // new timecode is drawn from its fields), as drawText at the baseline would draw it.
            const int x = static_cast<int>(W / 2.0 - keptadvance(caption, font_) / 2.0);
            drawkept(p, QPointF(x, y), caption, font_);
        }
    }
    // The outline is drawn over the caption.
    p.drawImage(0, 0, outline_);
}

void qvkey::render() {
    stale_ = false;
    if (!prepare()) {
        picture_ = QImage();
        return;
    }
    if (picture_.size() != face_.size()) picture_ = QImage(face_.size(), face_.format());
    QPainter p(&picture_);
    draw(p);
}

void qvkey::drawface(const facestate& f) {
    // Face and outline cover the same W - 1 by H - 1 pixels.
    const QRect box(0, 0, f.W - 1, f.H - 1);
    if (f.W != facestate_.W || f.H != facestate_.H || outline_.isNull()) {
        outline_ = QImage(f.W, f.H, QImage::Format_ARGB32_Premultiplied);
        outline_.fill(Qt::transparent);
        QPainter p(&outline_);
        fill(p, roundframe(box), 0x000000);
    }
    facestate_ = f;
    face_ = QImage(f.W, f.H, QImage::Format_RGB32);
    // A new picture starts white; the corners outside the face keep it.
    face_.fill(Qt::white);
    QPainter p(&face_);
    fill(p, roundbox(box), f.face);
    if (f.highlight) {
        const int c = cellwidth(f.textsize);
        fill(p, roundbox(QRect(cellleft(f.W, c, f.kursor), 0, c, f.H - 1)), f.other);
    }
}

// The key is drawn when it is painted, its picture when it is read: a burst of caption changes
// within one frame costs one drawing, and asks for one paint.
void qvkey::redraw() {
    ++redraws_;
    deltay = -height() / 8;
    stale_ = true;
    if (isVisible() && !asked_) {
        asked_ = true;
        QWidget::update();
    }
}

const QImage& qvkey::picture() {
    if (stale_) render();
    return picture_;
}

// Drawn straight onto the window's surface: the face covers every pixel.
void qvkey::paintEvent(QPaintEvent*) {
    ++redraws_;
    asked_ = false;
    if (!prepare()) return;
    QPainter p(this);
    draw(p);
}

void qvkey::showEvent(QShowEvent*) {
    if (!opened_) Event_Open();
}

void qvkey::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    emit MouseDown(at.x(), at.y());
}

void qvkey::keyPressEvent(QKeyEvent* e) { emit KeyDown(keytext(e)); }

void qvkey::setcaption(const QString& s) {
    if (s.compare(caption, Qt::CaseInsensitive) == 0) return;
    caption = s;
    redraw();
}

void qvkey::setlit(bool b) {
    if (b == lit) return;
    lit = b;
    redraw();
}

void qvkey::setcolor(const QString& scheme) {
    if (scheme.compare(QLatin1String("red"), Qt::CaseInsensitive) == 0) {
        litcolor = 0xFF0000;
        TextLitcolor = 0xFFFFFF;
    } else if (scheme.compare(QLatin1String("lime"), Qt::CaseInsensitive) == 0) {
        litcolor = 0x00FF00;
        TextLitcolor = 0x000000;
    }
    redraw();
}

void qvkey::setkursor(int32_t k) {
    if (k == kursor) return;
    kursor = k;
    redraw();
}

void qvkey::setheight(int32_t h) {
    resize(width(), h);
    textsize = h * 4 / 7;
}

void qvkey::tag2caption() {
    setcaption(QString::fromLatin1(qvsr::cmd2caption(Tag).c_str()));
    if (Tag == 18) setcolor(QStringLiteral("Red"));
    if (Tag == 19) setlit(true);
}

void qvkey::settag(int32_t t) {
    if (t == Tag) return;
    Tag = t;
    tag2caption();
}

void qvkey::settagnum(int32_t t) {
    Tag = t;
    setcaption(QString::number(t));
}
