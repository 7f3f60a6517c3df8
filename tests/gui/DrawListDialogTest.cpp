#include "gui/DrawListDialog.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "common/DateSerial.h"
#include "gui/GuiFixture.h"
#include "gui/QtDates.h"
#include "gui/ScriptedHttp.h"
#include "support/HistoryFixture.h"

namespace varo {
namespace {

using test::draw;

const double k16Oct2022 = dateFromCivil(2022, 10, 16);

class DrawListDialogTest : public test::GuiFixture {
  protected:
    DrawListDialogTest() {
        // A dialog left open by a failing check would hold the test for ever.
        QObject::connect(&giveUp_, &QTimer::timeout, [] {
            while (QWidget* dialog = QApplication::activeModalWidget())
                dialog->close();
        });
        giveUp_.start(20000);
        // Every question of the window is answered from the queue; an empty queue says No.
        QObject::connect(&answerer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            questions.push_back(box->windowTitle() + ": " + box->text());
            const bool yes = !answers.empty() && answers.front();
            if (!answers.empty()) answers.erase(answers.begin());
            QAbstractButton* button = box->button(yes ? QMessageBox::Yes : QMessageBox::No);
            if (!button) button = box->button(QMessageBox::Ok);
            button->click();
        });
        answerer_.start(5);
    }

    // Four Sunday draws; the week of 30.10.2022 has none.
    void startWithAGap() {
        folder.writeFile("varo.dat", test::historyBytes(
                                         {draw(k16Oct2022, {1, 2, 3, 4, 5, 6, 7, 0}),
                                          draw(k16Oct2022 + 7, {8, 9, 10, 11, 12, 13, 14, 0}),
                                          draw(k16Oct2022 + 21, {3, 17, 22, 28, 33, 41, 12, 3}),
                                          draw(k16Oct2022 + 28, {4, 11, 19, 26, 38, 42, 7, 10})}));
        startOnDatabasePage();
    }

    void startOnDatabasePage() {
        holdDialogs();
        start();
        window->pages()->setCurrentIndex(4);
    }

    // Opens the list with its button and runs the user's doings once it is shown with the
    // focus in it; whatever the user leaves open is closed afterwards.
    void withList(const std::function<void(DrawListDialog&)>& user) {
        bool ran = false;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog->objectName() != "DrawListDialog") return;
            const QWidget* focus = QApplication::focusWidget();
            if (!focus || focus->window() != dialog) return;
            poll.stop();
            ran = true;
            user(*static_cast<DrawListDialog*>(dialog));
            dialog->close();
        });
        poll.start();
        find<QAbstractButton>("DrawListButton")->click();
        EXPECT_TRUE(ran);
    }

    static QTableView* table(DrawListDialog& dialog) {
        return dialog.findChild<QTableView*>("DrawListTable");
    }
    static QAbstractButton* button(DrawListDialog& dialog, const char* name) {
        return dialog.findChild<QAbstractButton*>(name);
    }

    // Every row of the table as its cells joined by '|'.
    static QStringList rows(DrawListDialog& dialog) {
        const QAbstractItemModel* model = table(dialog)->model();
        QStringList rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data().toString();
            rows << cells.join('|');
        }
        return rows;
    }

    static int selectedRow(DrawListDialog& dialog) {
        const QModelIndexList selected = table(dialog)->selectionModel()->selectedRows();
        return selected.size() == 1 ? selected.front().row() : -1;
    }

    static void select(DrawListDialog& dialog, int row) {
        QTableView* view = table(dialog);
        view->selectionModel()->setCurrentIndex(
            view->model()->index(row, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    static QString focusName() {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    }

    std::size_t storedDraws() const { return folder.readFile("varo.dat").size() / 16; }

    QStringList questions;
    std::vector<bool> answers;

  private:
    QTimer giveUp_;
    QTimer answerer_;
};

TEST_F(DrawListDialogTest, ListsTheDrawsNewestFirstWithTheMissingWeekGreyed) {
    startWithAGap();
    auto* opener = find<QAbstractButton>("DrawListButton");
    EXPECT_EQ(opener->text(), "Ziehungen anzeigen");
    EXPECT_EQ(opener->accessibleName(), "Ziehungen anzeigen");
    withList([&](DrawListDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Gespeicherte Ziehungen");
        EXPECT_EQ(dialog.parentWidget(), window.get());
        EXPECT_EQ(dialog.findChild<QLabel*>("DrawListSummary")->text(),
                  "4 Ziehungen gespeichert, 1 Woche ohne gespeicherte Ziehung");
        EXPECT_EQ(rows(dialog), (QStringList{
                                    "So 13.11.2022|4|11|19|26|38|42|7|10|140",
                                    "So 06.11.2022|3|17|22|28|33|41|12|3|144",
                                    "So 30.10.2022|keine Ziehung gespeichert||||||||",
                                    "So 23.10.2022|8|9|10|11|12|13|14|0|63",
                                    "So 16.10.2022|1|2|3|4|5|6|7|0|21",
                                }));
        QTableView* view = table(dialog);
        QStringList headers;
        for (int column = 0; column < view->model()->columnCount(); ++column)
            headers << view->model()->headerData(column, Qt::Horizontal).toString();
        EXPECT_EQ(headers.join(' '), "Datum 1 2 3 4 5 6 Zz Sz QS");
        // The gap's text runs over the number columns, greyed and in italics.
        EXPECT_EQ(view->columnSpan(2, 1), 9);
        EXPECT_TRUE(view->model()->index(2, 0).data(Qt::FontRole).value<QFont>().italic());
        EXPECT_TRUE(view->model()->index(2, 1).data(Qt::ForegroundRole).isValid());
        // Every column shows its text whole.
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            const QString text = view->model()->index(0, column).data().toString();
            EXPECT_GE(view->columnWidth(column), view->fontMetrics().horizontalAdvance(text))
                << column;
        }

        // The current draw, bold and selected at the start.
        EXPECT_EQ(selectedRow(dialog), 0);
        EXPECT_TRUE(view->model()->index(0, 3).data(Qt::FontRole).value<QFont>().bold());
        EXPECT_FALSE(view->model()->index(1, 3).data(Qt::FontRole).value<QFont>().bold());
        auto* search = dialog.findChild<QLineEdit*>("DrawListSearch");
        EXPECT_EQ(search->text(), "13.11.2022");
        EXPECT_TRUE(button(dialog, "DrawListCheck")->isEnabled());
        EXPECT_TRUE(button(dialog, "DrawListDelete")->isEnabled());

        // A typed date selects its draw, the missing week or the nearest draw; the field keeps
        // what was typed, and something that is no date selects nothing new.
        struct Case {
            const char* typed;
            int row;
        };
        const Case cases[] = {
            {"23.10.2022", 3}, {"31.10.22", 2},   {"041122", 1},    {"2023-05-01", 0},
            {"01011990", 4},   {"31.04.2022", 4}, {"5.11.2022", 1}, {"30.10.2022", 2},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            search->clear();
            QTest::keyClicks(search, c.typed);
            EXPECT_EQ(selectedRow(dialog), c.row);
            EXPECT_EQ(search->text(), c.typed);
            const bool draw = c.row != 2;
            EXPECT_EQ(button(dialog, "DrawListCheck")->isEnabled(), draw);
            EXPECT_EQ(button(dialog, "DrawListDelete")->isEnabled(), draw);
        }
        // Moving in the table shows the row's date in the field.
        select(dialog, 3);
        EXPECT_EQ(search->text(), "23.10.2022");
    });
}

TEST_F(DrawListDialogTest, PruefenChecksAndLoeschenDeletesTheSelectedDraw) {
    startWithAGap();
    withList([&](DrawListDialog& dialog) {
        QTableView* view = table(dialog);
        select(dialog, 3);
        button(dialog, "DrawListCheck")->click();
        EXPECT_EQ(form->current.Datum1, k16Oct2022 + 7);
        EXPECT_EQ(form->current.Position, 1);
        EXPECT_EQ(find<QLabel>("Label29")->text(), "So 23.10.22    8  9  10  11  12  13 Z:14");
        EXPECT_EQ(find<QDateEdit>("DateTimePicker1")->date(), QDate(2022, 10, 23));
        EXPECT_TRUE(view->model()->index(3, 1).data(Qt::FontRole).value<QFont>().bold());
        EXPECT_FALSE(view->model()->index(0, 1).data(Qt::FontRole).value<QFont>().bold());

        // The window's own question; No keeps the draw.
        select(dialog, 1);
        answers = {false};
        button(dialog, "DrawListDelete")->click();
        ASSERT_EQ(questions.size(), 1);
        EXPECT_EQ(questions[0],
                  "Ziehung löschen: Ziehung vom So 06.11.22 3 17 22 28 33 41 Z:12 löschen?");
        EXPECT_EQ(storedDraws(), 4u);
        EXPECT_EQ(rows(dialog).size(), 5);
        EXPECT_EQ(selectedRow(dialog), 1);

        answers = {true};
        button(dialog, "DrawListDelete")->click();
        EXPECT_EQ(questions.size(), 2);
        const auto stored = form->history().scan();
        ASSERT_EQ(stored.size(), 3u);
        EXPECT_EQ(stored[2].Datum, k16Oct2022 + 28);
        // The list shows the history as it is now: the week is missing, and selected.
        EXPECT_EQ(rows(dialog), (QStringList{
                                    "So 13.11.2022|4|11|19|26|38|42|7|10|140",
                                    "So 06.11.2022|keine Ziehung gespeichert||||||||",
                                    "So 30.10.2022|keine Ziehung gespeichert||||||||",
                                    "So 23.10.2022|8|9|10|11|12|13|14|0|63",
                                    "So 16.10.2022|1|2|3|4|5|6|7|0|21",
                                }));
        EXPECT_EQ(selectedRow(dialog), 1);
        EXPECT_FALSE(button(dialog, "DrawListCheck")->isEnabled());
        EXPECT_FALSE(button(dialog, "DrawListDelete")->isEnabled());
        EXPECT_EQ(dialog.findChild<QLabel*>("DrawListSummary")->text(),
                  "3 Ziehungen gespeichert, 2 Wochen ohne gespeicherte Ziehung");
        // After the delete the window selects the draw of the date field, as its "Löschen"
        // does.
        EXPECT_EQ(form->current.Datum1, k16Oct2022 + 28);
        EXPECT_TRUE(view->model()->index(0, 1).data(Qt::FontRole).value<QFont>().bold());
    });
    EXPECT_EQ(questions.size(), 2);
}

TEST_F(DrawListDialogTest, WorksFromTheKeyboardAlone) {
    startWithAGap();
    QStringList focusOrder;
    bool closed = false;
    withList([&](DrawListDialog& dialog) {
        // The dialog's focus: the window system may give the dialog back its activation a
        // moment after a question closes.
        const auto key = [&dialog](Qt::Key k) { QTest::keyClick(dialog.focusWidget(), k); };
        const auto focusName = [&dialog] { return dialog.focusWidget()->objectName(); };
        EXPECT_EQ(focusName(), "DrawListTable");
        // Down to the gap: Enter checks nothing there.
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        EXPECT_EQ(selectedRow(dialog), 2);
        key(Qt::Key_Return);
        EXPECT_EQ(form->current.Datum1, k16Oct2022 + 28);
        key(Qt::Key_Delete);
        EXPECT_TRUE(questions.isEmpty());
        // Enter checks the draw, Delete asks to delete it (answered No).
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        EXPECT_EQ(form->current.Datum1, k16Oct2022 + 7);
        key(Qt::Key_Delete);
        EXPECT_EQ(questions.size(), 1);
        EXPECT_EQ(storedDraws(), 4u);
        for (int i = 0; i < 5; ++i) {
            focusOrder << focusName();
            key(Qt::Key_Tab);
        }
        focusOrder << focusName();
        // Back to the field: a typed date and Enter check that day's draw. Entered with the
        // keyboard, the field offers its text to be typed over; that takes the active window.
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(focusName(), "DrawListSearch");
        QTest::keyClicks(dialog.focusWidget(), "16.10.22");
        key(Qt::Key_Return);
        EXPECT_EQ(form->current.Datum1, k16Oct2022);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        closed = !dialog.isVisible();
    });
    EXPECT_EQ(focusOrder, (QStringList{"DrawListTable", "DrawListCheck", "DrawListDelete",
                                       "DrawListClose", "DrawListSearch", "DrawListTable"}));
    EXPECT_TRUE(closed);
}

// A second draw of the same Wednesday: the window's magnifier finds the first, its steps pass
// over Wednesdays. The list says so and reads the history again; nothing is deleted.
TEST_F(DrawListDialogTest, ADrawTheWindowCannotChooseIsSaidAndNothingDeleted) {
    const double wednesday = k16Oct2022 + 3;
    folder.writeFile("varo.dat",
                     test::historyBytes({draw(k16Oct2022, {1, 2, 3, 4, 5, 6, 7, 0}),
                                         draw(wednesday, {8, 9, 10, 11, 12, 13, 14, 0}),
                                         draw(wednesday, {20, 21, 22, 23, 24, 25, 26, 0})}));
    startOnDatabasePage();
    const auto before = folder.readFile("varo.dat");
    withList([&](DrawListDialog& dialog) {
        ASSERT_EQ(rows(dialog).front(), "Mi 19.10.2022|20|21|22|23|24|25|26|0|135");
        for (const char* name : {"DrawListCheck", "DrawListDelete"}) {
            SCOPED_TRACE(name);
            questions.clear();
            select(dialog, 0);
            button(dialog, name)->click();
            EXPECT_EQ(questions, QStringList{QString::fromUtf8(
                                     "Gespeicherte Ziehungen: Diese Ziehung lässt sich nicht als "
                                     "aktuelle Ziehung wählen. Die Liste wird neu eingelesen.")});
            EXPECT_EQ(selectedRow(dialog), 0);
        }
    });
    EXPECT_EQ(folder.readFile("varo.dat"), before);
}

// The update goes on adding draws the list would not show: it opens before or after it.
TEST_F(DrawListDialogTest, TheListCannotBeOpenedWhileTheUpdateRuns) {
    folder.writeFile(
        "varo.dat", test::historyBytes({draw(clock.today() - 14, {3, 17, 22, 28, 33, 41, 12, 0})}));
    startOnDatabasePage();
    test::ScriptedHttp http;
    http.reply = test::ScriptedHttp::status(500, "Internal Server Error");
    network.target = &http;
    auto* opener = find<QAbstractButton>("DrawListButton");
    EXPECT_TRUE(opener->isEnabled());
    int requests = 0;
    http.duringRequest = [&] {
        ++requests;
        EXPECT_FALSE(opener->isEnabled());
    };
    find<QAbstractButton>("BitBtn1")->click();
    EXPECT_GT(requests, 0);
    EXPECT_TRUE(opener->isEnabled());
}

TEST_F(DrawListDialogTest, AnEmptyHistoryShowsAnEmptyList) {
    folder.writeFile("varo.dat", {});
    startOnDatabasePage();
    withList([&](DrawListDialog& dialog) {
        EXPECT_EQ(table(dialog)->model()->rowCount(), 0);
        EXPECT_EQ(dialog.findChild<QLabel*>("DrawListSummary")->text(),
                  "Es sind keine Ziehungen gespeichert.");
        EXPECT_FALSE(button(dialog, "DrawListCheck")->isEnabled());
        EXPECT_FALSE(button(dialog, "DrawListDelete")->isEnabled());
    });
}

TEST_F(DrawListDialogTest, AHistoryThatCannotBeReadIsReportedAndNoListOpens) {
    startOnDatabasePage();
    // A folder where the history should be.
    std::filesystem::create_directory(folder.path() + "varo.dat");
    questions.clear();  // the start's "read the draws first"
    bool listShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* shown : QApplication::topLevelWidgets())
            listShown =
                listShown || (shown->objectName() == "DrawListDialog" && shown->isVisible());
    });
    watch.start(1);
    find<QAbstractButton>("DrawListButton")->click();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0], QString::fromUtf8(kApplicationTitle) + ": '" +
                                QString::fromStdString(folder.path()) +
                                "varo.dat' ist keine gewöhnliche Datei");
    EXPECT_FALSE(listShown);
}

TEST_F(DrawListDialogTest, OpensFiftyThousandDrawsAtOnce) {
    struct Case {
        const char* history;
        int missingEvery;  // every so many weeks one is missing
        int rows;
    };
    // The second is the most rows fifty thousand draws can make, each gap with its own row.
    const Case cases[] = {{"weekly, every hundredth week missing", 100, 50500},
                          {"every other week missing", 1, 99999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.history);
        std::vector<DrawRecord> draws = test::weeklyDraws(50000);
        double date = draws.front().Datum;
        for (std::size_t i = 0; i < draws.size(); ++i) {
            draws[i].Datum = date;
            date += i % static_cast<std::size_t>(c.missingEvery) == 0 ? 14.0 : 7.0;
        }
        folder.writeFile("varo.dat", test::historyBytes(draws));
        startOnDatabasePage();

        qint64 shown = -1;
        int rowCount = 0;
        QElapsedTimer took;
        took.start();
        withList([&](DrawListDialog& dialog) {
            dialog.grab();  // painted once
            shown = took.elapsed();
            rowCount = table(dialog)->model()->rowCount();
        });

        std::printf("[ measured ] %zu draws, %s: the list opened after %lld ms\n", draws.size(),
                    c.history, static_cast<long long>(shown));
        EXPECT_EQ(rowCount, c.rows);
        EXPECT_GE(shown, 0);
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
        EXPECT_LT(shown, 200);
#endif
    }
}

}  // namespace
}  // namespace varo
