/*
 * Implements the Ui, Shell, Sound and Clock interfaces with bodies that do nothing or return fixed
 * answers, so the code driven through them runs without windows, dialogs, audio or a real clock.
 */
#pragma once

#include <optional>
#include <string>

#include "platform/Clock.h"
#include "platform/Shell.h"
#include "platform/Sound.h"
#include "platform/Ui.h"

namespace varo::bench {

// Platform stand-ins that do nothing: the benchmarks measure the logic alone.
class NullUi : public Ui {
  public:
    void showMessage(const std::string&) override {}
    // Every yes/no question is answered no.
    bool askYesNo(const std::string&, const std::string&) override { return false; }
    // Returns the preset unchanged, as if the offered text were accepted.
    std::string inputText(const std::string&, const std::string&,
                          const std::string& preset) override {
        return preset;
    }
    void repaint() override {}
    void setBusyCursor(bool) override {}
    void scalePages(double) override {}
    void resizeWindow(int, int) override {}
    // Both file dialogs return std::nullopt, so no file name is ever given.
    std::optional<std::string> openFileName(const FileDialogSpec&) override { return std::nullopt; }
    std::optional<std::string> saveFileName(const FileDialogSpec&) override { return std::nullopt; }
    // The draw entry returns false every time and leaves the TForm3 untouched.
    bool showDrawEntry(TForm3&) override { return false; }
};

class NullShell : public Shell {
  public:
    void open(const std::string&) override {}
};

class NullSound : public Sound {
  public:
    void playAsync(const std::string&) override {}
};

class NullClock : public Clock {
  public:
    // today() never changes, so date-dependent results repeat from run to run; both counters stay
    // at zero, so any interval measured with them comes out as zero.
    double today() override { return 46366.0; }
    std::uint32_t tickCount() override { return 0; }
    std::int64_t performanceCounter() override { return 0; }
};

}  // namespace varo::bench
