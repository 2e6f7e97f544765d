/*
 * Answers the application-level menu commands and stops exceptions at the event boundary.
 * bindmenuhandlers registers one lambda per command with the menu, which calls the matching action
 * by name; the true it returns tells the dispatcher that the command was taken. Quitting only ends
 * the event loop, and the ports are closed by Event_Close, which startup ties to aboutToQuit.
 */
#include "app.h"

#include "mainwin.h"
#include "memoryblock.h"
#include "midiio.h"
#include "midisr.h"
#include "msgbox.h"
#include "placement.h"
#include "qvkey.h"
#include "qvsr.h"
#include "torvomenu.h"
#include "trackarmf.h"

App::App(int& argc, char** argv) : QApplication(argc, argv) {
    // Message boxes take their title from it; by default it is the executable's file name.
    setApplicationName(QStringLiteral("Porlenk"));
}

void App::bindmenuhandlers() {
    // The lambdas keep this, so the bindings must not be called after the App is gone. A name has
    // to match the menu table exactly, or its item finds no handler here.
    torvoMenu::bindapp(QStringLiteral("ViewAdvanced"), [this] { return ViewAdvanced_Action(); });
    torvoMenu::bindapp(QStringLiteral("ViewMidiPorts"), [this] { return ViewMidiPorts_Action(); });
    torvoMenu::bindapp(QStringLiteral("ViewTrackArm"), [this] { return ViewTrackArm_Action(); });
    torvoMenu::bindapp(QStringLiteral("HelpManuals"), [this] { return HelpManuals_Action(); });
    torvoMenu::bindapp(QStringLiteral("FileQuit"), [this] { return FileQuit_Action(); });
    torvoMenu::bindapp(QStringLiteral("RefreshRevision"), [this] { return RefreshRevision_Action(); });
    torvoMenu::bindapp(QStringLiteral("FileLoad"), [this] { return FileLoad_Action(); });
    torvoMenu::bindapp(QStringLiteral("FileSaveAs"), [this] { return FileSaveAs_Action(); });
    torvoMenu::bindapp(QStringLiteral("RefreshUPDConfig"),
                       [this] { return RefreshUPDConfig_Action(); });
}

void App::Event_Close() { midiio::instance().close(); }

bool App::Event_UnhandledException(bool outofbounds) {
    if (outofbounds && !reporting_) {
        reporting_ = true;
        msgbox(QStringLiteral("An OutOfBounds Exception error has occurred!"));
        reporting_ = false;
    }
    return true;
}

bool App::notify(QObject* receiver, QEvent* event) {
    try {
        // Every event passes through here, so a throw ends just the event in hand; the value
        // returned then stands as the event's result.
        return QApplication::notify(receiver, event);
    } catch (const OutOfBoundsException&) {
        return Event_UnhandledException(true);
    } catch (...) {
        return Event_UnhandledException(false);
    }
}

bool App::ViewAdvanced_Action() {
    mainwin& w = mainwin::instance();
    if (w.showmidi()->lit)
        msgbox(QStringLiteral("Midi Ports Not Open"));
    else
        w.vadvanced();
    return true;
}

bool App::ViewMidiPorts_Action() {
    midiio& ports = midiio::instance();
    ports.show();
    ports.raise();
    ports.activateWindow();
    return true;
}

bool App::ViewTrackArm_Action() {
    trackarmf& t = trackarmf::instance();
    // Placement runs just before showing, so hiding the window does not move it first.
    if (!t.isVisible()) placetrackarmwindow();
    t.setVisible(!t.isVisible());
    return true;
}

bool App::HelpManuals_Action() {
    qvsr::openpdffile();
    return true;
}

bool App::FileQuit_Action() {
    // Makes exec() in main return 0 once control is back in the event loop; the rest of this
    // handler still runs.
    QCoreApplication::exit(0);
    return true;
}

bool App::RefreshRevision_Action() {
    midisr::cmd7e(midisr::rqrevision);
    return true;
}

bool App::FileLoad_Action() { return true; }
bool App::FileSaveAs_Action() { return true; }

bool App::RefreshUPDConfig_Action() {
    mainwin::instance().rqallconfig();
    return true;
}
