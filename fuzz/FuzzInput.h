#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace varo::fuzz {

// Reads the fuzzer's bytes front to back; past the end every read gives zeros, so each
// input, however short, is a complete run.
class FuzzInput {
  public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    bool flag() { return (byte() & 1) != 0; }
    std::uint16_t u16() { return static_cast<std::uint16_t>(byte() | byte() << 8); }
    std::uint32_t u32() { return std::uint32_t{u16()} | std::uint32_t{u16()} << 16; }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    double f64() {
        const std::uint64_t bits = std::uint64_t{u32()} | std::uint64_t{u32()} << 32;
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // A text of up to 255 bytes, its length in the first byte.
    std::string text() {
        const std::size_t length = byte();
        const std::span<const std::uint8_t> b = bytes(length);
        return {reinterpret_cast<const char*>(b.data()), b.size()};
    }

    std::span<const std::uint8_t> bytes(std::size_t n) {
        const std::size_t take = n < size_ - at_ ? n : size_ - at_;
        const std::span<const std::uint8_t> result(data_ + at_, take);
        at_ += take;
        return result;
    }
    std::span<const std::uint8_t> rest() { return bytes(size_ - at_); }
    bool empty() const { return at_ >= size_; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A property the fuzzer checks: a violation aborts like a crash, with the reason.
[[noreturn]] void violated(const char* what);

}  // namespace varo::fuzz

#define FUZZ_CHECK(condition) \
    ((condition) ? (void)0 : ::varo::fuzz::violated(#condition " (" __FILE__ ")"))
