/*
 * Ties the engine to the real MIDI ports window: sends, monitor lines and timecode queries pass
 * straight on to midiio's instance, while MMC commands and tallies are kept for a test to read.
 * The constructor sets two global links to this object and the destructor clears them.
 */
#include "testhost.h"

#include "configrequests.h"
#include "midiio.h"
#include "midisr.h"

testhost::testhost() {
    midisr::reset();
    midisr::sethost(this);
    midisr::init();
    midiio::setmainlink(this);
}

// Clears both links whoever holds them, so a second testhost alive at this moment would be cut off
// too.
testhost::~testhost() {
    midiio::setmainlink(nullptr);
    midisr::sethost(nullptr);
}

void testhost::outlong(MemoryBlock& mb) { midiio::instance().outlong(mb); }
bool testhost::eListin_visible() { return midiio::instance().eListin_visible(); }
void testhost::eListin_insertrow0(const std::string& line) { midiio::instance().eListin_insertrow0(line); }
bool testhost::mtcbox_visible() { return midiio::instance().mtcbox_visible(); }
int testhost::allmtc_listindex() { return midiio::instance().allmtc_listindex(); }
bool testhost::mtccapture_value() { return midiio::instance().mtccapture_value(); }
void testhost::mtcstr_settext(int index, const std::string& text) { midiio::instance().mtcstr_settext(index, text); }
void testhost::pointerr(int received, int expected) { midiio::instance().pointerr(received, expected); }
void testhost::Frmerr() { midiio::instance().Frmerr(); }
void testhost::Secerr() { midiio::instance().Secerr(); }

std::string testhost::Mmccmd(MemoryBlock& mb) {
    mmc.push_back(mb.bytes());
    return {};
}

std::string testhost::Mmctally(MemoryBlock& mb) {
    mmc.push_back(mb.bytes());
    return {};
}

// The list follows the engine's rqmconfig at the moment of the call, so it is looked up each time.
void testhost::rqallconfig() {
    ++rqallconfigs;
    for (const tables::configrequest& r : tables::configrequests(midisr::rqmconfig))
        midisr::rqconfig(r.code, r.offset);
}
