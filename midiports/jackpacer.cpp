#include "jackpacer.h"

#include <chrono>
#include <thread>

#include "midiservice.h"

namespace midikit {

bool jackpacer::admit(const service& s, size_t n) {
    const size_t cost = n + 12;
    auto deadline = std::chrono::steady_clock::now() + sendpatience;
    for (;;) {
        const uint64_t now = s.cycles();
        if (now != cycle_) {
            const uint64_t ran = now > cycle_ ? now - cycle_ : 1;  // a new run counts from 0
            used_ = ran > used_ / percycle ? 0 : used_ - static_cast<size_t>(ran) * percycle;
            cycle_ = now;
            deadline = std::chrono::steady_clock::now() + sendpatience;
        }
        // A message larger than a cycle's share goes alone, and the cycles after it make up.
        if (used_ == 0 || used_ + cost <= percycle) {
            used_ += cost;
            return true;
        }
        if (s.lost() || std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

}  // namespace midikit
