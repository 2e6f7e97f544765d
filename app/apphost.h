#pragma once
// The engine's host: forwards each call to the main window, the MIDI ports window, the
// track-arm window or the platform's dialogs.
#include <optional>

#include "host.h"

class apphost : public host {
public:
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

    void corerev_setcaption(const std::string& text) override;
    void mainrev_setcaption(const std::string& text) override;
    void setfrqrev(bool on) override;
    void Setrev0() override;
    void Setrev2() override;
    void gpin_display(uint8_t bits) override;
    ConfigBlock& Uconfig() override;
    ConfigBlock& iconfig() override;
    ConfigBlock& mconfig() override;
    void updconf() override;
    void updpoz(const std::string& tc) override;
    std::string mpoz_caption() override;

    int pb1_maximum() override;
    void pb1_setvalue(int v) override;
    void Downcount_settext(const std::string& text) override;
    void KReset_setenabled(bool on) override;
    void Flagfinished() override;
    void Desc_deleteallrows() override;
    void Desc_addrow(const std::string& text) override;

    std::string Mmccmd(MemoryBlock& mb) override;
    std::string Mmctally(MemoryBlock& mb) override;

    void msgbox(const std::string& text) override;
    std::string openfiledialog(const std::string& title, const std::string& startfolder,
                               const std::string& filtername, const std::string& extension) override;
    void opendocument(const std::string& path) override;

private:
    // The download's count and bar, shown once the current event is done (after the packet
    // that changed them has gone out): the bar repaints itself at once on a new value.
    void showprogress();
    std::optional<int> pb1value_;
    std::optional<std::string> downcount_;
    bool progressqueued_ = false;
};
