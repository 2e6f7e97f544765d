#include "midiservice.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace midikit {

namespace {

void quietalsa(const char*, int, const char*, int, const char*, ...) {}
void quietjack(const char*) {}

bool alsaopens() {
    snd_lib_error_set_handler(quietalsa);
    snd_seq_t* seq = nullptr;
    const bool opens = snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, 0) == 0;
    if (opens) snd_seq_close(seq);
    snd_lib_error_set_handler(nullptr);
    return opens;
}

jack_client_t* openjack(const std::string& clientname) {
    jack_set_error_function(quietjack);
    jack_set_info_function(quietjack);
    jack_status_t status;
    jack_client_t* c = jack_client_open(clientname.c_str(), JackNoStartServer, &status);
    jack_set_error_function(nullptr);
    jack_set_info_function(nullptr);
    return c;
}

// Objects of dead clients: kept reachable and never destroyed.
template <class T>
void keep(T* object) {
    static std::mutex lock;
    static auto* kept = new std::vector<T*>;
    std::lock_guard<std::mutex> g(lock);
    kept->push_back(object);
}

}  // namespace

std::optional<RtMidi::Api> chooseapi(const std::string& clientname) {
    if (alsaopens()) return RtMidi::LINUX_ALSA;
    if (jack_client_t* c = openjack(clientname)) {
        jack_client_close(c);
        return RtMidi::UNIX_JACK;
    }
    return std::nullopt;
}

void announce(RtMidi::Api api) {
    static std::mutex lock;
    static std::optional<RtMidi::Api> said;
    std::lock_guard<std::mutex> g(lock);
    if (said == api) return;
    said = api;
    std::fprintf(stderr, "MIDI: %s\n", api == RtMidi::LINUX_ALSA ? "ALSA sequencer" : "JACK server");
}

std::shared_ptr<service> service::current(RtMidi::Api api, const std::string& clientname) {
    static std::mutex lock;
    static std::weak_ptr<service> last;
    std::lock_guard<std::mutex> g(lock);
    if (auto s = last.lock(); s && s->api_ == api && !s->lost()) return s;
    std::shared_ptr<service> s(new service(api));
    if (api == RtMidi::UNIX_JACK) {
        s->watch_ = openjack(clientname);
        if (s->watch_) {
            jack_on_info_shutdown(
                s->watch_, [](jack_status_t, const char*, void* self) { static_cast<service*>(self)->lost_ = true; },
                s.get());
            jack_set_process_callback(
                s->watch_,
                [](jack_nframes_t, void* self) {
                    ++static_cast<service*>(self)->cycles_;
                    return 0;
                },
                s.get());
            jack_activate(s->watch_);  // if it fails, no cycle is counted and sends fail
        } else {
            s->lost_ = true;  // the server went before the watch could see it
        }
    }
    last = s;
    return s;
}

service::~service() {
    // A dead client is not closed either: the close would reach a new server of the same
    // name and could end another client there.
    if (!watch_) return;
    if (lost())
        keep(watch_);
    else
        jack_client_close(watch_);
}

void service::release(RtMidiOut* out) const {
    if (!out) return;
    if (lost()) {
        keep(out);
        return;
    }
    if (out->isPortOpen()) out->closePort();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    delete out;
}

void service::release(RtMidiIn* in, std::shared_ptr<void> callbackdata) const {
    if (!in) return;
    if (lost()) {
        keep(in);
        keep(new std::shared_ptr<void>(std::move(callbackdata)));
        return;
    }
    delete in;  // closes the port and the client, and with it the thread that calls back
}

}  // namespace midikit
