#pragma once
// Option tables of the main window's twenty configuration selectors, per firmware generation.
// Pure data: the main window applies them to its selectors (captions, rows, addresses, visibility).
#include <cstdint>
#include <string>
#include <vector>

namespace tables {

// The twenty configuration selectors, in the order of the generation-0 rebuild.
enum class selector {
    reference, gpio, statkod, vidrate1, tcgstd, tcsource, mmididrv, connector, devid, ireccmd,
    ireclen, stopcmd, rs422dir, midiid, onpoz, miditc, tallyrq, rxlocate, mreccmd, mprotocol,
};
constexpr int selectorcount = 20;

// Firmware generation whose tables are in force (main window's frev2: false = gen0, true = gen2).
enum class generation { gen0, gen2 };
inline generation generationof(bool frev2) { return frev2 ? generation::gen2 : generation::gen0; }

// Member name of the selector on the main window ("rs422dir", "tcsource", ...).
const char* selectorname(selector s);
// Selector's caption ("RS422 Direction") and the caption of the group box that holds it
// ("TORVO Config", "Master", "USB Midi", "RS-422").
const std::string& caption(selector s);
const std::string& groupcaption(selector s);

// What a table load does to a selector's Visible before anything else.
enum class visibility {
    keep,  // not touched
    show,  // set visible, then load rows and address
    hide,  // set hidden; rows, chosen row and address stay as they were
};

// One selector's entry of a generation's table. With visibility::hide the other fields are unused.
struct selectorload {
    selector id;
    visibility vis;
    std::vector<std::string> rows;  // row index = byte value
    int startrow;                   // -1: rows but no chosen row
    std::uint8_t type;              // configuration block written
    std::uint8_t offset;            // byte index in that block
};

struct generationtable {
    bool frev2;                         // value of the main window's frev2 after the load
    std::int32_t rqmconfig;             // read request code of the MIDI block (28 or 32)
    std::vector<selectorload> loads;    // all twenty selectors, in rebuild order
};

// The table of a generation. Loading it: frev2; raise midisr::update; rqmconfig; for each entry in
// order: hide, or (show and) delete rows, add rows, set startrow if >= 0, set Type, set offset;
// lower midisr::update.
const generationtable& optiontable(generation g);
// The entry of one selector in a generation's table.
const selectorload& loadof(generation g, selector s);

// Configuration arrays of the main window.
enum class configarray { Uconfig, iconfig, mconfig };

// Read-back: the byte whose value becomes a selector's chosen row.
struct readback {
    selector id;
    configarray array;
    std::uint8_t offset;
};
// Selectors of the generation in read-back order; the ones the generation hides are absent.
const std::vector<readback>& readbacktable(generation g);

}  // namespace tables
