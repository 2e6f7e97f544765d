// Timecode text HH:MM:SS:FF and frame counts, all at 25 frames per second.
#include <cstdint>
#include <string>

#include "qvsr.h"

namespace qvsr {

namespace {
constexpr int32_t framesperday = 2160000;
constexpr int32_t framesperhour = 90000;
constexpr int32_t framesperminute = 1500;
constexpr int32_t framespersecond = 25;
}  // namespace

int32_t val(const std::string& t) {
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    int64_t v = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i)
        if (v <= INT32_MAX) v = v * 10 + (t[i] - '0');  // past the limit the digits no longer matter
    if (negative) v = -v;
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

std::string i2s(int32_t v) {
    std::string s = std::to_string(v);
    return s.size() == 1 ? "0" + s : s;
}

int32_t tc2frm(int32_t h, int32_t m, int32_t s, int32_t f) {
    // Wide arithmetic, then the low 32 bits: huge fields wrap instead of overflowing.
    int64_t n = int64_t(h) * framesperhour + int64_t(m) * framesperminute + int64_t(s) * framespersecond + f;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(n)));
}

std::string tcfield(const std::string& tc, int index) {
    if (index == 3) return tc.size() <= 2 ? tc : tc.substr(tc.size() - 2);
    size_t pos = static_cast<size_t>(index) * 3;
    return index >= 0 && index < 3 && pos < tc.size() ? tc.substr(pos, 2) : std::string();
}

int32_t str2frms(const std::string& tc) {
    return tc2frm(val(tcfield(tc, 0)), val(tcfield(tc, 1)), val(tcfield(tc, 2)), val(tcfield(tc, 3)));
}

std::string frms2str(int32_t n) {
    // A true modulo: counts more than a day below zero also land inside the day.
    n %= framesperday;
    if (n < 0) n += framesperday;
    return i2s(n / framesperhour) + ":" + i2s(n % framesperhour / framesperminute) + ":" +
           i2s(n % framesperminute / framespersecond) + ":" + i2s(n % framespersecond);
}

std::string inctcstr(const std::string& tc) { return frms2str(str2frms(tc) + 1); }
std::string dectcstr(const std::string& tc) { return frms2str(str2frms(tc) - 1); }

}  // namespace qvsr
