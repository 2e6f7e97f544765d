// libFuzzer target over the MIDI input entry point. The input is a run of packets, each
// preceded by a control byte: its low six bits give the packet's length, its top bit hands
// the packet to the text entry point instead (as the second back end does).
#include <cstddef>
#include <cstdint>
#include <string>

#include "midisr.h"
#include "recordinghost.h"

namespace {

// Answers MMC traffic as the track-arm window does, converting track bitmaps it receives.
std::string answer(MemoryBlock& mb, bool command) {
    if (mb.size() > 6 && (mb.byte(4) == 0x40 || mb.byte(4) == 0x4E || mb.byte(4) == 0x4F)) {
        MemoryBlock bits(16);
        midisr::midi2p2(mb, bits);
        MemoryBlock image{0x04, 0x00, bits.byte(0), bits.byte(1), bits.byte(2), bits.byte(3), 0, 0, 0, 0, 0, 0};
        MemoryBlock reply(20);
        midisr::p2midi(image, reply, command);
        return command ? "Read Track Arm" : "Track Arm";
    }
    return std::string();
}

RecordingHost& fuzzhost() {
    static RecordingHost* h = [] {
        auto* r = new RecordingHost;
        r->onmmccmd = [](MemoryBlock& mb) { return answer(mb, true); };
        r->onmmctally = [](MemoryBlock& mb) { return answer(mb, false); };
        midisr::sethost(r);
        midisr::init();
        return r;
    }();
    return *h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RecordingHost& h = fuzzhost();
    size_t i = 0;
    while (i < size) {
        uint8_t control = data[i++];
        size_t len = control & 0x3F;
        if (len > size - i) len = size - i;
        try {
            if (control & 0x80) {
                midisr::parsemidistr(std::string(reinterpret_cast<const char*>(data + i), len));
            } else {
                MemoryBlock packet(data + i, static_cast<int>(len));
                midisr::parsemidimb3(packet);
            }
        } catch (const OutOfBoundsException&) {
            // the application's event handler reports it; the next packet goes on
        }
        i += len;
    }
    h.clear();
    return 0;
}
