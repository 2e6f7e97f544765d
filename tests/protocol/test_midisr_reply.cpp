// Reply decoder: private replies, acknowledgements, full frames, MMC traffic, monitor lines.
#include "enginefixture.h"

namespace {
// Byte 4 counts the ten data bytes. They travel in groups of up to seven, each group followed by
// one byte that holds its high bits: 01 to 06 and 01 are closed by the 00 at index 12, and 07 08
// 09 by the 00 at index 16.
const char* const revision = "F0 7E 7F 21 0A 01 02 03 04 05 06 01 00 07 08 09 00 F7";
}

// The captions are read from the unpacked bytes: HW from 5 and 6, Core from 7 and 8 with its Build
// from 9 and 10, Main from 11 and 12 with its Build from 13 and 14. The 01 in byte 11 also chooses
// the tables.
TEST_F(EngineTest, RevisionReplySetsCaptionsEndsThePollAndPicksTheTables) {
    h.mpoz = "01:00:00:00";
    receive(revision);
    EXPECT_EQ(h.corerev, "Core 03.04 Build 05.06 HW 01.02");
    EXPECT_EQ(h.mainrev, "Main 01.07 Build 08.09");
    EXPECT_EQ(h.frqrevs, std::vector<bool>{false});
    EXPECT_EQ(h.setrev0s, 1);
    EXPECT_EQ(h.setrev2s, 0);
    // The line shows the buffer after it was unpacked in place. Closing the gap at index 12 moves
    // 07 08 09 down by one, so the old 09 stays behind at index 15 and appears twice, while the
    // length is unchanged.
    EXPECT_EQ(line(), "parsesysx: F0 7E 7F 21 0A 01 02 03 04 05 06 01 07 08 09 09 00 F7  revision data 01:00:00:00");
}

// Differs from the revision above only in byte 11, where 02 instead of 01 leads to the other set
// of tables.
TEST_F(EngineTest, GenerationTwoMainFirmwarePicksItsTables) {
    receive("F0 7E 7F 21 0A 01 02 03 04 05 06 02 00 07 08 09 00 F7");
    EXPECT_EQ(h.setrev2s, 1);
    EXPECT_EQ(h.setrev0s, 0);
}

// Six data bytes end before byte 11. The main caption is still written once, but empty, and
// neither the poll nor the tables are touched.
TEST_F(EngineTest, RevisionWithoutMainFirmwareKeepsThePoll) {
    receive("F0 7E 7F 21 06 01 02 03 04 05 06 00 F7");
    EXPECT_EQ(h.corerev, "Core 03.04 Build 05.06 HW 01.02");
    EXPECT_EQ(h.count("mainrev"), 1);
    EXPECT_EQ(h.mainrev, "");
    EXPECT_TRUE(h.frqrevs.empty());
    EXPECT_EQ(h.setrev0s + h.setrev2s, 0);
}

TEST_F(EngineTest, ConfigurationRepliesFillTheirBlock) {
    struct Case {
        std::string code, text;
        ConfigBlock& (RecordingHost::*block)();
    };
    const Case cases[] = {
        {"25", " unit config", &RecordingHost::Uconfig},
        {"26", " interface config data", &RecordingHost::iconfig},
        {"2C", " midi config data", &RecordingHost::mconfig},
        {"30", " midi config data", &RecordingHost::mconfig},
    };
    for (const auto& c : cases) {
        h.clear();
        // The last two cases fill the same block, so values left by 2C could let 30 pass without
        // storing anything.
        h.M.clear();
        // n = 9: start index 8, then 8 values (0x81 arrives packed as 01 with its high bit)
        receive("F0 7E 7F " + c.code + " 09 08 11 12 13 14 15 16 00 17 01 01 F7");
        ConfigBlock& b = (h.*c.block)();
        const uint8_t want[] = {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x81};
        for (int i = 0; i < 8; ++i) EXPECT_EQ(b.get(8 + i), want[i]) << c.code << " " << i;
        // The neighbours 7 and 16 stay zero, which shows that exactly the eight indexes 8 to 15
        // were written.
        EXPECT_EQ(b.get(7), 0);
        EXPECT_EQ(b.get(16), 0);
        EXPECT_EQ(h.updconfs, 1);
        EXPECT_EQ(line(), "parsesysx: F0 7E 7F " + c.code + " 09 08 11 12 13 14 15 16 17 81 01 01 F7 " + c.text +
                              " 00:00:00:00");
    }
}

// The start index 0x1E is 30 and the values are stored one at a time, so 1, 2 and 3 reach indexes
// 30 to 32 before index 33 throws. They are not taken back, and the exception skips both the
// update call and the monitor line.
TEST_F(EngineTest, ConfigurationPastIndex32FailsAfterStoringWhatFits) {
    EXPECT_THROW(receive("F0 7E 7F 26 09 1E 01 02 03 04 05 06 00 07 08 00 F7"), OutOfBoundsException);
    EXPECT_EQ(h.I.get(30), 1);
    EXPECT_EQ(h.I.get(31), 2);
    EXPECT_EQ(h.I.get(32), 3);
    EXPECT_EQ(h.updconfs, 0);
    EXPECT_TRUE(h.listin.empty());
}

// The count includes the start index, so a count of 1 leaves no values. The reply still counts as
// an update.
TEST_F(EngineTest, ConfigurationWithCountBelowTwoStoresNothing) {
    receive("F0 7E 7F 25 01 05 00 F7");
    for (int i = 0; i < ConfigBlock::length; ++i) EXPECT_EQ(h.U.get(i), 0);
    EXPECT_EQ(h.updconfs, 1);
}

// The high-bit byte 01 turns 25 into A5, while 00 leaves 7F as it is. Both reply codes feed the
// same display.
TEST_F(EngineTest, GpioRepliesShowTheInputBits) {
    receive("F0 7E 7F 24 01 25 01 F7");
    receive("F0 7E 7F 2F 01 7F 00 F7");
    EXPECT_EQ(h.gpins, (std::vector<uint8_t>{0xA5, 0x7F}));
    EXPECT_EQ(line(), "parsesysx: F0 7E 7F 2F 01 7F 00 F7  GPI Input data 00:00:00:00");
}

// The unknown code 55 still gets a line, with nothing but the blanks where the text would stand.
TEST_F(EngineTest, StatusRepliesOnlyWriteTheirLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"27", " Sync Error"},   {"28", " System Status"}, {"29", " Error Message"}, {"2A", " RS422 Status"},
        {"2B", " RS422 Rec Rdy"}, {"2D", " Midi Rec Rdy"}, {"55", ""},
    };
    h.mpoz = "00:00:10:05";
    for (const auto& [code, text] : cases) {
        h.clear();
        receive("F0 7E 7F " + code + " 00 F7");
        ASSERT_EQ(h.listin.size(), 1u);
        EXPECT_EQ(line(), "parsesysx: F0 7E 7F " + code + " 00 F7 " + text + " 00:00:10:05");
        EXPECT_TRUE(h.calls.empty()) << code;
    }
}

// Only 7F moves an armed download on; 7E sends nothing even then. Neither kind writes a monitor
// line.
TEST_F(EngineTest, AcknowledgementsDriveOnlyAnArmedDownload) {
    receive("F0 7E 7F 7F 00 F7");
    receive("F0 7E 7F 7E 00 F7");
    EXPECT_TRUE(h.sent.empty());
    midisr::downfw = true;  // armed; no image stream left: the end packet goes out
    receive("F0 7E 7F 7E 00 F7");
    EXPECT_TRUE(h.sent.empty());
    receive("F0 7E 7F 7F 00 F7");
    ASSERT_EQ(h.sent.size(), 1u);
    EXPECT_EQ(h.senthex(0), "F0 7E 7F 04 00 F7");
    EXPECT_TRUE(h.listin.empty());
}

// The hour byte carries the rate as well: 0x21 is rate 1 (P) in bits 5 and 6 and hour 1 in the low
// five bits.
TEST_F(EngineTest, FullFrameSetsThePositionAndTheQuarterFrameFields) {
    // A start value other than 99 in all four fields makes the later change visible.
    midisr::qff = midisr::qfs = midisr::qfm = midisr::qfh = 5;
    receive("F0 7F 7F 01 01 21 02 03 04 F7");
    EXPECT_EQ(h.poz, std::vector<std::string>{"01:02:03:04"});
    EXPECT_EQ(line(), "parsesysx: F0 7F 7F 01 01 21 02 03 04 F7 Full Position 01:02:03:04 P ");
    for (int32_t v : {midisr::qff, midisr::qfs, midisr::qfm, midisr::qfh}) EXPECT_EQ(v, 99);
}

// 0x77 splits into rate 3 (N) and hour 23, while 0x80 matches no rate and so gets neither a letter
// nor a closing blank. Values above 99 are not rejected: 0x7F is 127, whose tens digit 12 prints
// as the character twelve places after '0', giving "<7".
TEST_F(EngineTest, FullFrameRateLettersAndOddValues) {
    const std::pair<std::string, std::string> cases[] = {
        {"01 00 00 00", "01:00:00:00 F "}, {"61 00 00 00", "01:00:00:00 N "}, {"77 00 00 00", "23:00:00:00 N "},
        {"40 00 00 00", "00:00:00:00 D "}, {"80 00 00 00", "00:00:00:00"},    {"21 7F 64 09", "01:<7::0:09 P "},
    };
    for (const auto& [payload, text] : cases) {
        h.clear();
        receive("F0 7F 7F 01 7F " + payload + " F7");  // second sub-ID not looked at
        EXPECT_EQ(line(), "parsesysx: F0 7F 7F 01 7F " + payload + " F7 Full Position " + text);
    }
}

// The host is asked about each message. Its answer becomes the text of the line, and the general
// text appears only when the answer is empty.
TEST_F(EngineTest, MmcTrafficGoesToTheTrackArmWindow) {
    receive("F0 7F 7F 06 02 F7");
    EXPECT_EQ(line(), "parsesysx: F0 7F 7F 06 02 F7  Midi Command");
    receive("F0 7F 7F 07 4F 02 20 00 F7");
    EXPECT_EQ(line(), "parsesysx: F0 7F 7F 07 4F 02 20 00 F7  Midi Tally");
    h.mmccmd_answer = "Read Track Arm";
    h.mmctally_answer = "Track Arm";
    receive("F0 7F 7F 06 42 01 4F F7");
    EXPECT_EQ(line(), "parsesysx: F0 7F 7F 06 42 01 4F F7 Read Track Arm");
    receive("F0 7F 7F 07 4F 02 20 00 F7");
    EXPECT_EQ(line(), "parsesysx: F0 7F 7F 07 4F 02 20 00 F7 Track Arm");
    EXPECT_EQ(h.mmccmds.size(), 2u);
    EXPECT_EQ(h.mmctallies.size(), 2u);
    EXPECT_EQ(testbytes::hex(h.mmccmds[1]), "F0 7F 7F 06 42 01 4F F7");
}

// The third message writes no line at all, so the count stays at two.
TEST_F(EngineTest, OtherMessagesWritePlainLines) {
    receive("F0 7F 7F 04 01 02 F7");
    EXPECT_EQ(line(), "parsesysx: F0 7F 7F 04 01 02 F7 ");
    receive("F0 43 10 4C 00 F7");
    EXPECT_EQ(line(), "parsesysx: F0 43 10 4C 00 F7 ");
    receive("F0 00 20 33 F7");
    EXPECT_EQ(h.listin.size(), 2u);
}

// The length is checked before anything is read or stored, so a short message leaves no partial
// result.
TEST_F(EngineTest, MessagesTooShortForTheirPositionsAreIgnored) {
    for (const char* m : {
             "F0 7E 7F 21",                           // no count byte
             "F0 7E 7F 21 0A 01 02 03 04 05 06 01 F7",  // revision without its bytes 13 and 14
             "F0 7E 7F 24 01",                        // GPIO without its byte
             "F0 7E 7F 25 09 08 01 02 03 F7",         // configuration shorter than its count
             "F0 7F 7F 01 01 21 02 F7",               // full frame without seconds and frames
         }) {
        receive(m);
        EXPECT_TRUE(h.calls.empty()) << m;
        EXPECT_TRUE(h.listin.empty()) << m;
    }
    // The short configuration did carry values for indexes 8 to 10, yet none of them was stored.
    for (int i = 0; i < ConfigBlock::length; ++i) EXPECT_EQ(h.U.get(i), 0);
    // A decoded full frame would have left 99 here.
    EXPECT_EQ(midisr::qff, 0);
}

TEST_F(EngineTest, ShortMessageReassembledReadsTheBufferNotPastIt) {
    // a 2-byte message in the 64-byte reassembly buffer: positions read lie inside the buffer
    receive("F0");
    receive("F7");
    EXPECT_EQ(line(), "parsesysx: F0 F7 ");
}
