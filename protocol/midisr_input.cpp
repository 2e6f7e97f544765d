// Input dispatch: sorts each received packet by its first byte, writes the monitor lines of
// channel and real-time messages, and reassembles system-exclusive messages sent in pieces.
// A packet too short for the byte its status calls for (an empty packet, F1 alone) is ignored.
#include "midisr.h"
#include "qvsr.h"

namespace midisr {

namespace {

void monitor(const std::string& label, const MemoryBlock& packet) {
    host& h = gethost();
    if (h.eListin_visible()) h.eListin_insertrow0(qvsr::hexline(label, packet, packet.size()));
}

// Stores one byte at the fill count; past the buffer's end this throws and nothing advances.
void store(uint8_t b) {
    sysxmb.setbyte(sysxlen, b);
    ++sysxlen;
}

}  // namespace

void parsemidimb3(MemoryBlock& packet) {
    if (packet.size() == 0) return;
    if (packet.byte(0) & 0x80)
        parsemidi(packet);
    else
        sysxdata(packet);
}

void parsemidi(MemoryBlock& packet) {
    if (packet.size() == 0) return;
    uint8_t status = packet.byte(0);
    if (status >= 0xF8) {
        monitor("realtime: ", packet);
        return;
    }
    switch (status & 0xF0) {
        case 0x80: monitor("note off: ", packet); break;
        case 0xA0: monitor("poly key pressure: ", packet); break;
        case 0xB0: monitor("control change: ", packet); break;
        case 0xC0: monitor("program change: ", packet); break;
        case 0xD0: monitor("Channel Pressure: ", packet); break;
        case 0xE0: monitor("Pitch Wheel: ", packet); break;
        case 0xF0: parsesyscommon(packet); break;
        default: break;  // note-on and data bytes write no line
    }
}

void parsesyscommon(MemoryBlock& packet) {
    switch (packet.byte(0)) {
        case 0xF0:
            if (packet.size() > 3)
                parsesysx(packet, packet.size());
            else
                sysxstart(packet);
            break;
        case 0xF7:
            store(0xF7);
            parsesysx(sysxmb, sysxlen);
            break;
        case 0xF1:
            if (packet.size() > 1) parseMTC(packet.byte(1));
            break;
        default: break;
    }
}

void sysxstart(MemoryBlock& packet) {
    sysxlen = packet.size();
    sysxmb.setsize(64);
    for (int i = 0; i < packet.size(); ++i) sysxmb.setbyte(i, packet.byte(i));
}

void sysxdata(MemoryBlock& packet) {
    for (int i = 0; i < packet.size(); ++i) {
        uint8_t b = packet.byte(i);
        store(b);
        if (b == 0xF7) parsesysx(sysxmb, sysxlen);
    }
}

void parsemidistr(const std::string& msg) {
    if (msg.empty()) return;
    MemoryBlock mb(reinterpret_cast<const uint8_t*>(msg.data()), static_cast<int>(msg.size()));
    parsesysx(mb, mb.size());
}

void init() { sysxmb = MemoryBlock(128); }

}  // namespace midisr
