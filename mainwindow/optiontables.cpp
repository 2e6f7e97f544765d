/*
 * Holds, for each generation, what the selectors offer and where their values live: the rows, the
 * start row and the type and offset of the configuration byte. The window applies a whole table
 * through loadtables. The read-back tables are derived from the same entries, so a byte's address
 * is written down once and serves both directions. Names and captions are shared by the
 * generations. The tables are built on first use and then kept, so references to them stay valid
 * while the program runs.
 */
#include "optiontables.h"

#include <array>
#include <initializer_list>
#include <stdexcept>

#include "codes.h"

namespace tables {

namespace {

struct selectorinfo {
    const char* name;
    std::string caption;
    std::string group;
};

// Indexed by the enum value, so the entries must stand in the order of selector. A swapped pair
// would compile and give two selectors each other's name and caption.
const std::array<selectorinfo, selectorcount>& infos() {
    static const std::array<selectorinfo, selectorcount> t{{
        {"reference", "Reference", "Master"},
        {"gpio", "GP Output", "Master"},
        {"statkod", "Stationary Code", "Master"},
        {"vidrate1", "Ref Rate", "Master"},
        {"tcgstd", "Timecode Standard", "Master"},
        {"tcsource", "Timecode Source", "Master"},
        {"mmididrv", "Midi Driver", "USB Midi"},
        {"connector", "Connector", "RS-422"},
        {"devid", "Device ID", "RS-422"},
        {"ireccmd", "Record Cmds", "RS-422"},
        {"ireclen", "Record Length", "RS-422"},
        {"stopcmd", "Stop Cmd", "RS-422"},
        {"rs422dir", "RS422 Direction", "TORVO Config"},
        {"midiid", "Midi ID", "USB Midi"},
        {"onpoz", "On Poz Change", "USB Midi"},
        {"miditc", "MTC Timecode", "USB Midi"},
        {"tallyrq", "Tally Rq", "USB Midi"},
        {"rxlocate", "Rx Locate Cmd", "USB Midi"},
        {"mreccmd", "Record Cmds", "USB Midi"},
        {"mprotocol", "Midi Protocol", "USB Midi"},
    }};
    return t;
}

// A value outside the table throws std::out_of_range instead of reading past the end.
const selectorinfo& info(selector s) { return infos().at(static_cast<std::size_t>(s)); }

using rows = std::vector<std::string>;

// Option lists shared by both generations.
const rows statkodrows{"On", "Off"};
// The position of a row is its meaning: read-back uses the configuration byte as the row number,
// so a byte of 2 selects "24 fps". Reordering these lists, or inserting a row before the end,
// would make stored settings show as something else.
const rows vidraterows{"25 fps", "30 fps", "24 fps", "24.98 fps", "29.97 fps", "23.98 fps"};
const rows tcgstdrows{"PAL 25", "SMPTE", "FILM 24i", "SMPTE Drop"};
const rows mmididrvrows{"Class Driver", "Nuendo"};
const rows connectorrows{"Follow In/Out", "Controller O/P", "Device I/P"};
const rows devidrows{"Cmd Port", "Nuendo SS", "Nuendo TB", "3324",     "DA-88",
                     "A-500",    "Virtual VTR", "Bonsaidrive", "Protools", "X-Dubber"};
// Row n stands for n * 8 tracks, so row 3 is "24 Track"; row 0 is off.
const rows ireclenrows{"Off",      "8 Track",  "16 Track", "24 Track", "32 Track",
                       "40 Track", "48 Track", "56 Track", "64 Track"};
const rows stopcmdrows{"Stop", "Jog @ Zero"};
const rows rs422dirrows{"Output-Controller", "Input-Device"};
const rows miditcrows{"On", "Off"};
const rows tallyrqrows{"None", "Record", "Input & Mute", "All"};
const rows rxlocaterows{"Locate", "Position"};
const rows mprotocolrows{"MMC", "Hui"};

// Rows 0 to 16 carry their own number, so the byte and the text agree. The last row, "7F-All", is
// row 17, and it is 17 that selects it on read-back.
rows midiidrows() {
    rows r;
    for (int i = 0; i <= 16; ++i) r.push_back(std::to_string(i));
    r.push_back("7F-All");
    return r;
}

// A start of -1 leaves the selector without a chosen row until something sets one. With the
// default visibility loadtables does not touch whether the selector is shown, so one that is
// hidden in one generation needs show in the other, as gpio, ireccmd and mreccmd have.
selectorload entry(selector s, rows r, int start, std::uint8_t type, std::uint8_t offset,
                   visibility vis = visibility::keep) {
    return selectorload{s, vis, std::move(r), start, type, offset};
}

// loadtables only hides such a selector and skips the rest, so its rows, type and offset stay as
// the previous table left them. The zeros here are fillers and no address, which is why a hidden
// selector must be left out of the read-back order.
selectorload hidden(selector s) { return selectorload{s, visibility::hide, {}, -1, 0, 0}; }

generationtable makegen0() {
    using S = selector;
    // The two leading values become frev2 and rqmconfig in loadtables, and so decide which
    // read-back and which configuration requests are used.
    return generationtable{
        false,
        midisr::rqmidiconfig0,
        {
            entry(S::reference, {"Video", "Crystal", "LTC", "USB Midi"}, 0, midisr::wrunitconfig, 0),
            hidden(S::gpio),
            entry(S::statkod, statkodrows, 0, midisr::wrunitconfig, 8),
            entry(S::vidrate1, vidraterows, -1, midisr::wrunitconfig, 7),
            entry(S::tcgstd, tcgstdrows, 0, midisr::wrunitconfig, 2),
            entry(S::tcsource, {"Virtual Mcn", "RS-422", "USB Midi", "LTC Reader"}, 0, midisr::wrunitconfig, 1),
            entry(S::mmididrv, mmididrvrows, 0, midisr::wrunitconfig, 6),
            entry(S::connector, connectorrows, 0, midisr::wrunitconfig, 4),
            entry(S::devid, devidrows, 0, midisr::wrunitconfig, 3),
            entry(S::ireccmd, {"Virtual Mcn", "RS-422", "USB Midi"}, 0, midisr::wrifconfig, 20, visibility::show),
            entry(S::ireclen, ireclenrows, 0, midisr::wrifconfig, 5),
            entry(S::stopcmd, stopcmdrows, 0, midisr::wrifconfig, 3),
            entry(S::rs422dir, rs422dirrows, -1, midisr::wrifconfig, 10),
            entry(S::midiid, midiidrows(), 0, midisr::wrmidiconfig0, 6),
            entry(S::onpoz, {"Off", "Full Repeat", "Full Change", "MMC Locate"}, 0, midisr::wrmidiconfig0, 2),
            entry(S::miditc, miditcrows, 0, midisr::wrmidiconfig0, 1),
            entry(S::tallyrq, tallyrqrows, 0, midisr::wrmidiconfig0, 3),
            entry(S::rxlocate, rxlocaterows, 0, midisr::wrmidiconfig0, 4),
            entry(S::mreccmd, {"Virtual Mcn", "RS422", "USB Midi"}, 0, midisr::wrmidiconfig0, 5, visibility::show),
            entry(S::mprotocol, mprotocolrows, 0, midisr::wrmidiconfig0, 7),
        },
    };
}

// The same setting can have another offset and another row order than in gen0: tcsource moves from
// byte 1 to byte 6, and row 0 of reference is Crystal instead of Video. Rows and offsets must
// therefore not be carried over between generations. "LTC Reader" stands at rows 2 and 4 of
// tcsource; the start row and moderows use 2.
generationtable makegen2() {
    using S = selector;
    return generationtable{
        true,
        midisr::rqmidiconfig2,
        {
            entry(S::reference, {"Crystal", "Video", "LTC", "USB Midi"}, 0, midisr::wrunitconfig, 0),
            entry(S::gpio, {"1-8 Out", "4-8 Out"}, 0, midisr::wrunitconfig, 15, visibility::show),
            entry(S::statkod, statkodrows, 0, midisr::wrunitconfig, 12),
            entry(S::vidrate1, vidraterows, -1, midisr::wrunitconfig, 11),
            entry(S::tcgstd, tcgstdrows, 0, midisr::wrunitconfig, 7),
            entry(S::tcsource,
                  {"USB Midi", "RS-422", "LTC Reader", "Virtual Mcn", "LTC Reader"}, 2, midisr::wrunitconfig, 6),
            entry(S::mmididrv, mmididrvrows, 0, midisr::wrunitconfig, 10),
            entry(S::connector, connectorrows, 0, midisr::wrunitconfig, 14),
            entry(S::devid, devidrows, 0, midisr::wrunitconfig, 13),
            entry(S::rs422dir, rs422dirrows, -1, midisr::wrifconfig, 10),
            hidden(S::ireccmd),
            entry(S::ireclen, ireclenrows, 0, midisr::wrifconfig, 5),
            entry(S::stopcmd, stopcmdrows, 0, midisr::wrifconfig, 3),
            entry(S::midiid, midiidrows(), 0, midisr::wrmidiconfig2, 6),
            entry(S::onpoz, {"Off", "Full+Locate", "Full Change", "MMC Locate"}, 0, midisr::wrmidiconfig2, 2),
            entry(S::miditc, miditcrows, 0, midisr::wrmidiconfig2, 1),
            entry(S::tallyrq, tallyrqrows, 0, midisr::wrmidiconfig2, 3),
            entry(S::rxlocate, rxlocaterows, 0, midisr::wrmidiconfig2, 4),
            hidden(S::mreccmd),
            entry(S::mprotocol, mprotocolrows, 0, midisr::wrmidiconfig2, 7),
        },
    };
}

}  // namespace

const char* selectorname(selector s) { return info(s).name; }
const std::string& caption(selector s) { return info(s).caption; }
const std::string& groupcaption(selector s) { return info(s).group; }

// Both tables are built on the first call, whichever is asked for, and a value other than gen2
// gives gen0. They copy the row lists above, so this must not be called from another file's static
// initialiser, which may run before those lists exist.
const generationtable& optiontable(generation g) {
    static const generationtable gen0 = makegen0();
    static const generationtable gen2 = makegen2();
    return g == generation::gen2 ? gen2 : gen0;
}

// Hidden selectors are found too, as both tables list them. The reference points into the static
// table and stays valid.
const selectorload& loadof(generation g, selector s) {
    for (const selectorload& l : optiontable(g).loads)
        if (l.id == s) return l;
    throw std::out_of_range("selector not in table");
}

namespace {

// Each selector is read back from the byte it writes: block 5 is Uconfig, 6 iconfig, and the
// MIDI block (12 or 13) mconfig.
std::vector<readback> readbackof(generation g, std::initializer_list<selector> order) {
    std::vector<readback> out;
    for (selector s : order) {
        const selectorload& l = loadof(g, s);
        // A type other than 5 or 6 counts as the MIDI block, so a wrong type in an entry raises no
        // error here but reads from mconfig.
        const configarray a = l.type == 5   ? configarray::Uconfig
                              : l.type == 6 ? configarray::iconfig
                                            : configarray::mconfig;
        out.push_back({s, a, l.offset});
    }
    return out;
}

}  // namespace

// The lists give the order in which read-back sets the rows. Each leaves out what its generation
// hides: gpio in gen0, ireccmd and mreccmd in gen2. A new selector has to be added here as well as
// in the option table, or its row will not follow the unit's configuration.
const std::vector<readback>& readbacktable(generation g) {
    using S = selector;
    static const std::vector<readback> gen0 = readbackof(
        generation::gen0,
        {S::reference, S::tcsource, S::tcgstd, S::devid, S::connector, S::mmididrv, S::vidrate1,
         S::statkod, S::ireclen, S::ireccmd, S::stopcmd, S::rs422dir, S::miditc, S::onpoz,
         S::tallyrq, S::rxlocate, S::mreccmd, S::midiid, S::mprotocol});
    static const std::vector<readback> gen2 = readbackof(
        generation::gen2,
        {S::reference, S::tcsource, S::tcgstd, S::devid, S::connector, S::mmididrv, S::vidrate1,
         S::statkod, S::gpio, S::ireclen, S::stopcmd, S::rs422dir, S::miditc, S::onpoz,
         S::tallyrq, S::rxlocate, S::midiid, S::mprotocol});
    return g == generation::gen2 ? gen2 : gen0;
}

}  // namespace tables
