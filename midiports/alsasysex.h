#pragma once
// System-exclusive output of our own on the ALSA sequencer. RtMidi's ALSA output runs every
// message through ALSA's byte encoder, which stops at a byte of 0x80 or more inside a
// system-exclusive message and leaves the events it made of it for the next send. This port,
// beside RtMidi's and connected to the same destination, sends such a message byte for byte as
// SYSEX events instead (in pieces of 256 bytes, which receivers join, as ALSA does).
// When an event finds the receiver's input full, the receiver throws away all it holds: so each
// piece waits until the receiver has room for it, and one that finds none in time fails the send.
#include <cstddef>
#include <cstdint>
#include <string>

typedef struct _snd_seq snd_seq_t;

namespace midikit {

class alsasysex {
public:
    // Opens a sequencer client of that name with one port "outport"; ok() says whether it did.
    explicit alsasysex(const std::string& clientname);
    ~alsasysex();
    alsasysex(const alsasysex&) = delete;
    alsasysex& operator=(const alsasysex&) = delete;
    bool ok() const { return seq_ != nullptr; }

    // Connects the port to the destination as RtMidi names it ("client:port 128:0") instead of
    // the last one; false when that fails.
    bool route(const std::string& portname);
    // Sends the message; false, with the reason in why, when the sequencer refused it or its
    // receiver had no room for `sendpatience`.
    bool send(const uint8_t* data, size_t n, std::string& why);
    // Waits until the destination's input has that many cells free (RtMidi's sends to it wait
    // here too); false when it had not for `sendpatience`.
    bool room(int cells);

private:
    int fd_ = -1;
    snd_seq_t* seq_ = nullptr;
    int port_ = -1;
    int destclient_ = -1, destport_ = -1;
};

}  // namespace midikit
