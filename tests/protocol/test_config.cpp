// Settings store over a real "porlenk.ini" in a temporary application folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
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
    EXPECT_FALSE(fs::exists(dir / "porlenk.ini.tmp"));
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

TEST_F(Settings, FailedWriteKeepsOldFileAndTableValue) {
    writefile(filewith({"midiin", "old"}));
    config::initconfig("porlenk.ini");
    fs::create_directories(dir / "porlenk.ini.tmp" / "blocker");  // the new file cannot be made

    config::putconfig("midiin", "new");
    EXPECT_EQ(readfile(), filewith({"midiin", "old"}));
    EXPECT_EQ(config::getstring("midiin"), "new");

    // A folder that cannot be written (not enforced for root, which writes anyway).
    fs::remove_all(dir / "porlenk.ini.tmp");
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    bool enforced = ::access(dir.c_str(), W_OK) != 0;
    config::putconfig("midiin", "newer");
    fs::permissions(dir, fs::perms::owner_all);
    if (enforced) {
        EXPECT_EQ(readfile(), filewith({"midiin", "old"}));
    }
    EXPECT_EQ(config::getstring("midiin"), "newer");
}

TEST_F(Settings, DirectoryInPlaceOfTheFile) {
    fs::create_directories(ini / "inside");
    config::initconfig("porlenk.ini");  // exists but cannot be read: empty table
    EXPECT_EQ(config::parray[0], "");

    config::putconfig("midiin", "x");  // cannot replace it: lost on disk, kept in the table
    EXPECT_TRUE(fs::is_directory(ini));
    EXPECT_FALSE(fs::exists(dir / "porlenk.ini.tmp"));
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
