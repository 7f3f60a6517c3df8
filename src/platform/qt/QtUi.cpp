#include "platform/qt/QtUi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QWidget>

namespace varo {

void fitTitle(QMessageBox& box) {
    // The title bar's buttons and icon take about this much beside the title.
    constexpr int kTitleBarExtras = 120;
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarExtras;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

void QtUi::showMessage(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(kApplicationTitle),
                    QString::fromStdString(text), QMessageBox::Ok, window_);
    // Messages quote file names, typed text and what a server said: never markup.
    box.setTextFormat(Qt::PlainText);
    fitTitle(box);
    box.exec();
}

bool QtUi::showMessageOrCancel(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(kApplicationTitle),
                    QString::fromStdString(text), QMessageBox::Ok | QMessageBox::Cancel, window_);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    box.button(QMessageBox::Cancel)->setText(QString::fromUtf8("Abbrechen"));
    fitTitle(box);
    return box.exec() == QMessageBox::Ok;
}

bool QtUi::askYesNo(const std::string& text, const std::string& caption, Answer defaultAnswer) {
    QMessageBox box(QMessageBox::Question, QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Yes | QMessageBox::No, window_);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultAnswer == Answer::Yes ? QMessageBox::Yes : QMessageBox::No);
    fitTitle(box);
    return box.exec() == QMessageBox::Yes;
}

std::string QtUi::inputText(const std::string& caption, const std::string& prompt,
                            const std::string& preset) {
    QInputDialog dialog(window_);
    dialog.setWindowTitle(QString::fromStdString(caption));
    dialog.setLabelText(QString::fromStdString(prompt));
    dialog.setTextValue(QString::fromStdString(preset));
    // The question is the title: wide enough that the title bar shows it whole. The dialog's
    // layout keeps it at its contents' size, so the field is made that wide.
    if (auto* field = dialog.findChild<QLineEdit*>())
        field->setMinimumWidth(dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()) + 100);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    return confirmed ? dialog.textValue().toStdString() : preset;
}

void QtUi::repaint() {
    // About 30 pictures a second; the texts are set for every step all the same. One more
    // picture may follow a picture at once when that one came after a quiet frame: an
    // operation that shows its result and then the start of a long blocking step (the
    // update's "Loading" before a slow request) has both on screen.
    if (!window_) return;
    if (sinceRepaint_.isValid() && sinceRepaint_.elapsed() < kFrameMilliseconds) {
        if (!quietBeforeRepaint_) return;
        quietBeforeRepaint_ = false;
    } else {
        quietBeforeRepaint_ = true;
    }
    sinceRepaint_.start();
    if (beforeRepaint_) beforeRepaint_();
    // Only what changed is painted: a widget whose text was set has asked for an update, and
    // the window's pending update request paints exactly those regions now.
    QCoreApplication::sendPostedEvents(window_, QEvent::UpdateRequest);
}

void QtUi::setBusyCursor(bool busy) {
    // Nested operations each ask for the cursor; only the outermost one restores it.
    if (busy) {
        if (busyDepth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busyDepth_ > 0 && --busyDepth_ == 0) {
        QApplication::restoreOverrideCursor();
    }
}

void QtUi::scalePages(double ratio) {
    if (scaler_) scaler_(ratio);
}

void QtUi::resizeWindow(int outerWidth, int outerHeight) {
    if (resizer_) resizer_(outerWidth, outerHeight);
}

void QtUi::processEvents() {
    QApplication::processEvents();
}

namespace {

// "Tippdatei|*.vtp" as Qt writes name filters: "Tippdatei (*.vtp)"; several pairs are
// separated by ";;", several patterns of one pair by blanks.
QStringList qtNameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), patterns.simplified());
    }
    return filters;
}

}  // namespace

std::optional<std::string> QtUi::chooseFile(const FileDialogSettings& settings, bool save) {
    // An empty title leaves Qt's own, which the German translation gives.
    QFileDialog dialog(window_, QString::fromStdString(settings.title));
    // Qt's own dialog: the same on every desktop, German through the loaded translation.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // No operation of the program asks before it replaces a file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = qtNameFilters(settings.filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QString::fromStdString(settings.defaultExtension));

    QString folder = QString::fromStdString(settings.initialFolder);
    if (folder.isEmpty()) folder = lastFolder_;
    if (!folder.isEmpty()) dialog.setDirectory(folder);
    // A proposed name with a folder opens that folder.
    const QString name = QString::fromStdString(settings.fileName);
    if (!name.isEmpty()) dialog.selectFile(name);

    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
    lastFolder_ = QFileInfo(chosen.first()).absolutePath();
    return chosen.first().toStdString();
}

std::optional<std::string> QtUi::openFileName(const FileDialogSettings& settings) {
    return chooseFile(settings, false);
}

std::optional<std::string> QtUi::saveFileName(const FileDialogSettings& settings) {
    return chooseFile(settings, true);
}

std::optional<ImportChoice> QtUi::previewImport(const ImportPreview& preview) {
    // Without a view to show it, nothing is imported.
    return importPreview_ ? importPreview_(preview) : std::nullopt;
}

}  // namespace varo
