/*
 * Checks the tip page: cells are validated as keys are typed and as text is pasted, leaving a cell
 * sorts the row and colours hits against the stored draw, and row labels mark tips by mouse,
 * keyboard and accessibility actions. It also checks that the draw line appears on two pages, and
 * a second fixture covers the buttons that compute tips and ask for the lucky number.
 */
#include <QAbstractButton>
#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>

#include "gui/GuiFixture.h"
#include "support/HistoryFixture.h"

namespace varo {
namespace {

class TipPageTest : public test::GuiFixture {
  protected:
    // The history file is written before start so the program reads this one draw when it starts.
    void startWithOneDraw() {
        // Drawn 3 17 22 28 33 41, bonus 12.
        folder.writeFile("varo.dat",
                         test::historyBytes({test::draw(22933, {3, 17, 22, 28, 33, 41, 12, 0})}));
        start();
    }

    QLineEdit* cell(const char* name) { return find<QLineEdit>(name); }
};

// Typing "4" then "5" gives 45, and a further "6" empties the cell. A lone "0" is rejected, and
// "07" shows as "7". The model cell (3, 1) behind Edit13 holds the same text.
TEST_F(TipPageTest, TypingIsValidatedKeyByKey) {
    startWithOneDraw();
    QLineEdit* edit = cell("Edit13");
    edit->setFocus();
    QTest::keyClicks(edit, "45");
    EXPECT_EQ(edit->text(), "45");
    // "456" is out of range, and the cell ends up empty rather than keeping "45".
    QTest::keyClicks(edit, "6");
    EXPECT_EQ(edit->text(), "");
    QTest::keyClicks(edit, "0");
    EXPECT_EQ(edit->text(), "");
    QTest::keyClicks(edit, "07");
    EXPECT_EQ(edit->text(), "7");
    EXPECT_EQ(form->tips.cell(3, 1), "7");
}

// Leading zeros and spaces are dropped before the range check, so "00045" gives 45, while "0046"
// and "12345" leave the cell empty. Pasting and insert must give the same result.
TEST_F(TipPageTest, PastedTextIsValidatedAsAWhole) {
    startWithOneDraw();
    struct Case {
        const char* pasted;
        const char* shown;
    };
    const Case cases[] = {{"0012", "12"},  {"  12", "12"}, {"007", "7"},
                          {"00045", "45"}, {"0046", ""},   {"12345", ""}};
    QLineEdit* edit = cell("Edit20");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        edit->setFocus();
        edit->clear();
        QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        edit->paste();
        EXPECT_EQ(edit->text(), c.shown);
        EXPECT_EQ(form->tips.cell(4, 2), c.shown);

        edit->clear();
        // insert goes through the same validation as a paste from the clipboard.
        edit->insert(QString::fromLatin1(c.pasted));
        EXPECT_EQ(edit->text(), c.shown);
    }
}

// The numbers 40, 22, 12, 3, 45 and 17 are typed into the first row. Leaving the last cell sorts
// the row to 3 12 17 22 40 45. Against the draw 3 17 22 28 33 41 with bonus 12, the hits are 3, 17
// and 22 plus the bonus, shown as "3 + Z". Label36 shows the row's sum: 3+12+17+22+40+45 = 139.
TEST_F(TipPageTest, LeavingACellSortsChecksAndColoursTheRow) {
    startWithOneDraw();
    const char* names[] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6"};
    const char* typed[] = {"40", "22", "12", "3", "45", "17"};
    for (int i = 0; i < 6; ++i) {
        cell(names[i])->setFocus();
        QTest::keyClicks(cell(names[i]), typed[i]);
    }
    // Moving the focus to the next row's cell is what makes Edit6 lose focus and triggers the
    // checks.
    cell("Edit7")->setFocus();  // leaves Edit6
    QApplication::processEvents();

    const char* sorted[] = {"3", "12", "17", "22", "40", "45"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(cell(names[i])->text(), sorted[i]);
    // The cell holding a drawn number turns green, and the cell holding the bonus number turns
    // yellow.
    EXPECT_EQ(cell("Edit1")->palette().color(QPalette::Base), QColor(0, 255, 0));
    EXPECT_EQ(cell("Edit2")->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(cell("Edit5")->palette().color(QPalette::Base),
              QApplication::palette().color(QPalette::Base));
    auto* hits = find<QLabel>("Label22");
    EXPECT_EQ(hits->text(), "3 + Z");
    EXPECT_EQ(hits->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(find<QLabel>("Label36")->text(), "139");
    EXPECT_EQ(sound.played.size(), 0u);  // no sound file beside the program
}

// Fills tips 2 and 3 directly, marks the row whose first cell is Edit7 by clicking Label30, then
// clears: the marked tip keeps its 5, and the unmarked tip 3 is emptied.
TEST_F(TipPageTest, RowLabelMarksAndTheClearButtonKeepsMarkedTips) {
    startWithOneDraw();
    form->Edit1Change(2, 1, "5");
    form->Edit1Change(3, 1, "6");
    auto* label = find<QWidget>("Label30");
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The clear button empties only tips that are not marked.
    find<QAbstractButton>("SpeedButton11")->click();
    EXPECT_EQ(cell("Edit7")->text(), "5");
    EXPECT_EQ(cell("Edit13")->text(), "");
}

// Tab moves from the row's last cell to the label button of tip 7. Space marks it, Return unmarks
// it and Enter marks it again. The accessible press and toggle actions then flip it twice, and the
// checked state and red text follow each change.
TEST_F(TipPageTest, KeyboardAndAssistiveTechnologyMarkATip) {
    startWithOneDraw();
    QApplication::setActiveWindow(window.get());
    auto* label = find<QAbstractButton>("Label46");  // "7. Tipp"
    ASSERT_NE(label, nullptr);
    const QColor red(255, 0, 0);

    // Tab leads from the row's last cell to its label.
    cell("Edit48")->setFocus();
    QTest::keyClick(cell("Edit48"), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), label);

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "7. Tipp");
    EXPECT_TRUE(accessible->state().focusable);
    EXPECT_TRUE(accessible->state().checkable);
    EXPECT_FALSE(accessible->state().checked);

    // Each key press toggles the mark, and the accessible checked state and the text colour
    // follow.
    QTest::keyClick(label, Qt::Key_Space);
    EXPECT_TRUE(form->tips.marked(7));
    EXPECT_TRUE(accessible->state().checked);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), red);

    QTest::keyClick(label, Qt::Key_Return);
    EXPECT_FALSE(form->tips.marked(7));
    EXPECT_FALSE(accessible->state().checked);
    QTest::keyClick(label, Qt::Key_Enter);
    EXPECT_TRUE(form->tips.marked(7));

    // The actions a screen reader offers: press and toggle.
    QAccessibleActionInterface* actions = accessible->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    // The press action may be delivered through the event loop, so the loop waits up to about 500
    // ms for the mark to go.
    for (int i = 0; i < 50 && form->tips.marked(7); ++i)
        QTest::qWait(10);
    EXPECT_FALSE(form->tips.marked(7));
    EXPECT_FALSE(accessible->state().checked);
    EXPECT_NE(label->palette().color(QPalette::WindowText), red);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(form->tips.marked(7));
    EXPECT_TRUE(accessible->state().checked);

    // Only tip 7 was touched.
    for (int tip = 1; tip <= 12; ++tip) {
        // None of the other eleven tips was marked as a side effect.
        EXPECT_EQ(form->tips.marked(tip), tip == 7) << tip;
    }
}

// The same draw line must appear on both pages. Label13 holds the sum of the six numbers:
// 3+17+22+28+33+41 = 144.
TEST_F(TipPageTest, DrawLineStandsOnBothPages) {
    startWithOneDraw();
    EXPECT_EQ(find<QLabel>("Label35")->text(), "So 14.10.62    3  17  22  28  33  41 Z:12");
    EXPECT_EQ(find<QLabel>("Label29")->text(), find<QLabel>("Label35")->text());
    EXPECT_EQ(find<QLabel>("Label13")->text(), "Quersumme: 144");
    // With a single draw, these buttons leave the line unchanged and show no message.
    find<QAbstractButton>("SpeedButton6")->click();
    find<QAbstractButton>("SpeedButton7")->click();
    EXPECT_EQ(find<QLabel>("Label35")->text(), "So 14.10.62    3  17  22  28  33  41 Z:12");
    EXPECT_TRUE(dialogTexts.isEmpty());
}

}  // namespace
}  // namespace varo

namespace varo {
namespace {

class GeneratorButtonsTest : public test::GuiFixture {};

// With 200 weekly draws, computing fills all 12 tips. Status panel 1 reports the new calculation,
// page 0 stays current, and the busy cursor is removed again.
TEST_F(GeneratorButtonsTest, ComputingFillsTheSheetAndReportsInTheStatusBar) {
    folder.writeFile("varo.dat", test::historyBytes(test::weeklyDraws(200)));
    start();
    find<QAbstractButton>("BitBtn4")->click();
    QApplication::processEvents();
    for (int tip = 1; tip <= 12; ++tip)
        EXPECT_TRUE(form->tips.present(tip)) << tip;
    EXPECT_FALSE(find<QLineEdit>("Edit79")->text().isEmpty());
    // Index 1 is the second label in the status bar.
    EXPECT_EQ(window->statusBar()->findChildren<QLabel*>()[1]->text(),
              "Tipps wurden neu berechnet");
    EXPECT_EQ(window->pages()->currentIndex(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Both dialogs are closed without accepting. The second asks whether to compute, so declining
// leaves tip 1 empty while the status panel names the lucky number.
TEST_F(GeneratorButtonsTest, LuckyNumberStartAsksAndSetsTheState) {
    folder.writeFile("varo.dat", test::historyBytes(test::weeklyDraws(50)));
    start();
    find<QAbstractButton>("SpeedButton13")->click();  // both dialogs are closed: cancel, no
    QApplication::processEvents();
    ASSERT_EQ(dialogTexts.size(), 2);
    EXPECT_EQ(dialogTexts[1], "Soll der Tipp jetzt berechnet werden?");
    EXPECT_TRUE(QString::fromStdString(form->statusPanels[1]).startsWith("Glückszahl "));
    EXPECT_FALSE(form->tips.present(1));
}

}  // namespace
}  // namespace varo
