// Timecode text and frame arithmetic at 25 fps.
#include <gtest/gtest.h>

#include <climits>

#include "qvsr.h"

namespace {

// Counts wrap at 24 * 90000 = 2160000 frames, and negative ones count back from midnight.
// INT32_MIN comes to 1716352 after the wrap: 19 hours, 4 minutes, 14 seconds and 2 frames.
TEST(Timecode, FrameCountFormatsIntoOneDay) {
    struct Case { int32_t frames; const char* text; };
    const Case cases[] = {
        {0, "00:00:00:00"},        {24, "00:00:00:24"},       {25, "00:00:01:00"},
        {1500, "00:01:00:00"},     {90000, "01:00:00:00"},    {2159999, "23:59:59:24"},
        {2160000, "00:00:00:00"},  {2160001, "00:00:00:01"},  {-1, "23:59:59:24"},
        {-2160000, "00:00:00:00"},
        // More than a day below zero still gives a valid text.
        {-2160001, "23:59:59:24"}, {INT32_MIN, "19:04:14:02"}, {INT32_MAX, "04:55:45:22"},
    };
    for (const auto& c : cases) EXPECT_EQ(qvsr::frms2str(c.frames), c.text) << c.frames;
}

// Hours, minutes and seconds are read at fixed places from the start, but frames from the end.
// That is why "5" counts twice: 5 * 90000 + 5 = 450005.
TEST(Timecode, TextReadsFixedFieldsWithoutWrapping) {
    struct Case { const char* text; int32_t frames; };
    const Case cases[] = {
        {"00:00:00:00", 0},
        {"12:34:56:07", 12 * 90000 + 34 * 1500 + 56 * 25 + 7},
        {"99:99:99:99", 9061074},
        {"", 0},
        {"5", 450005},               // one character is both hours and frames
        {"01-02-03-04", 93079},      // separators are never looked at
        {"ab:cd:ef:gh", 0},          // no number in a field reads as 0
        {"-1:00:00:00", -90000},     // a field may carry a sign
        {"01:00:00:0", 90000},       // frames are the last two characters: ":0"
    };
    for (const auto& c : cases) EXPECT_EQ(qvsr::str2frms(c.text), c.frames) << c.text;
    EXPECT_EQ(qvsr::frms2str(qvsr::str2frms("5")), "05:00:00:05");
    // Wrapping happens only on the way back to text: 9061074 less four days is 421074 frames.
    EXPECT_EQ(qvsr::frms2str(qvsr::str2frms("99:99:99:99")), "04:40:42:24");
}

// Fields may exceed their normal range or be negative: 61 seconds are simply 61 * 25 = 1525
// frames.
TEST(Timecode, Tc2frmAddsFieldsPlainly) {
    EXPECT_EQ(qvsr::tc2frm(1, 0, 0, 0), 90000);
    EXPECT_EQ(qvsr::tc2frm(0, 0, 61, 0), 1525);
    EXPECT_EQ(qvsr::tc2frm(0, 0, 0, 30), 30);
    EXPECT_EQ(qvsr::tc2frm(-1, 0, 0, 0), -90000);
}

// The step goes through the frame count, which also tidies an odd input: "00:00:00:30" is 30
// frames, so the next is 31, one second and 6 frames.
TEST(Timecode, StepByOneFrameNormalisesAndWraps) {
    struct Case { const char* text; const char* next; const char* previous; };
    const Case cases[] = {
        {"23:59:59:24", "00:00:00:00", "23:59:59:23"},
        {"00:00:00:00", "00:00:00:01", "23:59:59:24"},
        {"00:00:00:30", "00:00:01:06", "00:00:01:04"},
        {"00:00:59:24", "00:01:00:00", "00:00:59:23"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qvsr::inctcstr(c.text), c.next) << c.text;
        EXPECT_EQ(qvsr::dectcstr(c.text), c.previous) << c.text;
    }
}

// The sign counts as a character, so "-5" already has two. Longer numbers are not cut.
TEST(Timecode, I2sPadsOnlySingleCharacters) {
    EXPECT_EQ(qvsr::i2s(0), "00");
    EXPECT_EQ(qvsr::i2s(7), "07");
    EXPECT_EQ(qvsr::i2s(42), "42");
    EXPECT_EQ(qvsr::i2s(123), "123");
    EXPECT_EQ(qvsr::i2s(-5), "-5");
}

// Reading stops at the first character that does not fit, and a leading blank already counts as
// one. Numbers too large for 32 bits stop at the nearest limit instead of wrapping.
TEST(Timecode, ValReadsLeadingNumber) {
    struct Case { const char* text; int32_t v; };
    const Case cases[] = {
        {"42", 42}, {"-5", -5}, {"+7", 7}, {"12ab", 12}, {"ab", 0}, {"", 0}, {"-", 0},
        {" 5", 0}, {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(qvsr::val(c.text), c.v) << c.text;
}

}  // namespace
