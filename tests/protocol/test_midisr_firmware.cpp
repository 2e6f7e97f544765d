// Firmware download: image choice and length test, packets paced by acknowledgements.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <thread>

#include "enginefixture.h"

namespace fs = std::filesystem;

namespace {
// A disk that fails part-way: this program's read() fails with EIO for the file with inode
// `failino` from byte `failat` on; every other read goes on to the C library's.
ino_t failino = 0;
// The offset counts only while failino is set; an inode of 0 switches the failure off.
off_t failat = 0;
}  // namespace

// Being defined in the program itself, this function is found before the C library's, so it also
// sees the reads made by the code under test.
extern "C" ssize_t read(int fd, void* buf, size_t n) {
    using readfn = ssize_t (*)(int, void*, size_t);
    // RTLD_NEXT skips this definition and finds the library's; a plain call to read() here would
    // call itself again.
    static readfn real = reinterpret_cast<readfn>(dlsym(RTLD_NEXT, "read"));
    struct stat st;
    if (failino != 0 && ::fstat(fd, &st) == 0 && st.st_ino == failino) {
        // Seeking by 0 from the current place only reports the offset and leaves the file position
        // as it was.
        off_t at = ::lseek(fd, 0, SEEK_CUR);
        if (at >= failat) {
            errno = EIO;
            return -1;
        }
        // Cuts a read that would cross the failing point. With failat 10000, a request for 8192
        // bytes at offset 8192 yields 1808, and the next one, at 10000, fails.
        n = std::min(n, static_cast<size_t>(failat - at));
    }
    return real(fd, buf, n);
}

class FirmwareTest : public EngineTest {
protected:
    fs::path dir;

    void SetUp() override {
        // The test's name in the path keeps the folders of different tests in one run apart.
        dir = fs::temp_directory_path() / ("porlenk-fw-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string image(const std::string& name, const std::vector<uint8_t>& bytes) {
        fs::path p = dir / name;
        // The stream is a temporary, so it is flushed and closed before the path is returned. An
        // existing file is truncated, which lets a test replace an image under the same name.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }
    static std::vector<uint8_t> pattern(size_t n) {
        std::vector<uint8_t> v(n);
        // The i / 256 term keeps the data from repeating every 256 bytes: index 0 gives 0, index
        // 256 gives 1. Without it, a block sent twice or in the wrong place could go unnoticed.
        for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + i / 256);
        return v;
    }
    void ack() { receive("F0 7E 7F 7F 00 F7"); }
};

TEST_F(FirmwareTest, WrongLengthIsRefused) {
    // Set once before the loop, so h.clear() has to leave it alone. That is why even 30720 bytes,
    // the length accepted in the other tests, is refused here.
    h.pb1max = 100;  // the required length is the progress bar's maximum
    for (size_t n : {99u, 101u, 0u, 30720u}) {
        h.clear();
        // A marker already in the description shows that a refused file leaves the old text in
        // place.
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
    // An empty answer stands for a dialog closed without a choice; it must not be tried as a path,
    // which would bring up the read error.
    h.fileanswer = "";
    midisr::initdownfware();
    EXPECT_FALSE(midisr::downfw);
    EXPECT_TRUE(h.msgboxes.empty());
}

TEST_F(FirmwareTest, UnreadableImageIsReportedAndNotArmed) {
    fs::create_directories(dir / "folder.bin");
    const fs::path fifo = dir / "fifo.bin", failing = dir / "failing.bin";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // This file has the length that is otherwise accepted, so only the read error at byte 10000
    // can stop it. It shows that a partly read image is not armed.
    image("failing.bin", pattern(30720));
    struct stat st;
    ASSERT_EQ(::stat(failing.c_str(), &st), 0);
    failino = st.st_ino;
    failat = 10000;

    // Opening the FIFO for reading would wait for a writer for good. The guard plays that writer
    // whenever a reader waits, so that the test ends, and notes that it had to.
    std::atomic<bool> done{false}, released{false};
    std::thread guard([&] {
        while (!done) {
            // A non-blocking open for writing fails on a FIFO while no reader has it open, so a
            // valid descriptor proves that someone was waiting.
            int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                released = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    for (const fs::path& p : {dir / "folder.bin", dir / "missing.bin", fifo, failing}) {
        h.clear();
        h.fileanswer = p.string();
        midisr::initdownfware();
        EXPECT_EQ(h.msgboxes, std::vector<std::string>{"Cannot read the firmware file: " + p.string()});
        EXPECT_FALSE(midisr::downfw) << p;
        EXPECT_FALSE(midisr::stream) << p;
        EXPECT_TRUE(h.desc.empty()) << p;
        EXPECT_TRUE(h.sent.empty()) << p;
    }
    // The guard loops until it sees this flag, so it has to be set before the join. Resetting
    // failino afterwards ends the simulated disk error for the tests that follow.
    done = true;
    guard.join();
    failino = 0;
    EXPECT_FALSE(released) << "the FIFO was opened and blocked until a writer came";
}

// What was checked is what goes out: the image is read when it is chosen, so a file that
// shrinks or grows afterwards changes nothing.
TEST_F(FirmwareTest, ImageChangedAfterSelectFileGoesOutAsChosen) {
    // One replacement is shorter than the chosen image and one longer. Reversing the bytes changes
    // the content too, so a late read of the file would show in the rebuilt data.
    for (size_t later : {10000u, 40000u}) {
        h.clear();
        const std::vector<uint8_t> img = pattern(30720);
        const std::string path = image("fw.bin", img);
        h.fileanswer = path;
        midisr::initdownfware();
        ASSERT_TRUE(midisr::downfw);
        std::vector<uint8_t> changed = pattern(later);
        std::reverse(changed.begin(), changed.end());
        image("fw.bin", changed);

        midisr::binsend();
        while (midisr::downfw && h.sent.size() < 2000) ack();
        // 30720 bytes at 28 a packet make 1097 full packets and one of 4 bytes; the closing packet
        // brings the total to 1099. The cap of 2000 ends the loop should the download never
        // finish.
        ASSERT_EQ(h.sent.size(), 1099u) << later;
        std::vector<uint8_t> rebuilt;
        for (const auto& pk : h.sent) {
            MemoryBlock m(pk.data(), static_cast<int>(pk.size()));
            midisr::m72h8(m);
            // After m72h8 the data bytes lie together from byte 5 on, with their count in byte 4.
            // The closing packet has a count of 0 and adds nothing.
            for (int j = 0; j < m.byte(4); ++j) rebuilt.push_back(m.byte(5 + j));
        }
        EXPECT_EQ(rebuilt, img) << later;
        EXPECT_EQ(h.downcounts.back(), "Finished");
    }
}

TEST_F(FirmwareTest, WholeImageGoesOutOnePacketPerAcknowledgement) {
    std::vector<uint8_t> img = pattern(30720);
    img[0] = 0xFF;
    // The rest of the first group and the whole second one are zero, so each group's high-bit byte
    // can be checked on its own.
    for (int i = 1; i < 14; ++i) img[static_cast<size_t>(i)] = 0x00;
    std::string path = image("torvo fw.bin", img);
    h.fileanswer = path;
    midisr::initdownfware();
    ASSERT_TRUE(midisr::downfw);
    EXPECT_EQ(h.desc, (std::vector<std::string>{fs::absolute(path).string(), "torvo fw.bin"}));

    h.calls.clear();
    midisr::binsend();  // "Run"
    ASSERT_EQ(h.sent.size(), 1u);
    // The counter and the progress bar move before the packet goes out, and they already include
    // its 28 bytes.
    EXPECT_EQ(h.calls, (std::vector<std::string>{"Downcount 28", "pb1 28", "outlong " + h.senthex(0)}));
    EXPECT_EQ(h.senthex(0).substr(0, 14), "F0 7E 7F 04 1C");
    EXPECT_EQ(h.sent[0][5], 0x7F) << "0xFF goes out as 7F";
    EXPECT_EQ(h.sent[0][12], 0x40) << "with its bit 6 set in the group's high-bit byte";
    EXPECT_EQ(h.sent[0][20], 0x00) << "seven zero bytes have a zero high-bit byte";
    for (int i = 0; i < 1097; ++i) ack();

    ASSERT_EQ(h.sent.size(), 1098u);
    std::vector<uint8_t> rebuilt;
    for (size_t p = 0; p < h.sent.size(); ++p) {
        const auto& pk = h.sent[p];
        // A full packet has 5 header bytes, 28 data bytes, 4 high-bit bytes (one for each 7 data
        // bytes) and F7, 38 in all. The last has 5 + 4 + 1 + 1 = 11.
        ASSERT_EQ(pk.size(), p < 1097 ? 38u : 11u) << p;
        // Between F0 and F7 a byte of 80 or more would be a status byte and break the message.
        for (size_t i = 1; i + 1 < pk.size(); ++i) ASSERT_LT(pk[i], 0x80);
        MemoryBlock m(pk.data(), static_cast<int>(pk.size()));
        midisr::m72h8(m);
        for (int j = 0; j < m.byte(4); ++j) rebuilt.push_back(m.byte(5 + j));
    }
    EXPECT_EQ(rebuilt, img);
    EXPECT_EQ(h.downcounts.front(), "28");
    EXPECT_EQ(h.downcounts.back(), "30720");
    EXPECT_EQ(h.pb1values.back(), 30720);
    // Sending the last data does not finish the download; it takes one more acknowledgement, for
    // that packet, to do so.
    EXPECT_TRUE(h.kresets.empty());

    h.calls.clear();
    ack();
    EXPECT_EQ(h.senthex(1098), "F0 7E 7F 04 00 F7");
    EXPECT_EQ(h.calls, (std::vector<std::string>{"KReset true", "Flagfinished", "Downcount Finished",
                                                 "outlong F0 7E 7F 04 00 F7"}));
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
    // This first packet is triggered by an acknowledgement alone, without binsend. A count of 28
    // means that the earlier total was dropped.
    ack();
    EXPECT_EQ(h.downcounts.back(), "28");
}
