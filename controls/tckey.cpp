// Timecode key: position, simulated transport and its status bytes.
#include "tckey.h"

#include "keybd.h"
#include "qvsr.h"

namespace {
std::string latin1(const QString& s) { return s.toLatin1().toStdString(); }
QString fromlatin1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<int>(s.size())); }
}  // namespace

tckey::tckey(QWidget* parent) : qvkey(parent) {}

uint8_t tckey::status(int i) const {
    if (i < 0 || i >= statuslength)
        throw OutOfBoundsException("status byte " + std::to_string(i) + " outside 0..15");
    return statusarray_[i];
}

void tckey::setstatus(int i, uint8_t v) {
    status(i);  // bounds check
    statusarray_[i] = v;
}

void tckey::setframes(double v) {
    frames = v;
    update();
}

// This hides QWidget::update(). The cast drops the fraction, so frames at 12.75 shows as frame 12
// while frames itself keeps it.
void tckey::update() {
    caption = fromlatin1(qvsr::frms2str(static_cast<int32_t>(frames)));
    redraw();
}

void tckey::setpoz(const QString& tc) {
    frames = qvsr::str2frms(latin1(tc));
    update();
}

// The division is between integers: speed 3000 moves 30 frames a step and -100 moves one frame
// back.
void tckey::adjpoz() {
    if (speed == 0) return;
    setframes(frames + speed / 100);
    emit tcchange(caption);
}

// Leaves frames alone, so the next update() replaces this text with whatever frames holds.
void tckey::init() {
    lit = true;
    caption = QStringLiteral("00:00:00:00");
}

void tckey::cmdin(int32_t code) {
    static const struct { int32_t code, tally, speed; } moves[] = {
        {1, 1, 0}, {2, 2, 0}, {3, 3, 100}, {4, 4, -100}, {5, 5, 3000}, {6, 6, -3000}, {11, 1, 0},
    };
    for (const auto& m : moves)
        if (m.code == code) {
            tally = m.tally;
            speed = m.speed;
        }
    if (code == 11) cued = true;
    if (code == 18) record = true;
    if (code == 19) record = false;
    // Tested after the codes above so that speed decides: code 18 while halted leaves record
    // false, and code 5 (speed 3000) ends both cue and record.
    if (speed != 0) cued = false;
    if (speed != 100) record = false;
    updstatusarray();
}

void tckey::updstatusarray() {
    static const uint8_t bytes[7][2] = {
        {0, 0}, {0xA0, 0x02}, {0x80, 0x12}, {0x81, 0x80}, {0x80, 0x0C}, {0x84, 0x00}, {0x88, 0x04},
    };
    // Rewriting both bytes from the table drops the old record and cue bits before they are added
    // again below: tally 3 with record gives 0x81 | 0x02 = 0x83.
    if (tally >= 1 && tally <= 6) {
        statusarray_[1] = bytes[tally][0];
        statusarray_[2] = bytes[tally][1];
    }
    if (record) {
        statusarray_[1] |= 0x02;
        statusarray_[4] = 0x10;
    } else {
        statusarray_[4] = 0x00;
    }
    if (cued) statusarray_[2] |= 0x01;
}

void tckey::Locate() {
    keybd& k = keybd::instance();
    k.poz()->setcaption(lastloc);
    k.ShowModal();
    // Without a valid entry the transport, the position and lastloc stay as they were.
    if (!k.kvalid) return;
    cmdin(11);
    lastloc = k.poz()->caption;
    setpoz(lastloc);
}

// The masks cut off the bits above each number, so an hours byte of 0x21 gives hour 1.
void tckey::mmclocate(const MemoryBlock& mb) {
    // Read every field before touching the position: a short block changes nothing.
    const int32_t h = mb.byte(7) & 0x1F, m = mb.byte(8) & 0x3F, s = mb.byte(9) & 0x3F, f = mb.byte(10) & 0x1F;
    frames = qvsr::tc2frm(h, m, s, f);
    update();
}
