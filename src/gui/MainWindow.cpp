#include "gui/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>

#include "gui/ChartPage.h"
#include "gui/DatabasePage.h"
#include "gui/FormBinding.h"
#include "gui/Icons.h"
#include "gui/InternetPage.h"
#include "gui/OptionsPage.h"
#include "gui/PageScaler.h"
#include "gui/TipPage.h"
#include "gui/WidgetFactory.h"
#include "platform/qt/QtUi.h"

namespace varo {
namespace {

constexpr Page kPageOrder[] = {Page::TabSheet1, Page::TabSheet2, Page::TabSheet6,
                               Page::TabSheet5, Page::TabSheet4, Page::TabSheet3};

int tabIndexOf(Page page) {
    for (int i = 0; i < 6; ++i)
        if (kPageOrder[i] == page) return i;
    return 0;
}

// Below this share of the design size the texts would no longer be readable.
constexpr double kSmallestScale = 0.85;

unsigned bitOf(FormPart part) {
    return 1u << static_cast<unsigned>(part);
}

WindowState stateOf(Qt::WindowStates states) {
    if (states & Qt::WindowMinimized) return WindowState::Minimized;
    if (states & (Qt::WindowMaximized | Qt::WindowFullScreen)) return WindowState::Maximized;
    return WindowState::Normal;
}

}  // namespace

// The form counts the window's height with its frame, as the desktop shows it. The frame is
// known only once the desktop has framed the shown window, long after the form's creation took
// the height and applied a stored one; until then the design frame stands in for it. When the
// real frame turns up, the pages have not changed size, so nothing may be rescaled: an outer
// size asked for meanwhile (a stored one) is met again with the real frame, so that it comes
// back unchanged from run to run; otherwise the client area stays as it is and the form's
// heights take the difference of the frames.
MainWindow::MainWindow(TForm1& form, QWidget* parent)
    : QMainWindow(parent),
      form_(form),
      frame_(kDesignOuterWidth - kDesignClientWidth, kDesignOuterHeight - kDesignClientHeight) {
    setObjectName("Form1");
    setWindowTitle(QString::fromUtf8("Morvelts Varo - Kenner für die Auswahlwette 6 aus 45"));

    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageControl1");
    pages_->setAccessibleName("Seiten");
    // Five tabs share 527 pixels; the style's wide padding would push the last one out of view.
    pages_->setStyleSheet("QTabBar::tab { padding: 4px 7px; }");

    const FormBinding<TForm1>::Runner runner = [this](const std::function<void()>& handler) {
        run(handler);
    };
    auto add = [this](FormPage* page, const char* caption) {
        formPages_.push_back(page);
        pages_->addTab(page, QString::fromUtf8(caption));
    };
    add(new TipPage(form_, runner), "Lottotipp");
    auto* lastDraw = new QWidget;
    lastDraw->setObjectName("TabSheet2");
    pages_->addTab(lastDraw, "Zahlen der letzten Ziehung");
    pages_->setTabVisible(1, false);
    add(new OptionsPage(form_, runner), "Berechnungs-Optionen");
    add(new ChartPage(form_, runner), "Diagramm");
    add(new DatabasePage(form_, runner), "Datenbank");
    add(new InternetPage(form_, runner), "Internet-Optionen");
    setCentralWidget(pages_);
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0 && index < 6) form_.activePage = kPageOrder[index];
    });

    buildStatusBar();
    refreshTimer_ = new QTimer(this);
    refreshTimer_->setSingleShot(true);
    connect(refreshTimer_, &QTimer::timeout, this, [this] { flushPendingRefresh(); });
    scaler_ = std::make_unique<PageScaler>(pages_);

    resize(kDesignClientWidth, kDesignClientHeight);
    move(366, 200);
    updateMinimumSize();

    form_.setChangeListener([this](FormPart part) { refresh(part); });
    refresh(FormPart::All);

    // The end of the desktop session closes the window like a termination signal; a quit
    // that closed no window still writes the settings.
#ifndef QT_NO_SESSIONMANAGER
    connect(
        qApp, &QGuiApplication::commitDataRequest, this, [this] { closeFromSystem(); },
        Qt::DirectConnection);
#endif
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { runFormClose(); });
}

MainWindow::~MainWindow() {
    form_.setChangeListener(nullptr);
}

void MainWindow::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar1");
    bar->setSizeGripEnabled(false);
    const char* descriptions[] = {"Status", "Meldung"};
    for (int i = 0; i < 2; ++i) {
        QLabel* panel = widgets::plainLabel(bar);
        panel->setAccessibleDescription(descriptions[i]);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        statusPanels_[i] = panel;
    }
    // Wide enough for the progress texts; a longer notice ("Antwort für 06.11.2022 nicht
    // lesbar", a server's reason text) widens it up to a limit.
    statusPanels_[0]->setMinimumWidth(150);
    statusPanels_[0]->setMaximumWidth(300);
    statusPanels_[1]->setMinimumWidth(50);
    // The update runs from the tip page and at the start as well as from the page
    // "Datenbank": its stop button stands beside its progress wherever the player is. Escape
    // stops it too.
    statusStop_ = widgets::imageButton(bar, "StatusStopButton", icons::stop(),
                                       "Stoppt das Einlesen", {0, 0, 22, 22});
    statusStop_->setVisible(false);
    // No taller than the panels: the status bar keeps its height, hidden button or not.
    const int side = statusPanels_[0]->sizeHint().height();
    statusStop_->setFixedSize(side, side);
    statusStop_->setIconSize(QSize(side - 6, side - 6));
    connect(statusStop_, &QToolButton::clicked, this,
            [this] { run([this] { form_.SpeedButton8Click(); }); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
        if (form_.SpeedButton8Visible) run([this] { form_.SpeedButton8Click(); });
    });
    bar->addWidget(statusStop_);
    bar->addWidget(statusPanels_[0]);
    bar->addWidget(statusPanels_[1], 1);
}

void MainWindow::runFormCreate() {
    reportWindowSize();
    const int outerHeight = form_.windowHeight;
    run([this, outerHeight] { form_.FormCreate(outerHeight); });
}

bool MainWindow::startUp() {
    runFormCreate();
    if (formClosed_) return false;
    show();
    // At the first turn of the event loop; the update hands the window its events while it
    // waits for the server, so the window is painted at once.
    QTimer::singleShot(0, this, [this] {
        if (!formClosed_) run([this] { form_.FormShow(); });
    });
    return true;
}

void MainWindow::showInFront() {
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

void MainWindow::scalePages(double ratio) {
    scaler_->scaleBy(ratio);
    // The minimum follows the scaled pages. On the shown window a resize it forces would reach
    // the form before the form has taken the height it is scaling for: so only afterwards.
    if (isVisible())
        QTimer::singleShot(0, this, [this] { updateMinimumSize(); });
    else
        updateMinimumSize();
}

QSize MainWindow::outerSize() const {
    return size() + frame_;
}

void MainWindow::resizeOuter(int outerWidth, int outerHeight) {
    // Never below the minimum, so that the size the form is told is the one the window takes.
    const QSize client = (QSize(outerWidth, outerHeight) - frame_).expandedTo(minimumSize());
    resize(client);
    form_.windowWidth = client.width() + frame_.width();
    form_.windowHeight = client.height() + frame_.height();
    // Met again with the real frame: the width as asked, since a minimum that held the design
    // frame may not hold the real one; the height as taken, since the form counts with it.
    if (!frameKnown_) requestedOuter_ = QSize(outerWidth, form_.windowHeight);
}

bool MainWindow::takeUpFrame() {
    // Qt counts no frame until the desktop has framed the window.
    if (!isVisible() || !windowHandle()) return false;
    const QMargins margins = windowHandle()->frameMargins();
    if (margins.isNull()) return false;
    frameKnown_ = true;
    const QSize frame(margins.left() + margins.right(), margins.top() + margins.bottom());
    if (frame == frame_) return false;
    const int heightChange = frame.height() - frame_.height();
    frame_ = frame;
    if (requestedOuter_) {
        const QSize outer = *requestedOuter_;
        requestedOuter_.reset();
        resizeOuter(outer.width(), outer.height());
        return true;
    }
    form_.Groesse += heightChange;
    reportWindowSize();
    return false;
}

void MainWindow::reportWindowSize() {
    const QSize outer = outerSize();
    form_.windowWidth = outer.width();
    form_.windowHeight = outer.height();
    form_.windowState = stateOf(windowState());
}

void MainWindow::updateMinimumSize() {
    // The pages keep their proportions, so the window may be no narrower than the scaled
    // pages, and the tabs must all fit beside each other.
    const double factor = scaler_->factor();
    const int tabsWidth = pages_->tabBar()->sizeHint().width() + 8;
    int width = std::max(static_cast<int>(std::ceil(kDesignClientWidth * factor)), tabsWidth);
    // A maximised window filling a narrow screen would be pushed out of its state by a wider
    // minimum; there the pages are cut at the right instead.
    const QScreen* shown = screen();
    if (shown && (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        width = std::min(width, shown->availableGeometry().width() - frame_.width());
    const int height = static_cast<int>(std::ceil(kDesignClientHeight * kSmallestScale));
    setMinimumSize(width, height);
}

void MainWindow::run(const std::function<void()>& handler) {
    runShowingErrors(this, handler);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    runFormClose();
    event->accept();
}

void MainWindow::runFormClose() {
    if (formClosed_) return;
    formClosed_ = true;
    form_.windowState = stateOf(windowState());
    run([this] { form_.FormClose(); });
}

void MainWindow::closeFromSystem() {
    if (!closingFromSystem_) {
        closingFromSystem_ = true;
        qApp->installEventFilter(this);
    }
    // A modal dialog blocks the window's closing; the handler that opened it goes on with the
    // dialog's cancel answer.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog && dialog->isVisible()) dialog->reject();
    }
    close();
    // The quit that follows the last window is called off by the next dialog the running
    // handler shows; this one is not. It does nothing before the event loop runs.
    QCoreApplication::quit();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (closingFromSystem_ && event->type() == QEvent::Show) {
        // Once its loop runs, a dialog opened while the program ends is cancelled at once.
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog && dialog->isWindow())
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The asked-for size comes with a resize of its own; this one may still show the old one.
    if (takeUpFrame()) return;
    // Another height than the one asked for: someone else sized the window since.
    if (requestedOuter_ && outerSize().height() != requestedOuter_->height())
        requestedOuter_.reset();
    reportWindowSize();
    const int outerHeight = form_.windowHeight;
    run([this, outerHeight] { form_.FormResize(outerHeight); });
    // After the form took the new height: a width the minimum forces changes no height.
    updateMinimumSize();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    takeUpFrame();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    takeUpFrame();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        takeUpFrame();
        reportWindowSize();
    }
}

void MainWindow::refresh(FormPart part) {
    switch (part) {
        case FormPart::Page:
            refreshPage();
            return;
        case FormPart::Status:
            // The generator sets a status text for every candidate, thousands a second; the
            // panels take the newest text when the window is painted next.
            deferRefresh(part);
            return;
        case FormPart::Options:
        case FormPart::DrawLines:
            // The update moves the check date and shows every draw it fetches, hundreds of
            // weeks a second from a near server.
            if (!form_.BitBtn1Enabled) {
                deferRefresh(part);
                return;
            }
            break;
        case FormPart::All:
            pendingParts_ = 0;
            statusStop_->setVisible(form_.SpeedButton8Visible);
            refreshStatus();
            refreshPage();
            break;
        default:
            break;
    }
    for (FormPage* page : formPages_)
        page->refresh(part);
}

void MainWindow::deferRefresh(FormPart part) {
    pendingParts_ |= bitOf(part);
    if (refreshTimer_->isActive()) return;
    qint64 wait = 0;
    if (!form_.BitBtn1Enabled && sinceRefresh_.isValid())
        wait = std::max<qint64>(0, kFrameMilliseconds - sinceRefresh_.elapsed());
    refreshTimer_->start(static_cast<int>(wait));
}

void MainWindow::flushPendingRefresh() {
    const unsigned pending = std::exchange(pendingParts_, 0u);
    if (pending == 0) return;
    sinceRefresh_.start();
    if (pending & bitOf(FormPart::Status)) refreshStatus();
    for (const FormPart part : {FormPart::Options, FormPart::DrawLines})
        if (pending & bitOf(part))
            for (FormPage* page : formPages_)
                page->refresh(part);
}

void MainWindow::refreshStatus() {
    for (std::size_t i = 0; i < statusPanels_.size(); ++i) {
        const QString text = QString::fromStdString(form_.statusPanel(i));
        statusPanels_[i]->setText(text);
        // The whole text where the panel cuts it off. A tool tip is always read as markup
        // when it looks like some: the text goes in escaped, so it shows as it is.
        statusPanels_[i]->setToolTip(text.isEmpty() ? QString()
                                                    : "<p style='white-space:pre'>" +
                                                          text.toHtmlEscaped() + "</p>");
    }
}

void MainWindow::refreshPage() {
    const QSignalBlocker block(pages_);
    pages_->setCurrentIndex(tabIndexOf(form_.activePage));
}

}  // namespace varo
