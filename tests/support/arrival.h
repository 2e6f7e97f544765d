#pragma once
// How long a test waits for a message, or the state that it brings, to arrive over MIDI.
#include <QtTest>
#include <functional>

// Generous for the slow emulated VM: what has not come by then is not coming.
constexpr int arrivalms = 30000;

// Waits, handling events, until came() holds, for arrivalms at most, counted once (QTRY_* waits
// three times its bound before it fails). Returns whether it came.
inline bool arrived(const std::function<bool()>& came) { return QTest::qWaitFor(came, arrivalms); }

// Waits until done() holds while count() goes on rising: a long transfer of many messages fails
// only when count() has stood still for arrivalms.
inline bool arrivedsteadily(const std::function<bool()>& done, const std::function<int()>& count) {
    while (!done()) {
        const int before = count();
        if (!arrived([&] { return done() || count() != before; })) return false;
    }
    return true;
}
