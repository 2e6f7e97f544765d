#pragma once
// Shared helpers: timecode text and frame arithmetic (25 fps), BCD, bits, hex and text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "memoryblock.h"

namespace qvsr {

// Decimal reading of a text: its leading number with an optional sign, 0 when it does not begin
// with one; saturates at the 32-bit limits.
int32_t val(const std::string& t);

// Timecode text HH:MM:SS:FF <-> frame count. Fields are read at fixed positions (1-2, 4-5, 7-8,
// last two); every count formats into one day.
std::string frms2str(int32_t frames);
std::string i2s(int32_t v);
int32_t str2frms(const std::string& tc);
// Field 0 hours (characters 1-2), 1 minutes (4-5), 2 seconds (7-8), 3 frames (the last two).
std::string tcfield(const std::string& tc, int index);
int32_t tc2frm(int32_t h, int32_t m, int32_t s, int32_t f);
std::string inctcstr(const std::string& tc);
std::string dectcstr(const std::string& tc);

// BCD, 9-pin strings (8-bit characters, any byte 0 to 255)
std::string bcdchr(const std::string& number);
void appendtcstr(std::string& s, const std::string& tc);
void appendsum(std::string& s);
std::string bcd2text(uint8_t b);

// Bit sets: bit n in element n div 8; a bit outside the array throws OutOfBoundsException.
uint8_t getbit(int32_t pos);
bool isbitset(const std::vector<uint8_t>& bits, int32_t n);
bool xorbit(std::vector<uint8_t>& bits, int32_t n);

// Texts
std::string cmd2caption(int32_t code);
std::string byte2hex(uint8_t v);
std::string mb2hex(const MemoryBlock& mb, int32_t n);  // each byte "XX "; n past the size throws
// prefix + mb2hex(mb, n) + suffix, built in one string (a monitor line).
std::string hexline(const std::string& prefix, const MemoryBlock& mb, int32_t n, const std::string& suffix = {});
// The text up to the first blank; s keeps what follows that blank (nothing when there is none).
// Views into the caller's text, so splitting a whole text costs its length.
std::string_view splitspace2(std::string_view& s);

// File dialogs through the host
std::string openbinfile();  // the chosen path; empty when cancelled
void openpdffile();         // opens a chosen, existing PDF in its own application

}  // namespace qvsr
