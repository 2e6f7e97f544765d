// MTC quarter-frame decoder: sequence, capture display, assembly and continuity checks.
#include "enginefixture.h"

namespace {

// The eight quarter-frame data bytes of one position.
std::vector<uint8_t> cycle(int hh, int mm, int ss, int ff, int rate) {
    // The high nibble numbers the piece and the low one carries half a field, low digit first. The
    // last piece has the top hour bit in bit 0 and the rate above it: 10 hours at rate 1 end in 6A
    // 72.
    return {static_cast<uint8_t>(0x00 | (ff & 0x0F)), static_cast<uint8_t>(0x10 | ff >> 4),
            static_cast<uint8_t>(0x20 | (ss & 0x0F)), static_cast<uint8_t>(0x30 | ss >> 4),
            static_cast<uint8_t>(0x40 | (mm & 0x0F)), static_cast<uint8_t>(0x50 | mm >> 4),
            static_cast<uint8_t>(0x60 | (hh & 0x0F)), static_cast<uint8_t>(0x70 | hh >> 4 | rate << 1)};
}

void feed(const std::vector<uint8_t>& bytes) {
    for (uint8_t b : bytes) midisr::parseMTC(b);
}

}  // namespace

class MtcTest : public EngineTest {
protected:
    // A selection of 8 captures every piece, while 0 to 7 would pick a single one.
    void SetUp() override { h.mtccapture = true; h.allmtc = 8; }
};

TEST_F(MtcTest, TenOClockAt25Fps) {
    // The eighth piece completes the position, and only then is it shown and checked.
    feed({0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x6A, 0x72});
    EXPECT_EQ(midisr::qfstd, 1);
    EXPECT_EQ(h.poz, std::vector<std::string>{"10:00:00:00"});
    EXPECT_EQ(line(), "MTCpoz: P 10:00:00:00");
    // the first piece after start is expected to be 1; the first cycle expects frame 2, second 0
    EXPECT_EQ(h.pointerrs, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(h.frmerrs, 1);
    EXPECT_EQ(h.secerrs, 0);
    // 99 marks a field as not yet received, so a finished cycle has to put it back before the next
    // one.
    for (int32_t v : {midisr::qff, midisr::qfs, midisr::qfm, midisr::qfh}) EXPECT_EQ(v, 99);
}

TEST_F(MtcTest, LostPieceCostsOneSequenceErrorAndResynchronises) {
    feed(cycle(1, 2, 3, 4, 1));
    h.clear();
    // The decoder takes over the number it got: after 4 it expects 5, so the gap is reported once
    // and not for every later piece. The step from 7 to 0 is no error.
    feed({0x00, 0x10, 0x20, 0x40, 0x50, 0x60, 0x70, 0x00, 0x10});
    EXPECT_EQ(h.pointerrs, (std::vector<std::pair<int, int>>{{4, 3}}));
    EXPECT_EQ(midisr::mtclast, 1);
}

TEST_F(MtcTest, PiecesOfEightAndAboveOnlyCountAsSequenceErrors) {
    feed(cycle(0, 0, 0, 2, 1));
    h.clear();
    midisr::parseMTC(0x85);
    // Piece 7 came last, so 0 was expected. The value 5 goes into no field, but 8 is still
    // remembered, and (8 + 1) modulo 8 gives the 1 expected next.
    EXPECT_EQ(h.pointerrs, (std::vector<std::pair<int, int>>{{8, 0}}));
    EXPECT_EQ(midisr::qff, 99);
    EXPECT_EQ(midisr::mtclast, 8);
    midisr::parseMTC(0x15);
    EXPECT_EQ(h.pointerrs.size(), 1u) << "the piece after 8 is expected as 1";
}

TEST_F(MtcTest, ContinuityFollowsTheRateAcrossSecondAndMinute) {
    struct Case {
        int rate, lastframe;
    };
    // Eight quarter frames span two frames, so the next position is predicted as frame + 2. The
    // chosen frames are the last before the wrap: 22 + 2 = 24 at rate 0, 23 + 2 = 25 at rate 1, 28
    // + 2 = 30 at rates 2 and 3.
    for (const Case c : {Case{0, 22}, Case{1, 23}, Case{2, 28}, Case{3, 28}}) {
        // Without the reset, the prediction left by the previous rate would change the error
        // counts of the first cycle.
        midisr::reset();
        h.clear();
        feed(cycle(0, 0, 59, c.lastframe, c.rate));  // first cycle: one frame, one second error
        EXPECT_EQ(h.frmerrs, 1);
        EXPECT_EQ(h.secerrs, 1);
        feed(cycle(0, 1, 0, 0, c.rate));
        feed(cycle(0, 1, 0, 2, c.rate));
        EXPECT_EQ(h.frmerrs, 1) << "rate " << c.rate;
        EXPECT_EQ(h.secerrs, 1) << "rate " << c.rate;
        // After frame 2 comes 4, so 6 is one frame error; the second is as predicted and adds
        // none.
        feed(cycle(0, 1, 0, 6, c.rate));  // a skipped cycle
        EXPECT_EQ(h.frmerrs, 2);
        EXPECT_EQ(h.poz.back(), "00:01:00:06");

        // Second 58 is followed by 59: the prediction wraps only past 59.
        midisr::reset();
        h.clear();
        feed(cycle(0, 0, 58, c.lastframe, c.rate));
        feed(cycle(0, 0, 59, 0, c.rate));
        EXPECT_EQ(h.secerrs, 1) << "rate " << c.rate;
        EXPECT_EQ(h.frmerrs, 1) << "rate " << c.rate;
    }
}

// Hours take five bits of the merged hours byte, the rate code the two above them.
TEST_F(MtcTest, HoursAndRateFromTheMergedHoursByte) {
    struct Case {
        int hours, rate;
        const char* line;
    };
    // Hour 3 at rate 3 merges to 3 + 96 = 99, the very value that marks an empty field, so the
    // marker has to be told apart from real data. The letters F, P, D and N follow rates 0 to 3.
    for (const Case c : {Case{3, 3, "MTCpoz: N 03:04:05:06"},  // 0x63: hour 3, not a field unfilled
                         Case{16, 0, "MTCpoz: F 16:04:05:06"}, Case{19, 2, "MTCpoz: D 19:04:05:06"},
                         Case{23, 1, "MTCpoz: P 23:04:05:06"}, Case{23, 3, "MTCpoz: N 23:04:05:06"}}) {
        h.clear();
        feed(cycle(c.hours, 4, 5, 6, c.rate));
        EXPECT_EQ(midisr::qfstd, c.rate) << c.line;
        EXPECT_EQ(line(), c.line);
        EXPECT_EQ(h.poz.back(), std::string(c.line).substr(10)) << c.line;
    }
}

TEST_F(MtcTest, MissedPiecesLeaveTheirFieldsAt99) {
    feed(cycle(1, 2, 3, 4, 1));
    // The first cycle had filled the seconds with 3; showing 99 rather than 03 proves that no old
    // value is carried over.
    feed({0x06, 0x10, 0x42, 0x50, 0x61, 0x72});  // seconds lost
    EXPECT_EQ(h.poz.back(), "01:02:99:06");
}

TEST_F(MtcTest, CaptureFillsTheLabelsInTurn) {
    // Starts with piece 1, as the decoder expects after a reset. The 24 labels take three rounds
    // of eight, so the 25th piece is again number 1 and lands on label 0.
    for (int i = 0; i < 25; ++i) midisr::parseMTC(static_cast<uint8_t>(((i + 1) % 8) << 4 | 0x0A));
    EXPECT_EQ(h.mtcstr.at(0), "1A") << "label 0 again after label 23";
    EXPECT_EQ(h.mtcstr.at(1), "2A");
    EXPECT_EQ(h.mtcstr.at(23), "0A");
    EXPECT_EQ(midisr::mtcindex, 1);
}

TEST_F(MtcTest, CaptureOfOnePieceOnly) {
    h.allmtc = 2;  // "Secs U"
    feed(cycle(0, 0, 5, 2, 1));
    // Only piece 2 of each cycle takes a label, so sixteen pieces fill just two, side by side.
    feed(cycle(0, 0, 6, 0, 1));
    ASSERT_EQ(h.mtcstr.size(), 2u);
    EXPECT_EQ(h.mtcstr.at(0), "25");
    EXPECT_EQ(h.mtcstr.at(1), "26");
}

TEST_F(MtcTest, UntickedCaptureFinishesARunButStartsNone) {
    // A nonzero index means a run is under way. Labels 22 and 23 are still filled, the index wraps
    // to 0, and the third piece finds capture off and is not shown.
    midisr::mtcindex = 22;
    h.mtccapture = false;
    feed({0x10, 0x20, 0x30});
    EXPECT_EQ(h.mtcstr.size(), 2u);
    EXPECT_EQ(midisr::mtcindex, 0);
}

TEST_F(MtcTest, HiddenGroupBoxShowsNothingButChecksGoOn) {
    h.mtcbox = false;
    h.mtccapture = false;
    feed(cycle(10, 0, 0, 0, 1));
    EXPECT_TRUE(h.mtcstr.empty());
    EXPECT_TRUE(h.listin.empty());
    // The position and the error counters do not depend on the box being visible; only the labels
    // and the text line do.
    EXPECT_EQ(h.poz, std::vector<std::string>{"10:00:00:00"});
    EXPECT_EQ(h.frmerrs, 1);
}
