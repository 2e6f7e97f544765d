/*
 * Sends long messages as a series of direct SYSEX events to one connected destination. The
 * constructor opens the client and port, route() picks the destination, and send() cuts the
 * message into pieces and calls room() before each. Callers check ok() first, since send() and
 * room() use the handles without testing them.
 */
#include "alsasysex.h"

#include <alsa/asoundlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <thread>

#include "alsapool.h"
#include "midiservice.h"

namespace midikit {

namespace {
constexpr size_t piece = 256;
}

alsasysex::alsasysex(const std::string& clientname) {
    if (snd_seq_open(&seq_, "default", SND_SEQ_OPEN_OUTPUT, 0) != 0) {
        seq_ = nullptr;
        return;
    }
    snd_seq_set_client_name(seq_, clientname.c_str());
    port_ = snd_seq_create_simple_port(seq_, "outport", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                       SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    // The one descriptor ALSA polls is the sequencer's own file, which room() needs for its kernel
    // query. If this fails, the client is closed and seq_ cleared, so ok() reports false.
    pollfd p{};
    if (port_ < 0 || snd_seq_poll_descriptors(seq_, &p, 1, POLLOUT) != 1) {
        snd_seq_close(seq_);
        seq_ = nullptr;
        return;
    }
    fd_ = p.fd;
}

alsasysex::~alsasysex() {
    if (seq_) snd_seq_close(seq_);
}

bool alsasysex::route(const std::string& portname) {
    if (!seq_) return false;
    // Only the address at the very end counts: "client:port 128:0" gives client 128 and port 0.
    static const std::regex address(" ([0-9]+):([0-9]+)$");
    std::smatch m;
    if (!std::regex_search(portname, m, address)) return false;
    const int client = std::stoi(m[1]), port = std::stoi(m[2]);
    if (client == destclient_ && port == destport_) return true;
    if (destclient_ >= 0) snd_seq_disconnect_to(seq_, port_, destclient_, destport_);
    // Forgetting the old destination first means that a failed connection is tried again on the
    // next call instead of being taken for the current one.
    destclient_ = destport_ = -1;
    if (snd_seq_connect_to(seq_, port_, client, port) != 0) return false;
    destclient_ = client;
    destport_ = port;
    return true;
}

bool alsasysex::room(int cells) {
    const auto deadline = std::chrono::steady_clock::now() + sendpatience;
    for (;;) {
        const int free = alsainputfree(fd_, destclient_);
        // A negative answer means there is no input pool to measure, so the sender goes ahead
        // without waiting.
        if (free < 0 || free >= cells) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

bool alsasysex::send(const uint8_t* data, size_t n, std::string& why) {
    for (size_t at = 0; at < n; at += piece) {
        // A message of 600 bytes goes out as 256, 256 and 88. The cell count below rounds up: with
        // 28-byte events, 256 bytes need 10 data cells plus 1, so 11.
        const size_t length = std::min(piece, n - at);
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        snd_seq_ev_set_source(&ev, port_);
        // Addressed to the port's subscribers, so the event follows the connection made by
        // route(); direct delivery bypasses the queues.
        snd_seq_ev_set_subs(&ev);
        snd_seq_ev_set_direct(&ev);
        snd_seq_ev_set_sysex(&ev, static_cast<unsigned>(length), const_cast<uint8_t*>(data + at));
        // The receiver keeps the event in one cell and its data in one per event's size.
        if (!room(1 + static_cast<int>((length + sizeof ev - 1) / sizeof ev))) {
            why = "the receiver could not keep up";
            return false;
        }
        const int result = snd_seq_event_output_direct(seq_, &ev);
        // Room can vanish between the check and this call if another sender fills the pool, so
        // these codes get the same reason as a timeout.
        if (result == -EAGAIN || result == -ENOMEM) {
            why = "the receiver could not keep up";
            return false;
        }
        if (result < 0) {
            why = std::string("the MIDI service refused it (") + snd_strerror(result) + ")";
            return false;
        }
    }
    return true;
}

}  // namespace midikit
