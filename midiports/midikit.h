#pragma once
// A small MIDI kit over RtMidi: a client with one output and one input port, source and
// destination endpoints with string properties, packet lists and system-exclusive send
// requests. The ALSA sequencer is used when it opens, a running JACK server otherwise.
// Input arrives on the MIDI service's thread and is handed to the Qt event thread unchanged
// and in order, a burst at a time; Event_Read then runs there, once per packet.
// When the service goes away (a JACK server that dies), the kit's objects stop calling into it:
// their operations fail until a new client is made on the service that is there then.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "jackpacer.h"
#include "memoryblock.h"

class RtMidiIn;
class RtMidiOut;
class RtMidi;

namespace midikit {

class service;

// Splits a port name as RtMidi reports it into model (client) and name (port):
// JACK "client:port", ALSA "client:port 128:0".
void splitportname(const std::string& full, std::string& model, std::string& name);

// A source or destination as listed. Absent properties are nullopt.
struct endpoint {
    std::string portname;  // the service's own name, used to find the port again
    std::optional<std::string> name;
    std::optional<std::string> model;
    std::optional<std::vector<uint8_t>> connectionuniqueid;  // 32-bit IDs, native order
};

// The name of the external device an endpoint leads to: the first non-zero 32-bit ID of its
// connection property (whole groups of 4 bytes only) that find() knows; "" when none does.
std::string connecteddevicename(const endpoint& e,
                                const std::function<std::optional<std::string>(int32_t)>& find);

// The packets of one delivery, in arrival order.
class packetlist {
public:
    int count() const { return static_cast<int>(packets_.size()); }
    MemoryBlock& item(int i) { return packets_.at(static_cast<size_t>(i)); }
    // Builds the list from packets; false (and an empty list) when one of them is empty.
    bool filllist(const std::vector<MemoryBlock>& packets);

private:
    friend class inputport;
    std::vector<MemoryBlock> packets_;
};

class client;

class alsasysex;

// The output port: sends go to one destination at a time.
class outputport {
public:
    outputport();
    ~outputport();
    int lasterror = 0;
    std::string lasterrortext;  // why the last send or route failed, for the error box
    // Routes the port to the destination (connecting when it changed); false when the
    // destination is gone.
    bool route(const endpoint& dest);
    // Hands the message to the MIDI service, waiting while the service has no room for it;
    // false, with lasterror and lasterrortext set, when it was not sent.
    bool send(const MemoryBlock& bytes, const endpoint& dest);

private:
    friend class client;
    bool usable();  // false, with lasterror set, when there is no object or its service has gone
    bool fail(std::string why);
    std::shared_ptr<RtMidiOut> out_;
    std::shared_ptr<service> service_;
    std::unique_ptr<alsasysex> sysex_;  // on ALSA: system-exclusive messages go out here
    jackpacer pacer_;
    std::string routed_;
};

// The input port: data of the connected source reaches Event_Read on the event thread, in
// arrival order: as it arrives, or, while it keeps coming fast, once a frame at the start of the
// frame pass (framepass.h).
class inputport {
public:
    virtual ~inputport();
    int lasterror = 0;
    void ConnectSource(const endpoint& source);
    void DisconnectSource(const endpoint& source);
    virtual void Event_Read(const endpoint& source, packetlist& packets) = 0;

private:
    friend class client;
    struct inbox;
    class drainscope;
    static void callback(double stamp, std::vector<unsigned char>* bytes, void* box);
    void drain();
    void discard();  // drops what has arrived and not been read yet
    bool usable();
    std::shared_ptr<RtMidiIn> in_;
    std::shared_ptr<service> service_;
    std::shared_ptr<inbox> inbox_;  // where the service's thread puts what arrives
    endpoint connected_;
    bool isconnected_ = false;
};

class client {
public:
    // Creates the client; handle() is 0 when no MIDI service gives one.
    void Init(const std::string& name);
    int handle() const { return handle_; }
    int lasterror = 0;
    const std::string& name() const { return name_; }
    // True once the MIDI service this client was made on has gone.
    bool lost() const;

    void CreateOutputPort(const std::string& name, outputport& port);
    void CreateInputPort(const std::string& name, inputport& port);

    int NumberOfDestinations();
    endpoint GetDestination(int i);
    int NumberOfSources();
    endpoint GetSource(int i);
    // The name of the object with that unique ID; the services here keep none.
    std::optional<std::string> FindObjectByUniqueID(int32_t id);

    // Sends each packet of the list through the port to the destination, in order.
    void Send(outputport& port, const endpoint& dest, packetlist& packets);

private:
    std::shared_ptr<service> service_;
    std::string name_;
    int handle_ = 0;
    bool ownport(const std::string& portname) const;
    // The service's ports of that direction, this client's own left out, in its order.
    std::vector<std::string> otherports(RtMidi* rt) const;
    // One object per direction: it lists the endpoints and becomes that direction's port.
    std::shared_ptr<RtMidiOut> out_;
    std::shared_ptr<RtMidiIn> in_;
    std::shared_ptr<inputport::inbox> inbox_;  // in_'s; freed only after in_ has closed
};

// One system-exclusive transfer of a whole buffer to a destination.
class sysexsendrequest {
public:
    sysexsendrequest(outputport& port) : port_(port) {}
    MemoryBlock Data;
    const endpoint* Destination = nullptr;
    int Length = 0;
    int Lasterror = 0;
    std::string Lasterrortext;  // why the request was refused
    void Send();

private:
    outputport& port_;
};

}  // namespace midikit
