// The MIDI kit's own rules: port names into row parts, the connected device's name, packet
// lists, hexadecimal encoding of the second back end, the quiet choice of the MIDI service.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "midikit.h"
#include "midiservice.h"
#include "winkit.h"

TEST(splitportname, jackandalsanames) {
    struct {
        const char* full;
        const char* model;
        const char* name;
    } cases[] = {
        {"simunit:out", "simunit", "out"},
        {"USB MIDI:USB MIDI MIDI 1 24:0", "USB MIDI", "USB MIDI MIDI 1"},
        {"a2j:Midi Through [14] (capture): Port-0", "a2j", "Midi Through [14] (capture): Port-0"},
        {"noclient", "", "noclient"},
    };
    for (const auto& c : cases) {
        std::string model, name;
        midikit::splitportname(c.full, model, name);
        EXPECT_EQ(model, c.model) << c.full;
        EXPECT_EQ(name, c.name) << c.full;
    }
}

namespace {
std::vector<uint8_t> ids(std::initializer_list<int32_t> v, size_t extra = 0) {
    std::vector<uint8_t> b(v.size() * 4 + extra, 0xAB);
    size_t at = 0;
    for (int32_t id : v) std::memcpy(b.data() + 4 * at++, &id, 4);
    return b;
}
}  // namespace

TEST(connecteddevicename, firstknownnonzeroid) {
    auto find = [](int32_t id) -> std::optional<std::string> {
        if (id == 7) return std::string("Seven");
        if (id == 9) return std::string("Nine");
        return std::nullopt;
    };
    midikit::endpoint e;
    EXPECT_EQ(midikit::connecteddevicename(e, find), "");  // no property
    e.connectionuniqueid = ids({0, 9});
    EXPECT_EQ(midikit::connecteddevicename(e, find), "Nine");  // 0 skipped
    e.connectionuniqueid = ids({7, 9});
    EXPECT_EQ(midikit::connecteddevicename(e, find), "Seven");  // only the first name
    e.connectionuniqueid = ids({3, 4});
    EXPECT_EQ(midikit::connecteddevicename(e, find), "");  // none known
    e.connectionuniqueid = ids({3}, 3);
    EXPECT_EQ(midikit::connecteddevicename(e, find), "");  // a partial group is not read
}

TEST(packetlist, keepsorderandrefusesemptypackets) {
    midikit::packetlist l;
    EXPECT_TRUE(l.filllist({MemoryBlock{0xF8}, MemoryBlock{0x90, 1, 2}, MemoryBlock{0xFE}}));
    ASSERT_EQ(l.count(), 3);
    EXPECT_EQ(l.item(1).size(), 3);
    EXPECT_FALSE(l.filllist({MemoryBlock{0xF8}, MemoryBlock()}));
    EXPECT_EQ(l.count(), 0);
}

TEST(encodingtohex, twodigitsperbyte) {
    EXPECT_EQ(winkit::EncodingToHex(std::string("\xF0\x01\x7F", 3)), "F0017F");
    EXPECT_EQ(winkit::EncodingToHex(""), "");
}

// Probing for the services prints nothing (no ALSA or JACK library noise where they are
// missing); which one is used is said in one line, once.
TEST(midiservice, quietprobeandoneannouncement) {
    const std::string none = "porlenk-none-" + std::to_string(getpid());
    setenv("JACK_DEFAULT_SERVER", none.c_str(), 1);
    setenv("JACK_NO_START_SERVER", "1", 1);
    testing::internal::CaptureStderr();
    const auto api = midikit::chooseapi("probetest");
    const std::string probe = testing::internal::GetCapturedStderr();
    EXPECT_EQ(probe, "");
    EXPECT_TRUE(!api || *api == RtMidi::LINUX_ALSA);  // no JACK server of that name runs
    testing::internal::CaptureStderr();
    midikit::announce(RtMidi::UNIX_JACK);
    midikit::announce(RtMidi::UNIX_JACK);
    midikit::announce(RtMidi::LINUX_ALSA);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "MIDI: JACK server\nMIDI: ALSA sequencer\n");
}
