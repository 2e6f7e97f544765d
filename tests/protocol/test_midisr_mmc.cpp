// MMC transport, reverse play, locate and MTC full-frame messages.
#include "enginefixture.h"

TEST_F(EngineTest, TransportCodesMapToMmcCommands) {
    // The numbers on the left are the program's own codes, not MMC bytes: 2 sends 09 and 3 sends
    // 02. Codes 4 and 11 share command 00.
    const std::pair<int, std::string> cases[] = {
        {1, "01"}, {2, "09"}, {3, "02"}, {4, "00"}, {5, "04"}, {6, "05"}, {18, "06"}, {19, "07"}, {11, "00"},
    };
    for (const auto& [code, cc] : cases) {
        h.clear();
        midisr::midicmd1(code);
        EXPECT_EQ(h.senthex(0), "F0 7F 7F 06 " + cc + " F7") << code;
    }
}

TEST_F(EngineTest, ReversePlay) {
    midisr::krvsplay();
    // 45 is MMC's variable play with three speed bytes. In 41, bit 6 means reverse and the low
    // bits a speed of 1.
    EXPECT_EQ(h.senthex(0), "F0 7F 7F 06 45 03 41 00 00 F7");
}

TEST_F(EngineTest, TimeSendersReadFourFieldsWithTheTypeBits) {
    struct Case {
        std::string tc, locate, full;
    };
    // The type bits for 25 frames join the hours: 10 is 0A, with 20 it becomes 2A. Fields are
    // taken from fixed positions, not split at the colons, so the 7 in the last case, one place
    // early, reads as 0.
    const Case cases[] = {
        {"01:02:03:04", "F0 7F 7F 06 44 06 01 21 02 03 04 00 F7", "F0 7F 7F 01 01 21 02 03 04 F7"},
        {"10:20:30:24", "F0 7F 7F 06 44 06 01 2A 14 1E 18 00 F7", "F0 7F 7F 01 01 2A 14 1E 18 F7"},
        {"23:59:59:24", "F0 7F 7F 06 44 06 01 37 3B 3B 18 00 F7", "F0 7F 7F 01 01 37 3B 3B 18 F7"},
        {"", "F0 7F 7F 06 44 06 01 20 00 00 00 00 F7", "F0 7F 7F 01 01 20 00 00 00 F7"},
        {"99:x1:5:7", "F0 7F 7F 06 44 06 01 83 00 05 00 00 F7", "F0 7F 7F 01 01 83 00 05 00 F7"},
    };
    for (const auto& c : cases) {
        h.clear();
        midisr::midilocate(c.tc);
        midisr::midifulltc(c.tc);
        ASSERT_EQ(h.sent.size(), 2u);
        EXPECT_EQ(h.senthex(0), c.locate) << c.tc;
        EXPECT_EQ(h.senthex(1), c.full) << c.tc;
    }
}

TEST_F(EngineTest, FullFrameSentDecodesBackToTheSameTime) {
    // Every sent message goes straight back into the parser, so sender and decoder have to agree
    // on the type bits: P stands for 25 frames.
    h.onoutlong = [](MemoryBlock& m) { midisr::parsemidi(m); };  // loopback
    midisr::midifulltc("10:20:30:24");
    ASSERT_EQ(h.poz.size(), 1u);
    EXPECT_EQ(h.poz[0], "10:20:30:24");
    EXPECT_EQ(h.listin.at(0), "parsesysx: F0 7F 7F 01 01 2A 14 1E 18 F7 Full Position 10:20:30:24 P ");
}
