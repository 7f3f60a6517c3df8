#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/SettingsStore.h"

namespace varo::test {

// Settings in memory. Records the keys opened and the names written; can be told to fail
// at opening or at writing one value.
class FakeSettingsStore : public SettingsStore {
  public:
    void openKey(const std::string& path) override {
        if (failOpen) throw SettingsError("cannot open " + path);
        openedKeys.push_back(path);
        open = true;
    }
    void closeKey() override {
        open = false;
        ++closes;
        if (failingCloses > 0) {
            --failingCloses;
            throw SettingsError("/home/spieler/.config/Morvelt/Varo.reg: Kein Platz auf dem Gerät");
        }
    }
    std::optional<StoredValue> value(const std::string& name) override {
        requireOpen();
        const auto found = values.find(name);
        if (found == values.end()) return std::nullopt;
        return found->second;
    }
    void setValue(const std::string& name, StoredValue stored) override {
        requireOpen();
        if (name == failWriteOf) throw SettingsError("cannot write " + name);
        written.push_back(name);
        values[name] = std::move(stored);
    }

    std::map<std::string, StoredValue> values;
    std::vector<std::string> openedKeys;
    std::vector<std::string> written;  // every name written, in order
    int closes = 0;
    bool open = false;
    bool failOpen = false;
    std::string failWriteOf;  // writing this name fails
    int failingCloses = 0;    // this many closes fail, as a full disk makes them

  private:
    void requireOpen() const {
        if (!open) throw SettingsError("key not open");
    }
};

}  // namespace varo::test
