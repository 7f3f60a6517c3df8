/*
 * Tests the draw entry dialog named Form3. It is reached two ways: by clicking BitBtn8 on the
 * window's page at index 4, or directly through DrawEntryDialog::showModal with a preset TForm3.
 * The tests cover focus order and the sorted stored record, Escape leaving the history file
 * untouched, the preset layout and spin ranges, the result for each way out, and refusal of
 * numbers that make no draw. whenShown polls until the dialog is modal and holds the focus, then
 * runs the test's key presses inside its modal loop. giveUp_ closes any modal window every ten
 * seconds so a failed check cannot block the run.
 */
#include <QAbstractButton>
#include <QDateEdit>
#include <QLabel>
#include <QMessageBox>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <array>
#include <functional>

#include "app/TForm3.h"
#include "gui/DrawEntryDialog.h"
#include "gui/GuiFixture.h"
#include "gui/QtDates.h"
#include "support/HistoryFixture.h"

namespace varo {
namespace {

// Used as Datum values. Adding 3 to k28Oct1962 gives the 31.10.1962 checked later, so Datum counts
// days.
constexpr double k21Oct1962 = 22940;
constexpr double k28Oct1962 = 22947;

class DrawEntryDialogTest : public test::GuiFixture {
  protected:
    DrawEntryDialogTest() {
        holdDialogs();
        // A dialog left open by a failing check would hold the test for ever.
        QObject::connect(&giveUp_, &QTimer::timeout, [] {
            if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
        });
        giveUp_.start(10000);
    }

    // Two draws; the last one carries an eighth byte of 3.
    void startWithTwoDraws() {
        // Each record takes 16 bytes, so this file is 32 bytes, which the last test checks has not
        // grown.
        folder.writeFile("varo.dat", test::historyBytes(
                                         {test::draw(k21Oct1962, {2, 8, 14, 20, 26, 32, 38, 3}),
                                          test::draw(k28Oct1962, {3, 17, 22, 28, 33, 41, 12, 3})}));
        start();
        window->pages()->setCurrentIndex(4);
    }

    // Runs the user's doings on the draw entry dialog once it is shown and has the focus.
    void whenShown(std::function<void(QDialog*)> user) {
        // Parented to giveUp_, so a poll whose dialog never appears is deleted with the fixture.
        // The 5 ms interval keeps the wait short.
        auto* poll = new QTimer(&giveUp_);
        poll->setInterval(5);
        // Focus must already be inside the dialog, because the users type into
        // QApplication::focusWidget(). Stopping and deleteLater make the user steps run once.
        QObject::connect(poll, &QTimer::timeout, poll, [poll, user] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog->objectName() != "Form3") return;
            const QWidget* focus = QApplication::focusWidget();
            if (!focus || focus->window() != dialog) return;
            poll->stop();
            poll->deleteLater();
            user(dialog);
        });
        poll->start();
    }

    // Empty when no widget has focus, so a missing focus shows up as "" in focusOrder.
    static QString focusName() {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    }

    // Types into the field the focus is in, then moves on with Tab, as a person's keys go.
    static void typeAndTab(const char* text) {
        // Both calls go to the field that has focus; Tab then moves focus on, so the next call to
        // typeAndTab types into the following field.
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }

  private:
    QTimer giveUp_;
};

TEST_F(DrawEntryDialogTest, KeyboardEntryThroughEingebenStoresTheSortedDraw) {
    startWithTwoDraws();
    QStringList focusOrder;
    whenShown([&](QDialog*) {
        focusOrder << focusName();
        // Three days on: 31.10.1962, later than the last draw.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        // Tab steps through the date's month and year before it leaves the picker.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The six numbers go in unsorted (12, 5, 40, 7, 33, 1) and Zusatzzahl is 9. The stored
        // record expects 1, 5, 7, 12, 33, 40.
        for (const char* number : {"12", "5", "40", "7", "33", "1", "9"}) {
            focusOrder << focusName();
            typeAndTab(number);
        }
        focusOrder << focusName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        focusOrder << focusName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        focusOrder << focusName();
        // After two Tabs past the buttons, focus is back on the date picker, and Return there
        // still confirms the dialog.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    // Blocks in the dialog's modal loop, where the whenShown steps run; it returns once the dialog
    // closes.
    find<QAbstractButton>("BitBtn8")->click();

    EXPECT_EQ(focusOrder,
              (QStringList{"DateTimePicker1", "UpDown1", "UpDown2", "UpDown3", "UpDown4", "UpDown5",
                           "UpDown6", "UpDown7", "BitBtn1", "BitBtn2", "DateTimePicker1"}));
    const auto records = form->history().scan();
    ASSERT_EQ(records.size(), 3u);
    const DrawRecord& entered = records.back();
    EXPECT_EQ(entered.Datum, k28Oct1962 + 3);
    EXPECT_EQ(entered.Zahlen, (std::array<std::uint8_t, 6>{1, 5, 7, 12, 33, 40}));
    EXPECT_EQ(entered.Zusatzzahl, 9);
    // No key reaches field 8, yet the record's Superzahl is 3, the eighth byte both history draws
    // carry.
    EXPECT_EQ(entered.Superzahl, 3);
    // The new draw is the current one.
    EXPECT_EQ(find<QDateEdit>("DateTimePicker1")->date(), QDate(1962, 10, 31));
    // The label shows a two-digit year, so it is matched on "31.10.62".
    EXPECT_TRUE(find<QLabel>("Label29")->text().contains("31.10.62"));
}

TEST_F(DrawEntryDialogTest, EscapeCancelsAndTheLastDrawIsSelected) {
    startWithTwoDraws();
    const auto before = folder.readFile("varo.dat");
    // The picker is set to the earlier draw so the check below can show that cancelling moves it
    // to the last draw, 28.10.1962.
    form->DateTimePicker1.date = k21Oct1962;
    whenShown([](QDialog* dialog) {
        QTest::keyClicks(QApplication::focusWidget(), "9");
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    find<QAbstractButton>("BitBtn8")->click();
    // The "9" typed before Escape reaches nothing on disk; the file bytes are unchanged.
    EXPECT_EQ(folder.readFile("varo.dat"), before);
    EXPECT_EQ(find<QDateEdit>("DateTimePicker1")->date(), QDate(1962, 10, 28));
}

TEST_F(DrawEntryDialogTest, ShowsThePresetDrawAsDesigned) {
    startWithTwoDraws();
    TForm3 entry;
    // The eighth value is 0. Field 8 ranges 1 to 10, and the spin box holds the value at 1, as the
    // preset table shows.
    entry.presetFrom(test::draw(k28Oct1962, {3, 17, 22, 28, 33, 41, 12, 0}));
    whenShown([&](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Zahlen der Ziehung eingeben");
        EXPECT_EQ(dialog->size(), QSize(455, 86));
        EXPECT_EQ(dialog->font().pixelSize(), 11);
        EXPECT_EQ(dialog->parentWidget(), window.get());
        EXPECT_EQ(dialog->findChild<QDateEdit*>("DateTimePicker1")->date(), QDate(1962, 10, 28));
        EXPECT_EQ(dialog->findChild<QDateEdit*>("DateTimePicker1")->accessibleName(),
                  "Datum der Ziehung");
        // Index 0 is unused so that preset[i] matches field UpDown i.
        const int preset[] = {0, 3, 17, 22, 28, 33, 41, 12, 1};
        for (int i = 1; i <= 8; ++i) {
            SCOPED_TRACE(i);
            auto* box = dialog->findChild<QSpinBox*>(QString("UpDown%1").arg(i));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->value(), preset[i]);
            // The arrows stay within the range; a number typed outside it is kept to be
            // reported at OK.
            const int lowest = 1;
            // Field 8 runs 1 to 10, the seven others 1 to 45. Stepping past either end leaves the
            // value at that end.
            const int highest = i == 8 ? 10 : 45;
            box->setValue(highest);
            box->stepUp();
            EXPECT_EQ(box->value(), highest);
            box->setValue(lowest);
            box->stepDown();
            EXPECT_EQ(box->value(), lowest);
            box->setValue(preset[i]);
            EXPECT_NE(box->findChild<QLineEdit*>(QString("Edit%1").arg(i)), nullptr);
            // Field 8 stays hidden, and so does its label "S:".
            EXPECT_EQ(box->isVisible(), i != 8);
        }
        EXPECT_EQ(dialog->findChild<QSpinBox*>("UpDown1")->accessibleName(), "1. Zahl");
        EXPECT_EQ(dialog->findChild<QSpinBox*>("UpDown6")->accessibleName(), "6. Zahl");
        EXPECT_EQ(dialog->findChild<QSpinBox*>("UpDown7")->accessibleName(), "Zusatzzahl");
        for (const char* name : {"Label1", "Label2"}) {
            auto* label = dialog->findChild<QLabel*>(name);
            ASSERT_NE(label, nullptr);
            EXPECT_TRUE(label->font().bold());
            EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        }
        EXPECT_EQ(dialog->findChild<QLabel*>("Label1")->text(), "Z:");
        EXPECT_TRUE(dialog->findChild<QLabel*>("Label1")->isVisible());
        EXPECT_EQ(dialog->findChild<QLabel*>("Label2")->text(), "S:");
        EXPECT_FALSE(dialog->findChild<QLabel*>("Label2")->isVisible());
        EXPECT_EQ(dialog->findChild<QAbstractButton*>("BitBtn1")->text(), "Abbrechen");
        EXPECT_EQ(dialog->findChild<QAbstractButton*>("BitBtn2")->text(), "OK");
        dialog->close();
    });
    // Closing by the title bar makes showModal return false and sets Cancel, not Abort.
    EXPECT_FALSE(DrawEntryDialog::showModal(entry, window.get()));
    EXPECT_EQ(entry.modalResult, TForm3::ModalResult::Cancel);
}

TEST_F(DrawEntryDialogTest, EveryWayOutSetsItsResult) {
    startWithTwoDraws();
    struct Case {
        const char* way;
        std::function<void(QDialog*)> user;
        bool ok;
        TForm3::ModalResult result;
    };
    // Enter and OK give Ok. Escape and Abbrechen give Abort. Only the title bar gives Cancel.
    const Case cases[] = {
        {"Enter", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Return); }, true,
         TForm3::ModalResult::Ok},
        {"OK", [](QDialog* d) { d->findChild<QAbstractButton*>("BitBtn2")->click(); }, true,
         TForm3::ModalResult::Ok},
        {"Escape", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }, false,
         TForm3::ModalResult::Abort},
        {"Abbrechen", [](QDialog* d) { d->findChild<QAbstractButton*>("BitBtn1")->click(); }, false,
         TForm3::ModalResult::Abort},
        {"title bar", [](QDialog* d) { d->close(); }, false, TForm3::ModalResult::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        // A fresh TForm3 for each case, so no result carries over from the case before.
        TForm3 entry;
        entry.presetFrom(test::draw(k28Oct1962, {3, 17, 22, 28, 33, 41, 12, 0}));
        // Queued before showModal, which blocks until the dialog closes.
        whenShown(c.user);
        EXPECT_EQ(DrawEntryDialog::showModal(entry, window.get()), c.ok);
        EXPECT_EQ(entry.modalResult, c.result);
    }
}

// What is no draw is refused with a message naming the field; the dialog stays open with
// what was typed, the focus in the field in question.
TEST_F(DrawEntryDialogTest, WhatIsNoDrawIsRefusedAndTheDialogKeepsWhatWasTyped) {
    struct Case {
        const char* what;
        // Index 0 is never read; indices 1 to 7 address UpDown1 to UpDown7.
        std::array<const char*, 8> typed;  // fields 1..7; nullptr: left as preset
        const char* message;
        const char* focus;
    };
    const Case cases[] = {
        {"46",
         {nullptr, nullptr, nullptr, "46", nullptr, nullptr, nullptr, nullptr},
         "Die 3. Zahl muss eine Zahl von 1 bis 45 sein.",
         "UpDown3"},
        {"5 5 5 5 5 5 Z:5",
         {nullptr, "5", "5", "5", "5", "5", "5", "5"},
         "Die 1. Zahl und die 2. Zahl sind beide 5: Jede Zahl wird nur einmal gezogen.",
         "UpDown2"},
    };
    startWithTwoDraws();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TForm3 entry;
        entry.presetFrom(test::draw(k28Oct1962, {3, 17, 22, 28, 33, 41, 12, 0}));
        QString message;
        QStringList texts;
        QString focusAfter;
        bool stillOpen = false;
        whenShown([&](QDialog* dialog) {
            for (int i = 1; i <= 7; ++i) {
                if (!c.typed[static_cast<std::size_t>(i)]) continue;
                auto* box = dialog->findChild<QSpinBox*>(QString("UpDown%1").arg(i));
                box->setFocus(Qt::TabFocusReason);
                // Selecting first makes the typed text replace the preset number instead of adding
                // to it.
                box->selectAll();
                QTest::keyClicks(QApplication::focusWidget(), c.typed[static_cast<std::size_t>(i)]);
            }
            // Runs while OK's message box holds its own modal loop. It copies the box's text and
            // confirms the box with Return so the Return below can return.
            auto* poll = new QTimer(dialog);
            poll->setInterval(5);
            QObject::connect(poll, &QTimer::timeout, [&, poll] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box) return;
                poll->stop();
                message = box->text();
                QTest::keyClick(box, Qt::Key_Return);
            });
            poll->start();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // Read after the message box has closed, so it shows that refusing a draw keeps the
            // dialog open.
            stillOpen = dialog->isVisible();
            for (int i = 1; i <= 7; ++i)
                texts << dialog->findChild<QSpinBox*>(QString("UpDown%1").arg(i))->text();
            // The dialog's own focus: the window system may hand it back a moment later.
            focusAfter = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
            // Escape closes the dialog, so showModal returns false for every case.
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        EXPECT_FALSE(DrawEntryDialog::showModal(entry, window.get()));
        EXPECT_EQ(message, QString::fromUtf8(c.message));
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(focusAfter, c.focus);
        for (int i = 1; i <= 7; ++i) {
            if (c.typed[static_cast<std::size_t>(i)]) {
                EXPECT_EQ(texts[i - 1], c.typed[static_cast<std::size_t>(i)]) << i;
            }
        }
    }
    EXPECT_EQ(folder.readFile("varo.dat").size(), 32u);
}

}  // namespace
}  // namespace varo
