#pragma once
// The application's menu bar as a window sees it. The application shell owns the bar and hands
// it down with setmenubar before it creates the first window; the windows install it on
// themselves and bind their own handlers to its items.
#include <QString>
#include <functional>

class QMainWindow;
class QWidget;

class menubar {
public:
    // Takes nothing; returns true when it handled the command.
    using handler = std::function<bool()>;
    virtual ~menubar() = default;
    // Builds the bar on the window and makes it its menu bar.
    virtual void install(QMainWindow* window) = 0;
    // The window's own handler of an item, answered while the window is frontmost; the binding
    // ends when the window is destroyed.
    virtual void bindwindow(QWidget* window, const QString& name, handler h) = 0;
};

void setmenubar(menubar* bar);
// The bar handed down; before that, one that installs and binds nothing.
menubar& appmenubar();
