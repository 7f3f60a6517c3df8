#pragma once

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

#include "app/TForm1.h"

class QLabel;
class QTabWidget;

namespace varo {

class FormPage;
class PageScaler;

// The main window: its pages show the form's state and turn widget events into the form's
// handlers; the window routes the form's changes to them.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(TForm1& form, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Scales the pages and all their controls by the ratio.
    void scalePages(double ratio);
    const PageScaler& scaler() const { return *scaler_; }

    // Runs a handler; an error it lets through is shown in the error box and the window
    // stays usable.
    void run(const std::function<void()>& handler);

    QTabWidget* pages() const { return pages_; }

    // Brings texts that changed since the last paint into the widgets.
    void flushPendingRefresh();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildStatusBar();
    void refresh(FormPart part);
    void refreshStatus();
    void refreshPage();
    void updateMinimumSize();

    TForm1& form_;
    QTabWidget* pages_ = nullptr;
    std::vector<FormPage*> formPages_;
    std::array<QLabel*, 2> statusPanels_{};
    std::unique_ptr<PageScaler> scaler_;
    bool statusPending_ = false;
};

}  // namespace varo
