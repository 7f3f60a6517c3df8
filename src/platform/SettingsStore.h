#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace varo {

// A setting that cannot be read or written: missing, of another type, or a store that
// cannot be opened or saved.
class SettingsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// How the store keeps a value, as the Windows registry does.
enum class ValueKind {
    Dword,   // 32-bit integer
    String,  // text (UTF-8)
    Binary,  // raw bytes
    Other,   // any other registry type, kept as its type number and bytes
};

struct StoredValue {
    ValueKind kind = ValueKind::Dword;
    std::uint32_t dword = 0;
    std::string text;
    std::vector<std::uint8_t> bytes;
    std::uint32_t otherType = 0;  // registry type number of an Other value

    static StoredValue ofDword(std::uint32_t value) { return {ValueKind::Dword, value, {}, {}, 0}; }
    static StoredValue ofString(std::string value) {
        return {ValueKind::String, 0, std::move(value), {}, 0};
    }
    static StoredValue ofBinary(std::vector<std::uint8_t> value) {
        return {ValueKind::Binary, 0, {}, std::move(value), 0};
    }
    friend bool operator==(const StoredValue&, const StoredValue&) = default;
};

// The per-user store of named, typed values under a key path such as
// "\SOFTWARE\Morvelt\Varo", read and written the way the program's registry values are:
// Booleans and Integers as 32-bit integers, texts as strings, dates as the 8 bytes of the
// double (little-endian). Reading a missing value or one of another type throws.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;

    // Opens the key, creating it when missing; reads and writes go to it.
    virtual void openKey(const std::string& path) = 0;
    // Closes the key: what was written since it was opened is kept from now on.
    virtual void closeKey() = 0;

    virtual std::optional<StoredValue> value(const std::string& name) = 0;
    virtual void setValue(const std::string& name, StoredValue value) = 0;

    // What the user must hear about the store the last opening found (a file that could not
    // be read and starts over); empty when there is nothing to say.
    virtual std::string openingNotice() const { return {}; }

    bool valueExists(const std::string& name) { return value(name).has_value(); }

    // Any value other than 0 is true.
    bool readBool(const std::string& name) { return readDword(name) != 0; }
    std::int32_t readInteger(const std::string& name) {
        return static_cast<std::int32_t>(readDword(name));
    }
    std::string readString(const std::string& name) { return typed(name, ValueKind::String).text; }
    double readDate(const std::string& name) {
        const StoredValue stored = typed(name, ValueKind::Binary);
        if (stored.bytes.size() != 8) throw wrongType(name);
        std::uint64_t bits = 0;
        for (int i = 7; i >= 0; --i)
            bits = (bits << 8) | stored.bytes[static_cast<std::size_t>(i)];
        return std::bit_cast<double>(bits);
    }

    void writeBool(const std::string& name, bool v) { setValue(name, StoredValue::ofDword(v)); }
    void writeInteger(const std::string& name, std::int32_t v) {
        setValue(name, StoredValue::ofDword(static_cast<std::uint32_t>(v)));
    }
    void writeString(const std::string& name, const std::string& v) {
        setValue(name, StoredValue::ofString(v));
    }
    void writeDate(const std::string& name, double v) {
        std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
        std::vector<std::uint8_t> bytes(8);
        for (std::uint8_t& byte : bytes) {
            byte = static_cast<std::uint8_t>(bits & 0xff);
            bits >>= 8;
        }
        setValue(name, StoredValue::ofBinary(std::move(bytes)));
    }

  private:
    static SettingsError wrongType(const std::string& name) {
        return SettingsError("Ungültiger Datentyp für '" + name + "'");
    }
    StoredValue typed(const std::string& name, ValueKind kind) {
        std::optional<StoredValue> stored = value(name);
        if (!stored) throw SettingsError("Wert '" + name + "' nicht gefunden");
        if (stored->kind != kind) throw wrongType(name);
        return std::move(*stored);
    }
    std::uint32_t readDword(const std::string& name) { return typed(name, ValueKind::Dword).dword; }
};

}  // namespace varo
