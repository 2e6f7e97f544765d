#pragma once
// The windows' fast-changing state, shown at most once per display frame. What changes with
// every message (a label's text, new monitor rows) is kept at once by its owner, which marks an
// item here; the first mark starts one coarse single-shot pass, periodms later, that shows
// every marked item and then paints the throttled windows, whichever of their widgets asked to
// be painted. A flood of traffic thus costs each window one paint a frame, and every change is
// on screen within a frame. Event thread only.
#include <functional>

class QObject;
class QWidget;

namespace framepass {

constexpr int periodms = 16;

// Something to show at the next pass. Marking it again before the pass costs nothing; an
// item that goes while marked is not shown.
class item {
public:
    item() = default;
    item(const item&) = delete;
    item& operator=(const item&) = delete;
    virtual ~item();
    void mark();
    bool marked() const { return marked_; }

private:
    friend void flush();
    virtual void show() = 0;
    bool marked_ = false;
};

// An item that runs a fixed action when shown.
class action : public item {
public:
    explicit action(std::function<void()> f) : f_(std::move(f)) {}

private:
    void show() override { f_(); }
    std::function<void()> f_;
};

// Runs f once at the start of the next pass, before the marked items are taken, so that what f
// marks is shown by that same pass; starts the pass when none is due. Skipped when owner has
// gone by then.
void beforenext(QObject& owner, std::function<void()> f);

// From now on, window (a top-level widget) paints at the passes only: a paint it is asked for
// waits for the end of the next pass, which paints everything that changed since in one go.
// Widgets that are drawn directly (grab, render) are not affected.
void throttle(QWidget& window);

// Shows every marked item now, in the order of their first marks, then paints the throttled
// windows (the pass itself, and tests that read the widgets at once).
void flush();

}  // namespace framepass
