// The queue that carries received packets from the MIDI service's thread to the event thread:
// order, nothing lost across ring wrap-around and overflow, one wake-up per burst.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "packetqueue.h"

namespace {
// A packet whose bytes tell its sequence number and its length.
std::vector<uint8_t> packet(uint32_t seq, size_t length) {
    std::vector<uint8_t> p(length);
    for (size_t i = 0; i < length; ++i) p[i] = static_cast<uint8_t>(seq * 31 + i);
    return p;
}
size_t lengthof(uint32_t seq) { return 1 + (seq * 7919) % 300; }
}  // namespace

TEST(packetqueue, keepsorderthroughwraparoundandoverflow) {
    midikit::packetqueue q(64);
    uint32_t pushed = 0, popped = 0;
    MemoryBlock m;
    // Bursts larger than the ring, some packets larger than the whole ring, read part-way.
    for (int burst = 0; burst < 50; ++burst) {
        for (int i = 0; i < 1 + burst % 7; ++i, ++pushed) {
            const auto p = packet(pushed, pushed % 5 == 0 ? 100 : 1 + pushed % 23);
            q.push(p.data(), p.size());
        }
        for (int i = 0; i < burst % 4 && q.pop(m); ++i, ++popped)
            ASSERT_EQ(m.bytes(), packet(popped, m.size())) << popped;
    }
    while (q.pop(m)) {
        ASSERT_EQ(m.bytes(), packet(popped, m.size())) << popped;
        ++popped;
    }
    EXPECT_EQ(popped, pushed);
    EXPECT_GT(q.overflowed(), 0u);
    // Back on the ring once both were emptied: a fill of the whole ring overflows nothing.
    const size_t overflowed = q.overflowed();
    for (uint32_t seq = 0; seq < 4; ++seq) q.push(packet(seq, 12).data(), 12);  // 4 x (12 + 4)
    EXPECT_EQ(q.overflowed(), overflowed);
    for (uint32_t seq = 0; seq < 4; ++seq) {
        ASSERT_TRUE(q.pop(m));
        EXPECT_EQ(m.bytes(), packet(seq, 12)) << seq;
    }
    EXPECT_FALSE(q.pop(m));
}

// A packet that fits the ring's free space exactly goes on the ring; one that needs 1 to 4
// bytes more (its length field included) waits in the overflow list and leaves the oldest
// unread packet whole, wherever the ring's free space begins.
TEST(packetqueue, packetonebytetoolongforthefreespacewaits) {
    for (size_t offset : {size_t(0), size_t(13)}) {
        for (uint32_t over = 0; over <= 4; ++over) {
            midikit::packetqueue q(64);
            MemoryBlock m;
            if (offset > 0) {  // moves the free space's start
                q.push(packet(1, offset).data(), offset);
                ASSERT_TRUE(q.pop(m));
            }
            const auto oldest = packet(2, 20), next = packet(3, 36 + over);  // 24 + 40 + over bytes
            q.push(oldest.data(), oldest.size());
            q.push(next.data(), next.size());
            EXPECT_EQ(q.overflowed(), over == 0 ? 0u : 1u) << offset << " " << over;
            ASSERT_TRUE(q.pop(m));
            EXPECT_EQ(m.bytes(), oldest) << offset << " " << over;
            ASSERT_TRUE(q.pop(m));
            EXPECT_EQ(m.bytes(), next) << offset << " " << over;
            EXPECT_FALSE(q.pop(m));
        }
    }
}

// A capacity that is not a power of two is rounded up: the ring holds at least that many
// bytes and carries packets whole across its end.
TEST(packetqueue, capacityroundsuptoapoweroftwo) {
    for (size_t capacity : {size_t(100), size_t(3000)}) {
        midikit::packetqueue q(capacity);
        const size_t length = capacity / 4 - 4;  // four packets fill the capacity
        uint32_t seq = 0;
        MemoryBlock m;
        for (int round = 0; round < 9; ++round) {
            for (int i = 0; i < 4; ++i) {
                const auto p = packet(seq + i, length);
                q.push(p.data(), p.size());
            }
            for (int i = 0; i < 4; ++i, ++seq) {
                ASSERT_TRUE(q.pop(m));
                ASSERT_EQ(m.bytes(), packet(seq, length)) << capacity << " " << seq;
            }
        }
        EXPECT_EQ(q.overflowed(), 0u) << capacity;
    }
}

TEST(packetqueue, onewakeupperdrainandnoneforemptypackets) {
    midikit::packetqueue q(1024);
    const uint8_t b[3] = {0x90, 1, 2};
    EXPECT_FALSE(q.push(b, 0));
    EXPECT_TRUE(q.push(b, 3));
    EXPECT_FALSE(q.push(b, 3));  // a wake-up is already on its way
    q.startdrain();
    MemoryBlock m;
    EXPECT_TRUE(q.pop(m));
    EXPECT_TRUE(q.push(b, 3));  // pushed after the drain started: wakes again
    EXPECT_FALSE(q.claimwakeup());
    q.startdrain();
    EXPECT_TRUE(q.pop(m));
    EXPECT_TRUE(q.pop(m));
    EXPECT_FALSE(q.pop(m));
    EXPECT_TRUE(q.claimwakeup());  // a consumer that stops early arranges its own wake-up
}

// A producer thread floods the queue while the consumer reads only when woken, as the event
// thread does: every packet arrives, whole and in order, and no wake-up is missed.
TEST(packetqueue, concurrentfloodarriveswholeandinorder) {
    for (size_t capacity : {size_t(4096), size_t(1) << 20}) {
        midikit::packetqueue q(capacity);
        constexpr uint32_t total = 200000;
        std::mutex lock;
        std::condition_variable woken;
        int wakeups = 0;
        std::thread producer([&] {
            for (uint32_t seq = 0; seq < total; ++seq) {
                const auto p = packet(seq, lengthof(seq));
                if (q.push(p.data(), p.size())) {
                    std::lock_guard<std::mutex> g(lock);
                    ++wakeups;
                    woken.notify_one();
                }
            }
        });
        uint32_t next = 0;
        MemoryBlock m;
        while (next < total) {
            {
                std::unique_lock<std::mutex> g(lock);
                ASSERT_TRUE(woken.wait_for(g, std::chrono::seconds(10), [&] { return wakeups > 0; }))
                    << "no wake-up for packet " << next;
                --wakeups;
            }
            q.startdrain();
            while (q.pop(m)) {
                ASSERT_EQ(m.bytes(), packet(next, lengthof(next))) << next;
                ++next;
            }
        }
        producer.join();
        EXPECT_FALSE(q.pop(m));
    }
}
