// Reply decoder: applies one complete system-exclusive message to the windows and logs it.
// A message too short for the fixed positions its kind reads is ignored: nothing is read
// outside the buffer, nothing changes and no line is written.
#include <algorithm>

#include "midisr.h"
#include "qvsr.h"

namespace midisr {

namespace {

// The line ends with the main window's position when withposition is set; it is read only
// when the line is written.
void monitor(const MemoryBlock& mb, int32_t count, const std::string& tail, bool withposition = false) {
    host& h = gethost();
    if (!h.eListin_visible()) return;
    int32_t n = std::max(0, std::min(count, mb.size()));
    std::string line = qvsr::hexline("parsesysx: ", mb, n, tail);
    if (withposition) (line += ' ') += h.mpoz_caption();
    h.eListin_insertrow0(line);
}

// Two characters per value, '0' + v div 10 then '0' + v mod 10; values of 100 or more
// give a non-digit in front.
std::string pair(int32_t v) {
    return {static_cast<char>(48 + v / 10), static_cast<char>(48 + v % 10)};
}

// Buffer size a private reply of this code needs for the positions it reads.
int32_t privateneeds(uint8_t code, int32_t n) {
    switch (code) {
        case revisionreply: return n == 6 ? 11 : 15;
        case gpinreply:
        case gpinreport: return 6;
        case unitconfigreply:
        case ifconfigreply:
        case midiconfig0reply:
        case midiconfig2reply: return std::max(6, 5 + n);
        default: return 5;
    }
}

std::string revision(MemoryBlock& mb) {
    host& h = gethost();
    auto hx = [&](int i) { return qvsr::byte2hex(mb.byte(i)); };
    h.corerev_setcaption("Core " + hx(7) + "." + hx(8) + " Build " + hx(9) + "." + hx(10) + " HW " + hx(5) +
                         "." + hx(6));
    if (mb.byte(4) == 6) {
        h.mainrev_setcaption("");
    } else {
        h.mainrev_setcaption("Main " + hx(11) + "." + hx(12) + " Build " + hx(13) + "." + hx(14));
        h.setfrqrev(false);
        if (mb.byte(11) < 2)
            h.Setrev0();
        else
            h.Setrev2();
    }
    return " revision data";
}

std::string configuration(MemoryBlock& mb, ConfigBlock& block, const std::string& text) {
    int32_t n = mb.byte(4);
    int32_t first = mb.byte(5);
    for (int32_t i = 0; i <= n - 2; ++i) block.set(first + i, mb.byte(6 + i));
    gethost().updconf();
    return text;
}

// Acts on a private reply (already unpacked) and returns its message text.
std::string privatereply(MemoryBlock& mb) {
    host& h = gethost();
    switch (mb.byte(3)) {
        case revisionreply: return revision(mb);
        case gpinreply:
        case gpinreport: h.gpin_display(mb.byte(5)); return " GPI Input data";
        case unitconfigreply: return configuration(mb, h.Uconfig(), " unit config");
        case ifconfigreply: return configuration(mb, h.iconfig(), " interface config data");
        case midiconfig0reply:
        case midiconfig2reply: return configuration(mb, h.mconfig(), " midi config data");
        case syncerror: return " Sync Error";
        case systemstatus: return " System Status";
        case errormessage: return " Error Message";
        case rs422status: return " RS422 Status";
        case rs422recrdy: return " RS422 Rec Rdy";
        case midirecrdy: return " Midi Rec Rdy";
        default: return "";
    }
}

std::string fullframe(const MemoryBlock& mb) {
    uint8_t hr = mb.byte(5);
    std::string pos = pair(hr & 0x1F) + ":" + pair(mb.byte(6)) + ":" + pair(mb.byte(7)) + ":" + pair(mb.byte(8));
    static const char* const letters[] = {" F ", " P ", " D ", " N "};
    std::string letter = hr / 32 < 4 ? letters[hr / 32] : "";
    gethost().updpoz(pos);
    qfh = qfm = qfs = qff = 99;
    return "Full Position " + pos + letter;
}

}  // namespace

void parsesysx(MemoryBlock& mb, int32_t count) {
    if (mb.size() < 2) return;
    uint8_t kind = mb.byte(1);
    if (kind == 0) return;
    host& h = gethost();
    if (kind == 0x7E) {
        if (mb.size() < 4) return;
        uint8_t code = mb.byte(3);
        if (code == nak) return;
        if (code == ack) {
            if (downfw) binsend();
            return;
        }
        if (mb.size() < 5 || mb.size() < privateneeds(code, mb.byte(4))) return;
        m72h8(mb);
        monitor(mb, count, privatereply(mb), true);
    } else if (kind == 0x7F) {
        if (mb.size() < 4) return;
        std::string text;
        switch (mb.byte(3)) {
            case 0x01:
                if (mb.size() < 9) return;
                text = fullframe(mb);
                break;
            case 0x06:
                text = h.Mmccmd(mb);
                if (text.empty()) text = " Midi Command";
                break;
            case 0x07:
                text = h.Mmctally(mb);
                if (text.empty()) text = " Midi Tally";
                break;
            default: break;
        }
        monitor(mb, count, text);
    } else {
        monitor(mb, count, "");
    }
}

}  // namespace midisr
