#pragma once

#include <string>

#include "platform/RegistryFile.h"
#include "platform/SettingsStore.h"

namespace varo {

// The settings store as a registry file on disk. Opening a key reads the file; closing it
// writes the file whole when something was written. A file that cannot be read as a
// registry file (damaged, too large, not a regular file) gives an empty store and is kept
// beside the new file under the name with ".damaged" appended before that is written. A
// file that could not be read for another reason (an I/O error) makes opening fail and is
// not written for the rest of the run.
class RegistryFileStore : public SettingsStore {
  public:
    explicit RegistryFileStore(std::string path);

    // $XDG_CONFIG_HOME/Morvelt/Varo.reg; $HOME/.config instead of a variable that is unset,
    // empty or not an absolute path. Empty when no home folder is known.
    static std::string defaultPath();

    // Files larger than this are not read.
    static constexpr std::size_t kMaxFileSize = 1024 * 1024;

    void openKey(const std::string& path) override;
    void closeKey() override;
    std::optional<StoredValue> value(const std::string& name) override;
    void setValue(const std::string& name, StoredValue value) override;

    const std::string& path() const { return path_; }
    // The file found at the last opening could not be read as a registry file.
    bool damaged() const { return damaged_; }

  private:
    RegistryKey& openedKey();

    std::string path_;
    RegistryFile file_;
    std::string keyPath_;
    bool open_ = false;
    bool changed_ = false;
    bool damaged_ = false;
    bool readFailed_ = false;
};

}  // namespace varo
