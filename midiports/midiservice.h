#pragma once
// The MIDI service under the kits: which RtMidi API to use, and the run of the service that
// RtMidi objects belong to. Only the kits and tests that use RtMidi directly include this.
#include <RtMidi.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

typedef struct _jack_client jack_client_t;

namespace midikit {

// The MIDI service to use: ALSA when its sequencer opens, else JACK when a server runs;
// nullopt when neither gives a client. The probes print nothing; the JACK probe client
// carries the given name.
std::optional<RtMidi::Api> chooseapi(const std::string& clientname = "CoreMIDI");

// Says on stderr, in one line, which MIDI service the program uses: the first time, and again
// only when that changes.
void announce(RtMidi::Api api);

// How long a send waits for room in the MIDI service before it counts as failed.
constexpr std::chrono::seconds sendpatience{2};

// One run of the MIDI service. On JACK a small client of our own watches the server; once the
// server has gone (it died, or was stopped), every object made on that run belongs to a dead
// client, which must never be called into again: releasing its port crashes, and closing it
// can reach a new server of the same name. Such objects, the watch client among them, are
// kept unreleased for the rest of the process.
class service {
public:
    // The run that objects made now belong to: the last one while its server lives, else a new
    // one. The watch client carries the given name.
    static std::shared_ptr<service> current(RtMidi::Api api, const std::string& clientname);
    ~service();
    service(const service&) = delete;
    service& operator=(const service&) = delete;

    RtMidi::Api api() const { return api_; }
    bool lost() const { return lost_.load(); }
    // On JACK, the number of process cycles the server has run since the watch began (it
    // counts them); on ALSA, always 0.
    uint64_t cycles() const { return cycles_.load(); }

    // Frees an object made on this run; an object of a lost run is kept instead. An output is
    // closed first and given a moment, since on JACK its buffer goes before its client closes.
    void release(RtMidiOut* out) const;
    // An input's callback may run until its client has closed: what it reaches (callbackdata)
    // is freed after the input, or kept with it.
    void release(RtMidiIn* in, std::shared_ptr<void> callbackdata = nullptr) const;

private:
    explicit service(RtMidi::Api api) : api_(api) {}
    RtMidi::Api api_;
    jack_client_t* watch_ = nullptr;
    std::atomic<bool> lost_{false};
    std::atomic<uint64_t> cycles_{0};
};

}  // namespace midikit
