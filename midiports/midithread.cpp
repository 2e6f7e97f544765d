/*
 * Runs pass_ from a repeating timer; calling start() again restarts the 100 ms wait.
 */
#include "midithread.h"

midithread::midithread(std::function<void()> pass) : pass_(std::move(pass)) {
    timer_.setInterval(100);
    QObject::connect(&timer_, &QTimer::timeout, [this] { pass_(); });
}

void midithread::start() { timer_.start(); }

void midithread::kill() { timer_.stop(); }
