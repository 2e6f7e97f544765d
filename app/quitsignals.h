#pragma once
// SIGTERM (logout, kill), SIGHUP (the terminal closed) and SIGINT (Ctrl+C) quit the program as
// File > Quit does: the windows' close events run, the settings are stored and the MIDI clients
// are closed before the process ends. The signal handler only writes a byte to a pipe; the quit
// itself runs on the event thread when the event loop reads it.

// Installs the handlers once per process; the quit is dispatched from the application's loop.
void quitonsignals();
