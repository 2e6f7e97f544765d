// Input dispatch by status byte and reassembly of split system-exclusive messages.
#include "enginefixture.h"

TEST_F(EngineTest, ChannelAndRealTimeMessagesWriteTheirLines) {
    const std::pair<std::string, std::string> cases[] = {
        {"80 3C 00", "note off: 80 3C 00 "},
        {"A1 3C 10", "poly key pressure: A1 3C 10 "},
        {"B2 07 64", "control change: B2 07 64 "},
        {"C3 05", "program change: C3 05 "},
        {"D4 40", "Channel Pressure: D4 40 "},
        {"E5 00 40", "Pitch Wheel: E5 00 40 "},
        {"F8", "realtime: F8 "},
        {"FA", "realtime: FA "},
        {"FE", "realtime: FE "},
        {"FF", "realtime: FF "},
    };
    // Each case starts from an empty list, so the size check also catches a message that writes
    // two lines.
    for (const auto& [packet, text] : cases) {
        h.clear();
        receive(packet);
        ASSERT_EQ(h.listin.size(), 1u) << packet;
        EXPECT_EQ(line(), text);
    }
}

TEST_F(EngineTest, PacketsThatWriteNothing) {
    for (const char* packet : {"90 3C 7F", "F2 00 00", "F3 01", "F6", "F4", ""}) {
        receive(packet);
        MemoryBlock m = testbytes::mb(packet);
        // The same bytes also go straight to parsemidi, to show that it stays silent without the
        // steps receive() takes first.
        midisr::parsemidi(m);  // a data byte first goes nowhere here
    }
    MemoryBlock data = testbytes::mb("40 00");
    midisr::parsemidi(data);
    EXPECT_TRUE(h.listin.empty());
    EXPECT_TRUE(h.calls.empty());
    // Nothing here may have been added to the reassembly buffer.
    EXPECT_EQ(midisr::sysxlen, 0);
}

TEST_F(EngineTest, QuarterFrameGoesToTheDecoderWithoutALine) {
    receive("F1 25");
    // The high nibble of the data byte is the piece number and the low nibble its value: 25 is
    // piece 2 with 5, the low digit of the seconds.
    EXPECT_EQ(midisr::mtclast, 2);
    EXPECT_EQ(midisr::qfs & 0x0F, 5);
    EXPECT_TRUE(h.listin.empty());
}

TEST_F(EngineTest, QuarterFrameWithoutDataByteIsIgnored) {
    receive("F1");
    EXPECT_EQ(midisr::mtclast, 0);
    EXPECT_TRUE(h.calls.empty());
}

TEST_F(EngineTest, WholeMessageInOnePacketIsDecodedAtOnce) {
    // An arbitrary fill count; it would change if a message complete in one packet went through
    // the reassembly buffer.
    midisr::sysxlen = 7;
    receive("F0 7E 7F 21 0A 01 02 03 04 05 06 01 00 07 08 09 00 F7");
    EXPECT_EQ(h.corerev, "Core 03.04 Build 05.06 HW 01.02");
    // The text shows the bytes after the 7-bit data was unpacked in place. The high-bit byte 00
    // after the first seven is dropped, 07 08 09 move down one place, and the old last 09 remains
    // behind them.
    EXPECT_EQ(line(), "parsesysx: F0 7E 7F 21 0A 01 02 03 04 05 06 01 07 08 09 09 00 F7  revision data 00:00:00:00");
    EXPECT_EQ(midisr::sysxlen, 7) << "the fill count is not touched";
}

TEST_F(EngineTest, SplitMessageIsDecodedOnceAtItsEnd) {
    receive("F0 7E 7F");
    EXPECT_EQ(midisr::sysxmb.size(), 64);
    receive("21 0A 01 02 03 04 05");
    receive("F8");  // real time between the pieces
    receive("06 01 00 07 08 09 00 F7");
    ASSERT_EQ(h.listin.size(), 2u);
    EXPECT_EQ(line(1), "realtime: F8 ");
    EXPECT_EQ(line(0), "parsesysx: F0 7E 7F 21 0A 01 02 03 04 05 06 01 07 08 09 09 00 F7  revision data 00:00:00:00");
    // The pieces add up to 3 + 7 + 8 = 18 bytes, without the F8. The count stays after decoding; a
    // new F0 starts it over.
    EXPECT_EQ(midisr::sysxlen, 18);
    EXPECT_EQ(h.count("corerev"), 1);
}

TEST_F(EngineTest, LoneF7EndsAReassembly) {
    receive("F0 7E 7F");
    receive("27 00");
    // Starts with a status byte, yet it has to reach the reassembly as the end of the message,
    // making 3 + 2 + 1 = 6 bytes.
    receive("F7 55");  // bytes after the F7 are ignored
    ASSERT_EQ(h.listin.size(), 1u);
    EXPECT_EQ(line(), "parsesysx: F0 7E 7F 27 00 F7  Sync Error 00:00:00:00");
    EXPECT_EQ(midisr::sysxlen, 6);
}

TEST_F(EngineTest, ContinuationWithTwoEndsDecodesTwice) {
    receive("F0 43 10");
    receive("01 02 F7 03 04 F7");
    ASSERT_EQ(h.listin.size(), 2u);
    // The newest line is at index 0, so index 1 is the first decode. As the first F7 does not
    // clear the buffer, the second decode covers everything since F0.
    EXPECT_EQ(line(1), "parsesysx: F0 43 10 01 02 F7 ");
    EXPECT_EQ(line(0), "parsesysx: F0 43 10 01 02 F7 03 04 F7 ");
}

TEST_F(EngineTest, ContinuationWithoutStartIsAppendedAtTheFillCount) {
    // The fill count is still 0 here, so the two bytes land at the front. The buffer keeps its
    // initial 128 bytes because only a start with F0 replaces it with one of 64.
    receive("43 F7");
    EXPECT_EQ(line(), "parsesysx: 43 F7 ");
    EXPECT_EQ(midisr::sysxmb.size(), 128);
}

TEST_F(EngineTest, StoreBeyondThe64ByteBufferFailsAndStaysRefused) {
    receive("F0 43 10");
    MemoryBlock fill(61);  // 3 + 61 = 64: the buffer is full
    EXPECT_NO_THROW(midisr::parsemidimb3(fill));
    EXPECT_EQ(midisr::sysxlen, 64);
    // The refused store leaves the fill count at 64, which is why even a single F7 fails next.
    EXPECT_THROW(receive("01 F7"), OutOfBoundsException);
    EXPECT_THROW(receive("F7"), OutOfBoundsException);
    EXPECT_EQ(midisr::sysxlen, 64);
    EXPECT_TRUE(h.listin.empty());
    receive("F0 43 10");  // a new start recovers
    receive("01 F7");
    EXPECT_EQ(line(), "parsesysx: F0 43 10 01 F7 ");
}

TEST_F(EngineTest, TextMessageIsDecodedWithItsFullSize) {
    // The length is given explicitly, and the F7 in the result shows that the last character is
    // decoded too.
    midisr::parsemidistr(std::string("\xF0\x43\x10\x7F\xF7", 5));
    EXPECT_EQ(line(), "parsesysx: F0 43 10 7F F7 ");
    midisr::parsemidistr("");
    EXPECT_EQ(h.listin.size(), 1u);
}

TEST_F(EngineTest, HiddenListGetsNoLines) {
    h.listin_visible = false;
    receive("80 3C 00");
    // Covers both routes to the list: channel messages and decoded system-exclusive ones.
    receive("F0 43 10 01 F7");
    EXPECT_TRUE(h.listin.empty());
}
