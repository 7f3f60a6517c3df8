#include "gui/MainWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <cmath>

#include "gui/ChartPage.h"
#include "gui/DatabasePage.h"
#include "gui/FormBinding.h"
#include "gui/InternetPage.h"
#include "gui/OptionsPage.h"
#include "gui/PageScaler.h"
#include "gui/TipPage.h"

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

}  // namespace

MainWindow::MainWindow(TForm1& form, QWidget* parent) : QMainWindow(parent), form_(form) {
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
    scaler_ = std::make_unique<PageScaler>(pages_);

    resize(kDesignClientWidth, kDesignClientHeight);
    move(366, 200);
    updateMinimumSize();

    form_.setChangeListener([this](FormPart part) { refresh(part); });
    refresh(FormPart::All);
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
        auto* panel = new QLabel(bar);
        panel->setAccessibleDescription(descriptions[i]);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        statusPanels_[i] = panel;
    }
    statusPanels_[0]->setFixedWidth(150);
    statusPanels_[1]->setMinimumWidth(50);
    bar->addWidget(statusPanels_[0]);
    bar->addWidget(statusPanels_[1], 1);
}

void MainWindow::scalePages(double ratio) {
    scaler_->scaleBy(ratio);
}

void MainWindow::updateMinimumSize() {
    // The pages keep their proportions, so the window may be no narrower than the scaled
    // pages, and the tabs must all fit beside each other.
    const double factor = scaler_->factor();
    const int tabsWidth = pages_->tabBar()->sizeHint().width() + 8;
    const int width = std::max(static_cast<int>(std::ceil(kDesignClientWidth * factor)), tabsWidth);
    const int height = static_cast<int>(std::ceil(kDesignClientHeight * kSmallestScale));
    setMinimumSize(width, height);
}

void MainWindow::run(const std::function<void()>& handler) {
    runShowingErrors(this, handler);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    run([this] { form_.FormClose(); });
    event->accept();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    run([this] { form_.FormResize(height()); });
    // After the form took the new height: a width the minimum forces changes no height.
    updateMinimumSize();
}

void MainWindow::refresh(FormPart part) {
    switch (part) {
        case FormPart::Page:
            refreshPage();
            return;
        case FormPart::Status:
            // The generator sets a status text for every candidate, thousands a second; the
            // panels take the newest text when the window is painted next.
            if (!statusPending_) {
                statusPending_ = true;
                QTimer::singleShot(0, this, [this] { flushPendingRefresh(); });
            }
            return;
        case FormPart::All:
            refreshStatus();
            refreshPage();
            break;
        default:
            break;
    }
    for (FormPage* page : formPages_)
        page->refresh(part);
}

void MainWindow::flushPendingRefresh() {
    if (!statusPending_) return;
    statusPending_ = false;
    refreshStatus();
}

void MainWindow::refreshStatus() {
    for (std::size_t i = 0; i < statusPanels_.size(); ++i)
        statusPanels_[i]->setText(QString::fromStdString(form_.statusPanels[i]));
}

void MainWindow::refreshPage() {
    const QSignalBlocker block(pages_);
    pages_->setCurrentIndex(tabIndexOf(form_.activePage));
}

}  // namespace varo
