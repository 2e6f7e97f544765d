/*
 * Brings the modules up in dependency order: defaults, folder and host first, then menu bar and
 * handlers, and only then the main window, which the ports window is placed against.
 */
#include "startup.h"

#include <QFile>

#include "app.h"
#include "apphost.h"
#include "config.h"
#include "filetypes.h"
#include "mainwin.h"
#include "midisr.h"
#include "placement.h"
#include "quitsignals.h"
#include "torvomenu.h"

void startup(App& app, const QString& appfolder) {
    config::reset();
    midisr::reset();
    config::setappfolder(QFile::encodeName(appfolder).toStdString());
    // Static, because the engine keeps using this pointer after startup returns.
    static apphost host;
    midisr::sethost(&host);
    FileTypes::Initialize();
    setmenubar(&torvoMenu::instance());
    app.bindmenuhandlers();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [&app] { app.Event_Close(); });
    quitonsignals();
    mainwin::instance();
    placeportswindow();
}
