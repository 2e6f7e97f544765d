#include "quitsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "torvomenu.h"

namespace {

int wakeup[2] = {-1, -1};  // read end, write end

// Only async-signal-safe calls here; a full pipe already holds a wake-up.
void onsignal(int) {
    const int saved = errno;
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(wakeup[1], &byte, 1);
    errno = saved;
}

}  // namespace

void quitonsignals() {
    if (wakeup[0] >= 0 || ::pipe2(wakeup, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(wakeup[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[64];
        while (::read(wakeup[0], bytes, sizeof bytes) > 0) {
        }
        torvoMenu::dispatch(QStringLiteral("FileQuit"));  // as the menu item, whatever is in front
    });
    struct sigaction sa {};
    sa.sa_handler = onsignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (const int s : {SIGTERM, SIGHUP, SIGINT}) {
        // A signal that the starter ignores stays ignored (nohup, a background job).
        struct sigaction current {};
        if (::sigaction(s, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        ::sigaction(s, &sa, nullptr);
    }
}
