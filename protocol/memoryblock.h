#pragma once
// Byte buffer with a settable size and checked byte access: an index outside the
// buffer touches nothing and throws OutOfBoundsException.
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

class OutOfBoundsException : public std::out_of_range {
public:
    explicit OutOfBoundsException(const std::string& what) : std::out_of_range(what) {}
};

class MemoryBlock {
public:
    MemoryBlock() = default;
    explicit MemoryBlock(int size) : bytes_(size > 0 ? size : 0, 0) {}
    MemoryBlock(std::initializer_list<uint8_t> b) : bytes_(b) {}
    MemoryBlock(const uint8_t* data, int count) : bytes_(data, data + (count > 0 ? count : 0)) {}

    // Holds count bytes copied from data, in the storage it already has where they fit.
    void assign(const uint8_t* data, int count) { bytes_.assign(data, data + (count > 0 ? count : 0)); }

    int size() const { return static_cast<int>(bytes_.size()); }
    // Keeps the content that still fits; new bytes are 0.
    void setsize(int n) { bytes_.resize(n > 0 ? n : 0, 0); }

    uint8_t byte(int i) const {
        check(i);
        return bytes_[static_cast<size_t>(i)];
    }
    void setbyte(int i, uint8_t v) {
        check(i);
        bytes_[static_cast<size_t>(i)] = v;
    }

    const uint8_t* data() const { return bytes_.data(); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    bool operator==(const MemoryBlock& o) const { return bytes_ == o.bytes_; }

private:
    void check(int i) const {
        if (i < 0 || i >= size())
            throw OutOfBoundsException("MemoryBlock index " + std::to_string(i) + " outside size " +
                                       std::to_string(size()));
    }
    std::vector<uint8_t> bytes_;
};

// One of the unit's 33-byte configuration blocks (indices 0 to 32), checked like MemoryBlock.
class ConfigBlock {
public:
    static constexpr int length = 33;
    uint8_t get(int i) const {
        check(i);
        return b_[i];
    }
    void set(int i, uint8_t v) {
        check(i);
        b_[i] = v;
    }
    void clear() {
        for (auto& x : b_) x = 0;
    }

private:
    static void check(int i) {
        if (i < 0 || i >= length)
            throw OutOfBoundsException("configuration index " + std::to_string(i) + " outside 0..32");
    }
    uint8_t b_[length] = {};
};
