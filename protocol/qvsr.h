#pragma once
// Shared helpers: timecode text and frame arithmetic (25 fps), BCD, bits, hex and text.
#include <cstdint>
#include <string>
#include <vector>

#include "memoryblock.h"

namespace qvsr {

// Timecode text HH:MM:SS:FF <-> frame count
std::string frms2str(int32_t frames);
std::string i2s(int32_t v);
int32_t str2frms(const std::string& tc);
int32_t tc2frm(int32_t h, int32_t m, int32_t s, int32_t f);
std::string inctcstr(const std::string& tc);
std::string dectcstr(const std::string& tc);

// BCD, 9-pin strings (8-bit characters, any byte 0 to 255)
std::string bcdchr(const std::string& number);
void appendtcstr(std::string& s, const std::string& tc);
void appendsum(std::string& s);
std::string bcd2text(uint8_t b);

// Bit sets: bit n in element n div 8
uint8_t getbit(int32_t pos);
bool isbitset(const std::vector<uint8_t>& bits, int32_t n);
bool xorbit(std::vector<uint8_t>& bits, int32_t n);

// Texts
std::string cmd2caption(int32_t code);
std::string byte2hex(uint8_t v);
std::string mb2hex(const MemoryBlock& mb, int32_t n);
std::string splitspace2(std::string& s);

// File dialogs through the host
std::string openbinfile();  // empty when cancelled
void openpdffile();

}  // namespace qvsr
