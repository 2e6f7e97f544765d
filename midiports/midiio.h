#pragma once
// The MIDI ports window: chooses and opens the MIDI source and destination, carries every
// outgoing message, hands every received packet to the engine and shows the traffic.
// One instance, created on first reference; event thread only.
#include <QMainWindow>
#include <memory>
#include <string>
#include <vector>

#include "frametext.h"
#include "memoryblock.h"
#include "midikit.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class mainlink;
class midithread;
class monitorlist;
class mywinmidiinput;
class mywinmidioutput;
class qvkey;

namespace winkit {
class lister;
}

// The input port: its Read event hands each delivered packet to the engine, in order.
class mymacmidiport : public midikit::inputport {
public:
    void Event_Read(const midikit::endpoint& source, midikit::packetlist& packets) override;
};

class midiio : public QMainWindow {
    Q_OBJECT
public:
    // The window, created (and opened) when none exists.
    static midiio& instance();
    // The window, or nullptr when none exists.
    static midiio* existing();
    // Where the main window's services are reached; null drops those calls (and frqrev/caption
    // read as false/empty).
    static void setmainlink(mainlink* link);
    static mainlink* getmainlink();

    ~midiio() override;

    // Controls, by their names.
    QComboBox* midiin() const { return midiin_; }
    QComboBox* MidiOut() const { return MidiOut_; }
    qvkey* minopen() const { return minopen_; }
    qvkey* moutopen() const { return moutopen_; }
    QPushButton* krefresk() const { return krefresk_; }
    QPushButton* khide() const { return khide_; }
    QPushButton* kclear() const { return kclear_; }
    QPushButton* kinfo() const { return kinfo_; }
    QPushButton* PushButton1() const { return PushButton1_; }
    QPushButton* sendmidi() const { return sendmidi_; }
    monitorlist* eListin() const { return eListin_; }
    monitorlist* eListout() const { return eListout_; }
    monitorlist* errlist() const { return errlist_; }
    QGroupBox* mtcbox() const { return mtcbox_; }
    QLabel* mtcstr(int i) const;  // 0..23
    QCheckBox* mtccapture() const { return mtccapture_; }
    QComboBox* allmtc() const { return allmtc_; }
    QLabel* errpnt() const { return errpnt_->label(); }
    QLabel* errsec() const { return errsec_->label(); }
    QLabel* errfrm() const { return errfrm_->label(); }
    QCheckBox* miditest() const { return miditest_; }
    QLineEdit* midistring() const { return midistring_; }
    midithread* midithread1() const { return midithread1_.get(); }

    // Visibility: fvisible is written only by setvisible and read only by togvisible.
    bool fvisible = false;
    void setvisible(bool b);
    void togvisible();

    // Control handlers.
    void midiin_Change() {}
    bool minopen_MouseDown(int x = 0, int y = 0);
    void MidiOut_Change() {}
    bool moutopen_MouseDown(int x = 0, int y = 0);
    void krefresk_Action();
    void khide_Action();
    void kclear_Action();
    void kinfo_Action();
    void PushButton1_Action();
    void mtccapture_Action();
    void sendmidi_Action();
    bool HelpManuals_Action();

    // Send path: every outgoing message.
    void outlong(MemoryBlock& message);
    void outshort(MemoryBlock& message);
    void macoutlong(MemoryBlock& message);
    void outshort0(MemoryBlock& message);
    void macoutshort(MemoryBlock& message);
    void macmidierror(int kind);
    void macmidierror(int kind, const std::string& why);  // why says what failed

    // Port discovery and opening (active back end).
    void Refreshmidi();
    void macrefreshmidi();
    void macsetupdestinations();
    void macsetupsources();
    std::string macgetdevicenames(const midikit::endpoint& e);
    void macminopen();
    void macmoutopen();
    bool macopenmidiin();
    bool macopenmidiout(int row);

    // Second back end (compiled in, not started).
    void winRefreshmidi();
    void winminopen();
    void winmoutopen();
    bool winopenmidiin(const std::string& name);
    bool winopenmidiout(const std::string& name);
    void winoutlong(MemoryBlock& block);
    void winoutshort(MemoryBlock& block);
    void windeviceerror(int kind);
    void minopened();
    void minclosed();
    void moutopened();
    void moutclosed();

    // Monitor: what the engine reads and writes through its host.
    bool eListin_visible() const;  // the list's own flag, not the window's
    void eListin_insertrow0(const std::string& line);
    bool mtcbox_visible() const;   // the MTC group's own flag
    int allmtc_listindex() const;
    bool mtccapture_value() const;
    void mtcstr_settext(int index, const std::string& text);
    void pointerr(int received, int expected);
    void Secerr();
    void Frmerr();
    int32_t pointerror = 0;
    int32_t secerror = 0;
    int32_t frmerror = 0;
    int32_t errcount = 0;

    // Back-end objects (tests read them).
    const midikit::client* macclient() const { return macclient_.get(); }
    const std::vector<midikit::endpoint>& macrealsources() const { return macrealsources_; }
    const std::vector<midikit::endpoint>& macrealDestinations() const { return macrealDestinations_; }
    const midikit::endpoint* maccurrentsource() const { return maccurrentsource_.get(); }
    const midikit::endpoint* maccurrentdest() const { return maccurrentdest_.get(); }
    std::unique_ptr<winkit::lister> windevice;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    midiio();
    void CreateControls();
    void Event_Open();
    void Event_Close();
    void Event_Resized();
    void reportmidiok();
    // The error box of a port that failed: the code and, for the "in use" code, its meaning,
    // then why when given. kind 0 is the output, any other the input.
    void porterror(int kind, int32_t code, const std::string& why = {});

    std::unique_ptr<midikit::client> macclient_;
    std::unique_ptr<midikit::outputport> macoutport_;
    std::unique_ptr<mymacmidiport> macinport_;
    std::vector<midikit::endpoint> macrealsources_;
    std::vector<midikit::endpoint> macrealDestinations_;
    std::unique_ptr<midikit::endpoint> maccurrentsource_;
    std::unique_ptr<midikit::endpoint> maccurrentdest_;
    std::unique_ptr<mywinmidiinput> wininput_;
    std::unique_ptr<mywinmidioutput> winOutput_;

    QComboBox* midiin_ = nullptr;
    QComboBox* MidiOut_ = nullptr;
    qvkey* minopen_ = nullptr;
    qvkey* moutopen_ = nullptr;
    QPushButton* krefresk_ = nullptr;
    QPushButton* khide_ = nullptr;
    QPushButton* kclear_ = nullptr;
    QPushButton* kinfo_ = nullptr;
    QPushButton* PushButton1_ = nullptr;
    QPushButton* sendmidi_ = nullptr;
    monitorlist* eListin_ = nullptr;
    monitorlist* eListout_ = nullptr;
    monitorlist* errlist_ = nullptr;
    QGroupBox* mtcbox_ = nullptr;
    // The MTC display and the counters change with traffic: shown once a frame.
    std::vector<std::unique_ptr<frametext>> mtcstr_;
    QCheckBox* mtccapture_ = nullptr;
    QComboBox* allmtc_ = nullptr;
    std::unique_ptr<frametext> errpnt_;
    std::unique_ptr<frametext> errsec_;
    std::unique_ptr<frametext> errfrm_;
    QCheckBox* miditest_ = nullptr;
    QLineEdit* midistring_ = nullptr;
    std::unique_ptr<midithread> midithread1_;
    QSize lastsize_;
};
