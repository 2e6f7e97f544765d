/*
 * Wraps RtMidi ports as devices that queue their events and raise them later from lister::Idle().
 * Each device enters a shared registry when constructed, and Idle() walks that registry calling
 * raisepending(). Open() creates the RtMidi object through the MIDI service, then opens the port
 * by index. Input arrives in callback(), which keeps messages only between Start() and Close() and
 * within the buffer size. Results of calls are left in Lasterror.
 */
#include "winkit.h"

#include <algorithm>
#include <atomic>

#include "midiservice.h"

namespace winkit {

namespace {

// Atomic because all devices share the counters, while each callback holds only its own device's
// lock.
std::atomic<int32_t> datalost{0};
std::atomic<int32_t> eventslost{0};
// A function-local static exists before the first device registers, whatever the order of static
// initialisation.
std::vector<device*>& devices() {
    static std::vector<device*> d;
    return d;
}

template <class Rt>
std::vector<std::string> names(RtMidi::Api api) {
    std::vector<std::string> list;
    try {
        // A temporary client, opened only to read the port names; on an error the names read so
        // far are returned.
        Rt rt(api, "devices");
        for (unsigned i = 0; i < rt.getPortCount(); ++i) list.push_back(rt.getPortName(i));
    } catch (const RtMidiError&) {
    }
    return list;
}

// Length of a short message by its status byte.
size_t shortlength(int status) {
    if (status >= 0xF8) return 1;
    switch (status & 0xF0) {
        case 0xC0:
        case 0xD0: return 2;
        // System messages differ by the full status: F1 and F3 take one data byte, F2 two, the
        // others none here.
        case 0xF0: return (status == 0xF1 || status == 0xF3) ? 2 : status == 0xF2 ? 3 : 1;
        default: return 3;
    }
}

}  // namespace

lister::lister() {
    if (auto api = midikit::chooseapi()) {
        innames_ = names<RtMidiIn>(*api);
        outnames_ = names<RtMidiOut>(*api);
    }
}

void lister::Idle() {
    // Iterates over a copy, as handlers may change the registry. The lookup skips devices
    // destroyed by an earlier handler; devices added meanwhile wait for the next call.
    const auto live = devices();  // an event may open or close devices
    for (device* d : live)
        if (std::find(devices().begin(), devices().end(), d) != devices().end()) d->raisepending();
}

int32_t lister::DataLost() { return datalost; }
int32_t lister::EventsLost() { return eventslost; }

device::device() { devices().push_back(this); }

template <class Rt, class... Args>
bool device::create(std::shared_ptr<Rt>& object, const std::string& clientname, Args... args) {
    // Dropped first, so that after a failure the pointer is null and live() answers false.
    object.reset();
    auto api = midikit::chooseapi(clientname);
    if (!api) {
        Lasterror = nodevice;
        return false;
    }
    Rt* rt = nullptr;
    try {
        rt = new Rt(*api, clientname, args...);
    } catch (const RtMidiError&) {
        Lasterror = nodevice;
        return false;
    }
    service_ = midikit::service::current(*api, clientname);
    // The deleter holds its own reference, so the service outlives the object even if service_ is
    // replaced.
    const std::shared_ptr<midikit::service> s = service_;
    object = std::shared_ptr<Rt>(rt, [s](Rt* o) { s->release(o); });
    return true;
}

bool device::live(const void* object) const { return object && service_ && !service_->lost(); }

device::~device() {
    auto& d = devices();
    d.erase(std::remove(d.begin(), d.end(), this), d.end());
}

// ---- input ----------------------------------------------------------------------------

inputdevice::~inputdevice() {
    // Members are destroyed in reverse order, so lock_ and pending_, which the callback uses,
    // would go before in_.
    if (live(in_.get())) in_->cancelCallback();
}

void inputdevice::Open(int deviceid, int buffersize) {
    Lasterror = noerror;
    if (!create(in_, "midiin", 1000u)) return;
    if (deviceid < 0 || static_cast<unsigned>(deviceid) >= in_->getPortCount()) {
        Lasterror = badid;
        return;
    }
    in_->setErrorCallback(
        [](RtMidiError::Type type, const std::string&, void* self) {
            if (type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING)
                static_cast<inputdevice*>(self)->onerror(static_cast<int>(type));
        },
        this);
    // RtMidi ignores system-exclusive, timing and active-sensing messages unless told otherwise.
    in_->ignoreTypes(false, false, false);
    // Set before the port opens, so that messages come here and not to RtMidi's own queue.
    in_->setCallback(callback, this);
    in_->openPort(static_cast<unsigned>(deviceid), "midiin");
    // With an error callback set, RtMidi reports errors there and does not throw, so the port
    // state is what tells.
    if (!in_->isPortOpen()) {
        Lasterror = inputinuse;
        return;
    }
    deviceid_ = deviceid;
    // A size of zero or less leaves no room: every message then counts as lost.
    buffersize_ = buffersize > 0 ? static_cast<size_t>(buffersize) : 0;
    push({event::open, {}});
}

void inputdevice::Start() {
    Lasterror = (live(in_.get()) && in_->isPortOpen()) ? noerror : nodevice;
    if (Lasterror == noerror) {
        std::lock_guard<std::mutex> g(lock_);
        started_ = true;
    }
}

void inputdevice::Close() {
    if (!live(in_.get()) || !in_->isPortOpen()) return;
    in_->closePort();
    {
        std::lock_guard<std::mutex> g(lock_);
        started_ = false;
    }
    // Queued behind the messages already received, which are therefore still delivered before the
    // close event.
    push({event::close, {}});
}

void inputdevice::callback(double, std::vector<unsigned char>* bytes, void* self) {
    auto* d = static_cast<inputdevice*>(self);
    if (bytes->empty()) return;
    const bool sysex = (*bytes)[0] == 0xF0;
    std::lock_guard<std::mutex> g(d->lock_);
    if (!d->started_) return;
    // With a buffer of 8 bytes and 6 pending, a 3-byte message is lost and a 2-byte one fits.
    // Open, close and error events bypass this limit.
    if (d->pendingbytes_ + bytes->size() > d->buffersize_) {
        ++(sysex ? datalost : eventslost);  // the device's buffer is full: lost
        return;
    }
    d->pendingbytes_ += bytes->size();
    d->pending_.push_back({sysex ? event::longdata : event::data, {bytes->begin(), bytes->end()}});
}

void inputdevice::onerror(int type) {
    // The offset keeps RtMidi's error types apart from the kit's own codes: type 3 becomes 103.
    // The event carries the plain type.
    Lasterror = static_cast<int32_t>(type) + 100;
    push({event::error, {static_cast<uint8_t>(type)}});
}

void inputdevice::push(event e) {
    std::lock_guard<std::mutex> g(lock_);
    pending_.push_back(std::move(e));
}

void inputdevice::raisepending() {
    for (;;) {
        event e;
        {
            // The lock is released before the handler runs, because a handler may call Start() or
            // Close(), which take the same mutex.
            std::lock_guard<std::mutex> g(lock_);
            if (pending_.empty()) return;
            e = std::move(pending_.front());
            pending_.pop_front();
            // Mirrors the count made in callback(); the room is free again before the handler
            // runs.
            if (e.k == event::data || e.k == event::longdata) pendingbytes_ -= e.bytes.size();
        }
        switch (e.k) {
            case event::open: Event_DeviceOpen(); break;
            case event::close: Event_DeviceClose(); break;
            case event::data: {
                // Missing bytes are passed as 0: C0 05 arrives as 0xC0, 5, 0.
                int b[3] = {0, 0, 0};
                for (size_t i = 0; i < 3 && i < e.bytes.size(); ++i) b[i] = e.bytes[i];
                Event_DeviceData(0, b[0], b[1], b[2]);
                break;
            }
            case event::longdata:
                Event_DeviceLongData(0, std::string(e.bytes.begin(), e.bytes.end()));
                break;
            case event::error: Event_DeviceError(e.bytes.empty() ? 0 : e.bytes[0], 0, 0, 0); break;
        }
    }
}

// ---- output ---------------------------------------------------------------------------

outputdevice::~outputdevice() = default;

void outputdevice::Open(int deviceid) {
    Lasterror = noerror;
    if (!create(out_, "midiout")) return;
    if (deviceid < 0 || static_cast<unsigned>(deviceid) >= out_->getPortCount()) {
        Lasterror = badid;
        return;
    }
    out_->openPort(static_cast<unsigned>(deviceid), "midiout");
    if (!out_->isPortOpen()) {
        Lasterror = outputinuse;
        return;
    }
    // No lock is needed for this queue as no RtMidi callback touches it, unlike the input
    // device's.
    pending_.push_back(open);
}

void outputdevice::SendMessage(int status, int data1, int data2) {
    if (!live(out_.get()) || !out_->isPortOpen()) {
        Lasterror = nodevice;
        return;
    }
    const unsigned char m[3] = {static_cast<unsigned char>(status), static_cast<unsigned char>(data1),
                                static_cast<unsigned char>(data2)};
    // Only the length the status calls for is sent: for 0xC5 that is two bytes, and data2 is
    // ignored.
    out_->sendMessage(m, shortlength(status & 0xFF));
    Lasterror = noerror;
}

void outputdevice::SendData(const std::vector<uint8_t>& data) {
    if (!live(out_.get()) || !out_->isPortOpen()) {
        Lasterror = nodevice;
        return;
    }
    Lasterror = noerror;
    // Empty data counts as success but raises no sent event.
    if (data.empty()) return;
    out_->sendMessage(data.data(), data.size());
    pending_.push_back(sent);
}

void outputdevice::Close() {
    if (!live(out_.get()) || !out_->isPortOpen()) return;
    out_->closePort();
    pending_.push_back(close);
}

void outputdevice::raisepending() {
    while (!pending_.empty()) {
        // Taken off before its handler runs, so events that the handler queues, such as by
        // SendData(), are raised in this same loop.
        const kind k = pending_.front();
        pending_.pop_front();
        switch (k) {
            case open: Event_DeviceOpen(); break;
            case close: Event_DeviceClose(); break;
            case sent: Event_DeviceDataSent(); break;
        }
    }
}

std::string EncodingToHex(const std::string& data) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that bytes from 0x80 up do not give a negative index: 0xF7 picks digits 15 and
    // 7, "F7".
    for (unsigned char c : data) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

}  // namespace winkit
