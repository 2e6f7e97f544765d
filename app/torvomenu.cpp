/*
 * Builds a menu bar for each window from one table and routes a chosen item, by name, to a
 * handler. Bindings live in two stores: one map for the application, and a list with one map per
 * window. install creates actions that all call dispatch, which looks in the frontmost window's
 * map and then in the application's. Handlers are looked up at the moment of the command, so they
 * may be bound before or after install.
 */
#include "torvomenu.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <map>

#include "keyfont.h"

namespace {

std::map<QString, torvoMenu::handler>& appbindings() {
    static std::map<QString, torvoMenu::handler> b;
    return b;
}

struct windowbindings {
    // Turns null by itself when the widget is destroyed, so a new window at the same address
    // cannot inherit the old handlers.
    QPointer<QWidget> window;
    std::map<QString, torvoMenu::handler> handlers;
};

std::vector<windowbindings>& winbindings() {
    static std::vector<windowbindings> b;
    return b;
}

// Finds a window's entry and, on the way, erases those of destroyed windows. Dead entries go
// before the comparison, so a null w never matches and gives nullptr. The pointer returned is
// valid only until the list next changes.
windowbindings* bindingsof(QWidget* w) {
    auto& all = winbindings();
    for (auto it = all.begin(); it != all.end();) {
        if (it->window.isNull()) {
            // erase returns the following element, so the loop must not advance again.
            it = all.erase(it);
            continue;
        }
        if (it->window == w) return &*it;
        ++it;
    }
    return nullptr;
}

// "Cmd" is the platform's command modifier: Ctrl on this desktop.
QKeySequence shortcutof(const QString& s) {
    QString t = s;
    t.replace(QStringLiteral("Cmd+"), QStringLiteral("Ctrl+"));
    return QKeySequence(t);
}

}  // namespace

torvoMenu& torvoMenu::instance() {
    static torvoMenu bar;
    return bar;
}

const std::vector<torvoMenu::entry>& torvoMenu::table() {
    // Entries of one menu must stay adjacent, because install starts a new menu whenever menuname
    // differs from the row before.
    static const std::vector<entry> t = {
        {"FileMenu", "&File", "FileLoad", "Load", "Cmd+L"},
        {"FileMenu", "&File", "FileSaveAs", "Save As", "Cmd+S"},
        {"FileMenu", "&File", "FileQuit", "Quit", "Cmd+Q"},
        {"PortsMenu", "&View", "ViewMidiPorts", "Midi Ports", ""},
        {"PortsMenu", "&View", "ViewAdvanced", "Advanced", ""},
        {"PortsMenu", "&View", "ViewTrackArm", "Track Arm", ""},
        {"RefreshMenu", "Refresh", "RefreshUPDConfig", "Update Config", ""},
        {"RefreshMenu", "Refresh", "RefreshRevision", "Revision", ""},
        {"TestMenu", "Test", "TestGPout", "GP Out", "Cmd+F2"},
        {"TestMenu", "Test", "TestRQGPIO", "RQ GPIO", "Cmd+F3"},
        {"TestMenu", "Test", "TestRqRevision", "Rq Revision", "Cmd+F10"},
        {"HelpMenu", "Help", "HelpManuals", "Manuals", ""},
    };
    return t;
}

// A second binding of the same name replaces the first.
void torvoMenu::bindapp(const QString& name, handler h) { appbindings()[name] = std::move(h); }

void torvoMenu::bindwindow(QWidget* window, const QString& name, handler h) {
    windowbindings* b = bindingsof(window);
    if (!b) {
        winbindings().push_back({window, {}});
        // Taken after push_back, which may move the whole list.
        b = &winbindings().back();
    }
    b->handlers[name] = std::move(h);
}

void torvoMenu::install(QMainWindow* window) {
    auto* bar = new QMenuBar(window);
    // All five titles in sight in the narrow main window (187 px): the system face, as the
    // windows' texts (the default UI face is wider), and no gap between the titles beyond their
    // own padding (the style's gaps would push Test and Help behind the overflow button).
    bar->setFont(keyfont(QStringLiteral("System"), 0));
    bar->setStyleSheet(QStringLiteral("QMenuBar { spacing: 0px; }"));
    QMenu* menu = nullptr;
    for (const entry& e : table()) {
        // The first three rows share FileMenu and fill one menu; the fourth, PortsMenu, opens the
        // next.
        if (!menu || menu->objectName() != e.menuname) {
            menu = bar->addMenu(e.menucaption);
            menu->setFont(bar->font());
            menu->setObjectName(e.menuname);
            // The menu's own action gets the name too, since item() searches actions and not
            // menus.
            menu->menuAction()->setObjectName(e.menuname);
        }
        QAction* a = menu->addAction(e.caption);
        a->setObjectName(e.name);
        if (!e.shortcut.isEmpty()) a->setShortcut(shortcutof(e.shortcut));
        if (e.name == QLatin1String("FileQuit")) a->setMenuRole(QAction::QuitRole);
        // Copied into the lambda, which outlives this loop. With window as the connection's
        // context, the connection ends when the window is destroyed.
        const QString name = e.name;
        QObject::connect(a, &QAction::triggered, window, [window, name] {
            // The bar's own window is the frontmost one when its item or shortcut fires.
            QWidget* front = QApplication::activeWindow();
            dispatch(name, front ? front : window);
        });
    }
    window->setMenuBar(bar);
}

QAction* torvoMenu::item(QWidget* window, const QString& name) {
    auto* mw = qobject_cast<QMainWindow*>(window);
    if (!mw || !mw->menuBar()) return nullptr;
    // The search is recursive, which it has to be: the actions belong to the menus, not directly
    // to the bar.
    for (QAction* a : mw->menuBar()->findChildren<QAction*>())
        if (a->objectName() == name) return a;
    return nullptr;
}

bool torvoMenu::dispatch(const QString& name, QWidget* frontmost) {
    if (!frontmost) frontmost = QApplication::activeWindow();
    // Bindings are kept per top-level window, so a child widget is first traced to its window.
    if (frontmost) frontmost = frontmost->window();
    if (windowbindings* b = bindingsof(frontmost)) {
        auto it = b->handlers.find(name);
        // The window's answer is final: if its handler returns false, the application's is not
        // tried.
        if (it != b->handlers.end()) return it->second();
    }
    auto it = appbindings().find(name);
    if (it != appbindings().end()) return it->second();
    return false;
}

// Installed bars stay as they are; their items find no handler until something is bound again.
void torvoMenu::reset() {
    appbindings().clear();
    winbindings().clear();
}
