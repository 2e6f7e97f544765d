#pragma once
// Drives the next modal window from a test, as a user would: a watcher looks for it while the
// test goes on, answers it once and stops looking. It stops too when its time is up (measured
// on the clock, however slowly the machine runs its timers) and when it goes out of scope, so
// that it never outlives the check it serves and answers a window that a later check opens.
//
//   nextmessage box;                   // accepts the next message box, keeps its text
//   w->kinfo()->click();
//   QVERIFY(box.seen());
//   nextmodal<QFileDialog> dialog([](QFileDialog* d) { d->reject(); });
#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <utility>

#include "operable.h"

template <class W>
class nextmodal {
public:
    // Runs act on the next modal window of type W once a user could operate it, within timeoutms.
    explicit nextmodal(std::function<void(W*)> act, int timeoutms = 4000)
        : act_(std::move(act)), deadline_(timeoutms) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(20);
    }
    nextmodal(const nextmodal&) = delete;
    nextmodal& operator=(const nextmodal&) = delete;

    bool seen() const { return seen_; }                 // the window came and was answered
    bool looking() const { return timer_.isActive(); }  // false once answered or out of time

private:
    void poll() {
        W* w = qobject_cast<W*>(QApplication::activeModalWidget());
        if (operable(w)) {
            seen_ = true;
            timer_.stop();
            act_(w);
        } else if (deadline_.hasExpired()) {
            timer_.stop();
        }
    }
    std::function<void(W*)> act_;
    QDeadlineTimer deadline_;
    QTimer timer_;
    bool seen_ = false;
};

// Accepts the next message box and keeps its text.
class nextmessage : public nextmodal<QMessageBox> {
public:
    explicit nextmessage(int timeoutms = 4000)
        : nextmodal<QMessageBox>(
              [this](QMessageBox* box) {
                  text = box->text();
                  box->accept();
              },
              timeoutms) {}
    QString text;  // the box's text, once seen
};
