/*
 * Checks the routing description that tables::describe builds from the four selectors D, I, M and
 * T for generations 0 and 2. Two tables pin the exact sentences by joining the returned lines into
 * one string and comparing it with a literal. The other tests check relations instead: which
 * selectors must not change the result, which rows must agree, and which fields depend on D alone.
 * The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "routing.h"

using tables::generation;

namespace {

// Puts the separator before each line but the first, so "a" and "b" give "a|b" and an empty list
// gives "". One string comparison then covers the text, number and order of the lines.
std::string joined(const std::vector<std::string>& lines) {
    std::ostringstream out;
    for (std::size_t i = 0; i < lines.size(); ++i) out << (i ? "|" : "") << lines[i];
    return out.str();
}

// The cases fill this by position, so the integers must stay in the order D, I, M, T, which is
// also the argument order of describe.
struct linecase {
    int d, i, m, t;
    const char* lines;
};

}  // namespace

TEST(Routing, Generation0Sentences) {
    const linecase cases[] = {
        // the longest description: seven lines
        {1, 0, 0, 0,
         "RS422 Input|VM Track Arming from RS422|VM Track Arming from DAW|VM Controlled by DAW|"
         "DAW follows VM|VM Controlled by RS422|LTC O/P follows VM"},
        // I is not read on the output side
        {0, 0, 1, 1, "RS422 Output|RS422 Track Arming from DAW|DAW follows RS422|LTC O/P follows RS422"},
        {0, 2, 1, 1, "RS422 Output|RS422 Track Arming from DAW|DAW follows RS422|LTC O/P follows RS422"},
        {1, 1, 1, 1, "RS422 Input|DAW follows RS422|LTC O/P follows RS422"},
        {1, 2, 2, 2,
         "RS422 Input|DAW Track Arming from RS422|DAW Track arming from DAW|DAW controlled by RS422|"
         "LTC O/P follows DAW"},
        {0, -1, 2, 3,
         "RS422 Output|DAW Track arming from DAW|DAW follows LTC I/P|LTC O/P follows LTC I/P|"
         "RS422 Position from LTC"},
        {0, -1, 0, 0,
         "RS422 Output|VM Track Arming from DAW|VM Controlled by DAW|DAW follows VM|"
         "LTC O/P follows VM|RS422 Position from VM"},
        {0, -1, -1, 2, "RS422 Output|DAW controlled by RS422|LTC O/P follows DAW|RS422 Position from DAW"},
        // no row chosen anywhere: the output side, nothing else
        {-1, -1, -1, -1, "RS422 Output"},
        // Timecode Source without a row: no timecode and no position line
        {1, 0, 2, -1, "RS422 Input|VM Track Arming from RS422|DAW Track arming from DAW"},
        // rows that the rules do not name add nothing
        {1, 5, 3, 4, "RS422 Input"},
        {2, 0, 1, 0,
         "RS422 Output|RS422 Track Arming from DAW|VM Controlled by DAW|DAW follows VM|"
         "LTC O/P follows VM|RS422 Position from VM"},
    };
    // All cases share one expectation, so the trace is what tells which selector values failed.
    // EXPECT_EQ lets the remaining cases run after a failure.
    for (const linecase& c : cases) {
        SCOPED_TRACE(testing::Message() << "D " << c.d << " I " << c.i << " M " << c.m << " T " << c.t);
        EXPECT_EQ(joined(tables::describe(generation::gen0, c.d, c.i, c.m, c.t).lines), c.lines);
    }
}

// Timecode Source rows are numbered differently here: T 0 makes LTC O/P follow DAW and T 3 makes
// it follow VM, while in generation 0 T 0 means VM and T 2 means DAW.
TEST(Routing, Generation2Sentences) {
    const linecase cases[] = {
        {0, 0, 0, 0,
         "RS422 Output|RS422 Track Arming from DAW|DAW controlled by RS422|LTC O/P follows DAW|"
         "RS422 Position from DAW"},
        {1, 0, 0, 3,
         "RS422 Input|DAW Track Arming from RS422|VM Controlled by DAW|DAW follows VM|"
         "VM Controlled by RS422|LTC O/P follows VM"},
        {0, 0, 0, 3,
         "RS422 Output|RS422 Track Arming from DAW|VM Controlled by DAW|DAW follows VM|"
         "LTC O/P follows VM|RS422 Position from VM"},
        {1, 0, 0, 1, "RS422 Input|DAW Track Arming from RS422|DAW follows RS422|LTC O/P follows RS422"},
        {0, 0, 0, 1, "RS422 Output|RS422 Track Arming from DAW|DAW follows RS422|LTC O/P follows RS422"},
        {0, 0, 0, 2,
         "RS422 Output|RS422 Track Arming from DAW|DAW follows LTC I/P|LTC O/P follows LTC I/P|"
         "RS422 Position from LTC"},
        {1, 0, 0, 4, "RS422 Input|DAW Track Arming from RS422|DAW follows LTC I/P|LTC O/P follows LTC I/P"},
        {1, 0, 0, 0, "RS422 Input|DAW Track Arming from RS422|DAW controlled by RS422|LTC O/P follows DAW"},
        {-1, 0, 0, -1, "RS422 Output|RS422 Track Arming from DAW"},
        {1, 0, 0, 5, "RS422 Input|DAW Track Arming from RS422"},
    };
    for (const linecase& c : cases) {
        SCOPED_TRACE(testing::Message() << "D " << c.d << " T " << c.t);
        EXPECT_EQ(joined(tables::describe(generation::gen2, c.d, c.i, c.m, c.t).lines), c.lines);
    }
}

// Generation 2 reads neither record-command selector, and its rows 2 and 4 of Timecode Source
// describe the same routing.
TEST(Routing, Generation2IgnoresRecordCommandsAndTreatsBothLtcRowsAlike) {
    for (int d : {-1, 0, 1})
        for (int t : {-1, 0, 1, 2, 3, 4}) {
            // The reference has no row chosen in either record-command selector; each value of rec
            // then goes into both at once and must give the same text.
            const std::string base = joined(tables::describe(generation::gen2, d, -1, -1, t).lines);
            for (int rec : {0, 1, 2})
                EXPECT_EQ(joined(tables::describe(generation::gen2, d, rec, rec, t).lines), base);
        }
    // The sentence table has row 2 only with D 0 and row 4 only with D 1, so both rows are
    // compared here for each direction.
    for (int d : {0, 1})
        EXPECT_EQ(joined(tables::describe2(d, 2).lines), joined(tables::describe2(d, 4).lines));
}

// Caption, visibility and Mode radio caption follow the direction alone, in both generations.
TEST(Routing, DirectionSetsCaptionsAndVisibility) {
    // Only D 1 counts as input; no choice (-1) and the out-of-range 2 are expected to look like
    // output.
    const struct {
        int d;
        bool input;
    } cases[] = {{1, true}, {0, false}, {-1, false}, {2, false}};
    for (generation g : {generation::gen0, generation::gen2})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "D " << c.d);
            const tables::routing r = tables::describe(g, c.d, 0, 0, 0);
            EXPECT_EQ(r.rs422caption, c.input ? "RS-422 Input" : "RS-422 Output");
            EXPECT_EQ(r.devidvisible, c.input);
            EXPECT_EQ(r.ireclenvisible, !c.input);
            EXPECT_EQ(r.stopcmdvisible, !c.input);
            EXPECT_EQ(r.mode1caption, c.input ? "RS422->Midi(USB)" : "Midi(USB) -> RS422");
            // The caption can also be had from D alone, and both ways must agree.
            EXPECT_EQ(tables::mode1caption(c.d), r.mode1caption);
        }
}
