// A raw JACK client that floods MIDI into whatever its output port "out" is connected to, for
// bench_program. Commands, one a line on stdin, answered one a line on stdout:
//   connect PATTERN                  connects "out" to every MIDI input port matching PATTERN
//   burst KIND COUNT PERCYCLE MARK   sends COUNT messages of KIND (mtc, reply, mixed), PERCYCLE
//                                    (a decimal) in each process cycle on average, then the
//                                    full-frame marker MARK (23:mm:ss:00 with mm:ss = MARK as
//                                    minutes and seconds)
//     -> done FIRSTNS LASTNS LINES   CLOCK_MONOTONIC of the first and the last cycle that wrote,
//                                    and how many monitor lines the program writes for them
//   quit
// The server is the one JACK_DEFAULT_SERVER names; nothing is allocated or locked in the
// process callback.
#include <jack/jack.h>
#include <jack/midiport.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct message {
    uint8_t bytes[24];
    size_t size;
    int lines;  // monitor lines the program writes for it
};

message make(std::initializer_list<uint8_t> b, int lines) {
    message m{};
    std::copy(b.begin(), b.end(), m.bytes);
    m.size = b.size();
    m.lines = lines;
    return m;
}

// Quarter frames of a running 25 fps position, two frames per cycle of eight pieces.
class mtcsource {
public:
    message next() {
        const int hours = 1, minutes = frame_ / 1500 % 60, seconds = frame_ / 25 % 60, frames = frame_ % 25;
        const int fields[4] = {frames, seconds, minutes, 0x20 | hours};  // 0x20: 25 fps
        const int v = fields[piece_ / 2];
        const uint8_t data = static_cast<uint8_t>(piece_ % 2 ? v >> 4 : v & 0x0F);
        message m = make({0xF1, static_cast<uint8_t>(piece_ << 4 | data)}, piece_ == 7);
        if (++piece_ == 8) {
            piece_ = 0;
            frame_ += 2;
        }
        return m;
    }

private:
    int piece_ = 0;
    int frame_ = 0;
};

// Revision replies of one firmware generation whose build numbers count up, so that every
// reply changes the revision captions.
class replysource {
public:
    message next() {
        message m = make({0xF0, 0x7E, 0x7F, 0x21, 0x0A, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x01, 0x00, 0x07, 0x08,
                          0x09, 0x00, 0xF7},
                         1);
        m.bytes[10] = static_cast<uint8_t>(build_);
        m.bytes[14] = static_cast<uint8_t>(build_);
        build_ = (build_ + 1) % 128;
        return m;
    }

private:
    int build_ = 0;
};

// What a running unit sends: eight quarter frames, then a revision reply or one of these in turn.
const message others[] = {
    make({0xF0, 0x7E, 0x7F, 0x25, 0x09, 0x08, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x00, 0x17, 0x01, 0x01, 0xF7}, 1),
    make({0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x21, 0x02, 0x03, 0x04, 0xF7}, 1),
    make({0xF0, 0x7E, 0x7F, 0x7F, 0x00, 0xF7}, 0),  // acknowledgement: no line while no download runs
    make({0xB0, 0x07, 0x64}, 1),
    make({0x80, 0x3C, 0x00}, 1),
    make({0xF8}, 1),
};

struct burst {
    enum kind { mtc, reply, mixed } k = mtc;
    int remaining = 0;
    double percycle = 0;
    double credit = 0;  // messages owed to the cycles so far
    message marker{};
};

jack_client_t* client = nullptr;
jack_port_t* out = nullptr;
burst current;
std::atomic<bool> running{false};
std::atomic<int64_t> firstns{0}, lastns{0};
int lines = 0, mixedpos = 0;
bool overflow = false;
mtcsource quarterframes;
replysource replies;

int64_t now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

message next() {
    switch (current.k) {
        case burst::reply: return replies.next();
        case burst::mixed: {
            const int at = mixedpos++ % 9;
            if (at < 8) return quarterframes.next();
            const int other = (mixedpos / 9 - 1) % 7;
            return other == 0 ? replies.next() : others[other - 1];
        }
        default: return quarterframes.next();
    }
}

bool write(void* buffer, jack_nframes_t time, const message& m) {
    if (jack_midi_event_write(buffer, time, m.bytes, m.size) == 0) return true;
    overflow = true;
    return false;
}

int process(jack_nframes_t nframes, void*) {
    void* buffer = jack_port_get_buffer(out, nframes);
    jack_midi_clear_buffer(buffer);
    if (!running.load(std::memory_order_acquire)) return 0;
    if (firstns.load() == 0) firstns = now();
    current.credit += current.percycle;
    const int n = std::min(static_cast<int>(current.credit), current.remaining);
    current.credit -= n;
    for (int i = 0; i < n; ++i) {
        const message m = next();
        if (!write(buffer, static_cast<jack_nframes_t>(int64_t(i) * nframes / n), m)) break;
        lines += m.lines;
    }
    current.remaining -= n;
    if (current.remaining <= 0) {
        if (write(buffer, nframes - 1, current.marker)) lines += current.marker.lines;
        lastns = now();
        running.store(false, std::memory_order_release);
    }
    return 0;
}

void connect(const std::string& pattern) {
    const char** ports = jack_get_ports(client, pattern.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsInput);
    int n = 0;
    for (const char** p = ports; p && *p; ++p) n += jack_connect(client, jack_port_name(out), *p) == 0;
    jack_free(ports);
    std::cout << (n ? "ok" : "error no port matches " + pattern) << std::endl;
}

void startburst(std::istringstream& args) {
    std::string kind;
    int count = 0, mark = 0;
    double percycle = 0;
    args >> kind >> count >> percycle >> mark;
    current.k = kind == "reply" ? burst::reply : kind == "mixed" ? burst::mixed : burst::mtc;
    current.remaining = count;
    current.percycle = percycle > 0 ? percycle : 1;
    current.credit = 0;
    current.marker = make({0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x20 | 23, static_cast<uint8_t>(mark / 60 % 60),
                           static_cast<uint8_t>(mark % 60), 0x00, 0xF7},
                          1);
    lines = 0;
    mixedpos = 0;
    overflow = false;
    firstns = 0;
    running.store(true, std::memory_order_release);
    while (running.load(std::memory_order_acquire)) std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (overflow) std::cout << "error the JACK buffer was full" << std::endl;
    std::cout << "done " << firstns.load() << ' ' << lastns.load() << ' ' << lines << std::endl;
}

}  // namespace

int main() {
    jack_status_t status{};
    client = jack_client_open("bench-flood", JackNoStartServer, &status);
    if (!client) {
        std::cerr << "bench_flood: no JACK server (status " << status << ")\n";
        return 1;
    }
    out = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    jack_set_process_callback(client, process, nullptr);
    if (!out || jack_activate(client) != 0) {
        std::cerr << "bench_flood: cannot activate\n";
        return 1;
    }
    std::cout << "ready " << jack_get_sample_rate(client) << ' ' << jack_get_buffer_size(client) << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream args(line);
        std::string cmd;
        args >> cmd;
        if (cmd == "connect") {
            std::string pattern;
            args >> pattern;
            connect(pattern);
        } else if (cmd == "burst") {
            startburst(args);
        } else if (cmd == "quit") {
            break;
        }
    }
    jack_client_close(client);
    return 0;
}
