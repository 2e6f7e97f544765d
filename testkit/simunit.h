#pragma once
// A simulated interface unit for the integration tests and the benchmarks: its own MIDI client
// (RtMidi, on the same MIDI service the program picks) with one input and one output port. It
// answers the private protocol, records what it receives and sends timecode and MMC on request.
// All methods are thread-safe; the answers are sent from the MIDI service's thread.
//
// Use (library porlenk_simunit, header "simunit.h"):
//   simunit::unit u;                                   // ports "simunit:in" / "simunit:out"
//   ... select u.sourcerow() in midiin, u.destrow() in MidiOut, open both keys ...
//   ASSERT_TRUE(u.waitfor([&] { return u.count(0x11) > 0; }));
//   u.received();                                       // every message, in order
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class RtMidiIn;
class RtMidiOut;

namespace simunit {

using bytes = std::vector<uint8_t>;

enum class ackmode { ack, refuse, silent };  // firmware packets: 0x7F, 0x7E, no answer

struct options {
    std::string clientname = "simunit";
    int generation = 0;         // main firmware major number 0 or 2 in the revision reply
    bool mainrevision = true;   // false: the reply carries the core revision only (n = 6)
    ackmode firmware = ackmode::ack;
};

struct configwrite {
    uint8_t block, offset, value;
};

class unit {
public:
    explicit unit(options o = {});
    ~unit();  // closes its ports cleanly before returning
    unit(const unit&) = delete;
    unit& operator=(const unit&) = delete;

    // Port names as the program's kit lists them ("model:name"): the unit's output is a
    // source for the program, its input a destination.
    std::string sourcerowtext() const;  // e.g. "simunit:out"
    std::string destrowtext() const;    // e.g. "simunit:in"

    // Configuration blocks the unit answers from, by request code 0x15, 0x16, 0x1C or 0x20.
    void setblock(uint8_t requestcode, const std::array<uint8_t, 33>& block);
    std::array<uint8_t, 33> block(uint8_t requestcode) const;
    void setoptions(const options& o);
    void setgpio(uint8_t bits);  // answered to 0x14 with 0x24

    // What arrived, in order, each a whole message as delivered.
    std::vector<bytes> received() const;
    int count(uint8_t privatecommand) const;   // private messages F0 7E .. cmd seen
    std::vector<configwrite> writes() const;   // blocks 05 06 0C 0D with n = 2
    int followups() const;                     // 0x07 commands
    bytes firmware() const;                    // image bytes of 0x04 packets, reassembled
    int firmwarepackets() const;               // data packets (n > 0)
    bool firmwareended() const;                // the end packet (04 00) arrived
    void clear();

    // Sending from the unit.
    void send(const bytes& message);
    // Quarter frames for `frames` frames from the given time, 25 fps (a piece every 10 ms),
    // starting with piece 0; blocks until sent.
    void sendmtc(int h, int m, int s, int f, int frames);
    void sendfullframe(int h, int m, int s, int f);  // F0 7F 7F 01 01 hh mm ss ff F7, 25 fps
    void sendmmc(uint8_t command);                   // F0 7F 7F 06 cc F7

    // Waits until pred is true (re-checked on every arrival and every 10 ms).
    bool waitfor(const std::function<bool()>& pred, int timeoutms = 5000) const;

private:
    void onmessage(const bytes& m);
    void answer(const bytes& m);
    void sendlocked(const bytes& m);
    static void callback(double, std::vector<unsigned char>* msg, void* self);

    mutable std::mutex lock_;
    mutable std::condition_variable arrived_;
    std::mutex sendlock_;
    options opt_;
    std::array<std::array<uint8_t, 33>, 4> blocks_{};
    uint8_t gpio_ = 0;
    std::vector<bytes> received_;
    std::vector<configwrite> writes_;
    int followups_ = 0;
    bytes firmware_;
    int packets_ = 0;
    bool ended_ = false;
    std::unique_ptr<RtMidiIn> in_;
    std::unique_ptr<RtMidiOut> out_;
    std::string sourcename_, destname_;
};

// Packs n data bytes into a private message F0 7E 7F code n ... F7 (the unit's 7-bit form).
bytes privatemessage(uint8_t code, const bytes& data);
// Unpacks the data bytes of a private message; empty when it is malformed.
bytes privatedata(const bytes& message);

}  // namespace simunit
