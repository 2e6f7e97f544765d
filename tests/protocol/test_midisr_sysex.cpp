// Private requests and writes, and the 7-bit packing both ways.
#include "enginefixture.h"

using testbytes::hex;
using testbytes::mb;

// A single setconfig call sends two messages: the write with its offset and value, then a 07
// without data. That is why three calls give four messages.
TEST_F(EngineTest, RequestsAndWritesGoOutAsTheirBytes) {
    midisr::cmd7e(0x11);
    midisr::rqconfig(0x16, 16);
    midisr::update = false;
    midisr::setconfig(5, 3, 2);
    ASSERT_EQ(h.sent.size(), 4u);
    EXPECT_EQ(h.senthex(0), "F0 7E 7F 11 00 F7");
    EXPECT_EQ(h.senthex(1), "F0 7E 7F 16 01 10 00 F7");
    EXPECT_EQ(h.senthex(2), "F0 7E 7F 05 02 03 02 00 F7");
    EXPECT_EQ(h.senthex(3), "F0 7E 7F 07 00 F7");
}

TEST_F(EngineTest, ConfigurationWriteIsHeldWhileUpdateFlagIsRaised) {
    ASSERT_TRUE(midisr::update);  // start value
    midisr::setconfig(5, 3, 2);
    EXPECT_TRUE(h.sent.empty());
}

// Data bytes must stay below 0x80 on the wire. One bad argument stops the whole call, including
// the 07 message that follows a good write.
TEST_F(EngineTest, NonDataOffsetOrValueIsNotSent) {
    midisr::update = false;
    midisr::setconfig(5, 3, 0xFF);  // a selector with no row chosen
    midisr::setconfig(5, 0x80, 1);
    midisr::rqconfig(0x15, 0x80);
    EXPECT_TRUE(h.sent.empty());
}

struct PackCase {
    uint8_t cmd;
    std::vector<uint8_t> data;
    std::string wire;
};

// The high bits of a group are shifted in from first byte to last, so the last byte ends in bit 0:
// 81 02 FF gives binary 101, which is 05. A full group of high bits gives 7F.
TEST_F(EngineTest, Midi8bitPacksFramesAndCutsTheBuffer) {
    const PackCase cases[] = {
        {0x0A, {0xA5}, "F0 7E 7F 0A 01 25 01 F7"},
        {0x11, {}, "F0 7E 7F 11 00 F7"},
        {0x04, {0x81, 0x02, 0xFF}, "F0 7E 7F 04 03 01 02 7F 05 F7"},
        {0x04, std::vector<uint8_t>(8, 0x80),
         "F0 7E 7F 04 08 00 00 00 00 00 00 00 7F 00 01 F7"},
    };
    for (const auto& c : cases) {
        h.clear();
        MemoryBlock buf(40);
        buf.setbyte(3, c.cmd);
        buf.setbyte(4, static_cast<uint8_t>(c.data.size()));
        // The term j / 7 leaves a free place after every seven bytes for their high bits: byte 6
        // goes to index 11, byte 7 to index 13, and index 12 stays open.
        for (size_t j = 0; j < c.data.size(); ++j) buf.setbyte(static_cast<int>(5 + j + j / 7), c.data[j]);
        midisr::midi8bit(buf);
        ASSERT_EQ(h.sent.size(), 1u);
        EXPECT_EQ(h.senthex(0), c.wire);
        EXPECT_EQ(hex(buf), c.wire) << "the caller's buffer is completed in place";
    }
}

// Five leading bytes, 28 data bytes, four high-bit bytes and the closing F7 make 38, so the last
// two of the 40 bytes are cut off.
TEST_F(EngineTest, TwentyEightBytesGiveFourGroupsIn38Bytes) {
    MemoryBlock buf(40);
    buf.setbyte(3, 0x04);
    buf.setbyte(4, 28);
    for (int j = 0; j < 28; ++j) buf.setbyte(5 + j + j / 7, static_cast<uint8_t>(0x80 | j));
    midisr::midi8bit(buf);
    ASSERT_EQ(buf.size(), 38);
    for (int g = 0; g < 4; ++g) EXPECT_EQ(buf.byte(5 + 8 * g + 7), 0x7F);
    EXPECT_EQ(buf.byte(37), 0xF7);
}

// A count of 28 needs 38 bytes. The failure comes before the buffer is resized or anything is
// sent.
TEST_F(EngineTest, Midi8bitOnTooSmallBufferFailsWithoutWritingOutside) {
    MemoryBlock buf(10);
    buf.setbyte(4, 28);
    EXPECT_THROW(midisr::midi8bit(buf), OutOfBoundsException);
    EXPECT_EQ(buf.size(), 10);
    EXPECT_TRUE(h.sent.empty());
}

// Eight values fill indexes 5 to 12 once the gap is closed. What lies behind them, here 00 01 F7,
// keeps its place, and the length stays the same.
TEST_F(EngineTest, UnpackingKeepsTheTailOfThePackedData) {
    MemoryBlock m = mb("F0 7E 7F 04 08 00 00 00 00 00 00 00 7F 00 01 F7");
    midisr::m72h8(m);
    EXPECT_EQ(hex(m), "F0 7E 7F 04 08 80 80 80 80 80 80 80 80 00 01 F7");
}

TEST_F(EngineTest, GroupWithHighBitByteOutsideTheBufferIsLeftAlone) {
    MemoryBlock m = mb("F0 7E 7F 21 03 81 82 83");  // high-bit byte would be at index 8
    midisr::m72h8(m);
    EXPECT_EQ(hex(m), "F0 7E 7F 21 03 81 82 83");
}

// Counts stop at 127 because the count byte itself must stay below 0x80.
TEST_F(EngineTest, PackingAndUnpackingAreInversesForEveryCount) {
    for (int n = 0; n <= 127; ++n) {
        std::vector<uint8_t> data(static_cast<size_t>(n));
        for (int j = 0; j < n; ++j) data[static_cast<size_t>(j)] = static_cast<uint8_t>(j * 37 + n);
        // Rounds up, so that a last group of fewer than seven bytes also gets its high-bit byte: n
        // = 8 gives 2 groups and a buffer of 16.
        int groups = (n + 6) / 7;
        MemoryBlock buf(n + groups + 6);
        buf.setbyte(4, static_cast<uint8_t>(n));
        for (int j = 0; j < n; ++j) buf.setbyte(5 + j + j / 7, data[static_cast<size_t>(j)]);
        midisr::midi8bit(buf);
        // F0 and F7 at the two ends are the only bytes allowed to have the high bit set.
        for (int i = 1; i < buf.size() - 1; ++i) ASSERT_LT(buf.byte(i), 0x80) << "n=" << n << " i=" << i;
        midisr::m72h8(buf);
        for (int j = 0; j < n; ++j) ASSERT_EQ(buf.byte(5 + j), data[static_cast<size_t>(j)]) << "n=" << n;
    }
}
