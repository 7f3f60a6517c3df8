#include <QAbstractButton>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>

#include "gui/GuiFixture.h"
#include "gui/QtDates.h"
#include "gui/ScriptedHttp.h"
#include "platform/curl/CurlHttpClient.h"
#include "retrieval/RawServer.h"
#include "retrieval/ResultsRequest.h"
#include "retrieval/RoutingClient.h"
#include "support/HistoryFixture.h"

namespace varo {
namespace {

class UpdateViewTest : public test::GuiFixture {
  protected:
    // A history whose one draw lies the given number of weeks before today; the window shows
    // the page "Datenbank".
    void startWeeksBehind(int weeks) {
        folder.writeFile("varo.dat",
                         test::historyBytes({test::draw(clock.today() - 7.0 * weeks,
                                                        {3, 17, 22, 28, 33, 41, 12, 0})}));
        start();
        network.target = &http;
        window->pages()->setCurrentIndex(4);
        QApplication::processEvents();
    }

    std::size_t storedDraws() const { return folder.readFile("varo.dat").size() / 16; }

    QLabel* statusPanel(int index) const {
        return window->statusBar()->findChildren<QLabel*>()[index];
    }

    // A click of the user's mouse, delivered when the window next handles its events.
    static void postClick(QWidget* widget) {
        const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
        const QPointF global = widget->mapToGlobal(at);
        QCoreApplication::postEvent(
            widget, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                    Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(
            widget, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                    Qt::NoButton, Qt::NoModifier));
    }

    test::ScriptedHttp http;
};

TEST_F(UpdateViewTest, BothStartButtonsShowTheRunningUpdateAndItsEnd) {
    for (const char* start : {"BitBtn1", "SpeedButton10"}) {
        SCOPED_TRACE(start);
        startWeeksBehind(3);
        auto* update = find<QAbstractButton>("BitBtn1");
        auto* tipUpdate = find<QAbstractButton>("SpeedButton10");
        auto* stop = find<QAbstractButton>("SpeedButton8");
        int requests = 0;
        http.urls.clear();
        http.duringRequest = [&] {
            ++requests;
            EXPECT_FALSE(update->isEnabled());
            EXPECT_FALSE(tipUpdate->isEnabled());
            EXPECT_TRUE(stop->isVisible());
            EXPECT_TRUE(stop->isChecked());
            EXPECT_NE(QApplication::overrideCursor(), nullptr);
        };
        find<QAbstractButton>(start)->click();

        EXPECT_EQ(requests, 3);
        EXPECT_EQ(storedDraws(), 4u);
        EXPECT_TRUE(update->isEnabled());
        EXPECT_TRUE(tipUpdate->isEnabled());
        EXPECT_FALSE(stop->isVisible());
        EXPECT_FALSE(stop->isChecked());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // The newest draw is selected and shown on both pages.
        const QString line = QString::fromStdString(form->Label29);
        EXPECT_TRUE(line.contains(dateFromSerial(clock.today()).toString("dd.MM.yy")))
            << line.toStdString();
        EXPECT_EQ(find<QLabel>("Label29")->text(), line);
        EXPECT_EQ(find<QLabel>("Label35")->text(), line);
        EXPECT_EQ(statusPanel(1)->text(),
                  QString::fromUtf8("Keine Gewähr für die Richtigkeit der Zahlen!"));
    }
}

TEST_F(UpdateViewTest, StatusAndCheckDateArePaintedWhileTheServerIsSlow) {
    startWeeksBehind(4);
    auto* picker = find<QDateEdit>("DateTimePicker1");
    QStringList panels;
    QList<QDate> shown;
    QList<QDate> asked;
    http.duringRequest = [&] {
        panels << statusPanel(0)->text();
        shown << picker->date();
        asked << dateFromSerial(form->DateTimePicker1.date);
        // Longer than a frame: every request is painted before it goes out.
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    };
    find<QAbstractButton>("BitBtn1")->click();
    ASSERT_EQ(panels.size(), 4);
    EXPECT_EQ(panels, QStringList(4, "Loading"));
    EXPECT_EQ(shown, asked);
    EXPECT_EQ(statusPanel(0)->text(), "Received 21 bytes");
}

TEST_F(UpdateViewTest, AFastUpdateIsShownAtMostAboutThirtyTimesASecond) {
    startWeeksBehind(600);
    auto* picker = find<QDateEdit>("DateTimePicker1");
    QLabel* panel = statusPanel(0);
    int pickerChanges = 0;
    int panelChanges = 0;
    QDate lastDate = picker->date();
    QString lastText = panel->text();
    http.duringRequest = [&] {
        pickerChanges += picker->date() != std::exchange(lastDate, picker->date());
        panelChanges += panel->text() != std::exchange(lastText, panel->text());
    };
    QElapsedTimer elapsed;
    elapsed.start();
    find<QAbstractButton>("BitBtn1")->click();
    const qint64 frames = elapsed.elapsed() / 33;
    ASSERT_EQ(http.urls.size(), 600u);
    // Twice a frame at most: one refresh, and one repaint followed by a second.
    EXPECT_LE(pickerChanges, 3 * frames + 4) << frames << " frames";
    EXPECT_LE(panelChanges, 3 * frames + 4) << frames << " frames";
}

TEST_F(UpdateViewTest, StopButtonClickReachesTheRunningUpdate) {
    startWeeksBehind(10);
    auto* stop = find<QAbstractButton>("SpeedButton8");
    http.duringRequest = [&] {
        if (http.urls.size() == 3) postClick(stop);
    };
    find<QAbstractButton>("BitBtn1")->click();
    // The week under way is finished and stored, then the update ends.
    EXPECT_EQ(http.urls.size(), 3u);
    EXPECT_EQ(storedDraws(), 4u);
    EXPECT_FALSE(stop->isVisible());
    EXPECT_TRUE(find<QAbstractButton>("BitBtn1")->isEnabled());
}

TEST_F(UpdateViewTest, ClosingTheWindowEndsTheRunningUpdate) {
    startWeeksBehind(10);
    http.duringRequest = [&] {
        if (http.urls.size() == 2)
            QMetaObject::invokeMethod(window.get(), &QWidget::close, Qt::QueuedConnection);
    };
    find<QAbstractButton>("BitBtn1")->click();
    EXPECT_TRUE(window->formClosed());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(http.urls.size(), 2u);
    EXPECT_EQ(storedDraws(), 3u);
}

TEST_F(UpdateViewTest, KeyboardUserStopsTheUpdateWithTheKeyThatStartedIt) {
    startWeeksBehind(10);
    auto* update = find<QAbstractButton>("BitBtn1");
    update->setFocus();
    QApplication::processEvents();
    http.duringRequest = [&] {
        if (http.urls.size() == 2) {
            // The focus left the disabled start button for the stop button.
            EXPECT_EQ(QApplication::focusWidget(), find<QWidget>("SpeedButton8"));
            if (QWidget* focus = QApplication::focusWidget()) {
                QCoreApplication::postEvent(
                    focus, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
                QCoreApplication::postEvent(
                    focus, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " "));
            }
        }
    };
    QTest::keyClick(update, Qt::Key_Space);
    EXPECT_EQ(http.urls.size(), 2u);
    EXPECT_FALSE(form->SpeedButton8Visible);
}

// The program's start against a server that takes the connection and never answers: the
// window is up at once, keeps handling its events, and its stop button ends the wait.
TEST_F(UpdateViewTest, ASilentServerCannotKeepTheWindowAwayOrFrozenAtTheStart) {
    folder.writeFile(
        "varo.dat",
        test::historyBytes({test::draw(clock.today() - 21, {3, 17, 22, 28, 33, 41, 12, 0})}));
    test::RawServer silent([](const std::string&) { return std::nullopt; });
    CurlHttpClient curl;
    test::RoutingClient client(curl, kResultsServer, silent.base());
    create();
    network.target = &client;
    // The window opens on the tip page: the stop button stands in the status bar.
    auto* stop = find<QAbstractButton>("StatusStopButton");

    QElapsedTimer since;
    since.start();
    qint64 exposedAt = -1;
    qint64 stopClickedAt = -1;
    qint64 endedAt = -1;
    qint64 lastTick = -1;
    qint64 longestGap = 0;
    bool stopSeen = false;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = since.elapsed();
        // While the update waits for the server: the window's creation before it is no wait.
        if (stopClickedAt < 0 && !client.urls.empty() && lastTick >= 0)
            longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
        if (exposedAt < 0 && window->windowHandle() && window->windowHandle()->isExposed())
            exposedAt = now;
        stopSeen = stopSeen || (stop->isVisible() && !client.urls.empty());
        if (stopClickedAt < 0 && now > 600 && stop->isVisible()) {
            stopClickedAt = now;
            postClick(stop);
        }
        if (stopClickedAt >= 0 && endedAt < 0 && !form->SpeedButton8Visible) endedAt = now;
    });
    ticker.start();

    ASSERT_TRUE(window->startUp());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return endedAt >= 0 && form->BitBtn1Enabled; }, 10000));

    std::printf(
        "[ measured ] window exposed after %lld ms; longest gap between ticks %lld ms; "
        "stop took %lld ms\n",
        static_cast<long long>(exposedAt), static_cast<long long>(longestGap),
        static_cast<long long>(endedAt - stopClickedAt));
    EXPECT_GE(exposedAt, 0);
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
    // The window's creation itself takes longer under the sanitizers.
    EXPECT_LT(exposedAt, 500);
#endif
    EXPECT_TRUE(stopSeen);
    EXPECT_LT(longestGap, 100);
    EXPECT_LT(endedAt - stopClickedAt, 200);
    EXPECT_EQ(client.urls.size(), 1u);
    EXPECT_EQ(statusPanel(0)->text(), "Einlesen gestoppt");
    EXPECT_EQ(storedDraws(), 1u);
    EXPECT_FALSE(stop->isVisible());
    EXPECT_EQ(window->pages()->currentIndex(), 0);
}

TEST_F(UpdateViewTest, EscapeStopsAnUpdateThatWaitsForTheServer) {
    test::RawServer silent([](const std::string&) { return std::nullopt; });
    CurlHttpClient curl;
    test::RoutingClient client(curl, kResultsServer, silent.base());
    startWeeksBehind(2);
    network.target = &client;
    window->activateWindow();
    QTimer::singleShot(300, [&] {
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(focus, Qt::Key_Escape);
    });
    QElapsedTimer took;
    took.start();

    find<QAbstractButton>("SpeedButton10")->click();

    EXPECT_LT(took.elapsed(), 1000);
    EXPECT_EQ(statusPanel(0)->text(), "Einlesen gestoppt");
    EXPECT_EQ(storedDraws(), 1u);
}

// What a server says is shown as it is: a reason text with markup is neither formatted nor
// followed to the files it names.
TEST_F(UpdateViewTest, AReasonTextWithMarkupShowsAsPlainText) {
    test::RawServer server([](const std::string&) {
        return test::RawServer::reply("404 <b>x</b> <img src=\"file:///dev/zero\">", "");
    });
    CurlHttpClient curl;
    test::RoutingClient client(curl, kResultsServer, server.base());
    startWeeksBehind(1);
    network.target = &client;

    find<QAbstractButton>("BitBtn1")->click();

    QLabel* panel = statusPanel(0);
    EXPECT_EQ(panel->text(), "Failed : 404 <b>x</b> <img src=\"file:///dev/zero\">");
    EXPECT_EQ(panel->textFormat(), Qt::PlainText);
    // The tool tip with the whole text shows the markup as text too.
    EXPECT_TRUE(panel->toolTip().contains("&lt;img src=&quot;file:///dev/zero&quot;&gt;"))
        << panel->toolTip().toStdString();
    EXPECT_FALSE(panel->toolTip().contains("<img"));
    // Painting it reads no file: as markup the image would be read until memory runs out.
    EXPECT_FALSE(panel->grab().isNull());
    EXPECT_EQ(storedDraws(), 1u);
}

}  // namespace
}  // namespace varo
