#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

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
        network.target = &http;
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
        bool weekMissing = false;   // the newest draw is not stored yet
    };
    const auto titled = [this](const char* title) {
        return [this, title] {
            ASSERT_FALSE(dialogTitles.isEmpty());
            EXPECT_EQ(dialogTitles.back(), QString::fromUtf8(title));
        };
    };
    const auto asked = [this](const char* title) {
        return [this, title] { EXPECT_TRUE(dialogTitles.contains(QString::fromUtf8(title))); };
    };
    const auto updated = [this] { EXPECT_FALSE(http.urls.empty()); };
    const Case cases[] = {
        {"SpeedButton4", 0, asked("Bei wievielen Zahlen Übereinstellung stoppen?")},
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
        // Both ask first; the dialog closer's answer is No.
        {"BitBtn6", 4,
         [&] {
             titled("Ziehung löschen")();
             EXPECT_EQ(storedDraws(), 3u);
         }},
        {"BitBtn1", 4, updated, true},
        {"SpeedButton10", 0, updated, true},
        {"BitBtn2", 4,
         [&] {
             titled("Datenbank neu anlegen")();
             EXPECT_FALSE(folder.exists("varo.dat.bak"));
             EXPECT_TRUE(http.urls.empty());
             EXPECT_EQ(storedDraws(), 1u);  // as the update cases left it
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        window->pages()->setCurrentIndex(c.page);
        dialogTitles.clear();
        http.urls.clear();
        if (c.weekMissing)
            folder.writeFile(
                "varo.dat",
                test::historyBytes({test::draw(clock.today() - 7, {8, 9, 10, 11, 12, 13, 14, 0})}));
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
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        if (!dialog) {
            modal->close();  // the search's closing message
            return;
        }
        width = dialog->width();
        titleWidth = dialog->fontMetrics().horizontalAdvance(dialog->windowTitle());
        dialog->reject();
    });
    poll.start();
    find<QAbstractButton>("SpeedButton4")->click();
    EXPECT_GT(titleWidth, 0);
    EXPECT_GT(width, titleWidth);
}

// The questions before a draw or the whole history is thrown away: No is the answer Enter
// gives and where the focus rests; Yes does it.
TEST_F(OperationButtonsTest, DestroyingAsksWithNoAsTheDefaultAnswer) {
    startWithRecentDraws();
    holdDialogs();
    window->pages()->setCurrentIndex(4);
    struct Seen {
        QString title;
        QString text;
        bool noIsDefault = false;
        bool focusOnNo = false;
    };
    std::vector<Seen> seen;
    bool answerYes = false;
    QTimer answerer;
    answerer.setInterval(5);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        QAbstractButton* no = box->button(QMessageBox::No);
        if (!no) {
            box->close();
            return;
        }
        // The box's own focus: the window system may activate it a moment later.
        seen.push_back({box->windowTitle(), box->text(),
                        box->defaultButton() == static_cast<QPushButton*>(no),
                        box->focusWidget() == no});
        if (answerYes)
            box->button(QMessageBox::Yes)->click();
        else
            QTest::keyClick(box, Qt::Key_Return);
    });
    answerer.start();

    const auto before = folder.readFile("varo.dat");
    for (const char* button : {"BitBtn6", "BitBtn2"})
        find<QAbstractButton>(button)->click();  // Enter: No
    EXPECT_EQ(folder.readFile("varo.dat"), before);
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen) {
        SCOPED_TRACE(s.title.toStdString());
        EXPECT_TRUE(s.noIsDefault);
        EXPECT_TRUE(s.focusOnNo);
    }
    EXPECT_EQ(seen[0].title, QString::fromUtf8("Ziehung löschen"));
    EXPECT_TRUE(seen[0].text.startsWith(QString::fromUtf8("Ziehung vom ")));
    EXPECT_EQ(seen[1].text.left(22), QString::fromUtf8("Alle 3 Ziehungen werde"));

    answerYes = true;
    find<QAbstractButton>("BitBtn6")->click();
    EXPECT_EQ(storedDraws(), 2u);
    // The rebuild finds no draw on the server: the old draws come back.
    form->DateTimePicker1.date = clock.today() - 7;
    find<QAbstractButton>("BitBtn2")->click();
    EXPECT_EQ(storedDraws(), 2u);
    EXPECT_EQ(http.urls.size(), 2u);
    EXPECT_TRUE(folder.exists("varo.dat.bak"));
    // The status bar takes the text at its next refresh, within a frame.
    QLabel* notice = window->statusBar()->findChildren<QLabel*>()[1];
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return notice->text() ==
                   QString::fromUtf8(
                       "Neuaufbau abgebrochen, die bisherigen Ziehungen bleiben erhalten");
        },
        1000))
        << notice->text().toStdString();
}

}  // namespace
}  // namespace varo
