#pragma once
// The menu bar that the application, the main window and the MIDI ports window show.
//
// Items are reached and bound by name. A chosen item goes to the handler that the frontmost
// window bound to that name, else to the application's; with neither it does nothing.
// Handlers take nothing and return true when they handled the command.
//
// Use:
//   setmenubar(&torvoMenu::instance());              // at start-up, before the first window
//   torvoMenu::bindapp("RefreshRevision", [] { midisr::cmd7e(midisr::rqrevision); return true; });
//   appmenubar().install(this);                      // in a QMainWindow's constructor
//   appmenubar().bindwindow(this, "TestGPout", [this] { return TestGPout_Action(); });
//   torvoMenu::item(this, "FileQuit");               // that window's QAction, or nullptr
//
// Window bindings end when the window is destroyed. Each window gets its own QMenuBar built
// from the one table (a Qt menu bar belongs to one window); all of them dispatch alike.
#include <QString>
#include <vector>

#include "menubar.h"

class QAction;

class torvoMenu : public menubar {
public:
    // The single bar, handed down to every window.
    static torvoMenu& instance();

    struct entry {
        QString menuname;     // "FileMenu"
        QString menucaption;  // "&File"
        QString name;         // "FileLoad"
        QString caption;      // "Load"
        QString shortcut;     // "Cmd+L" (Cmd is the platform's command key: Ctrl here), or ""
    };
    // The items in menu and item order.
    static const std::vector<entry>& table();

    static void bindapp(const QString& name, handler h);
    void bindwindow(QWidget* window, const QString& name, handler h) override;
    void install(QMainWindow* window) override;
    // The window's action of that item (menus by their menu name), or nullptr.
    static QAction* item(QWidget* window, const QString& name);

    // Runs the command: frontmost's binding, else the application's. Returns whether a
    // handler took it and returned true. frontmost null: QApplication::activeWindow().
    static bool dispatch(const QString& name, QWidget* frontmost = nullptr);

    // Drops every binding (tests).
    static void reset();
};
