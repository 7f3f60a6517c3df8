#include "gui/FormBinding.h"

#include <QMessageBox>

#include <exception>

#include "platform/qt/QtUi.h"

namespace varo {

void runShowingErrors(QWidget* owner, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kApplicationTitle),
                        QString::fromStdString(error.what()), QMessageBox::Ok, owner);
        // The message may quote a file name or typed text: never markup.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
}

}  // namespace varo
