#pragma once

#include <string>

#include "platform/RegistryFile.h"
#include "platform/SettingsStore.h"

namespace varo {

// The settings store as a registry file on disk. Opening a key reads the file; closing it
// writes the file whole when something was written, private to the user when it is new. A
// file that cannot be read as a registry file (damaged, too large, not a regular file) gives
// an empty store, which the opening notice says, and is kept beside the new file before that
// is written: as "<file>.damaged", or ".damaged.1" to ".damaged.4" when earlier copies are
// there (the last of them is replaced once all are taken). A file that could not be read for
// another reason (an I/O error) makes opening fail and is not written for the rest of the
// run. Failures to write throw SettingsError naming the file and the reason.
class RegistryFileStore : public SettingsStore {
  public:
    explicit RegistryFileStore(std::string path);

    // $XDG_CONFIG_HOME/Morvelt/Varo.reg; $HOME/.config instead of a variable that is unset,
    // empty or not an absolute path. Empty when no home folder is known.
    static std::string defaultPath();

    // Files larger than this are not read, and none larger is written: a file shared with
    // other programs' values may hold tens of thousands of them.
    static constexpr std::size_t kMaxFileSize = 4 * 1024 * 1024;

    void openKey(const std::string& path) override;
    void closeKey() override;
    std::optional<StoredValue> value(const std::string& name) override;
    void setValue(const std::string& name, StoredValue value) override;

    std::string openingNotice() const override;

    const std::string& path() const { return path_; }
    // The file found at the last opening could not be read as a registry file.
    bool damaged() const { return damaged_; }
    // Where that file is kept when the new one is written.
    const std::string& damagedCopy() const { return damagedCopy_; }

  private:
    RegistryKey& openedKey();

    std::string path_;
    RegistryFile file_;
    std::string keyPath_;
    bool open_ = false;
    bool changed_ = false;
    bool damaged_ = false;
    std::string damagedCopy_;
    bool readFailed_ = false;
};

}  // namespace varo
