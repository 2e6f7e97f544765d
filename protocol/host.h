#pragma once
// What the engine calls of the windows, the port layer and the platform: one method per
// service, named after it. The application wires in the real windows; tests a recording fake.
// Every call comes from the one event thread.
#include <string>

#include "memoryblock.h"

class host {
public:
    virtual ~host() = default;

    // MIDI ports window: send path and input list
    virtual void outlong(MemoryBlock& mb) = 0;
    virtual bool eListin_visible() = 0;
    virtual void eListin_insertrow0(const std::string& line) = 0;

    // MIDI ports window: MTC display and error counters
    virtual bool mtcbox_visible() = 0;
    virtual int allmtc_listindex() = 0;
    virtual bool mtccapture_value() = 0;
    virtual void mtcstr_settext(int index, const std::string& text) = 0;
    virtual void pointerr(int received, int expected) = 0;
    virtual void Frmerr() = 0;
    virtual void Secerr() = 0;

    // Main window: revisions, configuration, position
    virtual void corerev_setcaption(const std::string& text) = 0;
    virtual void mainrev_setcaption(const std::string& text) = 0;
    virtual void setfrqrev(bool on) = 0;
    virtual void Setrev0() = 0;
    virtual void Setrev2() = 0;
    virtual void gpin_display(uint8_t bits) = 0;
    virtual ConfigBlock& Uconfig() = 0;
    virtual ConfigBlock& iconfig() = 0;
    virtual ConfigBlock& mconfig() = 0;
    virtual void updconf() = 0;
    virtual void updpoz(const std::string& tc) = 0;
    virtual std::string mpoz_caption() = 0;

    // Main window: firmware group
    virtual int pb1_maximum() = 0;
    virtual void pb1_setvalue(int v) = 0;
    virtual void Downcount_settext(const std::string& text) = 0;
    virtual void KReset_setenabled(bool on) = 0;
    virtual void Flagfinished() = 0;
    virtual void Desc_deleteallrows() = 0;
    virtual void Desc_addrow(const std::string& text) = 0;

    // Track-arm window (created hidden on first use)
    virtual std::string Mmccmd(MemoryBlock& mb) = 0;
    virtual std::string Mmctally(MemoryBlock& mb) = 0;

    // Platform: message box, file-open dialog (empty result when cancelled), open a document
    virtual void msgbox(const std::string& text) = 0;
    virtual std::string openfiledialog(const std::string& title, const std::string& startfolder,
                                       const std::string& filtername, const std::string& extension) = 0;
    virtual void opendocument(const std::string& path) = 0;
};

namespace midisr {
// The host every engine call goes to; set once at start-up (tests set their fake).
void sethost(host* h);
host& gethost();
}  // namespace midisr
