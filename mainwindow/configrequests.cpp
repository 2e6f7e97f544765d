/*
 * Builds a fixed list of seven code and offset pairs; only the last two vary, taking
 * midiblockcode's low byte.
 */
#include "configrequests.h"

#include "codes.h"

namespace tables {

std::vector<configrequest> configrequests(int32_t midiblockcode) {
    const auto midi = static_cast<uint8_t>(midiblockcode & 0xFF);
    return {{midisr::rqunitconfig, 0}, {midisr::rqunitconfig, 8}, {midisr::rqifconfig, 0},
            {midisr::rqifconfig, 8},   {midisr::rqifconfig, 16},  {midi, 0}, {midi, 8}};
}

}  // namespace tables
