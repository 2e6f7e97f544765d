/*
 * Plays the part of a MIDI device: it opens a virtual input and output port, keeps incoming
 * messages and replies to private ones. A message enters through callback on the MIDI service's
 * thread, is stored by onmessage and then goes to answer, which updates the blocks, counters and
 * firmware image and builds the reply. Tests read and change that state from their own thread, so
 * lock_ guards it, while sendlock_ separately makes outgoing messages take turns. The constructor
 * returns only once both ports are listed.
 */
#include "simunit.h"

#include <RtMidi.h>

#include <chrono>
#include <regex>
#include <stdexcept>

#include "midikit.h"
#include "midiservice.h"

namespace simunit {

namespace {

// Index into blocks_, or -1 for other codes. The answer method tests for -1; setblock and block
// pass it to at(), where it becomes a huge index and throws std::out_of_range.
int blockindex(uint8_t requestcode) {
    switch (requestcode) {
        case 0x15: return 0;
        case 0x16: return 1;
        case 0x1C: return 2;
        case 0x20: return 3;
        default: return -1;
    }
}

// Write block codes 05 06 0C 0D to the request code of the block they write.
int writeblock(uint8_t block) {
    // The indices match blockindex, so a write with 0x0C changes the block that request 0x1C
    // reads, index 2.
    switch (block) {
        case 0x05: return 0;
        case 0x06: return 1;
        case 0x0C: return 2;
        case 0x0D: return 3;
        default: return -1;
    }
}

// The full name of the one port of ours that the probe lists ("simunit:in", "simunit-01:out"),
// once the service lists it (a new port can take a while to appear on a loaded machine).
template <class Rt>
std::string findport(RtMidi::Api api, const std::string& client, const std::string& port) {
    const std::regex own("^" + client + "(-[0-9]+)?:" + port + "( [0-9]+:[0-9]+)?$");
    Rt probe(api, "simprobe");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do {
        for (unsigned i = 0; i < probe.getPortCount(); ++i) {
            std::string n = probe.getPortName(i);
            if (std::regex_match(n, own)) return n;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < deadline);
    throw std::runtime_error("simunit: port " + port + " is not listed");
}

}  // namespace

bytes privatemessage(uint8_t code, const bytes& data) {
    bytes m = {0xF0, 0x7E, 0x7F, code, static_cast<uint8_t>(data.size())};
    // Each group of up to seven bytes is followed by one byte with their top bits, the group's
    // first byte in the highest used bit. Data 81 02 gives 01 02 and then 02, so with code 24 the
    // message is F0 7E 7F 24 02 01 02 02 F7.
    for (size_t g = 0; g < data.size(); g += 7) {
        const size_t n = std::min<size_t>(7, data.size() - g);
        uint8_t high = 0;
        for (size_t i = 0; i < n; ++i) {
            high = static_cast<uint8_t>(high << 1);
            if (data[g + i] & 0x80) high |= 1;
            m.push_back(data[g + i] & 0x7F);
        }
        m.push_back(high);
    }
    m.push_back(0xF7);
    return m;
}

bytes privatedata(const bytes& m) {
    if (m.size() < 6 || m[0] != 0xF0 || m[1] != 0x7E) return {};
    const size_t n = m[4];
    bytes out;
    size_t at = 5;
    for (size_t g = 0; g < n; g += 7) {
        const size_t k = std::min<size_t>(7, n - g);
        // A count larger than the content ends here instead of reading past the message.
        if (at + k >= m.size()) return {};
        const uint8_t high = m[at + k];
        // The shift mirrors the packing: in a group of two, the first byte takes bit 1 and the
        // second bit 0, so 01 02 02 unpacks to 81 02.
        for (size_t i = 0; i < k; ++i)
            out.push_back(static_cast<uint8_t>(m[at + i] | (((high >> (k - 1 - i)) & 1) << 7)));
        at += k + 1;
    }
    return out;
}

unit::unit(options o) : opt_(std::move(o)) {
    auto api = midikit::chooseapi(opt_.clientname);
    if (!api) throw std::runtime_error("simunit: no MIDI service");
    for (size_t b = 0; b < blocks_.size(); ++b)
        for (size_t i = 0; i < 33; ++i) blocks_[b][i] = static_cast<uint8_t>((b * 33 + i * 7 + 1) & 0x7F);
    in_ = std::make_unique<RtMidiIn>(*api, opt_.clientname, 4000);
    // RtMidi drops SysEx, timing and active sensing messages by default, and the private protocol
    // is SysEx.
    in_->ignoreTypes(false, false, false);
    in_->setCallback(&unit::callback, this);
    in_->openVirtualPort("in");
    out_ = std::make_unique<RtMidiOut>(*api, opt_.clientname);
    out_->openVirtualPort("out");
    // The unit's input is a destination for others, so an RtMidiOut probe lists it, and an
    // RtMidiIn probe lists its output.
    destname_ = findport<RtMidiOut>(*api, opt_.clientname, "in");
    sourcename_ = findport<RtMidiIn>(*api, opt_.clientname, "out");
    // New ports need a moment before the service carries their data.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

unit::~unit() {
    // The callback goes first so that no new message reaches a unit being taken down; both ports
    // are closed before either client is destroyed.
    in_->cancelCallback();
    in_->closePort();
    out_->closePort();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    in_.reset();
    out_.reset();
}

std::string unit::sourcerowtext() const {
    std::string model, name;
    midikit::splitportname(sourcename_, model, name);
    return model + ":" + name;
}

std::string unit::destrowtext() const {
    std::string model, name;
    midikit::splitportname(destname_, model, name);
    return model + ":" + name;
}

void unit::setblock(uint8_t requestcode, const std::array<uint8_t, 33>& block) {
    std::lock_guard<std::mutex> g(lock_);
    blocks_.at(static_cast<size_t>(blockindex(requestcode))) = block;
}

std::array<uint8_t, 33> unit::block(uint8_t requestcode) const {
    std::lock_guard<std::mutex> g(lock_);
    return blocks_.at(static_cast<size_t>(blockindex(requestcode)));
}

void unit::setoptions(const options& o) {
    std::lock_guard<std::mutex> g(lock_);
    opt_ = o;
}

void unit::setgpio(uint8_t bits) {
    std::lock_guard<std::mutex> g(lock_);
    gpio_ = bits;
}

std::vector<bytes> unit::received() const {
    std::lock_guard<std::mutex> g(lock_);
    return received_;
}

int unit::count(uint8_t cmd) const {
    std::lock_guard<std::mutex> g(lock_);
    int n = 0;
    for (const auto& m : received_)
        if (m.size() > 3 && m[0] == 0xF0 && m[1] == 0x7E && m[3] == cmd) ++n;
    return n;
}

std::vector<configwrite> unit::writes() const {
    std::lock_guard<std::mutex> g(lock_);
    return writes_;
}

int unit::followups() const {
    std::lock_guard<std::mutex> g(lock_);
    return followups_;
}

bytes unit::firmware() const {
    std::lock_guard<std::mutex> g(lock_);
    return firmware_;
}

int unit::firmwarepackets() const {
    std::lock_guard<std::mutex> g(lock_);
    return packets_;
}

bool unit::firmwareended() const {
    std::lock_guard<std::mutex> g(lock_);
    return ended_;
}

// Empties the records only: the blocks, the GPIO bits and the options stay, including block bytes
// changed by received writes.
void unit::clear() {
    std::lock_guard<std::mutex> g(lock_);
    received_.clear();
    writes_.clear();
    followups_ = 0;
    firmware_.clear();
    packets_ = 0;
    ended_ = false;
}

void unit::callback(double, std::vector<unsigned char>* msg, void* self) {
    static_cast<unit*>(self)->onmessage(bytes(msg->begin(), msg->end()));
}

void unit::onmessage(const bytes& m) {
    {
        std::lock_guard<std::mutex> g(lock_);
        received_.push_back(m);
    }
    // The lock is released by now because answer takes the same non-recursive mutex. A test can
    // therefore see a message in received() before its reply has been sent.
    answer(m);
    arrived_.notify_all();
}

void unit::answer(const bytes& m) {
    if (m.size() < 6 || m[0] != 0xF0 || m[1] != 0x7E) return;
    const uint8_t cmd = m[3];
    const uint8_t n = m[4];
    bytes reply;
    {
        std::lock_guard<std::mutex> g(lock_);
        if (cmd == 0x11) {
            bytes d = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
#pragma GCC diagnostic push  // gcc 12 misreads the inlined insert as reading past an empty source
#pragma GCC diagnostic ignored "-Warray-bounds"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
            if (opt_.mainrevision) d.insert(d.end(), {static_cast<uint8_t>(opt_.generation), 0x07, 0x08, 0x09});
#pragma GCC diagnostic pop
            reply = privatemessage(0x21, d);
        } else if (cmd == 0x14) {
            reply = privatemessage(0x24, {gpio_});
        } else if (blockindex(cmd) >= 0 && n == 1) {
            const uint8_t offset = m[5];
            const auto& b = blocks_[static_cast<size_t>(blockindex(cmd))];
            // The reply repeats the offset and adds up to eight bytes, cut at the block's end:
            // offset 30 gives bytes 30 to 32, and 33 or more gives the offset alone.
            bytes d = {offset};
            for (size_t i = offset; i < 33u && i < offset + 8u; ++i) d.push_back(b[i]);
            reply = privatemessage(static_cast<uint8_t>(cmd + 0x10), d);
        } else if (writeblock(cmd) >= 0 && n == 2 && m.size() >= 8) {
            writes_.push_back({cmd, m[5], m[6]});
            if (m[5] < 33) blocks_[static_cast<size_t>(writeblock(cmd))][m[5]] = m[6];
        } else if (cmd == 0x07) {
            ++followups_;
        } else if (cmd == 0x04) {
            const bytes d = privatedata(m);
            if (n == 0) {
                ended_ = true;
            } else {
                firmware_.insert(firmware_.end(), d.begin(), d.end());
                ++packets_;
            }
            // Data packets and the end packet are answered alike; with silent, reply stays empty
            // and nothing is sent.
            if (opt_.firmware == ackmode::ack) reply = {0xF0, 0x7E, 0x7F, 0x7F, 0x00, 0xF7};
            if (opt_.firmware == ackmode::refuse) reply = {0xF0, 0x7E, 0x7F, 0x7E, 0x00, 0xF7};
        }
    }
    // Sent outside lock_, so a slow send does not hold up tests that read the records.
    if (!reply.empty()) sendlocked(reply);
}

void unit::sendlocked(const bytes& m) {
    std::lock_guard<std::mutex> g(sendlock_);
    out_->sendMessage(m.data(), m.size());
}

void unit::send(const bytes& message) { sendlocked(message); }

void unit::sendmtc(int h, int m, int s, int f, int frames) {
    // Eight pieces describe one time and take two frames, 8 x 10 ms = 80 ms at 25 fps, so an odd
    // count rounds up: 3 frames send two full sets.
    for (int done = 0; done < frames; done += 2) {
        // Piece 7 holds the hour's top bit below the rate code: hour 17 (0x11) gives pieces 1 and
        // 3, sent as F1 61 and F1 73.
        const int pieces[8] = {f & 15, f >> 4, s & 15, s >> 4, m & 15, m >> 4, h & 15,
                               ((h >> 4) & 1) | (1 << 1)};  // rate code 1: 25 fps
        for (int k = 0; k < 8; ++k) {
            sendlocked({0xF1, static_cast<uint8_t>((k << 4) | pieces[k])});
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        f += 2;
        // Frame 24 steps to 26, which becomes frame 1 of the next second.
        if (f >= 25) {
            f -= 25;
            if (++s == 60) {
                s = 0;
                if (++m == 60) {
                    m = 0;
                    h = (h + 1) % 24;
                }
            }
        }
    }
}

void unit::sendfullframe(int h, int m, int s, int f) {
    // The rate code shares the hour byte: hour 10 gives 0x2A.
    sendlocked({0xF0, 0x7F, 0x7F, 0x01, 0x01, static_cast<uint8_t>(0x20 | h), static_cast<uint8_t>(m),
                static_cast<uint8_t>(s), static_cast<uint8_t>(f), 0xF7});
}

void unit::sendmmc(uint8_t command) { sendlocked({0xF0, 0x7F, 0x7F, 0x06, command, 0xF7}); }

bool unit::waitfor(const std::function<bool()>& pred, int timeoutms) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutms);
    // pred runs without lock_, because count, received and the like take it themselves. It comes
    // before the time check, so it is tried at least once.
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::unique_lock<std::mutex> g(lock_);
        // The short limit also covers a message that arrives between the check of pred and this
        // wait, whose notification would be missed.
        arrived_.wait_for(g, std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace simunit
