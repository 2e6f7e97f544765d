/*
 * Holds the option tables of both generations against literal copies written out here: addresses,
 * starting rows, option texts, rebuild order, visibility and the read-back map. Expected rows name
 * a selector by its string; byname turns that into the enum value and loadof fetches the entry to
 * compare. The read-back test instead checks two program tables against each other, so that a
 * value is read from where it is written.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "optiontables.h"

using tables::configarray;
using tables::generation;
using tables::selector;
using tables::visibility;

namespace {

// Puts a bar between rows so that a whole list compares as one string: "On" and "Off" give
// "On|Off", and an empty list gives "". A bar inside a row's own text would look like two rows.
std::string joined(const std::vector<std::string>& rows) {
    std::ostringstream out;
    for (std::size_t i = 0; i < rows.size(); ++i) out << (i ? "|" : "") << rows[i];
    return out.str();
}

// Searches by casting 0 up to selectorcount - 1, so it relies on the enum running from 0 without
// gaps.
selector byname(const std::string& name) {
    for (int i = 0; i < tables::selectorcount; ++i) {
        const auto s = static_cast<selector>(i);
        if (name == tables::selectorname(s)) return s;
    }
    // This marks the test as failed but does not stop it, and a value must still be returned.
    // After a misspelt name, further mismatches may therefore be about reference and not about the
    // named row.
    ADD_FAILURE() << "no selector " << name;
    return selector::reference;
}

// Caption, group box, and per generation: address and starting row (H: hidden, -1: none).
struct selectorcase {
    const char* name;
    const char* caption;
    const char* group;
    // The digit at the end is the generation. For tcsource this reads: block 5, byte 1, row 0 in
    // generation 0; block 5, byte 6, row 2 in generation 2.
    int type0, offset0, start0;
    int type2, offset2, start2;
};
// Must differ from -1, which already means no starting row. Only the type field is tested for it;
// in the offset and start columns it just fills the place.
constexpr int H = -2;  // hidden in that generation

// The address test walks these rows and not the enum, so a new selector is covered there only once
// it has a row here.
const selectorcase tablea[] = {
    {"reference", "Reference", "Master", 5, 0, 0, 5, 0, 0},
    {"gpio", "GP Output", "Master", H, H, H, 5, 15, 0},
    {"statkod", "Stationary Code", "Master", 5, 8, 0, 5, 12, 0},
    {"vidrate1", "Ref Rate", "Master", 5, 7, -1, 5, 11, -1},
    {"tcgstd", "Timecode Standard", "Master", 5, 2, 0, 5, 7, 0},
    {"tcsource", "Timecode Source", "Master", 5, 1, 0, 5, 6, 2},
    {"mmididrv", "Midi Driver", "USB Midi", 5, 6, 0, 5, 10, 0},
    {"connector", "Connector", "RS-422", 5, 4, 0, 5, 14, 0},
    {"devid", "Device ID", "RS-422", 5, 3, 0, 5, 13, 0},
    {"ireccmd", "Record Cmds", "RS-422", 6, 20, 0, H, H, H},
    {"ireclen", "Record Length", "RS-422", 6, 5, 0, 6, 5, 0},
    {"stopcmd", "Stop Cmd", "RS-422", 6, 3, 0, 6, 3, 0},
    {"rs422dir", "RS422 Direction", "TORVO Config", 6, 10, -1, 6, 10, -1},
    {"midiid", "Midi ID", "USB Midi", 12, 6, 0, 13, 6, 0},
    {"onpoz", "On Poz Change", "USB Midi", 12, 2, 0, 13, 2, 0},
    {"miditc", "MTC Timecode", "USB Midi", 12, 1, 0, 13, 1, 0},
    {"tallyrq", "Tally Rq", "USB Midi", 12, 3, 0, 13, 3, 0},
    {"rxlocate", "Rx Locate Cmd", "USB Midi", 12, 4, 0, 13, 4, 0},
    {"mreccmd", "Record Cmds", "USB Midi", 12, 5, 0, H, H, H},
    {"mprotocol", "Midi Protocol", "USB Midi", 12, 7, 0, 13, 7, 0},
};

// Option rows per generation ("" where the generation only hides the selector).
struct rowscase {
    const char* name;
    const char* rows0;
    const char* rows2;
};
// The row index equals the number shown for 0 to 16; 7F-All is row 17.
const char* const midiid =
    "0|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|7F-All";
// Row order is part of what is checked, since a starting row is an index into these lists: row 0
// of reference is Video in generation 0 but Crystal in generation 2. In generation 2 tcsource has
// LTC Reader twice, as rows 2 and 4, and its starting row in the table above is 2.
const rowscase tableb[] = {
    {"reference", "Video|Crystal|LTC|USB Midi", "Crystal|Video|LTC|USB Midi"},
    {"gpio", "", "1-8 Out|4-8 Out"},
    {"statkod", "On|Off", "On|Off"},
    {"vidrate1", "25 fps|30 fps|24 fps|24.98 fps|29.97 fps|23.98 fps",
     "25 fps|30 fps|24 fps|24.98 fps|29.97 fps|23.98 fps"},
    {"tcgstd", "PAL 25|SMPTE|FILM 24i|SMPTE Drop", "PAL 25|SMPTE|FILM 24i|SMPTE Drop"},
    {"tcsource", "Virtual Mcn|RS-422|USB Midi|LTC Reader",
     "USB Midi|RS-422|LTC Reader|Virtual Mcn|LTC Reader"},
    {"mmididrv", "Class Driver|Nuendo", "Class Driver|Nuendo"},
    {"connector", "Follow In/Out|Controller O/P|Device I/P",
     "Follow In/Out|Controller O/P|Device I/P"},
    {"devid",
     "Cmd Port|Nuendo SS|Nuendo TB|3324|DA-88|A-500|Virtual VTR|Bonsaidrive|Protools|X-Dubber",
     "Cmd Port|Nuendo SS|Nuendo TB|3324|DA-88|A-500|Virtual VTR|Bonsaidrive|Protools|X-Dubber"},
    {"ireccmd", "Virtual Mcn|RS-422|USB Midi", ""},
    {"ireclen", "Off|8 Track|16 Track|24 Track|32 Track|40 Track|48 Track|56 Track|64 Track",
     "Off|8 Track|16 Track|24 Track|32 Track|40 Track|48 Track|56 Track|64 Track"},
    {"stopcmd", "Stop|Jog @ Zero", "Stop|Jog @ Zero"},
    {"rs422dir", "Output-Controller|Input-Device", "Output-Controller|Input-Device"},
    {"midiid", midiid, midiid},
    {"onpoz", "Off|Full Repeat|Full Change|MMC Locate", "Off|Full+Locate|Full Change|MMC Locate"},
    {"miditc", "On|Off", "On|Off"},
    {"tallyrq", "None|Record|Input & Mute|All", "None|Record|Input & Mute|All"},
    {"rxlocate", "Locate|Position", "Locate|Position"},
    {"mreccmd", "Virtual Mcn|RS422|USB Midi", ""},
    {"mprotocol", "MMC|Hui", "MMC|Hui"},
};

}  // namespace

TEST(OptionTables, AddressesStartRowsAndHiddenSelectorsPerGeneration) {
    for (const selectorcase& c : tablea) {
        SCOPED_TRACE(c.name);
        const selector s = byname(c.name);
        EXPECT_EQ(tables::caption(s), c.caption);
        EXPECT_EQ(tables::groupcaption(s), c.group);
        // Splits the row into its two halves so that both generations run through the same checks.
        const struct {
            generation g;
            int type, offset, start;
        } gens[] = {{generation::gen0, c.type0, c.offset0, c.start0},
                    {generation::gen2, c.type2, c.offset2, c.start2}};
        for (const auto& g : gens) {
            const tables::selectorload& l = tables::loadof(g.g, s);
            // For a hidden selector the visibility is the whole check, as with gpio in generation
            // 0; its address and starting row are not compared.
            if (g.type == H) {
                EXPECT_EQ(l.vis, visibility::hide);
                continue;
            }
            // Compared with hide and not with show, because most selectors are neither: the
            // rebuild test expects only gpio or the two record command selectors to be shown
            // explicitly.
            EXPECT_NE(l.vis, visibility::hide);
            EXPECT_EQ(l.type, g.type);
            EXPECT_EQ(l.offset, g.offset);
            EXPECT_EQ(l.startrow, g.start);
        }
    }
}

TEST(OptionTables, RowsPerGeneration) {
    for (const rowscase& c : tableb) {
        SCOPED_TRACE(c.name);
        const selector s = byname(c.name);
        // An empty string skips the comparison; it does not demand an empty list.
        if (*c.rows0) {
            EXPECT_EQ(joined(tables::loadof(generation::gen0, s).rows), c.rows0);
        }
        if (*c.rows2) {
            EXPECT_EQ(joined(tables::loadof(generation::gen2, s).rows), c.rows2);
        }
    }
}

TEST(OptionTables, GenerationFlagsAndRequestCode) {
    EXPECT_FALSE(tables::optiontable(generation::gen0).frev2);
    EXPECT_EQ(tables::optiontable(generation::gen0).rqmconfig, 28);
    EXPECT_TRUE(tables::optiontable(generation::gen2).frev2);
    EXPECT_EQ(tables::optiontable(generation::gen2).rqmconfig, 32);
    // The mapping agrees with the flag above: generation 2 has frev2 set, and true gives
    // generation 2.
    EXPECT_EQ(tables::generationof(false), generation::gen0);
    EXPECT_EQ(tables::generationof(true), generation::gen2);
}

// Each generation lists every selector once, in its rebuild order, and shows explicitly exactly the
// selectors that the other generation hides.
TEST(OptionTables, RebuildOrderAndVisibility) {
    const std::vector<std::string> order0{
        "reference", "gpio",     "statkod", "vidrate1", "tcgstd",   "tcsource", "mmididrv",
        "connector", "devid",    "ireccmd", "ireclen",  "stopcmd",  "rs422dir", "midiid",
        "onpoz",     "miditc",   "tallyrq", "rxlocate", "mreccmd",  "mprotocol"};
    std::vector<std::string> order2 = order0;
    // Generation 2 differs only in the place of rs422dir: it leaves index 12, after stopcmd, and
    // goes in at index 9, between devid and ireccmd. Inserting first would push the old entry to
    // index 13, and the erase would then remove stopcmd.
    order2.erase(order2.begin() + 12);
    order2.insert(order2.begin() + 9, "rs422dir");

    const struct {
        generation g;
        std::vector<std::string> order;
        std::set<std::string> hidden, shown;
    } cases[] = {
        {generation::gen0, order0, {"gpio"}, {"ireccmd", "mreccmd"}},
        {generation::gen2, order2, {"ireccmd", "mreccmd"}, {"gpio"}},
    };
    for (const auto& c : cases) {
        // A vector, so that a selector listed twice or left out shows up; the sets below would
        // swallow a duplicate.
        std::vector<std::string> order;
        std::set<std::string> hidden, shown;
        for (const tables::selectorload& l : tables::optiontable(c.g).loads) {
            order.push_back(tables::selectorname(l.id));
            if (l.vis == visibility::hide) hidden.insert(tables::selectorname(l.id));
            if (l.vis == visibility::show) shown.insert(tables::selectorname(l.id));
            if (l.vis != visibility::hide) {
                // A starting row is a row of the list.
                EXPECT_GE(l.startrow, -1);
                // The cast keeps the comparison signed. Against an unsigned size, the -1 of
                // vidrate1 would turn into a huge number and fail.
                EXPECT_LT(l.startrow, static_cast<int>(l.rows.size()));
            }
        }
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(hidden, c.hidden);
        EXPECT_EQ(shown, c.shown);
    }
}

// Read-back: every selector that the generation loads is read from the byte it writes, in the
// read-back order; the hidden ones are not read.
TEST(ReadBack, EachSelectorReadsTheByteItWrites) {
    const struct {
        generation g;
        std::vector<std::string> order;
    } cases[] = {
        {generation::gen0,
         {"reference", "tcsource", "tcgstd", "devid", "connector", "mmididrv", "vidrate1",
          "statkod", "ireclen", "ireccmd", "stopcmd", "rs422dir", "miditc", "onpoz", "tallyrq",
          "rxlocate", "mreccmd", "midiid", "mprotocol"}},
        {generation::gen2,
         {"reference", "tcsource", "tcgstd", "devid", "connector", "mmididrv", "vidrate1",
          "statkod", "gpio", "ireclen", "stopcmd", "rs422dir", "miditc", "onpoz", "tallyrq",
          "rxlocate", "midiid", "mprotocol"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> order;
        for (const tables::readback& r : tables::readbacktable(c.g)) {
            SCOPED_TRACE(tables::selectorname(r.id));
            order.push_back(tables::selectorname(r.id));
            const tables::selectorload& l = tables::loadof(c.g, r.id);
            // Stops the test here, as the address of a hidden selector has nothing to be compared
            // with.
            ASSERT_NE(l.vis, visibility::hide);
            // Blocks 5 and 6 have an array each and any other number falls to mconfig, which
            // covers both 12 and 13. So midiid, byte 6 of block 12 or 13, is expected at mconfig
            // offset 6 in either generation.
            const configarray expected = l.type == 5   ? configarray::Uconfig
                                         : l.type == 6 ? configarray::iconfig
                                                       : configarray::mconfig;
            EXPECT_EQ(r.array, expected);
            EXPECT_EQ(r.offset, l.offset);
        }
        // The loop sees only entries that exist, so a selector missing from the read-back table is
        // caught here.
        EXPECT_EQ(order, c.order);
    }
    // The MIDI block is written as block 12 in generation 0 and as block 13 in generation 2.
    EXPECT_EQ(tables::loadof(generation::gen0, selector::midiid).type, 12);
    EXPECT_EQ(tables::loadof(generation::gen2, selector::midiid).type, 13);
}
