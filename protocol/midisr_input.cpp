// Input dispatch: sorts each received packet by its first byte and reassembles
// system-exclusive messages that arrive in pieces.
#include "midisr.h"

namespace midisr {

void init() { sysxmb = MemoryBlock(128); }

}  // namespace midisr
