// Firmware download: image choice and length test, packets paced by acknowledgements.
#include <filesystem>
#include <fstream>

#include "enginefixture.h"

namespace fs = std::filesystem;

class FirmwareTest : public EngineTest {
protected:
    fs::path dir;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("porlenk-fw-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string image(const std::string& name, const std::vector<uint8_t>& bytes) {
        fs::path p = dir / name;
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }
    static std::vector<uint8_t> pattern(size_t n) {
        std::vector<uint8_t> v(n);
        for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + i / 256);
        return v;
    }
    void ack() { receive("F0 7E 7F 7F 00 F7"); }
};

TEST_F(FirmwareTest, WrongLengthIsRefused) {
    for (size_t n : {30719u, 30721u, 0u}) {
        h.clear();
        h.desc = {"routing"};
        h.fileanswer = image("fw" + std::to_string(n) + ".bin", pattern(n));
        midisr::initdownfware();
        EXPECT_EQ(h.msgboxes, std::vector<std::string>{"Incorrect file length!"}) << n;
        EXPECT_FALSE(midisr::downfw);
        EXPECT_EQ(h.desc, std::vector<std::string>{"routing"});
        EXPECT_EQ(h.filedialogs.at(0).at(0), "Select a Bin file");
    }
}

TEST_F(FirmwareTest, CancelledDialogLeavesItUnarmedSilently) {
    h.fileanswer = "";
    midisr::initdownfware();
    EXPECT_FALSE(midisr::downfw);
    EXPECT_TRUE(h.msgboxes.empty());
}

TEST_F(FirmwareTest, UnreadableImageIsReportedAndNotArmed) {
    fs::create_directories(dir / "folder.bin");
    for (const fs::path& p : {dir / "folder.bin", dir / "missing.bin"}) {
        h.clear();
        h.fileanswer = p.string();
        midisr::initdownfware();
        EXPECT_EQ(h.msgboxes, std::vector<std::string>{"Cannot open the firmware file: " + p.string()});
        EXPECT_FALSE(midisr::downfw);
        EXPECT_FALSE(midisr::stream);
        EXPECT_TRUE(h.desc.empty());
    }
}

TEST_F(FirmwareTest, WholeImageGoesOutOnePacketPerAcknowledgement) {
    std::vector<uint8_t> img = pattern(30720);
    img[0] = 0xFF;
    for (int i = 1; i < 14; ++i) img[static_cast<size_t>(i)] = 0x00;
    std::string path = image("torvo fw.bin", img);
    h.fileanswer = path;
    midisr::initdownfware();
    ASSERT_TRUE(midisr::downfw);
    EXPECT_EQ(h.desc, (std::vector<std::string>{fs::absolute(path).string(), "torvo fw.bin"}));

    midisr::binsend();  // "Run"
    ASSERT_EQ(h.sent.size(), 1u);
    EXPECT_EQ(h.senthex(0).substr(0, 14), "F0 7E 7F 04 1C");
    EXPECT_EQ(h.sent[0][5], 0x7F) << "0xFF goes out as 7F";
    EXPECT_EQ(h.sent[0][12], 0x40) << "with its bit 6 set in the group's high-bit byte";
    EXPECT_EQ(h.sent[0][20], 0x00) << "seven zero bytes have a zero high-bit byte";
    for (int i = 0; i < 1097; ++i) ack();

    ASSERT_EQ(h.sent.size(), 1098u);
    std::vector<uint8_t> rebuilt;
    for (size_t p = 0; p < h.sent.size(); ++p) {
        const auto& pk = h.sent[p];
        ASSERT_EQ(pk.size(), p < 1097 ? 38u : 11u) << p;
        for (size_t i = 1; i + 1 < pk.size(); ++i) ASSERT_LT(pk[i], 0x80);
        MemoryBlock m(pk.data(), static_cast<int>(pk.size()));
        midisr::m72h8(m);
        for (int j = 0; j < m.byte(4); ++j) rebuilt.push_back(m.byte(5 + j));
    }
    EXPECT_EQ(rebuilt, img);
    EXPECT_EQ(h.downcounts.front(), "28");
    EXPECT_EQ(h.downcounts.back(), "30720");
    EXPECT_EQ(h.pb1values.back(), 30720);
    EXPECT_TRUE(h.kresets.empty());

    ack();
    EXPECT_EQ(h.senthex(1098), "F0 7E 7F 04 00 F7");
    EXPECT_EQ(h.downcounts.back(), "Finished");
    EXPECT_EQ(h.kresets, std::vector<bool>{true});
    EXPECT_EQ(h.flagfinisheds, 1);
    EXPECT_FALSE(midisr::downfw);
    EXPECT_FALSE(midisr::stream);

    ack();
    EXPECT_EQ(h.sent.size(), 1099u) << "no download armed: acknowledgements are ignored";

    // a new download counts from 0 again
    midisr::initdownfware();
    ASSERT_TRUE(midisr::downfw);
    ack();
    EXPECT_EQ(h.downcounts.back(), "28");
}
