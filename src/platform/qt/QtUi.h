#pragma once

#include <QElapsedTimer>
#include <QString>

#include <functional>

#include "platform/Ui.h"

class QMessageBox;
class QWidget;

namespace varo {

// Dialogs and the cursor through Qt. Dialogs are modal to the main window once it is set.
class QtUi : public Ui {
  public:
    void setWindow(QWidget* window) { window_ = window; }
    // The view that knows how to scale its pages.
    void setPageScaler(std::function<void(double)> scaler) { scaler_ = std::move(scaler); }
    // The view that knows how to give the main window an outer size.
    void setWindowResizer(std::function<void(int, int)> resizer) { resizer_ = std::move(resizer); }
    // Runs before every explicit repaint, so that the view shows the newest state.
    void setBeforeRepaint(std::function<void()> hook) { beforeRepaint_ = std::move(hook); }
    // The view that shows the preview of an import.
    using ImportPreviewView = std::function<std::optional<ImportChoice>(const ImportPreview&)>;
    void setImportPreviewView(ImportPreviewView view) { importPreview_ = std::move(view); }

    void showMessage(const std::string& text) override;
    bool showMessageOrCancel(const std::string& text) override;
    bool askYesNo(const std::string& text, const std::string& caption,
                  Answer defaultAnswer) override;
    std::string inputText(const std::string& caption, const std::string& prompt,
                          const std::string& preset) override;
    void repaint() override;
    void setBusyCursor(bool busy) override;
    void scalePages(double ratio) override;
    void resizeWindow(int outerWidth, int outerHeight) override;
    void processEvents() override;
    std::optional<std::string> openFileName(const FileDialogSettings& settings) override;
    std::optional<std::string> saveFileName(const FileDialogSettings& settings) override;
    std::optional<ImportChoice> previewImport(const ImportPreview& preview) override;

  private:
    std::optional<std::string> chooseFile(const FileDialogSettings& settings, bool save);

    QWidget* window_ = nullptr;
    std::function<void(double)> scaler_;
    std::function<void(int, int)> resizer_;
    std::function<void()> beforeRepaint_;
    ImportPreviewView importPreview_;
    // Where the last file was chosen: a dialog given no folder opens there.
    QString lastFolder_;
    int busyDepth_ = 0;
    QElapsedTimer sinceRepaint_;
    // The last picture came a frame or more after the one before it.
    bool quietBeforeRepaint_ = false;
};

// The shortest time between two pictures while an operation holds the window: about as many
// pictures a second as a person can follow.
inline constexpr qint64 kFrameMilliseconds = 33;

// The application's title, shown in the task bar and on message boxes.
inline constexpr const char* kApplicationTitle = "Morvelts Lotto";

// Makes a message box wide enough that the window system shows its title whole: a short
// message would leave a box narrower than its title.
void fitTitle(QMessageBox& box);

}  // namespace varo
