#pragma once
// GoogleTest fixture: a recording host installed and the engine at its start values,
// with the reassembly buffer created as at program start.
#include <gtest/gtest.h>

#include "hexbytes.h"
#include "recordinghost.h"

class EngineTest : public ::testing::Test {
protected:
    RecordingHost h;
    HostScope scope{h};

    // Hands a packet to the input entry point, as the port layer does.
    void receive(const std::string& hex) {
        MemoryBlock mb = testbytes::mb(hex);
        midisr::parsemidimb3(mb);
    }
    std::string line(size_t row = 0) const { return h.listin.at(row); }
};
