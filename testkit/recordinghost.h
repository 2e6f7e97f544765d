#pragma once
// Recording fake of the engine's host: keeps every message sent, every monitor line and every
// call with its arguments, and answers the engine's questions from settable fields.
// Header-only (porlenk_testkit); link the engine beside it.
//
//   RecordingHost h;
//   HostScope scope(h);              // installs h, resets the engine, creates its buffer
//   midisr::cmd7e(0x11);
//   EXPECT_EQ(testbytes::hex(h.sent.at(0)), "F0 7E 7F 11 00 F7");
#include <algorithm>
#include <deque>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "hexbytes.h"
#include "host.h"
#include "memoryblock.h"
#include "midisr.h"

class RecordingHost : public host {
public:
    // ---- Settable answers -------------------------------------------------------------
    bool listin_visible = true;          // eListin_visible()
    bool mtcbox = true;                  // mtcbox_visible()
    int allmtc = 8;                      // allmtc_listindex() ("All MTC", as at start)
    bool mtccapture = true;              // mtccapture_value() ("MTC Disp" ticked, as at start)
    std::string mpoz = "00:00:00:00";    // mpoz_caption(); updpoz() also sets it, as the real key does
    int pb1max = 30720;                  // pb1_maximum()
    std::string fileanswer;              // openfiledialog() result ("" = cancelled)
    std::string mmccmd_answer;           // Mmccmd() result when onmmccmd is not set
    std::string mmctally_answer;         // Mmctally() result when onmmctally is not set
    std::function<std::string(MemoryBlock&)> onmmccmd;    // optional: replaces mmccmd_answer
    std::function<std::string(MemoryBlock&)> onmmctally;  // optional: replaces mmctally_answer
    std::function<void(MemoryBlock&)> onoutlong;          // optional: runs after a send is recorded
    bool logcalls = true;                // false: skip the calls log (benchmarks, fuzzing)

    // ---- Records ----------------------------------------------------------------------
    std::vector<std::vector<uint8_t>> sent;   // outlong messages, oldest first
    std::deque<std::string> listin;           // eListin lines, newest first (row 0 = front)
    std::vector<std::string> calls;           // "name" or "name arg, arg", in call order

    std::map<int, std::string> mtcstr;        // mtcstr_settext by label index
    std::vector<std::pair<int, int>> pointerrs;  // (received, expected)
    int frmerrs = 0, secerrs = 0;

    std::string corerev, mainrev;             // revision captions
    std::vector<bool> frqrevs;                // every setfrqrev value
    int setrev0s = 0, setrev2s = 0, updconfs = 0;
    std::vector<uint8_t> gpins;               // every gpin_display value
    ConfigBlock U, I, M;                      // Uconfig, iconfig, mconfig
    std::vector<std::string> poz;             // every updpoz text

    std::vector<int> pb1values;               // every pb1_setvalue
    std::vector<std::string> downcounts;      // every Downcount text
    std::vector<bool> kresets;                // every KReset enabled value
    int flagfinisheds = 0;
    std::vector<std::string> desc;            // Desc rows now
    std::vector<std::string> msgboxes;        // message box texts
    std::vector<std::vector<std::string>> filedialogs;  // (title, folder, filter, extension)
    std::vector<std::string> documents;       // opendocument paths

    std::vector<std::vector<uint8_t>> mmccmds, mmctallies;  // messages handed to the track-arm window

    // Clears the records (not the settable answers or the configuration blocks).
    void clear() {
        sent.clear(); listin.clear(); calls.clear(); mtcstr.clear(); pointerrs.clear();
        frmerrs = secerrs = 0; corerev.clear(); mainrev.clear(); frqrevs.clear();
        setrev0s = setrev2s = updconfs = 0; gpins.clear(); poz.clear(); pb1values.clear();
        downcounts.clear(); kresets.clear(); flagfinisheds = 0; desc.clear(); msgboxes.clear();
        filedialogs.clear(); documents.clear(); mmccmds.clear(); mmctallies.clear();
    }

    // How many logged calls have this name.
    int count(const std::string& name) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
            return c == name || c.compare(0, name.size() + 1, name + " ") == 0;
        }));
    }
    std::string senthex(size_t i) const { return testbytes::hex(sent.at(i)); }

    // ---- host -------------------------------------------------------------------------
    void outlong(MemoryBlock& mb) override {
        sent.push_back(mb.bytes());
        log("outlong", testbytes::hex(mb));
        if (onoutlong) onoutlong(mb);
    }
    bool eListin_visible() override { return listin_visible; }
    void eListin_insertrow0(const std::string& line) override { listin.push_front(line); }

    bool mtcbox_visible() override { return mtcbox; }
    int allmtc_listindex() override { return allmtc; }
    bool mtccapture_value() override { return mtccapture; }
    void mtcstr_settext(int index, const std::string& text) override {
        mtcstr[index] = text;
        log("mtcstr", std::to_string(index) + ", " + text);
    }
    void pointerr(int received, int expected) override {
        pointerrs.emplace_back(received, expected);
        log("pointerr", std::to_string(received) + ", " + std::to_string(expected));
    }
    void Frmerr() override { ++frmerrs; log("Frmerr"); }
    void Secerr() override { ++secerrs; log("Secerr"); }

    void corerev_setcaption(const std::string& text) override { corerev = text; log("corerev", text); }
    void mainrev_setcaption(const std::string& text) override { mainrev = text; log("mainrev", text); }
    void setfrqrev(bool on) override { frqrevs.push_back(on); log("setfrqrev", on ? "true" : "false"); }
    void Setrev0() override { ++setrev0s; log("Setrev0"); }
    void Setrev2() override { ++setrev2s; log("Setrev2"); }
    void gpin_display(uint8_t bits) override { gpins.push_back(bits); log("gpin_display", std::to_string(bits)); }
    ConfigBlock& Uconfig() override { return U; }
    ConfigBlock& iconfig() override { return I; }
    ConfigBlock& mconfig() override { return M; }
    void updconf() override { ++updconfs; log("updconf"); }
    void updpoz(const std::string& tc) override { poz.push_back(tc); mpoz = tc; log("updpoz", tc); }
    std::string mpoz_caption() override { return mpoz; }

    int pb1_maximum() override { return pb1max; }
    void pb1_setvalue(int v) override { pb1values.push_back(v); log("pb1", std::to_string(v)); }
    void Downcount_settext(const std::string& text) override { downcounts.push_back(text); log("Downcount", text); }
    void KReset_setenabled(bool on) override { kresets.push_back(on); log("KReset", on ? "true" : "false"); }
    void Flagfinished() override { ++flagfinisheds; log("Flagfinished"); }
    void Desc_deleteallrows() override { desc.clear(); log("Desc_deleteallrows"); }
    void Desc_addrow(const std::string& text) override { desc.push_back(text); log("Desc_addrow", text); }

    std::string Mmccmd(MemoryBlock& mb) override {
        mmccmds.push_back(mb.bytes());
        log("Mmccmd", testbytes::hex(mb));
        return onmmccmd ? onmmccmd(mb) : mmccmd_answer;
    }
    std::string Mmctally(MemoryBlock& mb) override {
        mmctallies.push_back(mb.bytes());
        log("Mmctally", testbytes::hex(mb));
        return onmmctally ? onmmctally(mb) : mmctally_answer;
    }

    void msgbox(const std::string& text) override { msgboxes.push_back(text); log("msgbox", text); }
    std::string openfiledialog(const std::string& title, const std::string& startfolder,
                               const std::string& filtername, const std::string& extension) override {
        filedialogs.push_back({title, startfolder, filtername, extension});
        log("openfiledialog", title);
        return fileanswer;
    }
    void opendocument(const std::string& path) override { documents.push_back(path); log("opendocument", path); }

private:
    void log(const std::string& name, const std::string& args = std::string()) {
        if (!logcalls) return;
        calls.push_back(args.empty() ? name : name + " " + args);
    }
};

// Installs a host for the lifetime of the scope: resets the engine's state to its start
// values and (by default) creates its reassembly buffer, as the program does at start-up.
// On exit the engine's state is reset again and no host is installed.
class HostScope {
public:
    explicit HostScope(host& h, bool initbuffer = true) {
        midisr::reset();
        midisr::sethost(&h);
        if (initbuffer) midisr::init();
    }
    ~HostScope() {
        midisr::reset();
        midisr::sethost(nullptr);
    }
    HostScope(const HostScope&) = delete;
    HostScope& operator=(const HostScope&) = delete;
};
