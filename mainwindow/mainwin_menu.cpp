// The main window's own menu handlers: the Test items, answered while it is frontmost.
#include "led8h.h"
#include "mainwin.h"
#include "menubar.h"
#include "midisr.h"

// Called once by instance, after construction and before the window is shown. The handlers capture
// this, so the bindings rely on the window staying alive.
void mainwin::AddMenuHandlers() {
    appmenubar().bindwindow(this, QStringLiteral("TestGPout"), [this] { return TestGPout_Action(); });
    appmenubar().bindwindow(this, QStringLiteral("TestRQGPIO"), [this] { return TestRQGPIO_Action(); });
    appmenubar().bindwindow(this, QStringLiteral("TestRqRevision"),
                          [this] { return TestRqRevision_Action(); });
}

bool mainwin::TestGPout_Action() {
    gpout_->testout();
    return true;
}

bool mainwin::TestRQGPIO_Action() {
    midisr::cmd7e(midisr::rqgpin);
    return true;
}

bool mainwin::TestRqRevision_Action() {
    // Sent whatever the state of frqrev, unlike the poll in Timer1_Action.
    midisr::cmd7e(midisr::rqrevision);
    return true;
}
