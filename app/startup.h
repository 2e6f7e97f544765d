#pragma once
// The program's start-up, shared by main() and the tests: module state to its defaults, the
// engine's host, the application's menu handlers, the main window as the default window and
// the MIDI ports window placed beside it where nothing else places windows; the quit signals
// (SIGTERM, SIGHUP, SIGINT) end the program as File > Quit does.
#include <QString>

class App;

// appfolder: where "porlenk.ini" and "midiio.txt" live (the executable's folder).
void startup(App& app, const QString& appfolder);
