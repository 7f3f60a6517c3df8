/*
 * Tests that drive the program's tip saving, tip loading, export and draw import through Qt's file
 * dialogs. Before a button is clicked, answerNextFileDialog arms a poller. The poller waits for
 * the modal QFileDialog the click opens and records what it showed in `shown`. It then types a
 * name and presses Enter, or presses Escape. Each test compares the recorded titles, filters,
 * suffixes, folders and names with the files written or the form's state afterwards. A repeating
 * give-up timer closes stuck modal dialogs.
 */
#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <functional>

#include "gui/GuiFixture.h"
#include "support/HistoryFixture.h"

namespace varo {
namespace {

// What a file dialog showed when it opened.
struct Shown {
    QString title;
    QStringList filters;
    QString suffix;
    // Absolute path of the dialog's directory, without a trailing '/', so it compares directly
    // with folderPath().
    QString folder;
    QString name;
};

class FileDialogTest : public test::GuiFixture {
  protected:
    FileDialogTest() {
        holdDialogs();
        // A dialog left open by a failing check would hold the test for ever.
        QObject::connect(&giveUp_, &QTimer::timeout, [] {
            // Only the topmost modal widget is closed per tick; the timer repeats every ten
            // seconds, so nested dialogs are closed one tick at a time.
            if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
        });
        giveUp_.start(10000);
    }

    // The next file dialog is recorded and answered by typing the text into its name field
    // and pressing Enter, or with Escape when the text is empty.
    void answerNextFileDialog(const QString& typed) {
        // Parented to the window, so a poller whose dialog never appears dies with the window
        // rather than leaking.
        auto* poll = new QTimer(window.get());
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, typed] {
            // The timer fires inside the nested event loop of the dialog the clicked button
            // opened, so the click has not yet returned.
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            // Stopped before the keys are sent, so a later tick cannot record the same dialog a
            // second time.
            poll->deleteLater();
            poll->stop();
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            // A failed ASSERT only leaves this lambda; the dialog then stays open until the
            // give-up timer closes it.
            ASSERT_NE(name, nullptr);
            shown.push_back({dialog->windowTitle(), dialog->nameFilters(), dialog->defaultSuffix(),
                             dialog->directory().absolutePath(), name->text()});
            if (typed.isEmpty()) {
                QTest::keyClick(name, Qt::Key_Escape);
                return;
            }
            // Typed whole: the completer's popup that typing opens would take the Enter.
            name->setText(typed);
            QTest::keyClick(name, Qt::Key_Return);
        });
        poll->start();
    }

    void startWithOneDraw() {
        // Sunday 02.10.2022: the proposed tip file is the next Wednesday's.
        folder.writeFile("varo.dat",
                         test::historyBytes({test::draw(44836, {3, 17, 22, 28, 33, 41, 12, 0})}));
        start();
        form->DateTimePicker1.date = 44836;
    }

    QString folderPath() const {
        // folder.path() ends in '/', e.g. "/tmp/x/" becomes "/tmp/x".
        return QString::fromStdString(folder.path()).chopped(1);  // without the trailing '/'
    }

    std::vector<Shown> shown;

  private:
    QTimer giveUp_;
};

TEST_F(FileDialogTest, TipsAreSavedAndLoadedThroughQtsDialogs) {
    startWithOneDraw();
    form->Edit1Change(1, 1, "3");
    form->Edit1Change(1, 2, "11");
    form->Edit1Change(3, 1, "7");

    // A name typed without its extension gets the tip file's.
    answerNextFileDialog(folderPath() + "/meine");
    find<QAbstractButton>("SpeedButton15")->click();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Speichern unter");
    EXPECT_EQ(shown[0].filters, QStringList{"Tippdatei (*.vtp)"});
    EXPECT_EQ(shown[0].suffix, "vtp");
    EXPECT_EQ(shown[0].name, "20221005.vtp");
    const auto saved = folder.readFile("meine.vtp");
    EXPECT_EQ(std::string(saved.begin(), saved.end()), "3,11,,,,\r\n7,,,,,\r\n");
    // Saving asked no question and showed no message.
    EXPECT_TRUE(dialogTexts.isEmpty());

    form->SpeedButton11Click();
    answerNextFileDialog(folderPath() + "/meine.vtp");
    find<QAbstractButton>("SpeedButton16")->click();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].title, QString::fromUtf8("Öffnen"));
    EXPECT_EQ(shown[1].filters, QStringList{"Tippdatei (*.vtp)"});
    // Opened where the last file was chosen.
    EXPECT_EQ(shown[1].folder, folderPath());
    EXPECT_EQ(form->tips.cell(1, 2), "11");
    EXPECT_EQ(form->tips.cell(2, 1), "7");
    EXPECT_EQ(find<QLineEdit>("Edit2")->text(), "11");
}

TEST_F(FileDialogTest, ExportProposesItsFileInTheProgramsFolder) {
    startWithOneDraw();
    form->DateTimePicker1.date = 0;  // every draw
    // A bare name with no folder; the file lands in the test folder, the folder the dialog
    // proposed.
    answerNextFileDialog("Zahlen.txt");
    find<QAbstractButton>("BitBtn3")->click();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].filters, QStringList{"Textdatei (*.txt)"});
    EXPECT_EQ(shown[0].suffix, "txt");
    EXPECT_EQ(shown[0].folder, folderPath());
    EXPECT_EQ(shown[0].name, "Zahlen.txt");
    const auto text = folder.readFile("Zahlen.txt");
    EXPECT_EQ(std::string(text.begin(), text.end()), "02.10.2022,3,17,22,28,33,41,12,0;\r\n");
}

TEST_F(FileDialogTest, CancelledDialogsWriteAndLoadNothing) {
    startWithOneDraw();
    form->Edit1Change(1, 1, "3");
    // An empty text makes each of the three dialogs answer with Escape.
    answerNextFileDialog({});
    find<QAbstractButton>("SpeedButton15")->click();
    answerNextFileDialog({});
    find<QAbstractButton>("BitBtn3")->click();
    answerNextFileDialog({});
    find<QAbstractButton>("SpeedButton16")->click();
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_FALSE(folder.exists("20221005.vtp"));
    EXPECT_FALSE(folder.exists("Zahlen.txt"));
    // The cell typed before the cancelled load keeps its value, so nothing was loaded.
    EXPECT_EQ(form->tips.cell(1, 1), "3");
}

TEST_F(FileDialogTest, FiltersAndTitlesAsQtWritesThem) {
    startWithOneDraw();
    struct Case {
        const char* filter;
        const char* title;
        QStringList filters;
    };
    const Case cases[] = {
        {"Textdatei|*.txt", "", {"Textdatei (*.txt)"}},
        {"Tippdatei|*.vtp|Alle Dateien|*.vtp;*.txt",
         "Tipps laden",
         {"Tippdatei (*.vtp)", "Alle Dateien (*.vtp *.txt)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        shown.clear();
        answerNextFileDialog({});
        // Cancelling gives no file name. Each "label|patterns" pair becomes one Qt filter, with
        // ';' between patterns turned into spaces: "*.vtp;*.txt" becomes "(*.vtp *.txt)".
        EXPECT_EQ(ui.openFileName({c.title, c.filter, "", "", ""}), std::nullopt);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].filters, c.filters);
        EXPECT_EQ(shown[0].title,
                  *c.title ? QString::fromUtf8(c.title) : QString::fromUtf8("Öffnen"));
    }
}

// The file chosen in Qt's dialog, then the preview: what it shows is the file's text as
// plain text, and Enter takes the choice that replaces nothing.
TEST_F(FileDialogTest, DrawsAreImportedAfterThePreview) {
    startWithOneDraw();
    const std::string csv =
        "Datum;Z1;Z2;Z3;Z4;Z5;Z6;Zusatzzahl\n"
        "02.10.2022;3;17;22;28;33;40;12\n"
        "09.10.2022;1;2;3;4;5;6;7\n"
        "16.10.2022;<b>x</b>;2;3;4;5;6;7\n";
    folder.writeFile("Ziehungen.csv", std::vector<unsigned char>(csv.begin(), csv.end()));
    answerNextFileDialog(folderPath() + "/Ziehungen.csv");
    QStringList labels;
    QStringList lists;
    bool replaceEnabled = false;
    // A second poller, for the preview dialog that opens after the file dialog has closed.
    auto* poll = new QTimer(window.get());
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != "ImportPreview" || !dialog->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            // Every label must show plain text, so markup taken from the file, like "<b>x</b>", is
            // shown literally and not rendered.
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            labels << label->text();
        }
        for (const QPlainTextEdit* list : dialog->findChildren<QPlainTextEdit*>())
            lists << list->toPlainText();
        for (const QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text().startsWith("Neue hinzuf")) replaceEnabled = button->isEnabled();
        // Enter presses the preview's default button.
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    poll->start();
    find<QAbstractButton>("ImportButton")->click();

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Ziehungen importieren");
    EXPECT_EQ(shown[0].filters, (QStringList{"Ziehungsdateien (*.txt *.csv)", "Alle Dateien (*)"}));
    EXPECT_TRUE(labels.contains("2 Ziehungen vom 02.10.2022 bis 09.10.2022"))
        << labels.join("|").toStdString();
    EXPECT_TRUE(
        labels.contains("neu: 1, schon gespeichert: 0, abweichend von der gespeicherten: 1"));
    EXPECT_TRUE(replaceEnabled);
    ASSERT_EQ(lists.size(), 2);
    EXPECT_EQ(lists[0],
              "02.10.2022: gespeichert 3 17 22 28 33 41 Z:12, in der Datei 3 17 22 28 "
              "33 40 Z:12");
    EXPECT_EQ(lists[1], "Zeile 4: „<b>x</b>“ ist keine Zahl");

    // Enter added the new draw only; the differing one stays as stored.
    const std::vector<DrawRecord> stored = form->history().scan();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].Zahlen[5], 41);
    // 44836 + 7, the 09.10.2022 draw, the only new one.
    EXPECT_EQ(stored[1].Datum, 44843);
    // The status bar takes the text at its next refresh, within a frame.
    QLabel* status = window->statusBar()->findChildren<QLabel*>()[0];
    // qWaitFor polls for up to 1000 ms; it gives the status bar time to refresh before the text is
    // checked.
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->text() == "1 Ziehung importiert"; }, 1000))
        << status->text().toStdString();
}

}  // namespace
}  // namespace varo
