// BCD and 9-pin byte strings, bit sets, captions, hex and token texts, and the file choosers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "config.h"
#include "qvsr.h"
#include "recordinghost.h"

namespace {

// Turns characters into unsigned numbers, so that bytes of 0x80 and more compare correctly even
// where char is signed.
std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Each digit becomes one nibble, so "59" is 0x59 and not 59 decimal. Text without a number gives
// 0x00, still as one byte.
TEST(Bcd, BcdchrOfNumberTexts) {
    struct Case { const char* text; uint8_t byte; };
    const Case cases[] = {{"00", 0x00}, {"07", 0x07}, {"59", 0x59}, {"99", 0x99}, {"ab", 0x00}, {"", 0x00}};
    for (const auto& c : cases) EXPECT_EQ(bytes(qvsr::bcdchr(c.text)), std::vector<uint8_t>{c.byte}) << c.text;
}

// The fields go out in reverse order: frames, seconds, minutes, hours.
TEST(Bcd, AppendtcstrAppendsFramesFirst) {
    struct Case { const char* tc; std::vector<uint8_t> out; };
    const Case cases[] = {
        {"00:00:00:00", {0x00, 0x00, 0x00, 0x00}},
        {"23:59:59:24", {0x24, 0x59, 0x59, 0x23}},
        {"12:34:56:07", {0x07, 0x56, 0x34, 0x12}},
    };
    for (const auto& c : cases) {
        std::string out;
        qvsr::appendtcstr(out, c.tc);
        EXPECT_EQ(bytes(out), c.out) << c.tc;
    }
    // Appends after bytes already there, including bytes of 0x80 and more.
    std::string s("\xFF", 1);
    qvsr::appendtcstr(s, "99:00:00:01");
    EXPECT_EQ(bytes(s), (std::vector<uint8_t>{0xFF, 0x01, 0x00, 0x00, 0x99}));
}

// The sum covers all bytes already in the string and drops the carry: 10 + F0 + 05 is 0x105, so 05
// is appended. An empty string gets 00.
TEST(Bcd, AppendsumIsLowByteOfUnsignedSum) {
    struct Case { std::vector<uint8_t> in; uint8_t sum; };
    const Case cases[] = {
        {{}, 0x00}, {{0x10, 0xF0, 0x05}, 0x05}, {{0x80, 0x80}, 0x00}, {{0xFF, 0x01, 0x7F}, 0x7F},
    };
    for (const auto& c : cases) {
        std::string s(c.in.begin(), c.in.end());
        qvsr::appendsum(s);
        auto expected = c.in;
        expected.push_back(c.sum);
        EXPECT_EQ(bytes(s), expected);
    }
}

// Each nibble is added to '0' without a check for decimal digits, so A becomes ':' and F becomes
// '?'.
TEST(Bcd, Bcd2textShowsBothNibbles) {
    EXPECT_EQ(qvsr::bcd2text(0x59), "59");
    EXPECT_EQ(qvsr::bcd2text(0x00), "00");
    EXPECT_EQ(qvsr::bcd2text(0x0A), std::string("0\x3A"));
    EXPECT_EQ(qvsr::bcd2text(0xFF), std::string("\x3F\x3F"));
}

// A position outside 0 to 7 gives an empty mask rather than an error.
TEST(Bits, GetbitMasks) {
    for (int p = 0; p < 8; ++p) EXPECT_EQ(qvsr::getbit(p), 1 << p);
    EXPECT_EQ(qvsr::getbit(8), 0);
    EXPECT_EQ(qvsr::getbit(-1), 0);
}

// Bits are numbered from the lowest bit of the first byte: bit 9 is bit 1 of byte 1, mask 0x02.
// The result of xorbit is the state after the flip, so flipping bit 23 twice returns true and then
// false.
TEST(Bits, IsbitsetAndXorbitTouchOneBit) {
    std::vector<uint8_t> set{0x00, 0x02, 0x00};
    EXPECT_TRUE(qvsr::isbitset(set, 9));
    EXPECT_FALSE(qvsr::isbitset(set, 8));
    EXPECT_FALSE(qvsr::isbitset(set, 1));

    EXPECT_TRUE(qvsr::xorbit(set, 23));
    EXPECT_EQ(set, (std::vector<uint8_t>{0x00, 0x02, 0x80}));
    EXPECT_FALSE(qvsr::xorbit(set, 23));
    EXPECT_EQ(set, (std::vector<uint8_t>{0x00, 0x02, 0x00}));
}

// Two bytes hold bits 0 to 15. The bit number itself has to be checked for a negative value, since
// -1 / 8 is 0 in C++ and would pass as a valid byte index.
TEST(Bits, BitOutsideTheSetThrowsAndTouchesNothing) {
    std::vector<uint8_t> set{0xFF, 0xFF};
    EXPECT_THROW(qvsr::isbitset(set, 16), OutOfBoundsException);
    EXPECT_THROW(qvsr::isbitset(set, -1), OutOfBoundsException);
    EXPECT_THROW(qvsr::xorbit(set, 16), OutOfBoundsException);
    EXPECT_THROW(qvsr::xorbit(set, -8), OutOfBoundsException);
    EXPECT_EQ(set, (std::vector<uint8_t>{0xFF, 0xFF}));
}

TEST(Texts, Cmd2caption) {
    struct Case { int32_t code; const char* caption; };
    const Case cases[] = {
        {1, "[]"},     {2, "||"},    {3, ">"},      {4, "<"},      {5, ">>"},    {6, "<<"},
        {11, "Goto"},  {18, "On"},   {19, "Off"},   {20, "Rhs"},   {21, "Auto"}, {22, "Man"},
        {23, "Rvw"},   {128, "-"},   {129, "+"},    {130, "||<"},  {131, "|<"},  {132, ">|"},
        {133, "M. In"}, {134, "M.Out"}, {135, ">||"}, {136, "Loop"}, {137, "10>"}, {138, "<10"},
        {142, "^"},    {143, "v"},   {0, "???"},    {7, "???"},    {200, "???"}, {-1, "???"},
    };
    for (const auto& c : cases) EXPECT_EQ(qvsr::cmd2caption(c.code), c.caption) << c.code;
}

// In mb2hex each byte is followed by a blank, the last one too. A count of zero or less gives an
// empty text, but a count beyond the block throws instead of being cut.
TEST(Texts, Byte2hexAndMb2hex) {
    EXPECT_EQ(qvsr::byte2hex(0x00), "00");
    EXPECT_EQ(qvsr::byte2hex(0x05), "05");
    EXPECT_EQ(qvsr::byte2hex(0x0A), "0A");
    EXPECT_EQ(qvsr::byte2hex(0xAB), "AB");
    EXPECT_EQ(qvsr::byte2hex(0xFF), "FF");

    MemoryBlock two{0x0A, 0xFF};
    EXPECT_EQ(qvsr::mb2hex(two, 2), "0A FF ");
    EXPECT_EQ(qvsr::mb2hex(two, 1), "0A ");
    EXPECT_EQ(qvsr::mb2hex(two, 0), "");
    EXPECT_EQ(qvsr::mb2hex(two, -3), "");
    EXPECT_EQ(qvsr::mb2hex(MemoryBlock{0xF0, 0x7E, 0x7F, 0x11, 0x00, 0xF7}, 6), "F0 7E 7F 11 00 F7 ");
    EXPECT_THROW(qvsr::mb2hex(two, 3), OutOfBoundsException);
}

// Cuts at the first blank and drops just that one, so a leading blank gives an empty token and a
// double blank leaves one in the rest. Without a blank the whole text is the token.
TEST(Texts, Splitspace2) {
    struct Case { const char* in; const char* token; const char* rest; };
    const Case cases[] = {
        {"f0 7f", "f0", "7f"}, {"7f", "7f", ""}, {"", "", ""},
        {" f0", "", "f0"},     {"a  b", "a", " b"}, {"a ", "a", ""},
    };
    for (const auto& c : cases) {
        // The view is shortened by the call, so s holds the rest afterwards.
        std::string_view s = c.in;
        EXPECT_EQ(qvsr::splitspace2(s), c.token) << c.in;
        EXPECT_EQ(s, c.rest) << c.in;
    }
}

class FileChoosers : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() /
              ("porlenk-choosers-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        config::reset();
        config::setappfolder(dir.string());
        const char* home = std::getenv("HOME");
        // The text is copied because a later setenv may invalidate the pointer from getenv.
        oldhome = home ? home : "";
        // Tells an unset HOME from an empty one, so that TearDown can restore either.
        hadhome = home != nullptr;
    }
    void TearDown() override {
        if (hadhome) ::setenv("HOME", oldhome.c_str(), 1); else ::unsetenv("HOME");
        config::reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::string oldhome;
    bool hadhome = false;
    RecordingHost h;
    // Declared after h, so it is destroyed before the host it was given.
    HostScope scope{h};
};

// The start folder is worked out at each call: the first dialog opens in HOME, and the second in
// Documents, which was created in between.
TEST_F(FileChoosers, OpenbinfileStartsInDocumentsElseHome) {
    std::filesystem::path home = dir / "home";
    std::filesystem::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);

    h.fileanswer = "/some/image.bin";
    EXPECT_EQ(qvsr::openbinfile(), "/some/image.bin");
    std::filesystem::create_directories(home / "Documents");
    h.fileanswer.clear();
    // An empty answer from the dialog is passed on as an empty path.
    EXPECT_EQ(qvsr::openbinfile(), "");

    ASSERT_EQ(h.filedialogs.size(), 2u);
    EXPECT_EQ(h.filedialogs[0], (std::vector<std::string>{"Select a Bin file", home.string(), "binary", "bin"}));
    EXPECT_EQ(h.filedialogs[1][1], (home / "Documents").string());
}

TEST_F(FileChoosers, OpenpdffileOpensOnlyAnExistingChoice) {
    std::string pdf = (dir / "manual.pdf").string();
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is chosen.
    std::ofstream(pdf) << "%PDF-1.4\n";

    h.fileanswer = pdf;
    qvsr::openpdffile();
    h.fileanswer = (dir / "gone.pdf").string();
    qvsr::openpdffile();
    h.fileanswer.clear();
    qvsr::openpdffile();

    // All three calls show the dialog, but a missing file and an empty answer open nothing and
    // raise no message.
    EXPECT_EQ(h.documents, std::vector<std::string>{pdf});
    ASSERT_EQ(h.filedialogs.size(), 3u);
    EXPECT_EQ(h.filedialogs[0], (std::vector<std::string>{"Select a pdf file", dir.string(), "PDFfile", "pdf"}));
    EXPECT_TRUE(h.msgboxes.empty());
}

}  // namespace
