// The whole program under MIDI load, as a user runs it: started through startup() on a private
// JACK server (dummy driver, period 64), its windows drawn on a private Xvfb when one is
// installed (else offscreen; QT_QPA_PLATFORM chooses otherwise), its input opened with the
// ports window's key, flooded from a separate raw JACK client (bench_flood) while
// jack_midi_dump takes the same stream.
// Prints, for MTC, mixed traffic and revision replies (whose captions change) at 75,000 and
// 10,000 messages/s, each in one burst of 3 s (more than the input ring holds at the higher
// rate): the rates the burst was sent and gone through at, messages lost, the lag at the
// burst's end, the worst event-loop stall, the windows' paint passes per second, how long the
// last message took to be on screen, and CPU per message beside jack_midi_dump's on the same
// stream (each less what its process spends idle around the burst); what one revision reply
// costs the event thread and the part of it that chooses the option tables; what one display
// frame of MTC costs to decode and to show; the paint of one monitor row of a 1 KB and of a
// 1 MB system-exclusive message; the traffic list's flush cost at 0, 100 k and 1 M rows and its
// bytes per row; and the firmware download's time beside 1098 bare packet-to-acknowledgement
// round trips between two plain clients, measured in the same run. Arguments name the parts to
// run (load, decode, list, download); none runs all.
// Figures only: it never fails on a figure. Two runs at once do not meet: the server
// name carries the process id and every file lives in a private temporary folder.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <RtMidi.h>
#include <jack/jack.h>
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app.h"
#include "framepass.h"
#include "mainwin.h"
#include "midiio.h"
#include "midisr.h"
#include "monitorlist.h"
#include "qvkey.h"
#include "simunit.h"
#include "startup.h"
#include "tckey.h"

namespace {

int64_t nowns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

int64_t cpuns() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// CPU time of another process: the sum of its threads' run times (ns).
int64_t cpuns(qint64 pid) {
    int64_t sum = 0;
    QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& t : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        std::ifstream f(tasks.filePath(t + "/schedstat").toStdString());
        int64_t ns = 0;
        if (f >> ns) sum += ns;
    }
    return sum;
}

long rssbytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Runs the event loop until done() holds or timeoutms pass; false on the timeout.
bool pump(const std::function<bool()>& done, int timeoutms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutms) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}
void pumpfor(int ms) {
    QElapsedTimer t;
    t.start();
    pump([&] { return t.elapsed() >= ms; }, ms + 1000);
}

// The longest gap between two ticks of a 5 ms timer, less the 5 ms: stalls far shorter than the
// 50 ms that matter go unseen, and the watch's own wake-ups cost the event thread a fifth of
// what a 1 ms timer's do (they are part of the idle cost every figure is charged).
class stallwatch {
public:
    stallwatch() {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const int64_t t = nowns();
            worst_ = std::max(worst_, t - last_ - tick);
            last_ = t;
        });
        timer_.start(int(tick / 1000000));
        reset();
    }
    void reset() {
        last_ = nowns();
        worst_ = 0;
    }
    double worstms() const { return std::max(worst_, nowns() - last_ - tick) / 1e6; }

private:
    static constexpr int64_t tick = 5000000;  // ns
    QTimer timer_;
    int64_t last_ = 0, worst_ = 0;
};

// A program that ends with this process even when it is killed (a JACK server that does not end
// cleanly keeps its place among JACK's few for good). Its output is discarded; the file
// descriptor keepfd, when given, stays open in it.
class child {
public:
    child() = default;
    child(const child&) = delete;
    child& operator=(const child&) = delete;
    ~child() { stop(); }
    bool start(const std::vector<std::string>& argv, int keepfd = -1) {
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ != 0) {
            if (pid_ < 0) pid_ = 0;
            return pid_ != 0;
        }
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(1);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != keepfd) close(fd);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    bool ended() {
        if (pid_ && waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = 0;
        return !pid_;
    }
    void stop() {
        if (!pid_) return;
        kill(pid_, SIGTERM);
        for (int i = 0; i < 150; ++i) {
            if (ended()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

private:
    pid_t pid_ = 0;
};

// A private JACK server, named after this process.
class jackserver {
public:
    // JACK keeps a few servers per machine at most: while all are taken, jackd ends at once,
    // and the start is tried again for a while.
    explicit jackserver(const std::string& name) {
        for (int attempt = 0; attempt < 30 && !up_; ++attempt) {
            if (attempt) std::this_thread::sleep_for(std::chrono::seconds(1));
            jackd_.start({"jackd", "-n", name, "--no-realtime", "-S", "-p", "64", "-d", "dummy", "-r", "48000", "-p",
                          "64"});
            for (int i = 0; i < 200 && !up_ && !jackd_.ended(); ++i) {
                jack_status_t s{};
                if (jack_client_t* c = jack_client_open("bench-probe", JackOptions(JackNoStartServer | JackServerName),
                                                        &s, name.c_str())) {
                    jack_client_close(c);
                    up_ = true;
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
            }
        }
    }
    bool up() const { return up_; }

private:
    child jackd_;
    bool up_ = false;
};

// A private X server when Xvfb is installed: the display it took (":N"), or empty. A server
// that took a display it does not answer on (another server's, in a race for the number) is
// started again.
class xserver {
public:
    xserver() {
        for (int attempt = 0; attempt < 5 && display.empty(); ++attempt) {
            xvfb_.stop();
            const std::string d = start();
            if (d.empty()) return;  // no Xvfb
            xcb_connection_t* c = xcb_connect(d.c_str(), nullptr);
            if (!xcb_connection_has_error(c)) display = d;
            xcb_disconnect(c);
        }
    }
    std::string display;

private:
    std::string start() {
        int fds[2];
        if (pipe(fds) != 0) return {};
        std::string d;
        if (xvfb_.start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-screen", "0",
                         "1280x1024x24"},
                        fds[1])) {
            close(fds[1]);
            pollfd p{fds[0], POLLIN, 0};
            char number[16] = {};
            if (poll(&p, 1, 10000) == 1 && read(fds[0], number, sizeof number - 1) > 0)
                d = ":" + std::to_string(std::atoi(number));
        } else {
            close(fds[1]);
        }
        close(fds[0]);
        return d;
    }
    child xvfb_;
};

// The flooding client: one command line in, one answer line out.
class flooder {
public:
    bool start(const QString& program) {
        p_.start(program, {});
        if (!p_.waitForStarted(5000)) return false;
        const QStringList ready = answer(5000);
        if (ready.size() < 3 || ready[0] != "ready") return false;
        cyclespersec = ready[1].toDouble() / ready[2].toDouble();
        return true;
    }
    QStringList ask(const QString& command, int timeoutms = 60000) {
        p_.write((command + "\n").toLatin1());
        return answer(timeoutms);
    }
    // The answer once it is there, read while the event loop runs (the program keeps working).
    QStringList answer(int timeoutms) {
        pump([this] { return p_.canReadLine() || p_.state() != QProcess::Running; }, timeoutms);
        return QString::fromLatin1(p_.readLine()).trimmed().split(' ');
    }
    void write(const QString& command) { p_.write((command + "\n").toLatin1()); }
    bool canreadline() { return p_.canReadLine(); }
    void quit() {
        write(QStringLiteral("quit"));
        p_.waitForFinished(3000);
    }
    double cyclespersec = 750;

private:
    QProcess p_;
};

struct peer {
    QProcess p;
    int64_t cpu() { return cpuns(p.processId()); }
};

// The two windows' paint passes (a paint request that paints something), and when the position
// key first paints a given caption.
class paintwatch : public QObject {
public:
    paintwatch(QWidget& main, QWidget& ports, tckey& key) : key_(key), windows_{&main, &ports} {
        qApp->installEventFilter(this);
    }
    void expect(const QString& caption) {
        want_ = caption;
        shownat = 0;
        passes = 0;
    }
    int64_t passes = 0;
    int64_t shownat = 0;  // nowns() of the key's first paint with the expected caption

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::UpdateRequest) {
            for (int i = 0; i < 2; ++i)
                if (o == windows_[i]) requested_[i] = true;
        } else if (e->type() == QEvent::Paint && o->isWidgetType()) {
            const QWidget* window = static_cast<QWidget*>(o)->window();
            for (int i = 0; i < 2; ++i)
                if (window == windows_[i] && requested_[i]) {
                    requested_[i] = false;
                    ++passes;
                }
            if (o == &key_ && !shownat && key_.caption == want_) shownat = nowns();
        }
        return false;
    }

private:
    tckey& key_;
    QWidget* windows_[2];
    bool requested_[2] = {false, false};
    QString want_;
};

// Paints w now, as its window's next paint pass does, and answers how long it took (ms).
double paintnow(QWidget* w) {
    const int64_t t0 = nowns();
    w->repaint();
    framepass::flush();
    return (nowns() - t0) / 1e6;
}

struct loadresult {
    int64_t messages = 0, lost = 0;
    double sentseconds = 0;  // from the first cycle that carried the burst to the last
    double seconds = 0;      // from the first cycle that carried the burst to its marker decoded
    double lagms = 0;        // from the cycle that carried the marker to the marker decoded
    double shownms = -1;     // from that cycle to the marker painted on the position key
    double stallms = 0;      // worst event-loop stall
    double paintspersec = 0;
    double wall = 0;              // ns from the burst's start to the end of its measurement
    double cpu = 0, peercpu = 0;  // ns, the processes' whole CPU time over that
};

// CPU time the two processes spend while no traffic flows: ns of CPU per ns of wall time.
struct idlerate {
    double cpu = 0, peer = 0;
};

struct bench {
    midiio& ports;
    mainwin& main;
    flooder& flood;
    peer& dump;
    stallwatch& stalls;
    paintwatch& paints;
    int mark = 0;

    // The decoder's quarter-frame sequence starts where the flood's does, caches are warm.
    void warmup() {
        burst("mixed", 720, 100);
        ports.kclear_Action();
        pumpfor(100);
    }

    idlerate idle() {
        const int64_t c0 = cpuns(), p0 = dump.cpu(), t0 = nowns();
        pumpfor(1000);
        const double wall = double(nowns() - t0);
        return {double(cpuns() - c0) / wall, double(dump.cpu() - p0) / wall};
    }

    // One burst: sent, then waited for until the marker at its end has been decoded and painted.
    loadresult burst(const char* kind, int count, double percycle) {
        loadresult r;
        const int rows0 = ports.eListin()->rowcount(), errors0 = ports.pointerror;
        const int id = ++mark;
        char marker[16];
        std::snprintf(marker, sizeof marker, "23:%02d:%02d:00", id / 60 % 60, id % 60);
        const QString want = QString::fromLatin1(marker);
        paints.expect(want);
        stalls.reset();
        const int64_t c0 = cpuns(), p0 = dump.cpu(), t0 = nowns();
        flood.write(QStringLiteral("burst %1 %2 %3 %4").arg(kind).arg(count).arg(percycle, 0, 'f', 4).arg(id));
        int64_t processed = 0;
        const bool seen = pump(
            [&] {
                if (!processed && main.mpoz()->caption == want) processed = nowns();
                return processed && flood.canreadline();
            },
            120000);
        const QStringList done = flood.answer(1000);
        if (!seen || done.size() < 4 || done[0] != "done") {
            std::printf("  %s burst %d: no answer (%s)\n", kind, id, qPrintable(done.join(' ')));
            return r;
        }
        const double first = done[1].toDouble(), last = done[2].toDouble();
        pump([&] { return paints.shownat != 0; }, 1000);
        const double passes = double(paints.passes);
        pumpfor(200);  // a stall right after the burst counts too
        r.wall = double(nowns() - t0);
        r.messages = count;
        r.sentseconds = (last - first) / 1e9;
        r.seconds = (double(processed) - first) / 1e9;
        r.lagms = (double(processed) - last) / 1e6;
        if (paints.shownat) r.shownms = (double(paints.shownat) - last) / 1e6;
        r.stallms = stalls.worstms();
        r.paintspersec = passes / r.seconds;
        r.cpu = double(cpuns() - c0);
        r.peercpu = double(dump.cpu() - p0);
        r.lost = std::abs(done[3].toInt() - (ports.eListin()->rowcount() - rows0)) + (ports.pointerror - errors0);
        return r;
    }
};

void loads(bench& b) {
    struct load {
        const char* kind;
        const char* name;
    };
    const load kinds[] = {{"mtc", "MTC quarter frames"}, {"mixed", "mixed traffic"},
                          {"reply", "revision replies, new captions"}};
    const double seconds = 3;
    const int fullrate = int(b.flood.cyclespersec * 100 + 0.5);  // 100 messages a period
    std::printf("\nLoad in bursts of %.0f s, windows shown (at %d/s a burst is more than the 1 MiB input ring "
                "holds):\n",
                seconds, fullrate);
    std::printf("%-31s %7s %7s %7s %5s %7s %8s %8s %8s %7s %7s %6s\n", "load", "rate/s", "sent/s", "went/s", "lost",
                "lag ms", "stall ms", "paints/s", "shown ms", "us/msg", "peer us", "ratio");
    // The idle cost is a large part of both processes' CPU time over a burst and drifts as the
    // machine's other load does: each burst is charged the mean of what was measured just
    // before and just after it.
    idlerate before = b.idle();
    for (const int rate : {fullrate, 10000}) {
        for (const load& k : kinds) {
            const int count = int(rate * seconds) / 72 * 72;  // whole cycles of quarter frames and of the mix
            const loadresult r = b.burst(k.kind, count, rate / b.flood.cyclespersec);
            b.ports.kclear_Action();
            pumpfor(100);
            const idlerate after = b.idle();
            const double idlecpu = (before.cpu + after.cpu) / 2, idlepeer = (before.peer + after.peer) / 2;
            before = after;
            if (!r.messages) continue;
            const double us = (r.cpu - idlecpu * r.wall) / r.messages / 1000,
                         peerus = (r.peercpu - idlepeer * r.wall) / r.messages / 1000;
            std::printf("%-31s %7d %7.0f %7.0f %5lld %7.1f %8.1f %8.0f %8.1f %7.2f %7.2f %5.1fx\n", k.name, rate,
                        r.messages / r.sentseconds, r.messages / r.seconds, static_cast<long long>(r.lost), r.lagms,
                        r.stallms, r.paintspersec, r.shownms, us, peerus, us / peerus);
        }
    }
    std::printf("  sent/s: as the JACK cycles carried the burst; went/s: from its first cycle to its end decoded; "
                "lag: from\n  the end's cycle to its decoding; shown: to its paint on the position key; paints/s: "
                "paint passes of both\n  windows. Goals: no loss, lag and stall <= 50 ms, shown <= 16 ms + a "
                "period, MTC and mixed traffic <= 5x peer,\n  revision replies at 10,000/s <= 17.6 us.\n");
}

// The event thread's cost of one revision reply decoded in-process (the monitor line, the
// captions, the option tables unchanged), and of the option tables' part alone.
void decoding(mainwin& main, midiio& ports) {
    const uint8_t reply[] = {0xF0, 0x7E, 0x7F, 0x21, 0x0A, 0x01, 0x02, 0x03, 0x04,
                             0x05, 0x06, 0x01, 0x00, 0x07, 0x08, 0x09, 0x00, 0xF7};
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    auto timed = [&](const std::function<void()>& f, int n) {
        std::vector<double> us;
        for (int round = 0; round < 5; ++round) {
            const int64_t t0 = nowns();
            for (int i = 0; i < n; ++i) f();
            us.push_back((nowns() - t0) / 1e3 / n);
            framepass::flush();
            ports.kclear_Action();
        }
        return median(us);
    };
    const double whole = timed(
        [&] {
            MemoryBlock mb(reply, int(sizeof reply));
            midisr::parsemidimb3(mb);
        },
        5000);
    const double tables = timed([&] { main.Setrev0(); }, 5000);
    std::printf("\nRevision reply, tables unchanged, decoded in-process: %.2f us, of which choosing the option "
                "tables %.2f us\n",
                whole, tables);

    // One display frame of MTC at 10,000 quarter frames/s (160 of them, twenty positions)
    // decoded, then the pass that shows it: the MTC labels, the position key, twenty new rows.
    std::vector<double> decodeus, passus;
    for (int round = 0, frames = 0; round < 60; ++round) {
        const int64_t t0 = nowns();
        for (int cycle = 0; cycle < 20; ++cycle, frames += 2) {
            const int fields[4] = {frames % 25, frames / 25 % 60, frames / 1500 % 60, 0x20 | 1};
            for (int piece = 0; piece < 8; ++piece) {
                const int v = fields[piece / 2];
                const uint8_t qf[] = {0xF1, uint8_t(piece << 4 | (piece % 2 ? v >> 4 : v & 0x0F))};
                MemoryBlock mb(qf, 2);
                midisr::parsemidimb3(mb);
            }
        }
        const int64_t t1 = nowns();
        ports.eListin()->flush();
        framepass::flush();
        decodeus.push_back((t1 - t0) / 1e3);
        passus.push_back((nowns() - t1) / 1e3);
    }
    ports.kclear_Action();
    framepass::flush();
    std::printf("A display frame of MTC at 10,000/s (160 quarter frames): decoded in %.1f us, shown in %.1f us "
                "(medians)\n",
                median(decodeus), median(passus));

    // A row of the traffic list for a system-exclusive message of n bytes, on top and shown.
    monitorlist* list = ports.eListin();
    std::printf("Traffic list row of one system-exclusive message, painted:\n");
    double small = 0;
    for (const int bytes : {1024, 1 << 20}) {
        std::string line = "parsesysx: F0 ";
        for (int i = 0; i < bytes - 2; ++i) line += "01 ";
        line += "F7";
        ports.kclear_Action();
        list->insertrow0(line);
        list->flush();
        std::vector<double> ms;
        for (int i = 0; i < 3; ++i) ms.push_back(paintnow(list->viewport()));
        const double m = median(ms);
        if (bytes == 1024) small = m;
        std::printf("  %8d bytes (%8zu characters): %8.3f ms median  (goal: as for 1 KB, %.3f ms)\n", bytes,
                    line.size(), m, small);
    }
    ports.kclear_Action();
}

// The traffic list: the cost of one flush (a display frame of rows at the full rate, then the
// paint that shows them) at a given length, and bytes per row.
void flushes(midiio& ports) {
    monitorlist* list = ports.eListin();
    const std::string line = "parsesysx: F0 7E 7F 21 0A 01 02 03 04 05 06 01 00 07 08 09 00 F7  revision data 01:00:00:00";
    auto fill = [&](int n) {
        for (int i = 0; i < n; ++i) list->insertrow0(line);
    };
    const int perframe = 75000 * framepass::periodms / 1000;
    std::printf("\nTraffic list (rows of %zu characters; a flush shows the %d rows of a %d ms frame at the full "
                "rate, then the window paints):\n",
                line.size(), perframe, framepass::periodms);
    double at0 = 0;
    for (int rows : {0, 100000, 1000000}) {
        ports.kclear_Action();
        fill(rows);
        list->flush();
        pumpfor(50);
        std::vector<double> flushms, paintms;
        for (int i = 0; i < 9; ++i) {
            fill(perframe);
            const int64_t t0 = nowns();
            list->flush();
            flushms.push_back((nowns() - t0) / 1e6);
            paintms.push_back(paintnow(list->viewport()));
        }
        std::sort(flushms.begin(), flushms.end());
        std::sort(paintms.begin(), paintms.end());
        if (rows == 0) at0 = flushms[4];
        std::printf("  at %7d rows: flush %.4f ms median (worst %.4f), paint %.3f ms median (worst %.3f)  "
                    "(goal: flush below 1 ms, as at 0 rows: %.4f ms)\n",
                    rows, flushms[4], flushms.back(), paintms[4], paintms.back(), at0);
    }
    ports.kclear_Action();
    malloc_trim(0);
    const long before = rssbytes();
    fill(1000000);
    const long after = rssbytes();
    const double perrow = double(after - before) / 1e6;
    std::printf("  memory: %.1f bytes per row = text %zu + %.1f  (goal: at most text + 64)\n", perrow, line.size(),
                perrow - double(line.size()));
    ports.kclear_Action();
}

// Picks the image in the next file dialog.
void chooseimage(const QString& path, QPushButton* selectfile) {
    QTimer::singleShot(100, [path] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        d->selectFile(path);
        if (auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) edit->setText(path);
        static_cast<QDialog*>(d)->accept();
    });
    selectfile->click();
}

int findport(RtMidi& rt, const std::string& name) {
    for (unsigned i = 0; i < rt.getPortCount(); ++i)
        if (rt.getPortName(i) == name) return int(i);
    return -1;
}

// 1098 round trips between two plain clients: a 38-byte packet out, the unit's
// acknowledgement back, sent again from the input callback.
double bareroundtrips(simunit::unit& unit, int trips) {
    struct host {
        RtMidiIn in{RtMidi::UNIX_JACK, "bench-host"};
        RtMidiOut out{RtMidi::UNIX_JACK, "bench-host"};
        std::vector<unsigned char> packet = std::vector<unsigned char>(38, 0x01);
        std::atomic<int> acks{0};
        int trips = 0;
        int64_t end = 0;
    } h;
    h.packet[0] = 0xF0, h.packet[1] = 0x7E, h.packet[2] = 0x7F, h.packet[3] = 0x04, h.packet[4] = 28;
    h.packet[37] = 0xF7;
    h.trips = trips;
    h.in.ignoreTypes(false, false, false);
    h.in.setCallback(
        [](double, std::vector<unsigned char>* m, void* self) {
            auto* x = static_cast<host*>(self);
            if (m->size() < 4 || (*m)[3] != 0x7F) return;
            if (++x->acks == x->trips) {
                x->end = nowns();
                return;
            }
            x->out.sendMessage(&x->packet);
        },
        &h);
    const int src = findport(h.in, unit.sourcerowtext()), dst = findport(h.out, unit.destrowtext());
    if (src < 0 || dst < 0) return 0;
    h.in.openPort(unsigned(src));
    h.out.openPort(unsigned(dst));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const int64_t t0 = nowns();
    h.out.sendMessage(&h.packet);
    for (int i = 0; i < 1000 && h.acks < trips; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const double s = h.acks == trips ? (h.end - t0) / 1e9 : 0;
    h.in.closePort();
    h.out.closePort();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return s;
}

void download(midiio& ports, mainwin& main, simunit::unit& unit, const QString& folder) {
    const int trips = 1098;
    const double bare = bareroundtrips(unit, trips);
    // The program's ports to the unit, with its own keys.
    if (ports.minopen()->lit) ports.minopen_MouseDown();
    ports.midiin()->setCurrentIndex(ports.midiin()->findText(QString::fromStdString(unit.sourcerowtext())));
    ports.MidiOut()->setCurrentIndex(ports.MidiOut()->findText(QString::fromStdString(unit.destrowtext())));
    ports.minopen_MouseDown();
    ports.moutopen_MouseDown();
    pumpfor(300);
    QFile image(folder + "/image.bin");
    image.open(QIODevice::WriteOnly);
    for (int i = 0; i < 30720; ++i) image.putChar(char(i * 7));
    image.close();
    main.Download()->click();
    pumpfor(100);
    chooseimage(image.fileName(), main.Firmware());
    if (!pump([] { return midisr::downfw; }, 5000)) {
        std::printf("\nFirmware download: the image was not armed\n");
        return;
    }
    unit.clear();
    const int64_t t0 = nowns();
    main.Krun()->click();
    const bool ended = pump([&] { return unit.firmwareended(); }, 60000);
    const double program = (nowns() - t0) / 1e9;
    std::printf("\nFirmware download over JACK (%d packets, each sent on the previous acknowledgement):\n", trips);
    if (!ended || bare <= 0) {
        std::printf("  did not complete (program %s, bare round trips %.3f s)\n", ended ? "ended" : "stopped", bare);
        return;
    }
    std::printf("  program: %.3f s; bare round trips between two plain clients: %d x %.3f ms = %.3f s\n", program,
                trips, bare / trips * 1e3, bare);
    std::printf("  program / bare = %.3f, %+.1f us per packet  (goal: within 5%%, %.3f s)\n", program / bare,
                (program - bare) / trips * 1e6, bare * 1.05);
}

}  // namespace

int main(int argc, char** argv) {
    if (access("/dev/snd/seq", R_OK) == 0) {
        std::printf("The ALSA sequencer is present: the program would use it, and this benchmark measures JACK.\n");
        return 0;
    }
    const std::string server = "porlenk-bench-" + std::to_string(getpid());
    jackserver jack(server);
    if (!jack.up()) {
        std::printf("No JACK server came up (jackd -n %s).\n", server.c_str());
        return 0;
    }
    setenv("JACK_DEFAULT_SERVER", server.c_str(), 1);
    setenv("JACK_NO_START_SERVER", "1", 1);
    std::unique_ptr<xserver> x;
    if (!getenv("QT_QPA_PLATFORM")) {
        x = std::make_unique<xserver>();
        if (!x->display.empty()) {
            setenv("DISPLAY", x->display.c_str(), 1);
            setenv("QT_QPA_PLATFORM", "xcb", 1);
        } else {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        }
    }
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    {
        App app(argc, argv);
        QTemporaryDir folder;
        flooder flood;
        if (!flood.start(QCoreApplication::applicationDirPath() + "/bench_flood")) {
            std::printf("bench_flood did not start\n");
            return 0;
        }
        peer dump;
        dump.p.setStandardOutputFile(QProcess::nullDevice());
        dump.p.setStandardErrorFile(QProcess::nullDevice());
        dump.p.start(QStringLiteral("jack_midi_dump"), {});
        dump.p.waitForStarted(5000);
        auto unit = std::make_unique<simunit::unit>(simunit::options{"bench-unit", 0, true, simunit::ackmode::ack});

        std::printf("Porlenk under MIDI load: JACK server %s, dummy driver, %.0f periods/s; windows on %s%s\n",
                    server.c_str(), flood.cyclespersec, getenv("QT_QPA_PLATFORM"),
                    x && !x->display.empty() ? (" (Xvfb " + x->display + ")").c_str() : "");
        startup(app, folder.path());
        midiio& ports = midiio::instance();
        mainwin& main = mainwin::instance();
        pumpfor(300);
        ports.midiin()->setCurrentIndex(ports.midiin()->findText(QStringLiteral("bench-flood:out")));
        ports.minopen_MouseDown();
        pump([&] { return dump.p.state() == QProcess::Running; }, 2000);
        pumpfor(300);
        const QStringList c = flood.ask(QStringLiteral("connect midi-monitor:input"));
        if (!ports.minopen()->lit || c.value(0) != "ok") {
            std::printf("Could not connect the flood (input key %s, %s)\n", ports.minopen()->lit ? "lit" : "dark",
                        qPrintable(c.join(' ')));
        } else {
            pumpfor(200);
            const QStringList parts = QCoreApplication::arguments().mid(1);
            auto wanted = [&](const char* part) { return parts.isEmpty() || parts.contains(part); };
            if (wanted("load")) {
                stallwatch stalls;
                paintwatch paints(main, ports, *main.mpoz());
                bench b{ports, main, flood, dump, stalls, paints};
                b.warmup();
                loads(b);
            }
            if (wanted("decode")) decoding(main, ports);
            if (wanted("list")) flushes(ports);
            if (wanted("download")) download(ports, main, *unit, folder.path());
        }
        if (ports.minopen()->lit) ports.minopen_MouseDown();
        if (ports.moutopen()->lit) ports.moutopen_MouseDown();
        pumpfor(100);
        flood.quit();
        dump.p.terminate();
        dump.p.waitForFinished(3000);
        unit.reset();
        ports.close();
        pumpfor(100);
    }
    return 0;
}
