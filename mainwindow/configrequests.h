#pragma once
// The read requests that fetch the unit's three configuration blocks.
#include <cstdint>
#include <vector>

namespace tables {

struct configrequest {
    uint8_t code;
    uint8_t offset;
};

// In sending order: the unit block from offsets 0 and 8, the interface block from 0, 8 and 16,
// then the MIDI block (its request code as the firmware generation gives it) from 0 and 8.
std::vector<configrequest> configrequests(int32_t midiblockcode);

}  // namespace tables
