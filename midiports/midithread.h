#pragma once
// The second back end's polling thread. It runs only at the event thread's yield points: a
// 100 ms timer on the event thread gives the device lister its idle call, so that the device
// events it raises run in turn with everything else. kill() ends it.
#include <QTimer>
#include <functional>

class midithread {
public:
    explicit midithread(std::function<void()> pass);
    void start();
    void kill();
    bool running() const { return timer_.isActive(); }

private:
    std::function<void()> pass_;
    QTimer timer_;
};
