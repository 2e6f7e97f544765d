// Private system-exclusive requests and writes (F0 7E id cc n data F7) and their 7-bit packing.
#include "midisr.h"

namespace midisr {

namespace {

void send(MemoryBlock& mb) { gethost().outlong(mb); }

// A byte of 0x80 or more inside these unpacked messages would be a status byte and
// break the message on the wire, so such a request is not sent.
bool isdata(uint8_t b) { return b < 0x80; }

}  // namespace

void cmd7e(uint8_t cmd) {
    MemoryBlock mb{0xF0, 0x7E, midiidbyte, cmd, 0x00, 0xF7};
    send(mb);
}

void rqconfig(uint8_t code, uint8_t offset) {
    if (!isdata(offset)) return;
    MemoryBlock mb{0xF0, 0x7E, midiidbyte, code, 0x01, offset, 0x00, 0xF7};
    send(mb);
}

void setconfig(uint8_t block, uint8_t offset, uint8_t value) {
    if (update || !isdata(offset) || !isdata(value)) return;
    MemoryBlock mb{0xF0, 0x7E, midiidbyte, block, 0x02, offset, value, 0x00, 0xF7};
    send(mb);
    cmd7e(configwritten);
}

void midi8bit(MemoryBlock& mb) {
    mb.setbyte(0, 0xF0);
    mb.setbyte(1, 0x7E);
    mb.setbyte(2, midiidbyte);
    int32_t n = mb.byte(4);
    int32_t groups = n / 7 + (n % 7 != 0 ? 1 : 0);
    for (int32_t g = 0; g < groups; ++g) h82m7(mb, 5 + 8 * g, 7 * (g + 1) <= n ? 7 : n - 7 * g);
    mb.setbyte(n + groups + 5, 0xF7);
    mb.setsize(n + groups + 6);
    send(mb);
}

void h82m7(MemoryBlock& mb, int32_t start, int32_t size) {
    uint8_t high = 0;
    for (int32_t i = 0; i < size; ++i) {
        high = static_cast<uint8_t>(high << 1);
        uint8_t b = mb.byte(start + i);
        if (b & 0x80) {
            high |= 0x01;
            mb.setbyte(start + i, b & 0x7F);
        }
    }
    mb.setbyte(start + size, high);
}

void m7h8(MemoryBlock& mb, int32_t size, int32_t source, int32_t dest) {
    if (source + size >= mb.size()) return;
    uint8_t bits = static_cast<uint8_t>(mb.byte(source + size) << (7 - size));
    for (int32_t i = 0; i < size; ++i) {
        bits = static_cast<uint8_t>(bits << 1);
        uint8_t b = mb.byte(source + i);
        mb.setbyte(dest + i, (bits & 0x80) ? static_cast<uint8_t>(b + 128) : b);
    }
}

void m72h8(MemoryBlock& mb) {
    int32_t n = mb.byte(4);
    int32_t source = 5, dest = 5;
    while (n > 7) {
        m7h8(mb, 7, source, dest);
        source += 8;
        dest += 7;
        n -= 7;
    }
    if (n != 0) m7h8(mb, n, source, dest);
}

}  // namespace midisr
