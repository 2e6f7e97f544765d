/*
 * Lays out a grid of record keys and keeps their lights in step with one bitmap, reccmd. A press
 * changes the bitmap or the Edit state first and raises a signal last, because the owner builds
 * its message from that state during the direct call. Size, showarec and showonoff must be set
 * before Event_Open, which computes the layout from them. The size setters run the same layout and
 * so clear the arm bits too.
 */
#include "recpanel.h"

#include "qvkey.h"
#include "qvsr.h"

namespace {

// The position in this table is also the key's bit number in bitmap element 0.
const char* const auxcaptions[recpanel::auxkeys] = {"A1", "A2", "A3", "A4", "V", "A", "I"};
constexpr int gap = 4;
constexpr int columns = 8;

qvkey* makekey(QWidget* parent) {
    auto* k = new qvkey(parent);
    k->setlayoutdefaults();
    return k;
}

// Position, width and height of a key; the caption size follows the height.
void place(qvkey* k, int left, int top, int width, int height) {
    k->setGeometry(left, top, width, height);
    k->setheight(height);
}

}  // namespace

recpanel::recpanel(QWidget* parent) : QWidget(parent) {
    setGeometry(32, 32, 352, 133);
    for (int i = 0; i < tracks; ++i) {
        qvkey* k = makekey(this);
        qvk_.push_back(k);
        connect(k, &qvkey::MouseDown, this, [this, i](int x, int y) { qvk_MouseDown(i, x, y); },
                Qt::DirectConnection);
    }
    for (int i = 0; i < auxkeys; ++i) {
        qvkey* k = makekey(this);
        areck_.push_back(k);
        connect(k, &qvkey::MouseDown, this, [this, i](int x, int y) { areck_MouseDown(i, x, y); },
                Qt::DirectConnection);
    }
    ArmAll_ = makekey(this);
    Editoff_ = makekey(this);
    editon_ = makekey(this);
    connect(ArmAll_, &qvkey::MouseDown, this, &recpanel::ArmAll_MouseDown, Qt::DirectConnection);
    connect(Editoff_, &qvkey::MouseDown, this, &recpanel::Editoff_MouseDown, Qt::DirectConnection);
    connect(editon_, &qvkey::MouseDown, this, &recpanel::editon_MouseDown, Qt::DirectConnection);
}

qvkey* recpanel::qvk(int i) const { return qvk_.at(static_cast<size_t>(i)); }
qvkey* recpanel::areck(int i) const { return areck_.at(static_cast<size_t>(i)); }

void recpanel::Event_Open() { alignsize(); }

void recpanel::alignsize() {
    const int R = (showarec ? 1 : 0) + (showonoff ? 1 : 0);
    const int rows = 3 + R;
    // Integer division drops the remainder: at 352 x 133 with both rows shown, h = (133 - 16) / 5
    // = 23 and w = (352 - 28) / 8 = 40, leaving 4 pixels unused at the right and 2 at the bottom.
    const int h = (height() - (rows - 1) * gap) / rows;
    const int w = (width() - (columns - 1) * gap) / columns;
    const int p = w + gap;
    const int q = h + gap;

    // Edit row: Arm All over columns 0-1, Edit Off over 3-4, Edit On over 6-7.
    const struct {
        qvkey* key;
        int column;
        const char* caption;
    } editrow[] = {{ArmAll_, 0, "Arm All"}, {editon_, 6, "Edit On"}, {Editoff_, 3, "Edit Off"}};
    for (const auto& e : editrow) {
        e.key->setVisible(showonoff);
        place(e.key, p * e.column, 0, 2 * w + gap, h);
        if (e.key != Editoff_) e.key->setcolor(QStringLiteral("red"));
        e.key->setcaption(QString::fromLatin1(e.caption));
    }
    Editoff_->setlit(true);

    const int auxtop = showonoff ? q : 0;
    for (int i = 0; i < auxkeys; ++i) {
        place(areck_[i], p * i, auxtop, w, h);
        areck_[i]->setcolor(QStringLiteral("red"));
        areck_[i]->setVisible(showarec);
        areck_[i]->setcaption(QString::fromLatin1(auxcaptions[i]));
    }

    for (int i = 0; i < tracks; ++i) {
        // R skips the optional rows; with both shown, key 9 lands in column 1 of row 2 + 1 = 3.
        place(qvk_[i], p * (i % columns), q * (R + i / columns), w, h);
        qvk_[i]->setcaption(QString::number(i + bank1 + 1));
        qvk_[i]->setcolor(QStringLiteral("red"));
    }

    for (int i = 0; i < bitmaplength - 1; ++i) reccmd[i] = 0;
}

void recpanel::updrectally() {
    // The bitmap has 80 bits, so bank1 may be at most 48: the last key then reads bit 8 + 48 + 23
    // = 79.
    for (int i = 0; i < tracks; ++i) qvk_[i]->setlit(qvsr::isbitset(reccmd, 8 + bank1 + i));
    for (int i = 0; i < auxkeys; ++i) areck_[i]->setlit(qvsr::isbitset(reccmd, i));
}

bool recpanel::qvk_MouseDown(int index, int, int) {
    qvk(index)->setlit(qvsr::xorbit(reccmd, 8 + bank1 + index));
    emit newkey(this);
    return false;
}

bool recpanel::areck_MouseDown(int index, int, int) {
    if (index == 6) return false;  // "I" is shown, never toggled by its key
    areck(index)->setlit(qvsr::xorbit(reccmd, index));
    emit newkey(this);
    return false;
}

bool recpanel::ArmAll_MouseDown(int, int) {
    // The light itself holds the Arm All state. Track presses do not change it, so the next press
    // inverts the light, whatever the tracks show.
    ArmAll_->setlit(!ArmAll_->lit);
    const uint8_t v = ArmAll_->lit ? 0xFF : 0x00;
    // Filling whole elements also sets the "I" bit, which its own key cannot do.
    for (int i = 0; i < bitmaplength - 1; ++i) reccmd[i] = v;
    updrectally();
    emit newkey(this);
    return false;
}

bool recpanel::Editoff_MouseDown(int, int) {
    Editonoff(false);
    return false;
}

bool recpanel::editon_MouseDown(int, int) {
    Editonoff(true);
    return false;
}

void recpanel::Edittally(bool b) {
    editonf = b;
    editon_->setlit(b);
    Editoff_->setlit(!b);
}

void recpanel::Editonoff(bool b) {
    // The state is set before the signal because the owner's response picks 4E or 4F from editonf.
    // The signal goes out even when the state was already b.
    Edittally(b);
    if (b)
        emit newediton(this);
    else
        emit neweditoff(this);
}

void recpanel::setwidth(int32_t w) {
    resize(w, height());
    alignsize();
}

void recpanel::setheight(int32_t h) {
    resize(width(), h);
    alignsize();
}

void recpanel::setwh(int32_t w, int32_t h) {
    resize(w, h);
    alignsize();
}
