/*
 * Keeps a non-owning pointer to the installed host; gethost() throws while it is null.
 */
#include <stdexcept>

#include "host.h"

namespace midisr {

namespace {
host* current = nullptr;
}

void sethost(host* h) { current = h; }

host& gethost() {
    if (!current) throw std::logic_error("midisr: no host installed");
    return *current;
}

}  // namespace midisr
