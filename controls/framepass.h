#pragma once
// The windows' fast-changing state, shown at most once per display frame. What changes with
// every message (a label's text, a key's picture, new monitor rows) is kept at once by its
// owner, which marks an item here; the first mark starts one coarse single-shot pass,
// periodms later, that shows every marked item. A flood of traffic thus costs each window one
// paint a frame, and every change is on screen within a frame. Event thread only.
#include <functional>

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

// Shows every marked item now, in the order of their first marks (the pass itself, and
// tests that read the widgets at once).
void flush();

}  // namespace framepass
