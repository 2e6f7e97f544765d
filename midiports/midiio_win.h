#pragma once
// Kept out of midiio.h so that the second back end's kit reaches only the files of the MIDI
// ports window that use it.
#include <cstdint>
#include <string>

#include "winkit.h"

class monitorlist;

// The idle-call devices of the second (inactive) back end, writing their events to a list.
class mywinmidiinput : public winkit::inputdevice {
public:
    monitorlist* list = nullptr;
    void Event_DeviceLongError(int32_t value, const std::string& data) override;
    void Event_DeviceLongData(int32_t value, const std::string& data) override;
    void Event_DeviceError(int32_t v1, int32_t v2, int32_t v3, int32_t v4) override;
    void Event_DeviceOpen() override;
    void Event_DeviceClose() override;
    void Event_DeviceData(int32_t v1, int32_t v2, int32_t v3, int32_t v4) override;
};

class mywinmidioutput : public winkit::outputdevice {
public:
    monitorlist* list = nullptr;
    void Event_DevicePositionCallback() override;
    void Event_DeviceDataSent() override;
    void Event_DeviceOpen() override;
    void Event_DeviceClose() override;
};
