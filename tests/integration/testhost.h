#pragma once
// The engine's host for tests over real MIDI: sends through the MIDI ports window, writes the
// window's monitor, and records what the engine asks of the main window, the track-arm window
// and the platform. It also stands in for the main window's link of the MIDI ports window.
#include <QString>
#include <string>
#include <vector>

#include "host.h"
#include "mainlink.h"

class testhost : public host, public mainlink {
public:
    // Installs itself as the engine's host and the window's main link, resets the engine.
    testhost();
    ~testhost() override;

    // host
    void outlong(MemoryBlock& mb) override;
    bool eListin_visible() override;
    void eListin_insertrow0(const std::string& line) override;
    bool mtcbox_visible() override;
    int allmtc_listindex() override;
    bool mtccapture_value() override;
    void mtcstr_settext(int index, const std::string& text) override;
    void pointerr(int received, int expected) override;
    void Frmerr() override;
    void Secerr() override;
    void corerev_setcaption(const std::string& text) override { corerev = text; }
    void mainrev_setcaption(const std::string& text) override { mainrev = text; }
    void setfrqrev(bool on) override { frqrev = on; }
    void Setrev0() override { ++setrev0; }
    void Setrev2() override { ++setrev2; }
    void gpin_display(uint8_t bits) override { gpin = bits; }
    ConfigBlock& Uconfig() override { return uconfig; }
    ConfigBlock& iconfig() override { return iconfigblock; }
    ConfigBlock& mconfig() override { return mconfigblock; }
    void updconf() override { ++updconfs; }
    void updpoz(const std::string& tc) override { mpoz = tc; }
    std::string mpoz_caption() override { return mpoz; }
    int pb1_maximum() override { return 30720; }
    void pb1_setvalue(int v) override { pb1 = v; }
    void Downcount_settext(const std::string& text) override { downcount = text; }
    void KReset_setenabled(bool on) override { kreset = on; }
    void Flagfinished() override { ++finished; }
    void Desc_deleteallrows() override { desc.clear(); }
    void Desc_addrow(const std::string& text) override { desc.push_back(text); }
    std::string Mmccmd(MemoryBlock& mb) override;
    std::string Mmctally(MemoryBlock& mb) override;
    void msgbox(const std::string& text) override { messages.push_back(text); }
    std::string openfiledialog(const std::string&, const std::string&, const std::string&,
                               const std::string&) override {
        ++dialogs;
        return dialogresult;
    }
    void opendocument(const std::string& path) override { opened.push_back(path); }

    // mainlink
    void setmidiok(bool ok) override { midiok.push_back(ok); }
    void rqallconfig() override;

    std::string corerev, mainrev, mpoz = "00:00:00:00", downcount;
    bool frqrev = true, kreset = true;
    int setrev0 = 0, setrev2 = 0, updconfs = 0, finished = 0, pb1 = 0, dialogs = 0, rqallconfigs = 0;
    uint8_t gpin = 0;
    ConfigBlock uconfig, iconfigblock, mconfigblock;
    std::vector<std::string> desc, messages, opened;
    std::vector<std::vector<uint8_t>> mmc;  // commands and tallies handed over
    std::vector<bool> midiok;
    std::string dialogresult;
};
