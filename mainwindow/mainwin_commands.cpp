// The main window's reactions to its own controls: locate, transport, mode radios, the
// revision poll, the firmware group, the GPIO output row and the MIDI I/O key.
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "keybd.h"
#include "mainwin.h"
#include "midiio.h"
#include "midisr.h"
#include "msgbox.h"
#include "qvkey.h"

bool mainwin::locatek_MouseDown() {
    keybd& k = keybd::instance();
    k.poz()->setcaption(lastlocate);
    k.ShowModal();
    if (k.kvalid) {
        lastlocate = k.poz()->caption;
        locatek_->setlit(true);
        midisr::midilocate(lastlocate.toStdString());
    }
    return true;
}

bool mainwin::kcmd_MouseDown(int index) {
    switch (index) {
        case 0: midisr::midicmd1(3); break;
        case 1: midisr::midicmd1(1); break;
        case 2: midisr::krvsplay(); break;
        default: break;
    }
    return false;
}

void mainwin::Mode_Action(int index) {
    umode = index;
    mode2config();
}

void mainwin::Timer1_Action() {
    if (frqrev) midisr::cmd7e(midisr::rqrevision);
}

void mainwin::rs422dir_action1() { Mode2update(); }

void mainwin::Download_Action() {
    Firmware_->setEnabled(true);
    midisr::cmd7e(midisr::enterdownload);
    midisr::cmd7e(midisr::rqrevision);
}

void mainwin::Firmware_Action() {
    if (!midisr::downfw) midisr::initdownfware();
    Krun_->setEnabled(midisr::downfw);
}

void mainwin::Krun_Action() {
    if (!midisr::downfw) return;
    KReset_->setEnabled(false);
    midisr::binsend();
    Downcount_->setVisible(true);
    Firmware_->setEnabled(false);
    Download_->setEnabled(false);
    Krun_->setEnabled(false);
}

void mainwin::KReset_Action() {
    Download_->setEnabled(true);
    midisr::cmd7e(midisr::resetunit);
}

void mainwin::gpout_action(uint8_t v) {
    midiio& ports = midiio::instance();
    if (!ports.moutopen()->lit) return;
    MemoryBlock mb(40);
    mb.setbyte(3, frev2 ? midisr::wrgpout2 : midisr::wrgpout0);
    mb.setbyte(4, 1);
    mb.setbyte(5, v);
    midisr::midi8bit(mb);
}

bool mainwin::showmidi_MouseDown() {
    midiio::instance().togvisible();
    return false;
}

// Each firmware packet (F0 7E id 04 ...) sent while the download is armed restarts the watch;
// the end packet, sent after the engine disarmed, stops it.
void mainwin::fwsent(const MemoryBlock& mb) {
    if (mb.size() < 4 || mb.byte(0) != 0xF0 || mb.byte(1) != 0x7E || mb.byte(3) != midisr::fwpacket) return;
    if (midisr::downfw)
        fwstall_->start();
    else
        fwstall_->stop();
}

// No acknowledgement for a while: close the image, disarm and let the user reset and retry.
// The count stays where the transfer stopped.
void mainwin::fwstall_Action() {
    if (!midisr::downfw) return;
    midisr::stream.reset();
    midisr::downfw = false;
    KReset_->setEnabled(true);
    msgbox(QStringLiteral("The firmware download stopped: the unit did not acknowledge the last "
                          "packet within %1 seconds.")
               .arg(fwstall_->interval() / 1000.0));
}
