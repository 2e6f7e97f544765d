#include "framepass.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <deque>

namespace framepass {

namespace {

// Marked for the next pass.
std::deque<item*>& pending() {
    static std::deque<item*> items;
    return items;
}

// Marked before the running pass began and not shown yet.
std::deque<item*>& passing() {
    static std::deque<item*> items;
    return items;
}

void forget(std::deque<item*>& items, item* i) {
    const auto at = std::find(items.begin(), items.end(), i);
    if (at != items.end()) items.erase(at);
}

// The pass's timer, a child of the application so that it goes before the application does.
QTimer& timer() {
    static QPointer<QTimer> t;
    if (!t) {
        t = new QTimer(QCoreApplication::instance());
        t->setSingleShot(true);
        t->setInterval(periodms);
        QObject::connect(t, &QTimer::timeout, [] { flush(); });
    }
    return *t;
}

}  // namespace

item::~item() {
    if (!marked_) return;
    forget(pending(), this);
    forget(passing(), this);
}

void item::mark() {
    if (marked_) return;
    marked_ = true;
    pending().push_back(this);
    if (pending().size() == 1) timer().start();
}

void flush() {
    auto& items = pending();
    if (items.empty()) return;
    timer().stop();
    // Only what is marked now: an item marked again once shown waits for the next pass.
    auto& batch = passing();
    batch.insert(batch.end(), items.begin(), items.end());
    items.clear();
    while (!batch.empty()) {
        item* i = batch.front();
        batch.pop_front();
        i->marked_ = false;
        i->show();
    }
    if (!items.empty()) timer().start();
}

}  // namespace framepass
