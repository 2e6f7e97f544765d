#pragma once
// Whether a user could operate a modal window now: it is the active modal widget and the window
// system has made it the active window (its activation has been delivered). Tests drive a modal
// window only from then on, as a user can.
#include <QApplication>
#include <QWidget>
#include <QWindow>

inline bool operable(const QWidget* w) {
    return w && QApplication::activeModalWidget() == w && w->windowHandle() && w->windowHandle()->isActive();
}
