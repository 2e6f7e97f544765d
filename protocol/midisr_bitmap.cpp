// Track-arm bitmap (9-pin data bytes) <-> MMC standard track bitmap, with the MMC framing.
// Track t is bit t + 7 of the track-arm bitmap and bit (t + 4) mod 7 of MMC byte (t + 4) div 7;
// the auxiliary keys map by a small table. Bytes beyond a buffer's end count as 0.
#include "midisr.h"

namespace midisr {

namespace {

constexpr int maxtracks = 64;

// Auxiliary bit of track-arm byte 0 -> bit of MMC byte r0 (-1: no MMC bit).
constexpr int auxmap[8] = {3, 4, 2, -1, 0, -1, -1, -1};

uint8_t at(const MemoryBlock& mb, int i) { return i >= 0 && i < mb.size() ? mb.byte(i) : 0; }

}  // namespace

void p2midi(const MemoryBlock& image, MemoryBlock& msg, bool response) {
    int n = at(image, 0) & 0x0F;
    if (n == 0) n = 1;
    // Bitmap bytes after byte 8 (tracks past 64) are not converted; the count follows the
    // bytes converted: n data bytes give n + 1 MMC bytes, which hold their highest track.
    int bytes = n < 9 ? n : 9;
    int cnt = bytes + 1;

    uint8_t r[10] = {};
    uint8_t aux = at(image, 2);
    for (int b = 0; b < 8; ++b)
        if (auxmap[b] >= 0 && (aux >> b & 1)) r[0] |= static_cast<uint8_t>(1 << auxmap[b]);
    for (int k = 1; k < bytes; ++k) {
        uint8_t v = at(image, 2 + k);
        for (int b = 0; b < 8; ++b) {
            if (!(v >> b & 1)) continue;
            int t = 8 * (k - 1) + b + 1 + 4;
            r[t / 7] |= static_cast<uint8_t>(1 << (t % 7));
        }
    }

    int first = response ? 6 : 8;
    MemoryBlock out(first + cnt + 1);
    out.setbyte(0, 0xF0);
    out.setbyte(1, 0x7F);
    out.setbyte(2, midiidbyte);
    if (response) {
        out.setbyte(3, 0x07);
        out.setbyte(4, 0x4F);
        out.setbyte(5, static_cast<uint8_t>(cnt));
    } else {
        out.setbyte(3, 0x06);
        out.setbyte(4, 0x40);
        out.setbyte(5, static_cast<uint8_t>(cnt + 2));
        out.setbyte(6, 0x4F);
        out.setbyte(7, static_cast<uint8_t>(cnt));
    }
    for (int k = 0; k < cnt; ++k) out.setbyte(first + k, r[k]);
    out.setbyte(first + cnt, 0xF7);
    msg = out;
}

void midi2p2(const MemoryBlock& msg, MemoryBlock& result) {
    bool command = at(msg, 3) == 0x06;
    int cnt = command ? at(msg, 7) : at(msg, 5);
    int first = command ? 8 : 6;
    auto r = [&](int k) -> uint8_t { return k < cnt ? at(msg, first + k) : 0; };

    uint8_t bitmap[9] = {};
    uint8_t r0 = r(0);
    for (int b = 0; b < 8; ++b)
        if (auxmap[b] >= 0 && (r0 >> auxmap[b] & 1)) bitmap[0] |= static_cast<uint8_t>(1 << b);
    for (int t = 1; t <= maxtracks; ++t)
        if (r((t + 4) / 7) >> ((t + 4) % 7) & 1) bitmap[1 + (t - 1) / 8] |= static_cast<uint8_t>(1 << ((t - 1) % 8));

    if (result.size() < 9) result.setsize(9);
    for (int i = 0; i < 9; ++i) result.setbyte(i, bitmap[i]);
}

}  // namespace midisr
