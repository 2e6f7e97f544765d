/*
 * Keeps a byte, eight keys and a title in step. Clicks, the test step and a new caption end in
 * display, which sets keys, title and databyte before it raises action. A click first toggles its
 * key, then builds the byte from the lit states.
 */
#include "led8h.h"

#include "keyfont.h"
#include "memoryblock.h"

led8h::led8h(QWidget* parent) : QWidget(parent) {
    resize(284, 76);
    gb_ = new QGroupBox(QStringLiteral("Untitled"), this);
    gb_->setGeometry(0, 0, 206, 56);
    gb_->setFont(keyfont(QStringLiteral("System"), 0));
    static const int lefts[8] = {6, 30, 52, 78, 102, 127, 153, 171};
    for (int i = 0; i < 8; ++i) {
        qvkey* k = new qvkey(gb_);
        k->setlayoutdefaults();
        k->setFocusPolicy(Qt::NoFocus);
        k->setGeometry(lefts[i], 27, 21, 21);
        connect(k, &qvkey::MouseDown, this, [this, k](int x, int y) { bit_MouseDown(k, x, y); },
                Qt::DirectConnection);
        bits_[i] = k;
    }
}

qvkey* led8h::bit(int i) const {
    if (i < 0 || i > 7) throw OutOfBoundsException("bit key " + std::to_string(i) + " outside 0..7");
    return bits_[i];
}

void led8h::showEvent(QShowEvent*) {
    if (!opened_) Event_Open();
}

void led8h::Event_Open() {
    opened_ = true;
    // The keys open first and take their text size from the height they were created with.
    for (qvkey* k : bits_)
        if (!k->opened()) k->Event_Open();
    // A width of 284 gives (284 - 27) / 8 = 32 pixel keys and narrows the row to 279. Another pass
    // from 279 would give 31, so set the size again before calling this again.
    const int s = static_cast<int>((width() - 27) / 8.0);
    for (int i = 0; i < 8; ++i) {
        bits_[i]->setcaption(QString::number(i));
        bits_[i]->setGeometry(5 + i * (s + 2), 22, s, s);
    }
    resize(8 * s + 23, s + 27);
    gb_->setGeometry(0, 0, width(), height());
}

void led8h::display(uint8_t v) {
    for (int i = 0; i < 8; ++i) bits_[i]->setlit((v >> i) & 1);
    gb_->setTitle(caption + QString::number(v, 16).toUpper());
    databyte = v;
    emit action(v);
}

// Showing 0 also clears databyte and raises action(0).
void led8h::setcaption(const QString& s) {
    caption = s + QStringLiteral(" = $");
    display(0);
}

bool led8h::testout() {
    // Steps one lit bit along the row: from 0 to 1, 2, 4 and on to 128, then 128 * 2 % 256 = 0,
    // which returns true.
    databyte = databyte == 0 ? 1 : static_cast<uint8_t>(databyte * 2 % 256);
    display(databyte);
    return databyte == 0;
}

bool led8h::bit_MouseDown(qvkey* key, int, int) {
    if (!mousenab) return false;
    for (int i = 0; i < 8; ++i)
        if (bits_[i] == key) key->setlit(!key->lit);
    int v = 0;
    for (int i = 0; i < 8; ++i)
        if (bits_[i]->lit) v += 1 << i;
    display(static_cast<uint8_t>(v));
    return false;
}
