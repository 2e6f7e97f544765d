// Configuration requests and read-back, the position display and the revision captions, the
// MIDI-usable state and the switch between the narrow and the wide layout.
#include <QGroupBox>

#include "configrequests.h"
#include "mainwin.h"
#include "midiio.h"
#include "midisr.h"
#include "mselect.h"
#include "qvkey.h"
#include "tckey.h"

// Sends one request per row that configrequests lists for rqmconfig, the code loadtables stored
// for the generation, so a table has to be loaded first.
void mainwin::rqallconfig() {
    for (const tables::configrequest& r : tables::configrequests(midisr::rqmconfig))
        midisr::rqconfig(r.code, r.offset);
}

// The update flag stays up while the read-back sets rows, so that what the unit reported is not
// sent back to it.
void mainwin::updconf() {
    midisr::update = true;
    if (frev2)
        updconf2();
    else
        updconf0();
    // Comes after the read-back because the routing description is worked out from the rows just
    // set.
    Upddesc();
    midisr::update = false;
}

void mainwin::updconf0() { readback(tables::generation::gen0); }
void mainwin::updconf2() { readback(tables::generation::gen2); }

// Each selector of the generation takes its byte's value as its row, untranslated.
void mainwin::readback(tables::generation g) {
    for (const tables::readback& r : tables::readbacktable(g)) {
        const ConfigBlock& block = r.array == tables::configarray::Uconfig   ? Uconfig
                                   : r.array == tables::configarray::iconfig ? iconfig
                                                                             : mconfig;
        sel(r.id)->Cb1()->setListIndex(block.get(r.offset));
    }
}

void mainwin::updpoz(const std::string& tc) { mpoz_->setcaption(QString::fromLatin1(tc)); }

void mainwin::corerev_setcaption(const std::string& text) { corerevtext_->settext(QString::fromLatin1(text)); }
void mainwin::mainrev_setcaption(const std::string& text) { mainrevtext_->settext(QString::fromLatin1(text)); }

std::string mainwin::mpoz_caption() { return mpoz_->caption.toLatin1().toStdString(); }

int mainwin::widewidth() const { return widthto(rs422box_); }

void mainwin::vadvanced() {
    rqallconfig();
    // Works as a toggle. With the laid-out sizes, 187 is left of rs422box_ at 412, so the window
    // widens to 412 + 122 + 4 = 538; from 538 it returns to 3 + 180 + 4 = 187.
    setWidth(widthto(Width() < leftof(rs422box_) ? rs422box_ : gb1_));
}

void mainwin::setmidiok(bool ok) {
    // Without a change nothing happens, so a repeated false does not bring the ports window up
    // again.
    if (ok == fmidiok) return;
    fmidiok = ok;
    if (ok) {
        showmidi_->lit = false;
        showmidi_->setcaption(QStringLiteral("Show Midi I/O"));
    } else {
        showmidi_->lit = true;
        showmidi_->setcaption(QStringLiteral("Midi Not Enabled"));
        midiio::instance().setvisible(true);
    }
}
