// MTC quarter-frame decoder: sequence check, capture display, assembly of the position and
// the frame/second continuity check after each complete cycle of eight pieces.
#include "midisr.h"
#include "qvsr.h"

namespace midisr {

namespace {

std::string pair(int32_t v) {
    return {static_cast<char>(0x30 + v / 10), static_cast<char>(0x30 + v % 10)};
}

void setnibble(int32_t& field, bool high, int32_t data) {
    field = high ? (data << 4) | (field & 0x0F) : (field & ~0x0F) | data;
}

void capture(host& h, uint8_t b, int32_t piece) {
    if (!h.mtcbox_visible()) return;
    int row = h.allmtc_listindex();
    if (row != 8 && row != piece) return;
    if (!h.mtccapture_value() && mtcindex == 0) return;
    h.mtcstr_settext(mtcindex, qvsr::byte2hex(b));
    mtcindex = (mtcindex + 1) % 24;
}

void complete(host& h, int32_t data) {
    qfh = data * 16 | (qfh & 0x0F);
    // Rate code and hours are taken from every merged hours byte, 0x63 included: that value
    // is hour 3 at 30 fps, not a field left unfilled.
    qfstd = (qfh & 0x60) / 32;
    qfh &= 0x1F;
    std::string pos = pair(qfh) + ":" + pair(qfm) + ":" + pair(qfs) + ":" + pair(qff);
    static const char* const letters[] = {"F ", "P ", "D ", "N "};
    if (h.mtccapture_value() && h.eListin_visible())
        h.eListin_insertrow0("MTCpoz: " + std::string(letters[qfstd]) + pos);

    static const int32_t fps[] = {24, 25, 30, 30};
    lastfrm += 2;
    if (lastfrm > fps[qfstd] - 1) {
        lastfrm -= fps[qfstd];
        ++lastsec;
    }
    if (lastsec > 59) lastsec = 0;
    if (qff != lastfrm) {
        h.Frmerr();
        lastfrm = qff;
    }
    if (qfs != lastsec) {
        h.Secerr();
        lastsec = qfs;
    }
    qff = qfs = qfm = qfh = 99;
    h.updpoz(pos);
}

}  // namespace

void parseMTC(uint8_t b) {
    host& h = gethost();
    int32_t piece = b / 16;
    int32_t data = b & 0x0F;

    int32_t expected = (mtclast + 1) & 7;
    mtclast = expected;
    if (piece != expected) {
        h.pointerr(piece, expected);
        mtclast = piece;
    }

    capture(h, b, piece);

    switch (piece) {
        case 0: setnibble(qff, false, data); break;
        case 1: setnibble(qff, true, data); break;
        case 2: setnibble(qfs, false, data); break;
        case 3: setnibble(qfs, true, data); break;
        case 4: setnibble(qfm, false, data); break;
        case 5: setnibble(qfm, true, data); break;
        case 6: setnibble(qfh, false, data); break;
        case 7: complete(h, data); break;
        default: break;
    }
}

}  // namespace midisr
