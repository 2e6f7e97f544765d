#pragma once
// Drives the next modal dialog from a test: answers the first modal widget that appears with
// the given action and keeps its text; gives up after a few seconds instead of hanging.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <memory>

struct modalwatch {
    QString text;   // the message box's text, once seen
    bool seen = false;
    bool gone = false;  // the watcher has stopped looking
};

// Closes the next message box (accepting it) and records its text in the result.
inline std::shared_ptr<modalwatch> closenextmessage(int timeoutms = 4000) {
    auto w = std::make_shared<modalwatch>();
    auto* t = new QTimer;
    auto left = std::make_shared<int>(timeoutms / 20);
    QObject::connect(t, &QTimer::timeout, [t, w, left] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            w->text = box->text();
            w->seen = true;
            box->accept();
        }
        if (w->seen || --*left <= 0) {
            w->gone = true;
            t->deleteLater();
        }
    });
    t->start(20);
    return w;
}
