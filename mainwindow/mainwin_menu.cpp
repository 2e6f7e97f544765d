// The main window's own menu handlers: the Test items, answered while it is frontmost.
#include "led8h.h"
#include "mainwin.h"
#include "menubar.h"
#include "midisr.h"

void mainwin::AddMenuHandlers() {
    appmenubar().bindwindow(this, QStringLiteral("TestGPout"), [this] { return _TestGPout_Action(); });
    appmenubar().bindwindow(this, QStringLiteral("TestRQGPIO"), [this] { return _TestRQGPIO_Action(); });
    appmenubar().bindwindow(this, QStringLiteral("TestRqRevision"),
                          [this] { return _TestRqRevision_Action(); });
}

bool mainwin::_TestGPout_Action() {
    gpout_->testout();
    return true;
}

bool mainwin::_TestRQGPIO_Action() {
    midisr::cmd7e(midisr::rqgpin);
    return true;
}

bool mainwin::_TestRqRevision_Action() {
    midisr::cmd7e(midisr::rqrevision);
    return true;
}
