#include "gui/Application.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QSocketNotifier>
#include <QTranslator>
#include <QWidget>

#include <sys/socket.h>
#include <unistd.h>
#include <csignal>

#include "gui/DrawEntryDialog.h"
#include "gui/ImportPreviewDialog.h"
#include "gui/MainWindow.h"
#include "gui/ScaledStyle.h"
#include "platform/qt/QtUi.h"
#include "retrieval/ResultsRequest.h"

namespace varo {
namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    // Only async-signal-safe work here: the event loop reads the pipe.
    [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1);
}

// The component id: the name of the desktop entry, the AppStream metadata and the icon.
const char* const kAppId = "de.morvelt.Varo";

}  // namespace

void setUpApplication(QApplication& app) {
    // The name the task bar shows comes from the desktop entry and the window class. A
    // display name would be appended to every window title, so none is set.
    QApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
    QGuiApplication::setDesktopFileName(kAppId);
    QApplication::setOrganizationName("Morvelt");

    // The icon theme's icon of an installed program, named by the id, else the built-in one.
    QIcon builtIn;
    for (const int size : {16, 32, 48, 64, 128, 256})
        builtIn.addFile(QString(":/icons/varo-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(QIcon::fromTheme(kAppId, builtIn));

    // Calendars, date edits and Qt's own texts speak German whatever the machine's locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QApplication::setStyle(new ScaledStyle);

    auto* translator = new QTranslator(&app);
    if (translator->load("qtbase_de", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);

    // Arial where installed; fontconfig maps it to a metric-compatible face elsewhere.
    QFont font("Arial");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(13);
    QApplication::setFont(font);
}

void attachUi(QtUi& ui, DrawEntryDialogView& drawEntry, MainWindow& window) {
    ui.setWindow(&window);
    ui.setPageScaler([&window](double ratio) { window.scalePages(ratio); });
    ui.setWindowResizer([&window](int outerWidth, int outerHeight) {
        window.resizeOuter(outerWidth, outerHeight);
    });
    ui.setBeforeRepaint([&window] { window.flushPendingRefresh(); });
    drawEntry.setParent(&window);
    ui.setImportPreviewView([&window](const ImportPreview& preview) {
        return ImportPreviewDialog::showModal(preview, &window);
    });
}

void closeOnTerminationSignals(MainWindow* window) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [window] {
        char byte = 0;
        [[maybe_unused]] const auto got = ::read(signalPipe[1], &byte, 1);
        window->closeFromSystem();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool serverFromArguments(const QStringList& arguments, std::string& server, std::string& error) {
    server.clear();
    // The first argument is the program; Qt has taken out its own options already.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        QString value;
        if (argument == "--server") {
            if (i + 1 >= arguments.size()) {
                error = "--server: es fehlt die Adresse des Ergebnis-Servers";
                return false;
            }
            value = arguments[++i];
        } else if (argument.startsWith("--server=")) {
            value = argument.mid(9);
        } else {
            error =
                "unbekannte Angabe: " + argument.toStdString() + " (möglich ist --server ADRESSE)";
            return false;
        }
        const std::optional<std::string> address = resultsServerAddress(value.toStdString());
        if (!address) {
            error = "--server " + value.toStdString() + ": " + kServerAddressHint;
            return false;
        }
        server = *address;
    }
    return true;
}

}  // namespace varo
