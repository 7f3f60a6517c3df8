#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QTabWidget>
#include <QTimer>

#include <functional>

#include "gui/GuiFixture.h"
#include "gui/ScriptedHttp.h"
#include "support/HistoryFixture.h"

namespace varo {
namespace {

// How many slots a button's signal reaches. receivers() is protected; named through a class
// that makes it public, the pointer still designates QObject's own member.
struct PublicReceivers : QAbstractButton {
    using QObject::receivers;
};

int receiversOf(const QAbstractButton* button, const char* signal) {
    int (QObject::*count)(const char*) const = &PublicReceivers::receivers;
    return (button->*count)(signal);
}

class OperationButtonsTest : public test::GuiFixture {
  protected:
    // Three weekly draws up to today.
    void startWithRecentDraws() {
        folder.writeFile(
            "varo.dat",
            test::historyBytes({test::draw(clock.today() - 14, {1, 2, 3, 4, 5, 6, 7, 0}),
                                test::draw(clock.today() - 7, {8, 9, 10, 11, 12, 13, 14, 0}),
                                test::draw(clock.today(), {3, 9, 15, 21, 27, 33, 39, 0})}));
        start();
        // The newest week is not there yet: nothing is stored, and every update asks again.
        http.reply = test::ScriptedHttp::status(500, "Internal Server Error");
        form->setHttpClient(&http);
    }

    std::size_t storedDraws() const { return folder.readFile("varo.dat").size() / 16; }

    test::ScriptedHttp http;
};

TEST_F(OperationButtonsTest, EveryButtonOfThePagesIsConnected) {
    start();
    // Shown on no page and starting nothing.
    const QStringList idle = {"SpeedButton12"};
    int checked = 0;
    for (QAbstractButton* button : window->pages()->findChildren<QAbstractButton*>()) {
        const QString name = button->objectName();
        // Qt's own parts of composite widgets (the tab bar's arrows, a calendar's tools).
        if (name.isEmpty() || name.startsWith("qt_") || name.startsWith("Scroll")) continue;
        if (idle.contains(name)) continue;
        ++checked;
        EXPECT_GT(
            receiversOf(button, SIGNAL(clicked(bool))) + receiversOf(button, SIGNAL(toggled(bool))),
            0)
            << name.toStdString();
    }
    EXPECT_GT(checked, 40);
    // The count sees a button that starts nothing.
    EXPECT_EQ(receiversOf(find<QAbstractButton>("SpeedButton12"), SIGNAL(clicked(bool))), 0);
}

TEST_F(OperationButtonsTest, EachButtonRunsItsOperation) {
    startWithRecentDraws();
    struct Case {
        const char* button;
        int page;
        std::function<void()> ran;  // checks that the operation ran
    };
    const auto titled = [this](const char* title) {
        return [this, title] {
            ASSERT_FALSE(dialogTitles.isEmpty());
            EXPECT_EQ(dialogTitles.back(), QString::fromUtf8(title));
        };
    };
    const auto updated = [this] { EXPECT_FALSE(http.urls.empty()); };
    const Case cases[] = {
        {"SpeedButton4", 0, titled("Bei wievielen Zahlen Übereinstellung stoppen?")},
        {"SpeedButton15", 0, titled("Speichern unter")},
        {"SpeedButton16", 0, titled("Öffnen")},
        {"SpeedButton3", 0,
         [this] {
             ASSERT_EQ(shell.opened.size(), 1u);
             EXPECT_EQ(shell.opened[0], folder.path() + "Tipp.txt");
             EXPECT_TRUE(folder.exists("Tipp.txt"));
         }},
        {"BitBtn8", 4, titled("Zahlen der Ziehung eingeben")},
        {"BitBtn3", 4, titled("Speichern unter")},
        {"BitBtn6", 4, [this] { EXPECT_EQ(storedDraws(), 2u); }},
        {"BitBtn1", 4, updated},
        {"SpeedButton10", 0, updated},
        // The check date is a week back: the rebuild asks for this week, twice.
        {"BitBtn2", 4,
         [this] {
             EXPECT_TRUE(folder.exists("varo.dat.bak"));
             EXPECT_EQ(http.urls.size(), 2u);
             EXPECT_EQ(storedDraws(), 0u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        window->pages()->setCurrentIndex(c.page);
        dialogTitles.clear();
        http.urls.clear();
        // The update of today finds nothing to ask; the rebuild starts a week back.
        form->DateTimePicker1.date = clock.today() - 7;
        find<QAbstractButton>(c.button)->click();
        QApplication::processEvents();
        c.ran();
    }
}

TEST_F(OperationButtonsTest, TheThresholdQuestionIsWideEnoughForItsTitle) {
    startWithRecentDraws();
    holdDialogs();
    int width = 0;
    int titleWidth = 0;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        poll.stop();
        width = dialog->width();
        titleWidth = dialog->fontMetrics().horizontalAdvance(dialog->windowTitle());
        dialog->reject();
    });
    poll.start();
    find<QAbstractButton>("SpeedButton4")->click();
    EXPECT_GT(titleWidth, 0);
    EXPECT_GT(width, titleWidth);
}

}  // namespace
}  // namespace varo
