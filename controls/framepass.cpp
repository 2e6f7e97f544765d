#include "framepass.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <deque>
#include <exception>
#include <vector>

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

// To run at the start of the next pass.
struct feed {
    QPointer<QObject> owner;
    std::function<void()> f;
};
std::vector<feed>& feeds() {
    static std::vector<feed> all;
    return all;
}

// Taken by the running pass and not run yet.
std::deque<feed>& feeding() {
    static std::deque<feed> all;
    return all;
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

void schedule() {
    if (!timer().isActive()) timer().start();
}

// A throttled window's paint requests, held for the end of the next pass: its dirty regions
// stay marked until then and are painted in one go, with what the pass's items changed.
class windowpaint : public QObject {
public:
    explicit windowpaint(QWidget& window) : QObject(&window), window_(window) {
        all().push_back(this);
        window.installEventFilter(this);
    }
    ~windowpaint() override { all().erase(std::find(all().begin(), all().end(), this)); }

    static std::vector<windowpaint*>& all() {
        static std::vector<windowpaint*> windows;
        return windows;
    }

    // The requests held, and those the pass's items have just posted.
    void paint() {
        delivering_ = true;
        QCoreApplication::sendPostedEvents(&window_, QEvent::UpdateRequest);
        if (held_) {
            held_ = false;
            QEvent request(QEvent::UpdateRequest);
            QCoreApplication::sendEvent(&window_, &request);
        }
        delivering_ = false;
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::UpdateRequest || delivering_) return false;
        held_ = true;
        schedule();
        return true;
    }

private:
    QWidget& window_;
    bool held_ = false;
    bool delivering_ = false;
};

}  // namespace

void throttle(QWidget& window) { new windowpaint(window); }

item::~item() {
    if (!marked_) return;
    forget(pending(), this);
    forget(passing(), this);
}

void item::mark() {
    if (marked_) return;
    marked_ = true;
    pending().push_back(this);
    schedule();
}

void beforenext(QObject& owner, std::function<void()> f) {
    feeds().push_back({&owner, std::move(f)});
    schedule();
}

// A pass left by an exception (a feed's handler may throw) shows the rest at the next one.
class resumeonthrow {
public:
    ~resumeonthrow() {
        if (std::uncaught_exceptions() > exceptions_) schedule();
    }

private:
    const int exceptions_ = std::uncaught_exceptions();
};

void flush() {
    timer().stop();
    const resumeonthrow resume;
    // Feeds, and later items, that an exception left wait in their lists for the next pass.
    auto& due = feeding();
    due.insert(due.end(), std::make_move_iterator(feeds().begin()), std::make_move_iterator(feeds().end()));
    feeds().clear();
    while (!due.empty()) {
        feed f = std::move(due.front());
        due.pop_front();
        if (f.owner) f.f();
    }
    // Only what is marked now: an item marked again once shown waits for the next pass.
    auto& items = pending();
    auto& batch = passing();
    batch.insert(batch.end(), items.begin(), items.end());
    items.clear();
    while (!batch.empty()) {
        item* i = batch.front();
        batch.pop_front();
        i->marked_ = false;
        i->show();
    }
    // A window's paint could close another window.
    std::vector<QPointer<QObject>> windows(windowpaint::all().begin(), windowpaint::all().end());
    for (const QPointer<QObject>& w : windows)
        if (w) static_cast<windowpaint*>(w.data())->paint();
    if (!items.empty()) schedule();
}

}  // namespace framepass
