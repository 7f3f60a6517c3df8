#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/TForm1.h"
#include "app/TForm3.h"
#include "platform/Clock.h"
#include "platform/Shell.h"
#include "platform/Sound.h"
#include "platform/Ui.h"
#include "support/SwitchedHttpClient.h"

namespace varo::test {

template <typename T>
T takeFront(std::deque<T>& queue) {
    T value = queue.front();
    queue.pop_front();
    return value;
}

// Records what the logic asked of the user interface.
class FakeUi : public Ui, public DrawEntryView {
  public:
    void showMessage(const std::string& text) override { messages.push_back(text); }
    // Recorded as a message; cancelled when the next answer in cancelAnswers says so.
    bool showMessageOrCancel(const std::string& text) override {
        messages.push_back(text);
        return cancelAnswers.empty() || !takeFront(cancelAnswers);
    }
    bool askYesNo(const std::string& text, const std::string& caption,
                  Answer defaultAnswer) override {
        questions.push_back(caption + ": " + text);
        questionDefaults.push_back(defaultAnswer);
        return yesNoAnswers.empty() ? false : takeFront(yesNoAnswers);
    }
    std::string inputText(const std::string& caption, const std::string&,
                          const std::string& preset) override {
        inputs.push_back(caption + ": " + preset);
        // An empty queue answers like Cancel: the preset text.
        return textAnswers.empty() ? preset : takeFront(textAnswers);
    }
    void repaint() override {
        ++repaints;
        if (onRepaint) onRepaint();
    }
    void setBusyCursor(bool busy) override {
        busyDepth += busy ? 1 : -1;
        if (busy) ++busyCount;
    }
    void scalePages(double ratio) override { scaleRatios.push_back(ratio); }
    void resizeWindow(int outerWidth, int outerHeight) override {
        windowSizes.push_back({outerWidth, outerHeight});
    }
    void processEvents() override {
        ++processedEvents;
        if (onProcessEvents) onProcessEvents();
    }
    // An empty answer queue answers like Cancel.
    std::optional<std::string> openFileName(const FileDialogSettings& settings) override {
        openDialogs.push_back(settings);
        return openAnswers.empty() ? std::nullopt : takeFront(openAnswers);
    }
    std::optional<std::string> saveFileName(const FileDialogSettings& settings) override {
        saveDialogs.push_back(settings);
        return saveAnswers.empty() ? std::nullopt : takeFront(saveAnswers);
    }
    // The script edits the dialog's fields as a user would and answers OK (true) or not;
    // without a script the dialog is cancelled. OK runs the dialog's own check, as the view
    // does: an entry it refuses is recorded as a message and ends like a cancel.
    bool showDrawEntry(TForm3& dialog) override;
    // An empty answer queue cancels the import.
    std::optional<ImportChoice> previewImport(const ImportPreview& preview) override {
        previews.push_back(preview);
        return importAnswers.empty() ? std::nullopt : takeFront(importAnswers);
    }

    std::vector<std::string> messages;
    std::vector<std::string> questions;    // "caption: text" of every Yes/No question
    std::vector<Answer> questionDefaults;  // the default answer of each question
    std::vector<std::string> inputs;       // "caption: preset" of every input dialog
    std::deque<bool> yesNoAnswers;
    std::deque<bool> cancelAnswers;  // true: the user cancels the message
    std::deque<std::string> textAnswers;
    std::vector<double> scaleRatios;
    std::vector<std::pair<int, int>> windowSizes;  // outer width and height of every resize
    std::vector<FileDialogSettings> openDialogs;
    std::vector<FileDialogSettings> saveDialogs;
    std::deque<std::optional<std::string>> openAnswers;
    std::deque<std::optional<std::string>> saveAnswers;
    std::function<bool(TForm3&)> drawEntryScript;
    std::vector<ImportPreview> previews;
    std::deque<std::optional<ImportChoice>> importAnswers;
    int drawEntries = 0;
    int repaints = 0;
    int busyDepth = 0;
    int busyCount = 0;
    // Stands for the window reading the form when it paints.
    std::function<void()> onRepaint;
    // Stands for what the user does while an operation lets events through.
    std::function<void()> onProcessEvents;
    int processedEvents = 0;
};

inline bool FakeUi::showDrawEntry(TForm3& dialog) {
    ++drawEntries;
    const bool confirmed = drawEntryScript && drawEntryScript(dialog);
    const bool ok = confirmed && dialog.BitBtn2Click();
    if (confirmed && !ok) messages.push_back(dialog.ErrorText);
    dialog.modalResult = ok ? TForm3::ModalResult::Ok : TForm3::ModalResult::Abort;
    return ok;
}

class FakeShell : public Shell {
  public:
    bool open(const std::string& target) override {
        opened.push_back(target);
        return opens;
    }
    bool opens = true;  // false: the desktop has no program for it
    std::vector<std::string> opened;
};

class FakeSound : public Sound {
  public:
    void playAsync(const std::string& path) override { played.push_back(path); }
    std::vector<std::string> played;
};

class FixedClock : public Clock {
  public:
    explicit FixedClock(double todayValue) : todayValue_(todayValue) {}
    double today() override { return todayValue_; }
    std::uint32_t tickCount() override { return ticks; }
    std::int64_t performanceCounter() override { return counter; }
    void setToday(double value) { todayValue_ = value; }

    std::uint32_t ticks = 0;
    std::int64_t counter = 0;

  private:
    double todayValue_;
};

// The day every fake platform starts on: Thursday, 10.12.2026.
inline constexpr double kToday = 46366.0;

// The fakes a form needs, wired as the program wires the real ones.
struct FakePlatform {
    explicit FakePlatform(double today = kToday) : clock(today) {}

    // The services of a form whose program folder is programDirectory.
    FormServices services(std::string programDirectory, SettingsStore* settings = nullptr) {
        FormServices s{ui, shell, clock, sound, std::move(programDirectory), settings};
        s.http = &network;
        s.drawEntry = &ui;
        return s;
    }

    FakeUi ui;
    FakeShell shell;
    FixedClock clock;
    FakeSound sound;
    SwitchedHttpClient network;  // plug a test's server in with network.target
};

}  // namespace varo::test
