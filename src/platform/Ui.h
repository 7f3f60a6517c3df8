#pragma once

#include <optional>
#include <string>

#include "history/DrawImport.h"

namespace varo {

// What a file open or save dialog shows.
struct FileDialogSettings {
    std::string title;             // empty: the toolkit's own title
    std::string filter;            // "Tippdatei|*.vtp": description and pattern
    std::string defaultExtension;  // added to a name typed without one, without the dot
    std::string fileName;          // proposed name, with or without a folder
    std::string initialFolder;     // empty: where the dialog was last

    friend bool operator==(const FileDialogSettings&, const FileDialogSettings&) = default;
};

// What the program's logic needs of the window toolkit beyond its own state: dialogs,
// the busy cursor and the scaling of the pages.
class Ui {
  public:
    virtual ~Ui() = default;

    // A plain message box; returns when the user has closed it.
    virtual void showMessage(const std::string& text) = 0;
    // A message box with "OK" and "Abbrechen"; false when the user cancels (Escape too).
    virtual bool showMessageOrCancel(const std::string& text) = 0;

    // A Yes/No question; true for Yes. The default answer is the one Enter gives and where the
    // focus rests: No for a question before something is thrown away.
    enum class Answer { Yes, No };
    virtual bool askYesNo(const std::string& text, const std::string& caption,
                          Answer defaultAnswer) = 0;

    // A one-line text input; returns the text entered, or the preset text on cancel.
    virtual std::string inputText(const std::string& caption, const std::string& prompt,
                                  const std::string& preset) = 0;

    // Paints the window now, while an operation holds the user interface. Calls may come
    // thousands of times a second; the view paints at most as often as a person can see.
    virtual void repaint() = 0;

    // The hourglass cursor for the whole application, on or off.
    virtual void setBusyCursor(bool busy) = 0;

    // Scales the pages and everything on them (positions, sizes, fonts) by the ratio.
    virtual void scalePages(double ratio) = 0;

    // Gives the main window this outer size in pixels, frame included.
    virtual void resizeWindow(int outerWidth, int outerHeight) = 0;

    // Handles the window's pending events (clicks, typing, painting) and returns. Other
    // handlers may run inside it.
    virtual void processEvents() {}

    // File dialogs; the chosen path, or nothing when the user cancels.
    virtual std::optional<std::string> openFileName(const FileDialogSettings& settings) = 0;
    virtual std::optional<std::string> saveFileName(const FileDialogSettings& settings) = 0;

    // Shows what an import of draws would do; the player's choice, or nothing to cancel.
    virtual std::optional<ImportChoice> previewImport(const ImportPreview& preview) = 0;
};

// Shows the busy cursor for the lifetime of the object, also when an error leaves early.
class BusyCursor {
  public:
    explicit BusyCursor(Ui& ui) : ui_(ui) { ui_.setBusyCursor(true); }
    ~BusyCursor() { ui_.setBusyCursor(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

  private:
    Ui& ui_;
};

}  // namespace varo
