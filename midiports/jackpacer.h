#pragma once
// Sends into RtMidi's JACK output, which loses what it cannot carry without a word: a message
// longer than its ring of 16,384 bytes (a 4-byte length goes with each) is dropped at once, and
// its process callback moves all that is queued into the cycle's port buffer (about 32 KB, 12
// bytes of header per event) and drops the events that do not fit. The pacer refuses the first
// and lets a cycle take only a few kilobytes, so that even the writes of three cycles that meet
// in one callback fit.
#include <cstddef>
#include <cstdint>

namespace midikit {

class service;

class jackpacer {
public:
    // The longest message RtMidi's JACK output takes.
    static constexpr size_t longest = 16384 - 1 - 4;

    // Waits until a message of n bytes may be handed over in the current cycle of s; false
    // when the server ran no cycle for `sendpatience` or has gone.
    bool admit(const service& s, size_t n);

private:
    static constexpr size_t percycle = 4096;  // bytes a cycle takes, headers included
    uint64_t cycle_ = 0;
    size_t used_ = 0;  // bytes not yet covered by the cycles run since they were handed over
};

}  // namespace midikit
