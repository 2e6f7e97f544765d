// Engine input and firmware throughput: packets decoded (with their monitor lines) per second
// through the input entry point, and the cost of preparing and handing over one firmware packet.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "hexbytes.h"
#include "midisr.h"
#include "recordinghost.h"

namespace {

// What a unit sends while running: mostly MTC quarter frames, with replies, full frames,
// acknowledgements, clock and channel traffic in between.
std::vector<MemoryBlock> traffic() {
    std::vector<MemoryBlock> mix;
    const char* const others[] = {
        "F0 7E 7F 21 0A 01 02 03 04 05 06 01 00 07 08 09 00 F7",
        "F0 7E 7F 25 09 08 11 12 13 14 15 16 00 17 01 01 F7",
        "F0 7F 7F 01 01 21 02 03 04 F7",
        "F0 7E 7F 7F 00 F7",
        "B0 07 64",
        "80 3C 00",
        "F8",
    };
    int frame = 0;
    for (const char* other : others) {
        for (int piece = 0; piece < 8; ++piece) {
            int v = piece < 2 ? frame : 0;
            uint8_t data = static_cast<uint8_t>(piece % 2 ? v >> 4 : v & 0x0F);
            mix.push_back(MemoryBlock{0xF1, static_cast<uint8_t>(piece << 4 | data)});
        }
        frame = (frame + 2) % 25;
        mix.push_back(testbytes::mb(other));
    }
    return mix;
}

void BM_InputPackets(benchmark::State& state) {
    RecordingHost h;
    h.logcalls = false;
    h.mtccapture = true;
    h.allmtc = 8;
    HostScope scope(h);
    const std::vector<MemoryBlock> mix = traffic();
    std::vector<MemoryBlock> work = mix;
    int64_t packets = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < mix.size(); ++i) {
            work[i] = mix[i];  // replies are unpacked in place
            midisr::parsemidimb3(work[i]);
        }
        packets += static_cast<int64_t>(mix.size());
        if (h.listin.size() > 20000) {
            state.PauseTiming();
            h.clear();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(packets);
    state.counters["lines"] = static_cast<double>(h.listin.size());
}
BENCHMARK(BM_InputPackets);

void BM_FirmwarePacket(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path image = fs::temp_directory_path() / "porlenk-bench-image.bin";
    {
        std::vector<char> bytes(30720);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13);
        std::ofstream(image, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    RecordingHost h;
    h.logcalls = false;
    h.fileanswer = image.string();
    HostScope scope(h);
    int64_t packets = 0;
    for (auto _ : state) {
        if (!midisr::downfw) {
            state.PauseTiming();
            h.clear();
            midisr::initdownfware();
            state.ResumeTiming();
        }
        midisr::binsend();
        ++packets;
    }
    state.SetItemsProcessed(packets);
    fs::remove(image);
}
BENCHMARK(BM_FirmwarePacket);

}  // namespace

BENCHMARK_MAIN();
