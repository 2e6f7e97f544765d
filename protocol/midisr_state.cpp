// Module state of the engine and its start values.
#include "midisr.h"

namespace midisr {

uint8_t midistd = 0x20;
uint8_t midiidbyte = 0x7F;
bool update = true;
int32_t sentlen = 0;
bool downfw = false;
int32_t mtcindex = 0;
int32_t mtclast = 0;
int32_t lastfrm = 0;
int32_t lastsec = 0;
int32_t qfstd = 2;
int32_t rqmconfig = rqmidiconfig0;
int32_t qff = 0, qfs = 0, qfm = 0, qfh = 0;
MemoryBlock sysxmb;
int32_t sysxlen = 0;
std::unique_ptr<std::istream> stream;

// Repeats the initialisers above by hand, so a new start value has to go in both places.
void reset() {
    midistd = 0x20;
    midiidbyte = 0x7F;
    update = true;
    sentlen = 0;
    downfw = false;
    mtcindex = 0;
    mtclast = 0;
    lastfrm = 0;
    lastsec = 0;
    qfstd = 2;
    rqmconfig = rqmidiconfig0;
    qff = qfs = qfm = qfh = 0;
    // Size 0 makes store() throw until init() or sysxstart() gives the buffer a size.
    sysxmb = MemoryBlock();
    sysxlen = 0;
    stream.reset();
}

}  // namespace midisr
