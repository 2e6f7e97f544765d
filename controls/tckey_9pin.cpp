// 9-pin operations of the timecode key: received commands and status, built time and status replies.
#include <string>
#include <vector>

#include "qvsr.h"
#include "tckey.h"

namespace {
// Byte i of a received message; past its end an out-of-bounds error.
uint8_t at(const std::vector<uint8_t>& msg, size_t i) {
    if (i >= msg.size())
        throw OutOfBoundsException("9-pin message byte " + std::to_string(i) + " outside size " +
                                   std::to_string(msg.size()));
    return msg[i];
}
}  // namespace

// Takes the position back from the text shown, so any fraction of a frame is lost.
void tckey::setstd(int32_t v) {
    tcstd = v;
    frames = qvsr::str2frms(caption.toLatin1().toStdString());
    update();
}

void tckey::inc() {
    frames = frames + 1;
    update();
}

void tckey::dec() {
    frames = frames - 1;
    update();
}

// Leaves speed alone, so a tally learned from received status does not make adjpoz() move the
// position.
void tckey::settally(int32_t v) {
    if (v == tally) return;
    tally = v;
    tallychange = true;
}

// Byte 5 leads the text and byte 2 ends it, so the message needs at least six bytes.
void tckey::parsepoztally(const std::vector<uint8_t>& msg) {
    // Time bytes come frames first; read them all before moving.
    const std::string tc = qvsr::bcd2text(at(msg, 5)) + ":" + qvsr::bcd2text(at(msg, 4)) + ":" +
                           qvsr::bcd2text(at(msg, 3)) + ":" + qvsr::bcd2text(at(msg, 2));
    setpoz(QString::fromLatin1(tc.c_str()));
}

void tckey::parsestatus(const std::vector<uint8_t>& msg) {
    // The low four bits of byte 0 count the data bytes, which start at index 2 and fill the status
    // bytes from 0 up.
    const int n = at(msg, 0) & 0x0F;
    bool changed = false;
    for (int i = 0; i < n; ++i) {
        const uint8_t b = at(msg, static_cast<size_t>(i) + 2);
        if (status(i) != b) {
            statusarray_[i] = b;
            changed = true;
        }
    }
    if (!changed) return;
    statuschange = true;
    statstr.clear();
    // Later tests overwrite earlier ones: 0x30 shows "No Ref", and the Local bit wins over both
    // others.
    if (statusarray_[0] & 0x20) statstr = QStringLiteral("No Tape");
    if (statusarray_[0] & 0x10) statstr = QStringLiteral("No Ref");
    if (statusarray_[0] & 0x01) statstr = QStringLiteral("Local");
    // The mask leaves out record bit 0x02, so 0x81 and 0x83 both reduce to 0x01 and set tally 3.
    switch (statusarray_[1] & 0x3D) {
    case 0x01: settally(3); break;
    case 0x04: settally(5); break;
    case 0x08: settally(6); break;
    case 0x20: settally(1); break;
    default: break;
    }
    record = (statusarray_[1] & 0x02) || (statusarray_[4] & 0x10);
    cued = (statusarray_[2] & 0x01) != 0;
}

std::string tckey::buildpoztally(uint8_t) {
    std::string s("\x74\x04", 2);
    qvsr::appendtcstr(s, caption.toLatin1().toStdString());
    return s;
}

// The high four bits of b give the first status byte and the low four the count: 0x12 answers
// 0x72, 0x20, then status bytes 1 and 2. A range running past byte 15 throws.
std::string tckey::buildstatustally(uint8_t b) {
    const int start = b / 16, n = b & 0x0F;
    std::string s;
    s += static_cast<char>(0x70 + n);
    s += static_cast<char>(0x20);
    for (int i = start; i < start + n; ++i) s += static_cast<char>(status(i));
    return s;
}

void tckey::rec2status(const std::vector<uint8_t>& a) {
    statusarray_[5] = at(a, 0);
    statusarray_[12] = at(a, 1);
}

// Unlike cmdin(18) this does not look at speed, so record can be set while halted; the next
// cmdin() clears it unless speed is 100.
void tckey::setrecord(bool b) {
    record = b;
    updstatusarray();
}

void tckey::s9in2x(const std::vector<uint8_t>& msg) {
    switch (at(msg, 1)) {
    case 0x00: cmdin(1); break;
    case 0x01: cmdin(3); break;
    case 0x10: cmdin(5); break;
    case 0x20: cmdin(6); break;
    case 0x21:
        if (at(msg, 2) == 0x40) cmdin(4);
        break;
    case 0x31:
        // Code 11 sets speed to 0 before the position jumps, so adjpoz() then stays on the cue
        // point.
        cmdin(11);
        parsepoztally(msg);
        break;
    case 0x64: setrecord(false); break;
    case 0x65: setrecord(true); break;
    default: break;
    }
}
