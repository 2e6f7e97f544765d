#pragma once
// The main window: revisions, the twenty configuration selectors of the firmware generation in
// force, the routing description, transport keys, GPIO rows and the firmware download controls.
// One instance, created on first reference and kept until the program ends; event thread only.
#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <memory>

#include "frametext.h"
#include "mainlink.h"
#include "memoryblock.h"
#include "optiontables.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class led8h;
class mselect;
class qvkey;
class tckey;
namespace tables {
struct routing;
}

class mainwin : public QMainWindow, public mainlink {
    Q_OBJECT
public:
    // The window; the first call creates it, binds its menu handlers and runs Event_Open.
    static mainwin& instance();

    // Window state, read and written directly by the window, the engine and the ports window.
    QString lastlocate = QStringLiteral("00:00:00:00");
    int32_t umode = 0;
    ConfigBlock Uconfig;
    ConfigBlock iconfig;
    ConfigBlock mconfig;
    bool fmidiok = true;
    bool frqrev = true;
    bool frev2 = false;

    // Content width (the window's own width, without frame or menu bar); the height stays 570.
    int Width() const;
    void setWidth(int w);
    // Content width of the wide layout that View > Advanced switches to.
    int widewidth() const;
    // A control's left and top edges in window coordinates, whatever group box holds it.
    int leftof(const QWidget* w) const;
    int topof(const QWidget* w) const;

    // Controls, by their names.
    QGroupBox* GroupBox1() const { return GroupBox1_; }
    qvkey* locatek() const { return locatek_; }
    tckey* mpoz() const { return mpoz_; }
    qvkey* kcmd(int i) const { return kcmd_[i]; }  // 0 ">", 1 "[]", 2 "<"
    QGroupBox* revbox() const { return revbox_; }
    QLabel* mainrev() const { return mainrev_; }
    QLabel* corerev() const { return corerev_; }
    QGroupBox* gb1() const { return gb1_; }
    QGroupBox* modebox() const { return modebox_; }
    QRadioButton* Mode(int i) const { return Mode_[i]; }
    QListWidget* Desc() const { return Desc_; }
    QTimer* Timer1() const { return Timer1_; }
    mselect* sel(tables::selector s) const { return sel_[static_cast<int>(s)]; }
    mselect* rs422dir() const { return sel(tables::selector::rs422dir); }
    QGroupBox* usbbox() const { return usbbox_; }
    mselect* midiid() const { return sel(tables::selector::midiid); }
    mselect* onpoz() const { return sel(tables::selector::onpoz); }
    mselect* miditc() const { return sel(tables::selector::miditc); }
    mselect* tallyrq() const { return sel(tables::selector::tallyrq); }
    mselect* rxlocate() const { return sel(tables::selector::rxlocate); }
    mselect* mmididrv() const { return sel(tables::selector::mmididrv); }
    mselect* mprotocol() const { return sel(tables::selector::mprotocol); }
    mselect* mreccmd() const { return sel(tables::selector::mreccmd); }
    QGroupBox* rs422box() const { return rs422box_; }
    mselect* connector() const { return sel(tables::selector::connector); }
    mselect* devid() const { return sel(tables::selector::devid); }
    mselect* ireclen() const { return sel(tables::selector::ireclen); }
    mselect* stopcmd() const { return sel(tables::selector::stopcmd); }
    mselect* ireccmd() const { return sel(tables::selector::ireccmd); }
    QGroupBox* dlbox() const { return dlbox_; }
    QPushButton* Download() const { return Download_; }
    QPushButton* Firmware() const { return Firmware_; }
    QPushButton* KReset() const { return KReset_; }
    QLabel* DCount() const { return DCount_; }
    QProgressBar* pb1() const { return pb1_; }
    QPushButton* Krun() const { return Krun_; }
    QLabel* Downcount() const { return Downcount_; }
    QLabel* version() const { return version_; }
    led8h* gpout() const { return gpout_; }
    led8h* gpin() const { return gpin_; }
    QGroupBox* masterbox() const { return masterbox_; }
    mselect* tcgstd() const { return sel(tables::selector::tcgstd); }
    mselect* tcsource() const { return sel(tables::selector::tcsource); }
    mselect* vidrate1() const { return sel(tables::selector::vidrate1); }
    mselect* statkod() const { return sel(tables::selector::statkod); }
    mselect* gpio() const { return sel(tables::selector::gpio); }
    mselect* reference() const { return sel(tables::selector::reference); }
    qvkey* showmidi() const { return showmidi_; }
    // Ends a firmware download that the unit stopped acknowledging; fwstallms until its
    // interval is set otherwise.
    QTimer* fwstall() const { return fwstall_; }

    // Event handlers of the controls.
    bool locatek_MouseDown();
    bool kcmd_MouseDown(int index);
    void Mode_Action(int index);
    void Timer1_Action();
    void rs422dir_action1();
    void Download_Action();
    void Firmware_Action();
    void KReset_Action();
    void Krun_Action();
    void gpout_action(uint8_t v);
    bool showmidi_MouseDown();

    // Test menu handlers (answered only while this window is frontmost).
    bool TestGPout_Action();
    bool TestRQGPIO_Action();
    bool TestRqRevision_Action();

    // Configuration read-back, requests, MIDI state and the two widths.
    void updpoz(const std::string& tc);
    // The revision captions, shown at the next frame pass: replies may come thousands a second.
    void corerev_setcaption(const std::string& text);
    void mainrev_setcaption(const std::string& text);
    void updconf();
    void rqallconfig() override;
    void updrs422dir() {}
    void vadvanced();
    void setmidiok(bool ok) override;
    void updconf0();
    void updconf2();

    // Option tables, mode radios and routing description.
    void Setrev0();
    void Setrev2();
    void mode2config();
    void upddesc0();
    void upddesc2();
    void Upddesc();
    void Mode2update();
    void Flagfinished() {}

    // Firmware stall watch: every long message that goes out passes here.
    void fwsent(const MemoryBlock& mb);
    void fwstall_Action();
    static constexpr int fwstallms = 5000;

    // The rest of what the ports window reads and writes.
    void setfrqrev(bool on) override { frqrev = on; }
    std::string mpoz_caption() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    mainwin();
    void Layout();
    void CreateControls();
    void CreateControls0();
    void CreateControls1();
    void AddMenuHandlers();
    void Event_Open();
    void Event_Close();

    // Places a control at window coordinates inside its parent.
    void place(QWidget* w, int left, int top, int width, int height);
    void movetowindow(QWidget* w, int left, int top);
    // The content width that ends 4 pixels right of w: the narrow (TORVO Config) or the wide
    // (RS-422) layout.
    int widthto(const QWidget* w) const;
    mselect* newselector(tables::selector s, QWidget* parent, int left, int top, int width,
                         int height);
    void loadtables(tables::generation g);
    void readback(tables::generation g);
    void applyrouting(const tables::routing& r);
    int rowof(tables::selector s) const;

    QWidget* content_ = nullptr;
    QGroupBox* GroupBox1_ = nullptr;
    qvkey* locatek_ = nullptr;
    tckey* mpoz_ = nullptr;
    qvkey* kcmd_[3] = {};
    QGroupBox* revbox_ = nullptr;
    QLabel* mainrev_ = nullptr;
    QLabel* corerev_ = nullptr;
    std::unique_ptr<frametext> mainrevtext_;
    std::unique_ptr<frametext> corerevtext_;
    QGroupBox* gb1_ = nullptr;
    QGroupBox* modebox_ = nullptr;
    QRadioButton* Mode_[3] = {};
    QListWidget* Desc_ = nullptr;
    QTimer* Timer1_ = nullptr;
    mselect* sel_[tables::selectorcount] = {};
    QGroupBox* usbbox_ = nullptr;
    QGroupBox* rs422box_ = nullptr;
    QGroupBox* dlbox_ = nullptr;
    QPushButton* Download_ = nullptr;
    QPushButton* Firmware_ = nullptr;
    QPushButton* KReset_ = nullptr;
    QLabel* DCount_ = nullptr;
    QProgressBar* pb1_ = nullptr;
    QPushButton* Krun_ = nullptr;
    QLabel* Downcount_ = nullptr;
    QLabel* version_ = nullptr;
    led8h* gpout_ = nullptr;
    led8h* gpin_ = nullptr;
    QGroupBox* masterbox_ = nullptr;
    qvkey* showmidi_ = nullptr;
    QTimer* fwstall_ = nullptr;
};
