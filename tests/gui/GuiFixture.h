#pragma once

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/TForm1.h"
#include "gui/Application.h"
#include "gui/DrawEntryDialog.h"
#include "gui/MainWindow.h"
#include "platform/RegistryFileStore.h"
#include "platform/qt/QtUi.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

namespace varo::test {

// The program's window wired as at start, with a fixed clock and a recording shell.
class GuiFixture : public ::testing::Test {
  protected:
    GuiFixture() : clock(kToday) {
        // Every modal dialog is answered at once, so no test waits for a person.
        dialogCloser_.setInterval(5);
        QObject::connect(&dialogCloser_, &QTimer::timeout, [this] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                dialogTexts.push_back(dialog->property("text").toString());
                // The title the window system was given, not only the widget's own.
                dialogTitles.push_back(dialog->windowHandle() ? dialog->windowHandle()->title()
                                                              : QString());
                dialog->close();
            }
        });
        dialogCloser_.start();
    }

    // A new form and window, as at a start of the program; settings come from the store
    // when one is given.
    void create(SettingsStore* settings = nullptr) {
        window.reset();
        FormServices services{ui, shell, clock, sound, folder.path(), settings};
        services.http = &network;
        services.drawEntry = &drawEntry;
        form = std::make_unique<TForm1>(services);
        window = std::make_unique<MainWindow>(*form);
        attachUi(ui, drawEntry, *window);
    }

    void start(SettingsStore* settings = nullptr) {
        create(settings);
        window->runFormCreate();
        window->show();
        QApplication::processEvents();
    }

    // Dialogs stay open until a test answers them itself.
    void holdDialogs() { dialogCloser_.stop(); }

    template <typename T>
    T* find(const char* name) const {
        return window->findChild<T*>(QString::fromLatin1(name));
    }

    QStringList dialogTexts;   // what the dialogs said, in order
    QStringList dialogTitles;  // the dialogs' titles as the window system shows them
    TempDir folder;
    QtUi ui;
    FakeShell shell;
    FixedClock clock;
    FakeSound sound;
    SwitchedHttpClient network;  // plug a test's server in with network.target
    DrawEntryDialogView drawEntry;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<MainWindow> window;

  private:
    QTimer dialogCloser_;
};

}  // namespace varo::test
