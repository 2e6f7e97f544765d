#include "midikit.h"

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <cstring>
#include <exception>
#include <regex>
#include <vector>

#include "alsasysex.h"
#include "framepass.h"
#include "midiservice.h"
#include "packetqueue.h"

namespace midikit {

namespace {

// RtMidi reports errors through this callback instead of throwing once it is set; the code
// kept is negative, so that it is never mistaken for an "in use" code.
void recorderror(RtMidiError::Type type, const std::string&, void* code) {
    if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING) return;
    *static_cast<int*>(code) = -(static_cast<int>(type) + 1);
}

// An output counts RtMidi's warnings as failures too: a warning is how it says that a message
// was not sent (ALSA's encoder refused it, or its event could not be written).
void recordoutputerror(RtMidiError::Type type, const std::string& text, void* port) {
    if (type == RtMidiError::DEBUG_WARNING) return;
    auto* p = static_cast<outputport*>(port);
    p->lasterror = -(static_cast<int>(type) + 1);
    p->lasterrortext = text;
}

// A drain hands over what arrived, but yields to the event loop after this long, so that a
// flood that never pauses still lets the windows paint.
constexpr auto drainbudget = std::chrono::milliseconds(20);

// Input that keeps coming faster than this many packets a frame is drained once a frame, at
// the start of the frame pass, instead of at every delivery: a frame of it is then handled in
// one wake-up, and what it changes is still shown by that pass. Slower input, a reply awaited
// among it, is handled as it arrives.
constexpr unsigned busypackets = 64;

}  // namespace

void splitportname(const std::string& full, std::string& model, std::string& name) {
    static const std::regex alsaaddress(" [0-9]+:[0-9]+$");
    const std::string s = std::regex_replace(full, alsaaddress, "");
    const auto colon = s.find(':');
    if (colon == std::string::npos) {
        model.clear();
        name = s;
    } else {
        model = s.substr(0, colon);
        name = s.substr(colon + 1);
    }
}

std::string connecteddevicename(const endpoint& e,
                                const std::function<std::optional<std::string>(int32_t)>& find) {
    if (!e.connectionuniqueid) return {};
    const std::vector<uint8_t>& data = *e.connectionuniqueid;
    for (size_t at = 0; at + 4 <= data.size(); at += 4) {
        int32_t id;
        std::memcpy(&id, data.data() + at, 4);
        if (id == 0) continue;
        if (auto name = find(id)) return *name;
    }
    return {};
}

bool packetlist::filllist(const std::vector<MemoryBlock>& packets) {
    packets_.clear();
    for (const auto& p : packets)
        if (p.size() == 0) return false;
    packets_ = packets;
    return true;
}

// ---- output port ----------------------------------------------------------------------

outputport::outputport() = default;
outputport::~outputport() = default;

bool outputport::usable() {
    if (out_ && !service_->lost()) return true;
    routed_.clear();
    return fail("the MIDI service has gone");
}

bool outputport::fail(std::string why) {
    lasterror = -1;
    lasterrortext = std::move(why);
    return false;
}

bool outputport::route(const endpoint& dest) {
    if (!usable()) return false;
    if (routed_ == dest.portname && out_->isPortOpen()) return true;
    if (out_->isPortOpen()) out_->closePort();
    routed_.clear();
    lasterror = 0;
    lasterrortext.clear();
    const unsigned n = out_->getPortCount();
    for (unsigned i = 0; i < n; ++i) {
        if (out_->getPortName(i) != dest.portname) continue;
        out_->openPort(i, "outport");
        if (lasterror != 0) return false;
        if (!out_->isPortOpen()) return fail("the destination could not be opened");
        if (sysex_ && !sysex_->route(dest.portname)) return fail("the destination could not be connected");
        routed_ = dest.portname;
        return true;
    }
    return fail("the destination has gone");
}

bool outputport::send(const MemoryBlock& bytes, const endpoint& dest) {
    if (bytes.size() == 0) return true;
    if (!route(dest)) return false;
    lasterror = 0;
    lasterrortext.clear();
    const auto n = static_cast<size_t>(bytes.size());
    if (sysex_) {
        if (bytes.data()[0] == 0xF0) return sysex_->send(bytes.data(), n, lasterrortext) || fail(lasterrortext);
        // RtMidi makes at most one event, one cell, of each byte.
        if (!sysex_->room(static_cast<int>(n))) return fail("the receiver could not keep up");
    }
    if (service_->api() == RtMidi::UNIX_JACK) {
        if (n > jackpacer::longest)
            return fail("message too long for the MIDI service (" + std::to_string(n) + " bytes)");
        if (!pacer_.admit(*service_, n))
            return fail("the MIDI service took nothing for " + std::to_string(sendpatience.count()) + " s");
    }
    out_->sendMessage(bytes.data(), n);
    if (lasterror != 0) lasterrortext = "the MIDI service refused it (" + lasterrortext + ")";
    return lasterror == 0;
}

// ---- input port -----------------------------------------------------------------------

// What the MIDI service's thread reaches of an input port. It belongs to the client's input
// object and is freed only after that object has closed, so that a delivery already under way
// when the port goes still finds it.
struct inputport::inbox {
    packetqueue queue;
    QObject receiver;           // lives on the event thread; queued drains die with it
    inputport* port = nullptr;  // event thread only; none once the port has gone
    int lasterror = 0;          // what the input object reports once the port has gone

    std::chrono::steady_clock::time_point framestart;  // of the frame packets are counted for
    unsigned framepackets = 0;

    void wake() {
        QMetaObject::invokeMethod(
            &receiver, [this] { drain(); }, Qt::QueuedConnection);
    }
    // What arrives from now on waits for the start of the next frame pass.
    void drainatpass() {
        framepass::beforenext(receiver, [this] { drain(); });
    }
    void drain() {
        if (port) port->drain();
    }
    // Counts n packets handled; true while input comes faster than busypackets a frame.
    bool busy(unsigned n) {
        const auto now = std::chrono::steady_clock::now();
        if (now - framestart >= std::chrono::milliseconds(framepass::periodms)) {
            framestart = now;
            framepackets = 0;
        }
        framepackets += n;
        return framepackets >= busypackets;
    }
};

inputport::~inputport() {
    if (!inbox_ || inbox_->port != this) return;
    inbox_->port = nullptr;
    if (service_->lost()) return;
    // No more input from the source. The callback stays: cancelling it races with a delivery
    // under way, and what it reaches lives until the client has closed.
    if (in_->isPortOpen()) in_->closePort();
    in_->setErrorCallback(recorderror, &inbox_->lasterror);
}

bool inputport::usable() {
    if (in_ && !service_->lost()) return true;
    isconnected_ = false;
    lasterror = -1;
    return false;
}

void inputport::callback(double, std::vector<unsigned char>* bytes, void* box) {
    // On the MIDI service's thread: one copy into the queue; the first packet of a burst
    // wakes the event thread.
    auto* b = static_cast<inbox*>(box);
    if (b->queue.push(bytes->data(), bytes->size())) b->wake();
}

// A drain under way on the event thread. The packets behind the one being handled must be
// handled at once and in order whatever leaves the handler: when it throws, the event ends and
// the successor drain is queued on the way out; when it runs a modal loop, the successor is
// queued as that loop is about to wait, so that the loop takes them. A handler that returns
// costs no second drain.
class inputport::drainscope {
public:
    explicit drainscope(inbox& box) : box_(box), exceptions_(std::uncaught_exceptions()) {
        watchnestedloops();
        open().push_back(this);
    }
    drainscope(const drainscope&) = delete;
    drainscope& operator=(const drainscope&) = delete;
    ~drainscope() {
        open().pop_back();
        if (std::uncaught_exceptions() > exceptions_) queuesuccessor();
    }
    void queuesuccessor() {
        if (box_.queue.claimwakeup()) box_.wake();
    }

private:
    static std::vector<drainscope*>& open() {
        static std::vector<drainscope*> scopes;
        return scopes;
    }
    // The event thread's loop only waits with a drain open when a handler runs a loop of its own.
    static void watchnestedloops() {
        static QPointer<QAbstractEventDispatcher> watched;
        QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
        if (!d || d == watched) return;
        watched = d;
        QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, d, [] {
            for (drainscope* s : open())
                if (!s->queuedforloop_) {
                    // Once: the loop then runs the successor, and what comes after wakes it as usual.
                    s->queuedforloop_ = true;
                    s->queuesuccessor();
                }
        });
    }
    inbox& box_;
    const int exceptions_;
    bool queuedforloop_ = false;
};

void inputport::drain() {
    const std::shared_ptr<inbox> box = inbox_;  // the port may go inside Event_Read
    box->queue.startdrain();
    drainscope scope(*box);
    const auto until = std::chrono::steady_clock::now() + drainbudget;
    // One list of one packet carries every delivery: each packet is copied into its storage.
    packetlist list;
    unsigned n = 0;
    for (;;) {
        list.packets_.resize(1);  // as it was, whatever a handler did to it
        if (!box->queue.pop(list.packets_.front())) break;
        ++n;
        if (isconnected_) {  // else it arrived after DisconnectSource
            Event_Read(connected_, list);
            if (box->port != this) return;  // the port went inside Event_Read
        }
        if (n % 32 == 0 && std::chrono::steady_clock::now() > until) {
            scope.queuesuccessor();
            return;
        }
    }
    // Busy: the next packets wait for the frame pass, unless one has already woken the event thread.
    if (box->busy(n) && box->queue.claimwakeup()) box->drainatpass();
}

void inputport::discard() {
    MemoryBlock packet;
    while (inbox_->queue.pop(packet)) {
    }
}

void inputport::ConnectSource(const endpoint& source) {
    lasterror = 0;
    if (!usable()) return;
    if (in_->isPortOpen()) in_->closePort();
    isconnected_ = false;
    discard();
    const unsigned n = in_->getPortCount();
    for (unsigned i = 0; i < n; ++i) {
        if (in_->getPortName(i) != source.portname) continue;
        in_->openPort(i, "inport");
        if (lasterror == 0 && !in_->isPortOpen()) lasterror = -1;
        if (lasterror == 0) {
            connected_ = source;
            isconnected_ = true;
        }
        return;
    }
    lasterror = -1;
}

void inputport::DisconnectSource(const endpoint& source) {
    if (!isconnected_ || connected_.portname != source.portname || !usable()) return;
    in_->closePort();
    isconnected_ = false;
    discard();
}

// ---- client ---------------------------------------------------------------------------

void client::Init(const std::string& name) {
    name_ = name;
    handle_ = 0;
    const auto api = chooseapi(name);
    if (!api) return;
    RtMidiOut* out = nullptr;
    RtMidiIn* in = nullptr;
    try {
        out = new RtMidiOut(*api, name);
        in = new RtMidiIn(*api, name, 1000);
        in->ignoreTypes(false, false, false);
    } catch (const RtMidiError&) {
    }
    // The service is watched from after the objects are made, so that on JACK they carry the
    // client's own name and the watch a numbered one.
    service_ = service::current(*api, name);
    const std::shared_ptr<service> s = service_;
    out_ = std::shared_ptr<RtMidiOut>(out, [s](RtMidiOut* o) { s->release(o); });
    auto box = std::make_shared<inputport::inbox>();
    in_ = std::shared_ptr<RtMidiIn>(in, [s, box](RtMidiIn* i) mutable { s->release(i, std::move(box)); });
    inbox_ = box;
    if (!out || !in || s->lost()) {
        out_.reset();
        in_.reset();
        inbox_.reset();
        return;
    }
    announce(*api);
    handle_ = 1;
}

bool client::lost() const { return service_ && service_->lost(); }

void client::CreateOutputPort(const std::string&, outputport& port) {
    lasterror = 0;
    if (!out_ || lost()) {
        lasterror = -1;
        return;
    }
    port.out_ = out_;
    port.service_ = service_;
    out_->setErrorCallback(recordoutputerror, &port);
    if (service_->api() == RtMidi::LINUX_ALSA) {
        port.sysex_ = std::make_unique<alsasysex>(name_);
        if (!port.sysex_->ok()) port.sysex_.reset();  // RtMidi's output then takes them, refusing some
    }
}

void client::CreateInputPort(const std::string&, inputport& port) {
    lasterror = 0;
    if (!in_ || lost()) {
        lasterror = -1;
        return;
    }
    port.in_ = in_;
    port.service_ = service_;
    port.inbox_ = inbox_;
    inbox_->port = &port;
    in_->setErrorCallback(recorderror, &port.lasterror);
    in_->setCallback(&inputport::callback, inbox_.get());
}

bool client::ownport(const std::string& portname) const {
    std::string model, port;
    splitportname(portname, model, port);
    if (port != "inport" && port != "outport") return false;
    if (model == name_) return true;
    // A second client of the same name on JACK is "name-01" and so on.
    return model.size() == name_.size() + 3 && model.compare(0, name_.size(), name_) == 0 &&
           model[name_.size()] == '-';
}

std::vector<std::string> client::otherports(RtMidi* rt) const {
    std::vector<std::string> names;
    if (!rt || lost()) return names;
    const unsigned n = rt->getPortCount();
    for (unsigned i = 0; i < n; ++i) {
        std::string p = rt->getPortName(i);
        if (!p.empty() && !ownport(p)) names.push_back(p);
    }
    return names;
}

namespace {
endpoint makeendpoint(const std::string& portname) {
    endpoint e;
    e.portname = portname;
    std::string model, name;
    splitportname(portname, model, name);
    e.model = model;
    e.name = name;
    return e;
}
}  // namespace

int client::NumberOfDestinations() { return static_cast<int>(otherports(out_.get()).size()); }
endpoint client::GetDestination(int i) { return makeendpoint(otherports(out_.get()).at(i)); }
int client::NumberOfSources() { return static_cast<int>(otherports(in_.get()).size()); }
endpoint client::GetSource(int i) { return makeendpoint(otherports(in_.get()).at(i)); }

std::optional<std::string> client::FindObjectByUniqueID(int32_t) { return std::nullopt; }

void client::Send(outputport& port, const endpoint& dest, packetlist& packets) {
    for (int i = 0; i < packets.count(); ++i) port.send(packets.item(i), dest);
}

void sysexsendrequest::Send() {
    Lasterror = 0;
    Lasterrortext.clear();
    if (!Destination) {
        Lasterror = -1;
        return;
    }
    MemoryBlock whole = Data;
    whole.setsize(Length);
    if (port_.send(whole, *Destination)) return;
    Lasterror = port_.lasterror ? port_.lasterror : -1;
    Lasterrortext = port_.lasterrortext;
}

}  // namespace midikit
