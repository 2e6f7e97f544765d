/*
 * Queues packets in a byte ring as records of a 4-byte length and the data, with a locked list
 * behind it for what does not fit. head_ and tail_ count bytes ever written and read; only the
 * mask turns them into ring positions, so their difference is the space in use. push() tries the
 * ring first, and pop() empties it before touching the list, which keeps arrival order.
 */
#include "packetqueue.h"

#include <algorithm>
#include <cstring>

namespace midikit {

namespace {
constexpr size_t lengthsize = sizeof(uint32_t);

// Positions in the ring are taken modulo its size by a mask.
size_t poweroftwo(size_t atleast) {
    size_t n = 1;
    while (n < atleast) n <<= 1;
    return n;
}
}  // namespace

// mask_ may read ring_.size() because ring_ is declared, and so built, first.
packetqueue::packetqueue(size_t capacity) : ring_(poweroftwo(capacity)), mask_(ring_.size() - 1) {}

void packetqueue::copyin(uint64_t at, const void* from, size_t n) {
    const size_t start = static_cast<size_t>(at & mask_);
    // A record may run over the end: in a 16-byte ring, 4 bytes at position 30 start at 14, so 2
    // go there and 2 to the front.
    const size_t first = std::min(n, ring_.size() - start);
    std::memcpy(ring_.data() + start, from, first);
    std::memcpy(ring_.data(), static_cast<const uint8_t*>(from) + first, n - first);
}

void packetqueue::copyout(uint64_t at, void* to, size_t n) const {
    const size_t start = static_cast<size_t>(at & mask_);
    const size_t first = std::min(n, ring_.size() - start);
    std::memcpy(to, ring_.data() + start, first);
    std::memcpy(static_cast<uint8_t*>(to) + first, ring_.data(), n - first);
}

bool packetqueue::ringwrite(const uint8_t* data, size_t length) {
    const uint64_t head = head_.load(std::memory_order_relaxed);
    const uint64_t free = ring_.size() - (head - tail_.load(std::memory_order_acquire));
    // An empty 16-byte ring takes 12 data bytes; 13 go to the overflow list.
    if (length > UINT32_MAX || lengthsize + length > free) return false;
    const uint32_t n = static_cast<uint32_t>(length);
    copyin(head, &n, lengthsize);
    copyin(head + lengthsize, data, length);
    // Published only once length and data are in place. The sequentially consistent order with
    // wakeup_ means that either the draining consumer sees this packet or push() finds the flag
    // cleared.
    head_.store(head + lengthsize + length);
    return true;
}

bool packetqueue::ringread(MemoryBlock& packet) {
    const uint64_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load()) return false;
    uint32_t n;
    copyout(tail, &n, lengthsize);
    const uint64_t at = tail + lengthsize;
    const size_t start = static_cast<size_t>(at & mask_);
    if (start + n <= ring_.size()) {
        packet.assign(ring_.data() + start, static_cast<int>(n));
    } else {
        unwrapped_.resize(n);
        copyout(at, unwrapped_.data(), n);
        packet.assign(unwrapped_.data(), static_cast<int>(n));
    }
    // Frees the space only after the packet has been taken, since the producer may overwrite it at
    // once.
    tail_.store(at + n, std::memory_order_release);
    return true;
}

bool packetqueue::push(const uint8_t* data, size_t length) {
    if (length == 0) return false;
    if (overflowing_.load() || !ringwrite(data, length)) {
        std::lock_guard<std::mutex> g(overflowlock_);
        overflow_.emplace_back(data, data + length);
        overflowing_.store(true);
        overflowed_.fetch_add(1, std::memory_order_relaxed);
    }
    return !wakeup_.exchange(true);
}

bool packetqueue::pop(MemoryBlock& packet) {
    if (ringread(packet)) return true;
    if (!overflowing_.load()) return false;
    std::lock_guard<std::mutex> g(overflowlock_);
    // The producer writes no more to the ring while it overflows: what the ring still holds is
    // older than the overflow list.
    if (ringread(packet)) return true;
    if (!overflow_.empty()) {
        const std::vector<uint8_t>& b = overflow_.front();
        packet.assign(b.data(), static_cast<int>(b.size()));
        overflow_.pop_front();
        return true;
    }
    // Ring and list are both empty here, so the next push may use the ring again without
    // overtaking anything.
    overflowing_.store(false);
    return false;
}

}  // namespace midikit
