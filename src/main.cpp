#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>

#include <cstdio>
#include <string>

#include "app/TForm1.h"
#include "gui/Application.h"
#include "gui/DrawEntryDialog.h"
#include "gui/MainWindow.h"
#include "gui/SingleInstance.h"
#include "platform/FileLocations.h"
#include "platform/RegistryFileStore.h"
#include "platform/SystemClock.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/qt/DesktopShell.h"
#include "platform/qt/QtSound.h"
#include "platform/qt/QtUi.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    varo::setUpApplication(app);
    std::string server;
    std::string error;
    if (!varo::serverFromArguments(QCoreApplication::arguments(), server, error)) {
        std::fprintf(stderr, "varo: %s\n", error.c_str());
        return 2;
    }

    varo::QtUi ui;
    varo::DesktopShell shell;
    varo::SystemClock clock;
    varo::QtSound sound;
    varo::RegistryFileStore settings(varo::RegistryFileStore::defaultPath());
    // The history and the printout stay beside the program in a folder of its own; an
    // installed program keeps them in the user's data folder.
    const std::string programFolder = QCoreApplication::applicationDirPath().toStdString();
    const std::string data = varo::dataFolder(programFolder);
    // One program per history: a second start shows the first one's window instead.
    varo::SingleInstance instance(QString::fromStdString(data));
    if (!instance.isFirst()) {
        instance.activateFirst();
        QMessageBox box(QMessageBox::Information, QString::fromUtf8(varo::kApplicationTitle),
                        QString::fromUtf8("Varo läuft bereits."), QMessageBox::Ok);
        varo::fitTitle(box);
        box.exec();
        return 0;
    }
    varo::CurlHttpClient http;
    varo::DrawEntryDialogView drawEntry;
    varo::FormServices services{ui, shell, clock, sound, data, &settings};
    services.soundFolders = varo::soundFolders(programFolder);
    services.http = &http;
    services.drawEntry = &drawEntry;
    varo::TForm1 form(services);

    varo::MainWindow window(form);
    varo::attachUi(ui, drawEntry, window);
    varo::closeOnTerminationSignals(&window);
    instance.onActivation([&window] { window.showInFront(); });
    if (!server.empty()) form.setServerForThisRun(server);

    // Ended while the start-up had a message open: the settings are written, nothing is shown.
    if (!window.startUp()) return 0;
    return QApplication::exec();
}
