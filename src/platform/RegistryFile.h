#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/SettingsStore.h"

namespace varo {

// Positions in a list by a name whose ASCII case does not count, so that a file of many
// thousand values is read and written in linear time.
class NameIndex {
  public:
    std::optional<std::size_t> find(std::string_view name) const;
    void add(std::string_view name, std::size_t position);

  private:
    std::unordered_map<std::string, std::size_t> positions_;
};

// One key of a registry file with its values in file order.
struct RegistryKey {
    std::string path;  // "HKEY_CURRENT_USER\SOFTWARE\Morvelt\Varo"
    std::vector<std::pair<std::string, StoredValue>> values;

    // Names compare without regard to ASCII case, as the registry's do.
    const StoredValue* find(std::string_view name) const;
    // Replaces a value of that name, keeping its place, or appends a new one.
    void set(const std::string& name, StoredValue value);

  private:
    // The values indexed so far; values added to the list directly are taken up on use.
    const NameIndex& index() const;
    mutable NameIndex index_;
    mutable std::size_t indexed_ = 0;
};

// The text of a registry file as regedit exports it ("Windows Registry Editor Version 5.00"):
// keys in brackets, then "Name"="text", "Name"=dword:0000000c, "Name"=hex:.. and
// "Name"=hex(N):.. lines. The text is UTF-8; strings with control characters are kept as
// hex(1) (UTF-16LE) so that every value stays on its line.
class RegistryFile {
  public:
    // The keys of the text, or nothing when the text is not such a file. CR LF and LF both
    // end lines; a hex value may go on over lines that end with "\".
    static std::optional<RegistryFile> parse(std::string_view text);

    // The whole file, lines ending with CR LF as regedit writes them.
    std::string serialise() const;

    // The key of that path (ASCII case ignored), or null.
    const RegistryKey* findKey(std::string_view path) const;
    // The key of that path, added at the end when missing.
    RegistryKey& key(const std::string& path);

    const std::vector<RegistryKey>& keys() const { return keys_; }

  private:
    std::vector<RegistryKey> keys_;
    NameIndex keyIndex_;
};

}  // namespace varo
