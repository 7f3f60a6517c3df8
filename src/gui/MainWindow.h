#pragma once

#include <QElapsedTimer>
#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "app/TForm1.h"

class QToolButton;
class QLabel;
class QTabWidget;
class QTimer;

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

    // Tells the form the window's outer size and state, then runs its creation; the window is
    // shown only after this.
    void runFormCreate();
    // The program's start: the form's creation, the window shown, and then, with the window on
    // screen, the rest of the start-up (the update from the results server). False when the
    // program was ended during the creation: nothing is shown then.
    bool startUp();

    // Scales the pages and all their controls by the ratio.
    void scalePages(double ratio);
    // Gives the window this outer size, frame included.
    void resizeOuter(int outerWidth, int outerHeight);
    // The window's outer size as the form counts it.
    QSize outerSize() const;

    // The system ends the program (a termination signal, the end of the desktop session):
    // the dialogs that are open, and any a running handler opens after them, are answered
    // with their cancel button, and the window closes through its normal close path.
    void closeFromSystem();
    // The form's closing has run; it runs once whichever way the window is closed.
    bool formClosed() const { return formClosed_; }
    const PageScaler& scaler() const { return *scaler_; }

    // Runs a handler; an error it lets through is shown in the error box and the window
    // stays usable.
    void run(const std::function<void()>& handler);

    QTabWidget* pages() const { return pages_; }

    // Shows the window in front of the others, from a minimised state too: a second start of
    // the program asks for it.
    void showInFront();

    // Brings texts that changed since the last paint into the widgets.
    void flushPendingRefresh();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildStatusBar();
    void refresh(FormPart part);
    void refreshStatus();
    // Shows the part at the next turn of the event loop; while the update runs, at most as
    // often as a person can see.
    void deferRefresh(FormPart part);
    void refreshPage();
    void updateMinimumSize();
    // Takes up the real frame once it is known; true when an asked-for size is given again.
    bool takeUpFrame();
    void reportWindowSize();
    void runFormClose();

    TForm1& form_;
    QTabWidget* pages_ = nullptr;
    std::vector<FormPage*> formPages_;
    std::array<QLabel*, 2> statusPanels_{};
    // The update's stop button beside its progress, on every page.
    QToolButton* statusStop_ = nullptr;
    std::unique_ptr<PageScaler> scaler_;
    // The parts waiting for the next refresh, one bit each.
    unsigned pendingParts_ = 0;
    QTimer* refreshTimer_ = nullptr;
    QElapsedTimer sinceRefresh_;

    // The frame's share of the outer size: the design frame until the desktop has framed the
    // window, then the real one.
    QSize frame_;
    // An outer size asked for before the real frame was known; it is met again once it is.
    std::optional<QSize> requestedOuter_;
    bool frameKnown_ = false;
    bool formClosed_ = false;
    bool closingFromSystem_ = false;
};

}  // namespace varo
