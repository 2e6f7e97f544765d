// Universal real-time senders: MMC transport, reverse play and locate, MTC full frame.
#include "midisr.h"

namespace midisr {

namespace {

void send(MemoryBlock& mb) { gethost().outlong(mb); }

// The decimal number that the two characters of tc from pos begin with (0 when none).
uint8_t field(const std::string& tc, size_t pos) {
    int v = 0;
    for (size_t i = pos; i < pos + 2 && i < tc.size() && tc[i] >= '0' && tc[i] <= '9'; ++i)
        v = v * 10 + (tc[i] - '0');
    return static_cast<uint8_t>(v);
}

// hours (with the time-type bits), minutes, seconds, frames (the last two characters).
struct timefields {
    uint8_t hh, mm, ss, ff;
};

timefields fields(const std::string& tc) {
    size_t last = tc.size() >= 2 ? tc.size() - 2 : 0;
    return {static_cast<uint8_t>(field(tc, 0) + midistd), field(tc, 3), field(tc, 6), field(tc, last)};
}

uint8_t mmccode(int32_t code) {
    switch (code) {
        case 1: return 0x01;
        case 2: return 0x09;
        case 3: return 0x02;
        case 5: return 0x04;
        case 6: return 0x05;
        case 18: return 0x06;
        case 19: return 0x07;
        default: return 0x00;
    }
}

}  // namespace

void midicmd1(int32_t code) {
    MemoryBlock mb{0xF0, 0x7F, midiidbyte, 0x06, mmccode(code), 0xF7};
    send(mb);
}

void krvsplay() {
    MemoryBlock mb{0xF0, 0x7F, midiidbyte, 0x06, 0x45, 0x03, 0x41, 0x00, 0x00, 0xF7};
    send(mb);
}

void midilocate(const std::string& tc) {
    timefields t = fields(tc);
    MemoryBlock mb{0xF0, 0x7F, midiidbyte, 0x06, 0x44, 0x06, 0x01, t.hh, t.mm, t.ss, t.ff, 0x00, 0xF7};
    send(mb);
}

void midifulltc(const std::string& tc) {
    timefields t = fields(tc);
    MemoryBlock mb{0xF0, 0x7F, midiidbyte, 0x01, 0x01, t.hh, t.mm, t.ss, t.ff, 0xF7};
    send(mb);
}

}  // namespace midisr
