#pragma once
// Device kit of the second MIDI back end: a lister of input and output devices by index and
// name, and input and output device classes whose events are raised only from the lister's
// idle call, that is on the thread that calls idle (the event thread). Built over RtMidi on
// the same MIDI service as the active back end.
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class RtMidiIn;
class RtMidiOut;

namespace midikit {
class service;
}

namespace winkit {

// Error codes of the device objects (0 = success).
enum : int32_t { noerror = 0, outputinuse = 1, badid = 2, inputinuse = 4, nodevice = 6, sendfailed = 7 };

class lister {
public:
    lister();
    int NumberOfMidiInputDevices() const { return static_cast<int>(innames_.size()); }
    int NumberOfMidiOutputDevices() const { return static_cast<int>(outnames_.size()); }
    std::string InputDevice(int i) const { return innames_.at(static_cast<size_t>(i)); }
    std::string OutputDevice(int i) const { return outnames_.at(static_cast<size_t>(i)); }
    // Raises the pending events of every open device, in arrival order.
    void Idle();
    // Data blocks and events that the device classes have lost (class-wide, never reset).
    static int32_t DataLost();
    static int32_t EventsLost();

private:
    std::vector<std::string> innames_;
    std::vector<std::string> outnames_;
};

class device {
public:
    virtual ~device();
    int32_t Lasterror = 0;

protected:
    device();
    friend class lister;
    virtual void raisepending() = 0;
    // Makes the device's MIDI object on the program's MIDI service; false, with nodevice in
    // Lasterror, when there is none. The object is released through that service.
    template <class Rt, class... Args>
    bool create(std::shared_ptr<Rt>& object, const std::string& clientname, Args... args);
    // True while the object exists and its service has not gone.
    bool live(const void* object) const;
    std::shared_ptr<midikit::service> service_;
};

class inputdevice : public device {
public:
    ~inputdevice() override;
    void Open(int deviceid, int buffersize);
    void Start();
    void Close();

    virtual void Event_DeviceLongError(int32_t value, const std::string& data) = 0;
    virtual void Event_DeviceLongData(int32_t value, const std::string& data) = 0;
    virtual void Event_DeviceError(int32_t v1, int32_t v2, int32_t v3, int32_t v4) = 0;
    virtual void Event_DeviceOpen() = 0;
    virtual void Event_DeviceClose() = 0;
    virtual void Event_DeviceData(int32_t v1, int32_t v2, int32_t v3, int32_t v4) = 0;

private:
    struct event {
        enum kind { open, close, data, longdata, error } k;
        std::vector<uint8_t> bytes;
    };
    static void callback(double stamp, std::vector<unsigned char>* bytes, void* self);
    void onerror(int type);
    int deviceid_ = -1;
    void push(event e);
    void raisepending() override;
    std::shared_ptr<RtMidiIn> in_;
    std::mutex lock_;
    std::deque<event> pending_;
    size_t pendingbytes_ = 0;
    size_t buffersize_ = 0;
    bool started_ = false;
};

class outputdevice : public device {
public:
    ~outputdevice() override;
    void Open(int deviceid);
    void SendMessage(int status, int data1, int data2);
    void SendData(const std::vector<uint8_t>& data);
    void Close();

    virtual void Event_DevicePositionCallback() = 0;
    virtual void Event_DeviceDataSent() = 0;
    virtual void Event_DeviceOpen() = 0;
    virtual void Event_DeviceClose() = 0;

private:
    enum kind { open, close, sent };
    void raisepending() override;
    std::shared_ptr<RtMidiOut> out_;
    std::deque<kind> pending_;
};

// The data as upper-case hexadecimal, two digits a byte.
std::string EncodingToHex(const std::string& data);

}  // namespace winkit
