/*
 * Checks the backtest dialog that the window's BacktestButton opens. It covers both report tabs, a
 * second report run with a chosen draw count, Abbrechen during that run, and Escape during that
 * run. Each test writes a 200-draw history and calls start before opening the dialog. openAndRun
 * queues the test's work on a zero-delay timer and then clicks the button, so the work runs inside
 * the dialog's modal loop. cell reads table text from one tab.
 */
#include "gui/BacktestDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <functional>

#include "gui/GuiFixture.h"
#include "support/HistoryFixture.h"

namespace varo {
namespace {

// The dialog behind "Auswertung", opened through its button; `work` runs while it is open,
// then it is closed.
class BacktestDialogTest : public test::GuiFixture {
  protected:
    // The timer fires only after the click has entered the dialog's modal loop, so work sees the
    // shown dialog. reject ends that loop, which is what lets click() return.
    void openAndRun(const std::function<void(QDialog&)>& work) {
        holdDialogs();
        bool opened = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // Checked only after click() returns, because the lambda runs inside the modal loop,
            // not in the test body.
            opened = dialog->objectName() == "BacktestDialog";
            work(*dialog);
            dialog->reject();
        });
        find<QAbstractButton>("BacktestButton")->click();
        EXPECT_TRUE(opened);
    }

    // Gives an empty string for a cell with no item, so tests can check emptiness without null
    // checks. Tab 0 holds the tips report, tab 1 the rules report.
    static QString cell(QDialog& dialog, int tab, int row, int column) {
        auto* tabs = dialog.findChild<QTabWidget*>();
        auto* table = tabs->widget(tab)->findChild<QTableWidget*>();
        return table->item(row, column) ? table->item(row, column)->text() : QString();
    }
};

TEST_F(BacktestDialogTest, BothReportsShowTheirClassesBesideChance) {
    folder.writeFile("varo.dat", test::historyBytes(test::weeklyDraws(200)));
    start();
    find<QAbstractButton>("Label28")->click();  // twelve tips to count
    // Computed from the window before the dialog opens, so column 1 of tab 0 can be compared
    // against the same counts.
    const BacktestReport tips = form->tipsReport();
    // Captured before the dialog opens, to show that neither report advances the window's random
    // source.
    const std::uint32_t state = form->random.state();

    openAndRun([&](QDialog& dialog) {
        // Row 0 starts at class 3 and row 6 holds class 6; tab 1 puts 3+Z at row 1.
        EXPECT_EQ(cell(dialog, 0, 0, 0), "3");
        EXPECT_EQ(cell(dialog, 0, 0, 1), QString::number(tips.classes[0].observed));
        EXPECT_EQ(cell(dialog, 0, 6, 0), "6");
        EXPECT_FALSE(cell(dialog, 0, 0, 4).isEmpty());

        dialog.findChild<QSpinBox*>("BacktestDraws")->setValue(12);
        // The checks right after this click already see results, so the run has finished by the
        // time click() returns.
        dialog.findChild<QAbstractButton*>("BacktestStart")->click();
        EXPECT_EQ(cell(dialog, 1, 1, 0), "3+Z");
        EXPECT_FALSE(cell(dialog, 1, 0, 3).isEmpty());
        const auto* summary = dialog.findChild<QTabWidget*>()->widget(1)->findChild<QLabel*>();
        EXPECT_TRUE(summary->text().contains("144 Tipps")) << summary->text().toStdString();
    });
    // The window's own tips and random state are as they were.
    EXPECT_EQ(form->random.state(), state);
}

// With 190 draws the run lasts long enough for the queued cancel click to arrive while Start is
// still working. Afterwards Start is enabled again and Abbrechen is disabled.
TEST_F(BacktestDialogTest, AbbrechenEndsTheRulesReport) {
    folder.writeFile("varo.dat", test::historyBytes(test::weeklyDraws(200)));
    start();
    openAndRun([&](QDialog& dialog) {
        auto* cancel = dialog.findChild<QAbstractButton*>("BacktestCancel");
        dialog.findChild<QSpinBox*>("BacktestDraws")->setValue(190);
        QTimer::singleShot(0, cancel, &QAbstractButton::click);
        dialog.findChild<QAbstractButton*>("BacktestStart")->click();
        const auto* summary = dialog.findChild<QTabWidget*>()->widget(1)->findChild<QLabel*>();
        EXPECT_EQ(summary->text(), "Abgebrochen.");
        EXPECT_TRUE(dialog.findChild<QAbstractButton*>("BacktestStart")->isEnabled());
        EXPECT_FALSE(cancel->isEnabled());
    });
}

// Escape while the rules report runs ends it and then closes the dialog, instead of hiding
// a dialog that goes on working.
TEST_F(BacktestDialogTest, ClosingDuringTheRulesReportCancelsIt) {
    folder.writeFile("varo.dat", test::historyBytes(test::weeklyDraws(200)));
    start();
    openAndRun([&](QDialog& dialog) {
        dialog.findChild<QSpinBox*>("BacktestDraws")->setValue(190);
        // Queued like the cancel click above, so Escape's reject arrives during the run, not after
        // it.
        QTimer::singleShot(0, &dialog, &QDialog::reject);
        dialog.findChild<QAbstractButton*>("BacktestStart")->click();
        const auto* summary = dialog.findChild<QTabWidget*>()->widget(1)->findChild<QLabel*>();
        EXPECT_EQ(summary->text(), "Abgebrochen.");
        EXPECT_FALSE(dialog.isVisible());
    });
}

}  // namespace
}  // namespace varo
