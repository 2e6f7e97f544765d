#pragma once
// Received packets on their way from the MIDI service's thread to the event thread, in
// arrival order and without loss. One producer (the service's thread) pushes, one consumer
// (the event thread) pops. A push copies the packet once into a lock-free ring and takes no
// lock and allocates nothing; only when the ring is full do packets wait in a locked overflow
// list, until the consumer has caught up.
//
// A push answers whether the consumer must be woken: true for the first packet after the
// consumer called startdrain(), so that one wake-up covers a whole burst.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "memoryblock.h"

namespace midikit {

class packetqueue {
public:
    // Capacity of the ring in bytes, rounded up to a power of two; each packet takes its
    // length plus 4.
    explicit packetqueue(size_t capacity = size_t(1) << 20);

    // Service thread. Empty packets are not queued (and wake nobody).
    bool push(const uint8_t* data, size_t length);

    // Event thread: called by the woken consumer before it pops, so that a packet pushed
    // from then on wakes it again.
    void startdrain() { wakeup_.store(false); }
    // Event thread: a consumer that stops before the queue is empty claims the next wake-up
    // itself; true when it must arrange it (no push has since).
    bool claimwakeup() { return !wakeup_.exchange(true); }
    // Event thread: the oldest packet, or false when none is waiting.
    bool pop(MemoryBlock& packet);

    // How many packets have waited in the overflow list so far (tests read it).
    size_t overflowed() const { return overflowed_.load(std::memory_order_relaxed); }

private:
    bool ringwrite(const uint8_t* data, size_t length);
    bool ringread(MemoryBlock& packet);
    void copyin(uint64_t at, const void* from, size_t n);
    void copyout(uint64_t at, void* to, size_t n) const;

    std::vector<uint8_t> ring_;
    std::vector<uint8_t> unwrapped_;  // consumer's copy of a packet that wraps around the ring
    const uint64_t mask_;
    std::atomic<uint64_t> head_{0};  // written by the producer: end of the last whole packet
    std::atomic<uint64_t> tail_{0};  // written by the consumer: start of the next packet
    std::atomic<bool> wakeup_{false};
    // Set by the producer when a packet did not fit; from then on packets go to overflow_
    // (behind every packet in the ring) until the consumer has emptied both.
    std::atomic<bool> overflowing_{false};
    std::mutex overflowlock_;
    std::deque<std::vector<uint8_t>> overflow_;
    std::atomic<size_t> overflowed_{0};
};

}  // namespace midikit
