// Received MMC commands drive the simulated device (rpoz, recpanel2); received responses
// drive the controller panel (recpanel1). Only the first command or field is decoded.
#include "midisr.h"
#include "recpanel.h"
#include "tckey.h"
#include "trackarmf.h"

namespace {

// The index of the message's end byte F7, or the buffer's size when it has none. The buffer
// may hold more than the message; nothing from the end on is read, and a case whose bytes
// are not all before it is not acted on.
int messageend(const MemoryBlock& mb) {
    for (int i = 1; i < mb.size(); ++i)
        if (mb.byte(i) == 0xF7) return i;
    return mb.size();
}

// Whether a track bitmap's count (at byte countat) and the bitmap bytes after it that the
// conversion reads (as many as the count gives, at most ten) all lie before the end.
bool bitmapcomplete(const MemoryBlock& mb, int end, int countat) {
    if (countat >= end) return false;
    const int n = mb.byte(countat) < 10 ? mb.byte(countat) : 10;
    return countat + n < end;
}

// The panels' bitmap of a received track-arm command or response.
MemoryBlock bitmapof(const MemoryBlock& mb) {
    MemoryBlock scratch(16);
    midisr::midi2p2(mb, scratch);
    return scratch;
}

}  // namespace

std::string trackarmf::Mmccmd(MemoryBlock& mb) {
    const int end = messageend(mb);
    if (end <= 4) return "";
    switch (mb.byte(4)) {
        case 0x01: rpoz_->cmdin(1); return "";
        case 0x02:
        case 0x03: rpoz_->cmdin(3); return "";
        case 0x04: rpoz_->cmdin(5); return "";
        case 0x05: rpoz_->cmdin(6); return "";
        case 0x09: rpoz_->cmdin(2); return "";
        case 0x06: recpanel2_->Editonoff(true); return "";
        case 0x07: recpanel2_->Editonoff(false); return "";
        case 0x40:  // WRITE
            if (end <= 6) return "MMC Write";
            switch (mb.byte(6)) {
                case 0x04: return "Write Offset";
                case 0x4F:
                    if (bitmapcomplete(mb, end, 7)) recpanel2_->parserecmb(bitmapof(mb));
                    return "Write Track Arm";
                case 0x53: return "Write Input Monitor";
                case 0x62: return "Write Track Mute";
                default: return "MMC Write";
            }
        case 0x42:  // READ
            if (end <= 6) return "MMC Read";
            switch (mb.byte(6)) {
                case 0x01: return "Read Selected position";
                case 0x04: return "Read Offset";
                case 0x48: return "Read Motion Tally";
                case 0x4D: return "Read Record Status";
                case 0x4E:
                    if (recpanel2_->editonf) sendtally();
                    return "Read Track Record";
                case 0x4F: sendtally(); return "Read Track Arm";
                case 0x53: return "Read Input Monitor";
                case 0x62: return "Read Track Mute";
                default: return "MMC Read";
            }
        case 0x44:  // LOCATE: target time in bytes 7 to 10
            if (end > 10) rpoz_->mmclocate(mb);
            return "MMC Locate";
        default: return "";
    }
}

std::string trackarmf::Mmctally(MemoryBlock& mb) {
    const int end = messageend(mb);
    if (end <= 4) return "";
    const uint8_t field = mb.byte(4);
    switch (field) {
        case 0x04: return "Offset";
        case 0x4E:
        case 0x4F:
            if (bitmapcomplete(mb, end, 5)) {
                recpanel1_->parserecmb(bitmapof(mb));
                recpanel1_->Edittally(field == 0x4E);
            }
            return field == 0x4E ? "Track record" : "Track Arm";
        case 0x53: return "Write Input Monitor";
        case 0x62: return "Write Track Mute";
        default: return "";
    }
}
