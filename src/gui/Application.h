#pragma once

class QApplication;

namespace varo {

class MainWindow;
class QtUi;

// Application-wide set-up of the view: names, German locale and Qt texts, style and font.
void setUpApplication(QApplication& app);

// Makes the window the owner of the dialogs, the scaler of the pages and the one that takes
// a stored size.
void attachUi(QtUi& ui, MainWindow& window);

// Closes the window through its normal close path when SIGTERM or SIGINT arrives, as when
// the desktop session ends, also while a dialog is open.
void closeOnTerminationSignals(MainWindow* window);

}  // namespace varo
