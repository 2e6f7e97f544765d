// Settings store over a real "porlenk.ini" in a temporary application folder.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include <filesystem>
#include <fstream>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "config.h"

namespace {

namespace fs = std::filesystem;

struct Window : config::poswindow {
    int l = 100, t = 200;
    std::string title() const override { return "Keyboard"; }
    int left() const override { return l; }
    int top() const override { return t; }
    void setleft(int v) override { l = v; }
    void settop(int v) override { t = v; }
};

class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("porlenk-config-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        config::reset();
        config::setappfolder(dir.string());
        ini = dir / "porlenk.ini";
    }
    void TearDown() override {
        config::reset();
        fs::remove_all(dir);
    }
    void writefile(const std::string& text) { std::ofstream(ini, std::ios::binary) << text; }
    std::string readfile() const {
        std::ifstream in(ini, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The file's 256 lines as the store writes them: the given ones first, the rest empty.
    static std::string filewith(const std::vector<std::string>& lines) {
        std::string s;
        for (int i = 0; i < 256; ++i) s += (i < int(lines.size()) ? lines[i] : "") + "\n";
        return s;
    }
    // What the folder holds, sorted: a store leaves no temporary file behind.
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(dir)) n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    }
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
    fs::path dir, ini;
};

TEST_F(Settings, NoFileMissesUntilFirstStoreCreatesIt) {
    config::initconfig("porlenk.ini");
    EXPECT_EQ(config::getstring("midiin"), "");
    EXPECT_FALSE(config::cfound);
    EXPECT_EQ(config::getint("midiin"), 0);
    EXPECT_FALSE(fs::exists(ini));

    config::putconfig("midiin", "USB MIDI 1");
    EXPECT_EQ(readfile(), filewith({"midiin", "USB MIDI 1"}));
    EXPECT_EQ(names(), std::vector<std::string>{"porlenk.ini"});
    EXPECT_EQ(config::getstring("midiin"), "USB MIDI 1");
    EXPECT_TRUE(config::cfound);
}

TEST_F(Settings, KeysIgnoreCaseAndAStoreRewritesTheKey) {
    writefile("Keyboard_left\n10\n");
    config::initconfig("porlenk.ini");
    EXPECT_EQ(config::getint("KEYBOARD_LEFT"), 10);
    EXPECT_TRUE(config::cfound);

    config::putconfig("KEYBOARD_LEFT", -5);
    EXPECT_EQ(readfile(), filewith({"KEYBOARD_LEFT", "-5"}));
    EXPECT_EQ(config::getint("keyboard_left"), -5);
}

TEST_F(Settings, ReadsLfAndCrlfAlikeAndAtMost256Lines) {
    struct Case { std::string file; std::vector<std::string> entries; };
    std::string long300;
    for (int i = 0; i < 300; ++i) long300 += "e" + std::to_string(i) + "\n";
    const Case cases[] = {
        {"a\r\n1\r\nb\r\n2\r\n", {"a", "1", "b", "2"}},
        {"a\n1\r\nb\n2", {"a", "1", "b", "2"}},  // mixed ends, no end on the last line
        {"a\r\r\n1\r\r\r\nb\r", {"a", "1", "b", ""}},  // more than one CR (edited on other systems)
        {"a\n1\nb", {"a", "1", "b", ""}},        // a key on the last line has an empty value
        {"\n\nx\n9\n", {"", "", "x", "9"}},
        {long300, {"e0", "e1"}},
    };
    for (const auto& c : cases) {
        writefile(c.file);
        config::initconfig("porlenk.ini");
        for (size_t i = 0; i < c.entries.size(); ++i) EXPECT_EQ(config::parray[i], c.entries[i]) << i;
    }
    // The 300-line file: entry 255 is line 256, and the surplus is gone after a store.
    EXPECT_EQ(config::parray[255], "e255");
    config::saveconfig();
    std::vector<std::string> first256;
    for (int i = 0; i < 256; ++i) first256.push_back("e" + std::to_string(i));
    EXPECT_EQ(readfile(), filewith(first256));
}

TEST_F(Settings, EmptyKeyLineEndsTheSearchAndIsFilledNext) {
    writefile("\n\nKeyboard_left\n10\n");
    config::initconfig("porlenk.ini");
    EXPECT_EQ(config::getstring("Keyboard_left"), "");
    EXPECT_FALSE(config::cfound);

    config::putconfig("Keyboard_left", 30);
    EXPECT_EQ(readfile(), filewith({"Keyboard_left", "30", "Keyboard_left", "10"}));
}

TEST_F(Settings, FullTableReplacesPairZero) {
    config::initconfig("porlenk.ini");
    for (int i = 0; i < 128; ++i) {
        config::parray[2 * i] = "k" + std::to_string(i);
        config::parray[2 * i + 1] = std::to_string(i);
    }
    EXPECT_EQ(config::findconfig("k127"), 127);
    EXPECT_TRUE(config::cfound);
    EXPECT_EQ(config::findconfig("other"), 0);
    EXPECT_FALSE(config::cfound);

    config::putconfig("other", "x");
    EXPECT_EQ(config::parray[0], "other");
    EXPECT_EQ(config::parray[1], "x");
    EXPECT_EQ(config::getstring("k1"), "1");
}

TEST_F(Settings, WindowPositionRestoresEachCoordinateOnlyWhenStored) {
    writefile("Keyboard_top\n42\n");
    config::initconfig("porlenk.ini");
    Window w;
    config::getwindowpoz(w);
    EXPECT_EQ(w.l, 100);
    EXPECT_EQ(w.t, 42);

    w.l = -5;
    config::putwindowpoz(w);
    EXPECT_EQ(readfile(), filewith({"Keyboard_top", "42", "Keyboard_left", "-5"}));
    Window other;
    config::initconfig("porlenk.ini");
    config::getwindowpoz(other);
    EXPECT_EQ(other.l, -5);
    EXPECT_EQ(other.t, 42);
}

// A write that fails (a full disk: here the file size limit, which holds for root too) keeps
// the old file whole and the new value in the table, and says so in one line.
TEST_F(Settings, FailedWriteKeepsOldFileAndTableValue) {
    writefile(filewith({"midiin", "old"}));
    config::initconfig("porlenk.ini");
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 200;  // less than the 256 lines of a store
    auto* oldxfsz = ::signal(SIGXFSZ, SIG_IGN);
    testing::internal::CaptureStderr();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    config::putconfig("midiin", "new");
    ::setrlimit(RLIMIT_FSIZE, &old);
    const std::string said = testing::internal::GetCapturedStderr();
    ::signal(SIGXFSZ, oldxfsz);

    EXPECT_EQ(lines(said), std::vector<std::string>{"Settings not stored in " + ini.string() +
                                                    ": " + std::strerror(EFBIG)});
    EXPECT_EQ(readfile(), filewith({"midiin", "old"}));
    EXPECT_EQ(names(), std::vector<std::string>{"porlenk.ini"});
    EXPECT_EQ(config::getstring("midiin"), "new");
}

// A link named like the temporary file is never written through: the file it leads to keeps
// its content and the settings file stays a file of its own.
TEST_F(Settings, StoreNeverWritesThroughALink) {
    const fs::path victim = dir / "victim";
    std::ofstream(victim) << "precious\n";
    config::initconfig("porlenk.ini");
    fs::create_symlink(victim, dir / "porlenk.ini.tmp");
    config::putconfig("midiin", "x");
    config::putconfig("midiout", "y");

    std::ifstream in(victim);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), "precious\n");
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(ini)));
    EXPECT_EQ(readfile(), filewith({"midiin", "x", "midiout", "y"}));
}

// Only a regular file is read: a link (even to a settings file) or a FIFO counts as no file,
// named once on standard error, and the next store puts a regular file in its place.
TEST_F(Settings, OnlyARegularFileIsRead) {
    const fs::path other = dir / "other.ini";
    std::ofstream(other) << "midiin\nlinked\n";
    for (const bool fifo : {false, true}) {
        std::thread writer;
        if (fifo) {
            ASSERT_EQ(::mkfifo(ini.c_str(), 0600), 0);
            // Feeds the FIFO should anyone open it for reading.
            writer = std::thread([path = ini.string()] {
                const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
                if (fd < 0) return;
                if (::write(fd, "midiin\nfifo\n", 12) < 0) {}
                ::close(fd);
            });
        } else {
            fs::create_symlink(other, ini);
        }
        testing::internal::CaptureStderr();
        config::initconfig("porlenk.ini");
        const std::string said = testing::internal::GetCapturedStderr();
        if (fifo) {
            // Our own reader lets the writer finish.
            const int fd = ::open(ini.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            writer.join();
            ::close(fd);
        }
        EXPECT_EQ(config::parray[0], "") << fifo;
        EXPECT_EQ(config::parray[1], "") << fifo;
        EXPECT_EQ(lines(said), std::vector<std::string>{"Settings not read: " + ini.string() +
                                                        " is a link or not a regular file"});
        config::putconfig("midiin", "new");
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(ini))) << fifo;
        EXPECT_EQ(readfile(), filewith({"midiin", "new"}));
        fs::remove(ini);
    }
    std::ifstream in(other);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), "midiin\nlinked\n");
}

TEST_F(Settings, DirectoryInPlaceOfTheFile) {
    fs::create_directories(ini / "inside");
    testing::internal::CaptureStderr();
    config::initconfig("porlenk.ini");  // not a file: empty table
    EXPECT_EQ(config::parray[0], "");

    config::putconfig("midiin", "x");  // cannot replace it: lost on disk, kept in the table
    EXPECT_EQ(lines(testing::internal::GetCapturedStderr()),
              (std::vector<std::string>{
                  "Settings not read: " + ini.string() + " is a link or not a regular file",
                  "Settings not stored in " + ini.string() + ": " + std::strerror(EISDIR)}));
    EXPECT_TRUE(fs::is_directory(ini));
    EXPECT_EQ(names(), std::vector<std::string>{"porlenk.ini"});
    EXPECT_EQ(config::getstring("midiin"), "x");
}

TEST_F(Settings, AppfileResolvesInTheAppFolder) {
    EXPECT_EQ(config::appfile("midiio.txt"), (dir / "midiio.txt").string());
    EXPECT_EQ(config::appfolder(), dir.string());
    config::reset();
    EXPECT_EQ(config::appfile("porlenk.ini"), "porlenk.ini");
    EXPECT_EQ(config::appfolder(), fs::current_path().string());
}

}  // namespace
