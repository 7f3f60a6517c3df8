#pragma once

#include <QStringList>

#include <string>

class QApplication;

namespace varo {

class DrawEntryDialogView;
class MainWindow;
class QtUi;

// Application-wide set-up of the view: names, German locale and Qt texts, style and font.
void setUpApplication(QApplication& app);

// Makes the window the owner of the dialogs (the draw entry dialog too), the scaler of the
// pages and the one that takes a stored size.
void attachUi(QtUi& ui, DrawEntryDialogView& drawEntry, MainWindow& window);

// Closes the window through its normal close path when SIGTERM or SIGINT arrives, as when
// the desktop session ends, also while a dialog is open.
void closeOnTerminationSignals(MainWindow* window);

// The program's own command line: "--server URL" (or "--server=URL") names the results server
// for this run. The address, empty when none is given; false with a German message in error
// for anything else.
bool serverFromArguments(const QStringList& arguments, std::string& server, std::string& error);

}  // namespace varo
