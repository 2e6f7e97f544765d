// The panel's bitmap as MMC and 9-pin messages, and bitmaps taken from them. The bitmap is
// the 9-pin layout, so the 9-pin forms carry its elements unchanged.
#include "midisr.h"
#include "qvsr.h"
#include "recpanel.h"

namespace {

// Element i of a byte array; an index outside it throws and touches nothing.
template <typename Bytes>
auto& element(Bytes& v, int i) {
    if (i < 0 || i >= static_cast<int>(v.size()))
        throw OutOfBoundsException("array index " + std::to_string(i) + " outside size " +
                                   std::to_string(v.size()));
    return v[static_cast<size_t>(i)];
}

}  // namespace

MemoryBlock recpanel::buildmidi(bool response) const {
    // 9-pin image: 4 data bytes (auxiliary keys and tracks 1 to 24), elements 0 to 8 from byte 2.
    MemoryBlock image(12);
    for (int i = 0; i < bitmaplength - 1; ++i) image.setbyte(2 + i, reccmd[i]);
    image.setbyte(0, 4);
    MemoryBlock message(20);
    midisr::p2midi(image, message, response);
    if (response) {
        message.setbyte(3, 0x07);
        message.setbyte(4, editonf ? 0x4E : 0x4F);
    } else {
        message.setbyte(3, 0x06);
        message.setbyte(4, 0x40);
    }
    return message;
}

MemoryBlock recpanel::buildmidicmd() const { return buildmidi(false); }

MemoryBlock recpanel::buildmiditally() const { return buildmidi(true); }

void recpanel::parserecmb(const MemoryBlock& mb) {
    bool changed = false;
    for (int i = 0; i < 4; ++i) {
        const uint8_t b = mb.byte(i);
        if (reccmd[i] != b) {
            reccmd[i] = b;
            changed = true;
        }
    }
    if (!changed) return;
    updrectally();
    emit newtally(this);
}

void recpanel::setreccmd(const std::vector<uint8_t>& bytes, int32_t n) {
    const int count = n < bitmaplength - 1 ? n : bitmaplength - 1;
    for (int i = 0; i < count; ++i) reccmd[i] = element(bytes, i);
    updrectally();
}

std::string recpanel::buildcmd() const {
    std::string s{'\x44', '\x30'};
    for (int i = 0; i < 4; ++i) s += static_cast<char>(reccmd[i]);
    qvsr::appendsum(s);
    return s;
}

void recpanel::parsereccmd(const std::vector<uint8_t>& bytes) {
    const int n = element(bytes, 0) & 0x0F;
    for (int i = 0; i < n; ++i) element(reccmd, i) = element(bytes, i + 2);
    updrectally();
}

void recpanel::parserectally(const std::vector<uint8_t>& bytes) {
    const int n = element(bytes, 0) & 0x0F;
    bool changed = false;
    for (int i = 0; i < n; ++i) {
        const uint8_t b = element(bytes, i + 2);
        uint8_t& e = element(reccmd, i);
        if (e != b) {
            e = b;
            changed = true;
        }
    }
    if (changed) updrectally();
}

std::string recpanel::buildrectally(uint8_t t) const {
    const int n = t & 0x0F;
    const int start = t / 16;
    std::string s{static_cast<char>(0x70 + n), '\x30'};
    for (int i = 0; i < n; ++i) s += static_cast<char>(element(reccmd, start + i));
    return s;
}
