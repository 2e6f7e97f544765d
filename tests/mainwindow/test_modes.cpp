#include <gtest/gtest.h>

#include <sstream>

#include "modes.h"

using tables::generation;

namespace {

// The writes a radio causes, as "Type offset row" triples joined by "; ", with the row's text.
std::string writes(generation g, int radio, int d) {
    std::ostringstream out;
    bool first = true;
    for (const tables::rowset& r : tables::moderows(g, radio, d)) {
        const tables::selectorload& l = tables::loadof(g, r.id);
        out << (first ? "" : "; ") << int(l.type) << " " << int(l.offset) << " " << r.row << " ("
            << l.rows.at(static_cast<std::size_t>(r.row)) << ")";
        first = false;
    }
    return out.str();
}

}  // namespace

// Every radio and direction in both generations, as the write addresses and rows that reach the
// unit, in order. d = -1 (no row chosen) and any value other than 1 are the output side.
TEST(ModeRows, WritesPerRadioAndDirection) {
    const struct {
        generation g;
        int radio, d;
        const char* expected;
    } cases[] = {
        {generation::gen0, 0, 0, "5 1 0 (Virtual Mcn)"},
        {generation::gen0, 0, 1, "5 1 0 (Virtual Mcn)"},
        {generation::gen0, 1, 1, "5 1 2 (USB Midi)"},
        {generation::gen0, 1, 0, "5 1 1 (RS-422)"},
        {generation::gen0, 1, -1, "5 1 1 (RS-422)"},
        {generation::gen0, 1, 2, "5 1 1 (RS-422)"},
        {generation::gen0, 2, -1, "5 1 3 (LTC Reader)"},
        {generation::gen2, 0, 1, "13 2 1 (Full+Locate); 13 1 0 (On); 5 6 3 (Virtual Mcn)"},
        {generation::gen2, 1, 1, "5 6 0 (USB Midi); 13 2 0 (Off); 13 1 1 (Off)"},
        {generation::gen2, 1, 0, "13 2 1 (Full+Locate); 13 1 0 (On); 5 6 1 (RS-422)"},
        {generation::gen2, 1, -1, "13 2 1 (Full+Locate); 13 1 0 (On); 5 6 1 (RS-422)"},
        {generation::gen2, 2, 0, "13 2 1 (Full+Locate); 13 1 0 (On); 5 6 2 (LTC Reader)"},
        {generation::gen2, 2, 1, "13 2 1 (Full+Locate); 13 1 0 (On); 5 6 2 (LTC Reader)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "gen " << (c.g == generation::gen2 ? 2 : 0)
                                        << " radio " << c.radio << " d " << c.d);
        EXPECT_EQ(writes(c.g, c.radio, c.d), c.expected);
    }
}

TEST(ModeRows, RadioOutsideTheArraySetsNothing) {
    for (generation g : {generation::gen0, generation::gen2})
        for (int radio : {-1, 3, 99}) EXPECT_TRUE(tables::moderows(g, radio, 1).empty());
}
