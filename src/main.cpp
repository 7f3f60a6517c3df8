#include <QApplication>
#include <QCoreApplication>

#include "app/TForm1.h"
#include "gui/Application.h"
#include "gui/MainWindow.h"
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

    varo::QtUi ui;
    varo::DesktopShell shell;
    varo::SystemClock clock;
    varo::QtSound sound;
    varo::RegistryFileStore settings(varo::RegistryFileStore::defaultPath());
    // The history and the printout stay beside the program in a folder of its own; an
    // installed program keeps them in the user's data folder.
    const std::string programFolder = QCoreApplication::applicationDirPath().toStdString();
    varo::FormServices services{ui,       shell, clock, sound, varo::dataFolder(programFolder),
                                &settings};
    services.soundFolders = varo::soundFolders(programFolder);
    varo::TForm1 form(services);

    varo::CurlHttpClient http;
    form.setHttpClient(&http);

    varo::MainWindow window(form);
    varo::attachUi(ui, window);
    varo::closeOnTerminationSignals(&window);

    // Ended while the start-up had a message open: the settings are written, nothing is shown.
    if (!window.startUp()) return 0;
    return QApplication::exec();
}
