/*
 * Checks that the settings the user changes are written to a registry-export style text file and
 * read back on the next start. A CountingStore wraps the real file store and counts openKey calls:
 * each run opens it once when reading at the start and once when writing at the close. The tests
 * cover the stored window size and when it is written, how a stored height sets the page scale
 * once, and how a termination signal during a dialog ends the program with the settings still
 * saved.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <csignal>
#include <fstream>
#include <sstream>

#include "gui/GuiFixture.h"
#include "gui/PageScaler.h"

namespace varo {
namespace {

// The real settings file; counts how often the program opens it.
class CountingStore : public RegistryFileStore {
  public:
    using RegistryFileStore::RegistryFileStore;
    // Counts, then delegates to the base store, so the file is read and written as usual.
    void openKey(const std::string& path) override {
        ++opened;
        RegistryFileStore::openKey(path);
    }
    int opened = 0;
};

class SettingsWindowTest : public test::GuiFixture {
  protected:
    // Member destructors run after this body, and the derived members store and config go before
    // the base's window and form. Releasing window and form here keeps them from outliving the
    // store they write to on close.
    ~SettingsWindowTest() override {
        window.reset();
        form.reset();
    }

    // Reading in binary keeps the \r\n line ends. A missing file yields an empty string.
    std::string storeText() const {
        std::ifstream in(store.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Writes the header and key line ahead of the given values, joined with \r\n, as a file the
    // program would find at its start.
    void writeStore(const std::string& values) {
        std::ofstream out(store.path(), std::ios::binary);
        out << "Windows Registry Editor Version 5.00\r\n\r\n"
               "[HKEY_CURRENT_USER\\SOFTWARE\\Morvelt\\Varo]\r\n"
            << values << "\r\n";
    }

    // Should the signal leave a dialog open, the test fails instead of waiting for ever.
    void answerDialogsLate() {
        // A connection is added on each call. The repeating timer rejects every visible dialog and
        // records that one was left open.
        QObject::connect(&safetyNet_, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) {
                    dialogLeftOpen = true;
                    dialog->reject();
                }
            }
        });
        safetyNet_.start(2000);
    }

    // A dialog counts only while it is visible among the top-level widgets.
    static bool anyDialogShown() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(widget) && widget->isVisible()) return true;
        return false;
    }

    QTimer safetyNet_;
    bool dialogLeftOpen = false;
    test::TempDir config;
    // Members are built in declaration order, so config already has its path when the store's file
    // name is formed from it.
    CountingStore store{config.path() + "Varo.reg"};
};

// Changes a check box, a spin box, a typed cell and the proxy host, closes the window, then starts
// again from the same file and expects each value back.
TEST_F(SettingsWindowTest, WhatTheUserChangedComesBackAfterTheWindowIsClosed) {
    start(&store);
    find<QCheckBox>("CheckBox1")->click();
    find<QSpinBox>("UpDown3")->setValue(5);
    QLineEdit* cell = find<QLineEdit>("Edit1");
    // The focus is set first so the typed keys go through the cell's own key handling.
    cell->setFocus();
    QTest::keyClicks(cell, "17");
    QTest::keyClicks(find<QLineEdit>("ProxyHostEdit"), "proxy.local");
    find<QAbstractButton>("BitBtn5")->click();  // "&Schließen"
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(store.opened, 2);  // read at the start, written at the close

    const std::string text = storeText();
    // The stored value name is checked as the file writes it, which differs from the widget's
    // object name.
    EXPECT_NE(text.find("\"Chekcbox1\"=dword:00000001"), std::string::npos) << text;
    EXPECT_NE(text.find("\"ProxyHostEdit\"=\"proxy.local\""), std::string::npos);

    start(&store);
    EXPECT_TRUE(find<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_EQ(find<QSpinBox>("UpDown3")->value(), 5);
    EXPECT_EQ(find<QLineEdit>("Edit1")->text(), "17");
    EXPECT_EQ(find<QLineEdit>("ProxyHostEdit")->text(), "proxy.local");
    EXPECT_FALSE(find<QCheckBox>("CheckBox15")->isChecked());  // untouched: its design value
}

// Each case starts with no file, so any size in it was written by this run. The form tracks the
// outer size in both states, but only the normal state writes it to the file.
TEST_F(SettingsWindowTest, TheSizeIsStoredOnlyFromTheNormalState) {
    struct Case {
        bool maximized;
        bool sizeStored;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.maximized);
        // Removes the file so no size stored by an earlier case can satisfy the check.
        std::remove(store.path().c_str());
        start(&store);
        window->resize(600, 500);
        QApplication::processEvents();
        const QSize outer = window->frameGeometry().size();
        if (c.maximized) {
            window->showMaximized();
            QApplication::processEvents();
            EXPECT_EQ(form->windowState, WindowState::Maximized);
        }
        EXPECT_EQ(form->windowWidth, window->frameGeometry().width());
        EXPECT_EQ(form->windowHeight, window->frameGeometry().height());
        window->close();

        const std::string text = storeText();
        char height[32];
        // The dword entries are 8-digit lowercase hex, so 880 is written as 00000370.
        std::snprintf(height, sizeof height, "\"height\"=dword:%08x", outer.height());
        char width[32];
        std::snprintf(width, sizeof width, "\"width\"=dword:%08x", outer.width());
        EXPECT_EQ(text.find(height) != std::string::npos, c.sizeStored) << text;
        EXPECT_EQ(text.find(width) != std::string::npos, c.sizeStored);
        // Checks for any height entry at all, so a maximized size stored under the same name would
        // also fail.
        EXPECT_EQ(text.find("\"height\"") != std::string::npos, c.sizeStored);
        EXPECT_NE(text.find("\"Land\"=dword:00000001"), std::string::npos);
    }
}

// The stored outer height of 880 gives a factor of 880 / kDesignOuterHeight. With 466 that is
// about 1.888, so a 13-pixel font becomes 24.55, rounded to 25.
TEST_F(SettingsWindowTest, AStoredHeightRescalesThePagesOnceByTheOuterRatio) {
    writeStore("\"height\"=dword:00000370\r\n\"width\"=dword:000003e8");  // 880, 1000
    start(&store);
    // Short passes of the event loop let the show and frame events arrive before the scale is
    // read.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);

    // Before the window is shown its frame is the design frame: 440 + 26 high.
    const double ratio = 880.0 / kDesignOuterHeight;
    EXPECT_DOUBLE_EQ(window->scaler().factor(), ratio);
    EXPECT_EQ(find<QAbstractButton>("BitBtn4")->font().pixelSize(), std::lround(13 * ratio));
    // With the real frame the window keeps the stored outer size.
    EXPECT_EQ(window->frameGeometry().size(), QSize(1000, 880));
    EXPECT_EQ(form->Groesse, 880);

    // Closing writes the unchanged stored size back in the same hex form.
    window->close();
    const std::string text = storeText();
    EXPECT_NE(text.find("\"height\"=dword:00000370"), std::string::npos) << text;
    EXPECT_NE(text.find("\"width\"=dword:000003e8"), std::string::npos);
}

// The first run writes a size. Each of the two following runs must reopen at that outer size and
// leave the file byte for byte the same, so rounding cannot make the size drift.
TEST_F(SettingsWindowTest, AStoredSizeComesBackUnchangedRunAfterRun) {
    const QSize clientSizes[] = {{kDesignClientWidth, kDesignClientHeight}, {700, 600}};
    for (const QSize client : clientSizes) {
        SCOPED_TRACE(client.height());
        std::remove(store.path().c_str());
        start(&store);
        window->resize(client);
        QApplication::processEvents();
        const QSize outer = window->frameGeometry().size();
        window->close();
        const std::string stored = storeText();

        for (int run = 0; run < 2; ++run) {
            start(&store);
            EXPECT_EQ(window->frameGeometry().size(), outer);
            window->close();
            EXPECT_EQ(storeText(), stored);
        }
    }
}

// Without a stored size, the appearing frame leaves the factor at 1 and the client at design size,
// while Groesse and windowWidth follow the frame.
TEST_F(SettingsWindowTest, TheFrameAppearingRescalesNothing) {
    start(&store);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(window->size(), QSize(kDesignClientWidth, kDesignClientHeight));
    EXPECT_DOUBLE_EQ(window->scaler().factor(), 1.0);
    EXPECT_EQ(form->Groesse, window->frameGeometry().height());
    EXPECT_EQ(form->windowWidth, window->frameGeometry().width());
}

// The signal is raised 30 ms into runFormCreate, while its start-up message is open. The form must
// close, no dialog may remain, and the store must have been written, with Chekcbox2 set.
TEST_F(SettingsWindowTest, TerminationSignalDuringTheStartUpMessageEndsTheProgram) {
    holdDialogs();
    answerDialogsLate();
    create(&store);
    closeOnTerminationSignals(window.get());
    // The timer fires from inside the modal message's own event loop.
    QTimer::singleShot(30, [] { std::raise(SIGTERM); });
    window->runFormCreate();  // no history: "Lesen Sie zuerst die Daten der Ziehungen ein"

    EXPECT_TRUE(window->formClosed());
    EXPECT_FALSE(dialogLeftOpen);
    EXPECT_FALSE(anyDialogShown());
    EXPECT_EQ(store.opened, 2);
    EXPECT_NE(storeText().find("\"Chekcbox2\"=dword:00000001"), std::string::npos);
}

// The test clicks the lucky-number button, then raises SIGTERM while its dialogs are up. The
// application loop must end with code 0, the window must close, and the store must be written
// exactly once.
TEST_F(SettingsWindowTest, TerminationSignalDuringADialogEndsTheRunningProgramOnce) {
    start(&store);
    closeOnTerminationSignals(window.get());
    holdDialogs();
    answerDialogsLate();
    QTimer giveUp;  // a program that does not end fails the test
    giveUp.setSingleShot(true);
    // Exit code 1 makes the EXPECT_EQ on exec fail if nothing else ends the loop within 4 s.
    QObject::connect(&giveUp, &QTimer::timeout, [] { QApplication::exit(1); });
    giveUp.start(4000);

    // The lucky number is asked for, then whether to compute: both are cancelled.
    QTimer::singleShot(0, [this] { find<QAbstractButton>("SpeedButton13")->click(); });
    QTimer::singleShot(50, [] { std::raise(SIGTERM); });
    // Only the program's own close on the signal ends this loop with 0.
    EXPECT_EQ(QApplication::exec(), 0);

    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(dialogLeftOpen);
    EXPECT_FALSE(anyDialogShown());
    EXPECT_EQ(find<QLineEdit>("Edit1")->text(), "");
    EXPECT_EQ(store.opened, 2);

    // The opened count stays 2, so a second close writes nothing more.
    window->close();  // once more
    EXPECT_EQ(store.opened, 2);
}

}  // namespace
}  // namespace varo
