#pragma once
// Byte-text helpers for tests: "F0 7E 7F 11 00 F7" <-> bytes.
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "memoryblock.h"

namespace testbytes {

// Parses blank-separated hexadecimal bytes; throws std::invalid_argument on a bad token.
inline std::vector<uint8_t> parse(const std::string& text) {
    std::vector<uint8_t> out;
    std::istringstream in(text);
    std::string tok;
    while (in >> tok) {
        size_t used = 0;
        unsigned long v = std::stoul(tok, &used, 16);
        if (used != tok.size() || v > 0xFF) throw std::invalid_argument("bad hex byte: " + tok);
        out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

inline MemoryBlock mb(const std::string& text) {
    auto v = parse(text);
    return MemoryBlock(v.data(), static_cast<int>(v.size()));
}

// Upper-case two-digit bytes separated by single blanks, no trailing blank.
inline std::string hex(const std::vector<uint8_t>& bytes) {
    std::string s;
    char buf[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%02X", bytes[i]);
        if (i) s += ' ';
        s += buf;
    }
    return s;
}

inline std::string hex(const MemoryBlock& m) { return hex(m.bytes()); }

}  // namespace testbytes
