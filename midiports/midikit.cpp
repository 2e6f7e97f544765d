#include "midikit.h"

#include <jack/jack.h>

#include <QMetaObject>
#include <chrono>
#include <cstring>
#include <regex>
#include <thread>

namespace midikit {

namespace {

// RtMidi reports errors through this callback instead of throwing once it is set; the code
// kept is negative, so that it is never mistaken for an "in use" code.
void recorderror(RtMidiError::Type type, const std::string&, void* code) {
    if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING) return;
    *static_cast<int*>(code) = -(static_cast<int>(type) + 1);
}

bool alsaopens() {
    try {
        RtMidiIn probe(RtMidi::LINUX_ALSA, "probe");
        return true;
    } catch (const RtMidiError&) {
        return false;
    }
}

bool jackruns() {
    jack_status_t status;
    jack_client_t* c = jack_client_open("probe", JackNoStartServer, &status);
    if (!c) return false;
    jack_client_close(c);
    return true;
}

}  // namespace

void releaseout(RtMidiOut* out) {
    if (out->isPortOpen()) out->closePort();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    delete out;
}

std::optional<RtMidi::Api> chooseapi() {
    if (alsaopens()) return RtMidi::LINUX_ALSA;
    if (jackruns()) return RtMidi::UNIX_JACK;
    return std::nullopt;
}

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

outputport::~outputport() = default;

bool outputport::route(const endpoint& dest) {
    if (!out_) {
        lasterror = -1;
        return false;
    }
    if (routed_ == dest.portname && out_->isPortOpen()) return true;
    if (out_->isPortOpen()) out_->closePort();
    routed_.clear();
    lasterror = 0;
    const unsigned n = out_->getPortCount();
    for (unsigned i = 0; i < n; ++i) {
        if (out_->getPortName(i) != dest.portname) continue;
        out_->openPort(i, "outport");
        if (lasterror != 0 || !out_->isPortOpen()) {
            if (lasterror == 0) lasterror = -1;
            return false;
        }
        routed_ = dest.portname;
        return true;
    }
    lasterror = -1;  // the destination has gone
    return false;
}

bool outputport::send(const MemoryBlock& bytes, const endpoint& dest) {
    if (bytes.size() == 0) return true;
    if (!route(dest)) return false;
    out_->sendMessage(bytes.data(), static_cast<size_t>(bytes.size()));
    return lasterror == 0;
}

// ---- input port -----------------------------------------------------------------------

inputport::inputport() : receiver_(std::make_unique<QObject>()) {}

inputport::~inputport() {
    if (in_) {
        if (in_->isPortOpen()) in_->closePort();
        in_->cancelCallback();
        in_.reset();  // the service's thread is done with us once the client is closed
    }
}

void inputport::callback(double, std::vector<unsigned char>* bytes, void* self) {
    static_cast<inputport*>(self)->deliver(std::vector<uint8_t>(bytes->begin(), bytes->end()));
}

void inputport::deliver(std::vector<uint8_t> bytes) {
    // On the MIDI service's thread: copy and queue for the event thread, nothing else.
    QMetaObject::invokeMethod(
        receiver_.get(),
        [this, b = std::move(bytes)]() {
            if (!isconnected_) return;  // arrived after DisconnectSource
            packetlist list;
            list.filllist({MemoryBlock(b.data(), static_cast<int>(b.size()))});
            const endpoint source = connected_;
            Event_Read(source, list);
        },
        Qt::QueuedConnection);
}

void inputport::ConnectSource(const endpoint& source) {
    lasterror = 0;
    if (!in_) {
        lasterror = -1;
        return;
    }
    if (in_->isPortOpen()) in_->closePort();
    isconnected_ = false;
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
    if (!in_ || !isconnected_ || connected_.portname != source.portname) return;
    in_->closePort();
    isconnected_ = false;
}

// ---- client ---------------------------------------------------------------------------

void client::Init(const std::string& name) {
    name_ = name;
    handle_ = 0;
    api_ = chooseapi();
    if (!api_) return;
    try {
        out_ = std::shared_ptr<RtMidiOut>(new RtMidiOut(*api_, name), releaseout);
        in_ = std::make_shared<RtMidiIn>(*api_, name, 1000);
    } catch (const RtMidiError&) {
        out_.reset();
        in_.reset();
        return;
    }
    in_->ignoreTypes(false, false, false);
    handle_ = 1;
}

void client::CreateOutputPort(const std::string&, outputport& port) {
    lasterror = 0;
    if (!out_) {
        lasterror = -1;
        return;
    }
    port.out_ = out_;
    out_->setErrorCallback(recorderror, &port.lasterror);
}

void client::CreateInputPort(const std::string&, inputport& port) {
    lasterror = 0;
    if (!in_) {
        lasterror = -1;
        return;
    }
    port.in_ = in_;
    in_->setErrorCallback(recorderror, &port.lasterror);
    in_->setCallback(&inputport::callback, &port);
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
    if (!rt) return names;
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
    if (!Destination) {
        Lasterror = -1;
        return;
    }
    MemoryBlock whole = Data;
    whole.setsize(Length);
    if (!port_.send(whole, *Destination)) Lasterror = port_.lasterror ? port_.lasterror : -1;
}

}  // namespace midikit
