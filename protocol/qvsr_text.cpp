// BCD and 9-pin byte strings, bit sets, transport captions, hexadecimal and token texts.
#include <string>
#include <vector>

#include "qvsr.h"

namespace qvsr {

namespace {
const char hexdigits[] = "0123456789ABCDEF";

size_t bitelement(const std::vector<uint8_t>& bits, int32_t n) {
    // The sign is tested first because division truncates towards zero: -1 / 8 is 0 and would pass
    // as element 0.
    if (n < 0 || static_cast<size_t>(n / 8) >= bits.size())
        throw OutOfBoundsException("bit " + std::to_string(n) + " outside a set of " +
                                   std::to_string(bits.size()) + " bytes");
    return static_cast<size_t>(n / 8);
}
}  // namespace

// Packs tens and units into one byte: "37" gives 3 * 16 + 7 = 0x37. Above 99 just the low eight
// bits stay, so "123" gives 195, 0xC3.
std::string bcdchr(const std::string& number) {
    int32_t v = val(number);
    // Worked in 64 bits because a large value / 10 * 16 exceeds the 32-bit range.
    int64_t code = int64_t(v / 10) * 16 + v % 10;
    return std::string(1, static_cast<char>(static_cast<uint8_t>(code & 0xFF)));
}

// "01:02:03:04" appends the bytes 04 03 02 01.
void appendtcstr(std::string& s, const std::string& tc) {
    // 9-pin time data goes frames first.
    for (int field = 3; field >= 0; --field) s += bcdchr(tcfield(tc, field));
}

// Sums everything already in s, modulo 256, so it has to come after the last data byte is
// appended.
void appendsum(std::string& s) {
    unsigned sum = 0;
    for (char c : s) sum += static_cast<uint8_t>(c);
    s += static_cast<char>(static_cast<uint8_t>(sum & 0xFF));
}

// A nibble above 9 is not rejected: 0x3A gives "3:".
std::string bcd2text(uint8_t b) {
    return {static_cast<char>(0x30 + (b >> 4)), static_cast<char>(0x30 + (b & 0x0F))};
}

uint8_t getbit(int32_t pos) { return pos >= 0 && pos <= 7 ? static_cast<uint8_t>(1u << pos) : 0; }

bool isbitset(const std::vector<uint8_t>& bits, int32_t n) {
    return (bits[bitelement(bits, n)] & getbit(n % 8)) != 0;
}

// Returns the state after the flip: true when the bit was clear before.
bool xorbit(std::vector<uint8_t>& bits, int32_t n) {
    uint8_t& e = bits[bitelement(bits, n)];
    e ^= getbit(n % 8);
    return (e & getbit(n % 8)) != 0;
}

std::string cmd2caption(int32_t code) {
    switch (code) {
    case 1: return "[]";
    case 2: return "||";
    case 3: return ">";
    case 4: return "<";
    case 5: return ">>";
    case 6: return "<<";
    case 11: return "Goto";
    case 18: return "On";
    case 19: return "Off";
    case 20: return "Rhs";
    case 21: return "Auto";
    case 22: return "Man";
    case 23: return "Rvw";
    case 128: return "-";
    case 129: return "+";
    case 130: return "||<";
    case 131: return "|<";
    case 132: return ">|";
    case 133: return "M. In";
    case 134: return "M.Out";
    case 135: return ">||";
    case 136: return "Loop";
    case 137: return "10>";
    case 138: return "<10";
    case 142: return "^";
    case 143: return "v";
    default: return "???";
    }
}

std::string byte2hex(uint8_t v) { return {hexdigits[v >> 4], hexdigits[v & 0x0F]}; }

std::string hexline(const std::string& prefix, const MemoryBlock& mb, int32_t n, const std::string& suffix) {
    const size_t count = n > 0 ? static_cast<size_t>(n) : 0;
    if (count) mb.byte(n - 1);  // throws before anything is built when n passes the end
    std::string s;
    s.reserve(prefix.size() + 3 * count + suffix.size());
    s += prefix;
    // The raw pointer walk has no check of its own; the byte(n - 1) call above keeps it inside the
    // buffer.
    for (const uint8_t* b = mb.data(); b != mb.data() + count; ++b) {
        const char digits[3] = {hexdigits[*b >> 4], hexdigits[*b & 0x0F], ' '};
        s.append(digits, 3);
    }
    s += suffix;
    return s;
}

std::string mb2hex(const MemoryBlock& mb, int32_t n) { return hexline({}, mb, n); }

// Two blanks in a row yield an empty token, so an empty result does not mean the text is used up;
// test s for that.
std::string_view splitspace2(std::string_view& s) {
    const size_t blank = s.find(' ');
    const std::string_view token = s.substr(0, blank);
    // Without a blank the whole rest is consumed; npos + 1 would wrap to 0 and leave s unchanged,
    // so a caller looping until s is empty would never finish.
    s.remove_prefix(blank == std::string_view::npos ? s.size() : blank + 1);
    return token;
}

}  // namespace qvsr
