/*
 * Builds a modal preview of a draw import from an ImportPreview: the file name, the summary lines,
 * the differing draws and the rejected lines, each list in its own scrolling box, above three
 * buttons. Each of the two accepting buttons stores its ImportChoice in choice_ before accept(),
 * so showModal can return it; cancelling leaves it empty and returns nothing.
 */
#include "gui/ImportPreviewDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace varo {
namespace {

QLabel* textLabel(const std::string& text, QWidget* parent) {
    auto* label = new QLabel(QString::fromStdString(text), parent);
    // Plain text, so a file name or a reason taken from the file is never shown as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// A read-only list of lines from the file; plain text, however the file spells it.
QPlainTextEdit* lineList(const QStringList& lines, QWidget* parent) {
    auto* list = new QPlainTextEdit(parent);
    list->setReadOnly(true);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    list->setPlainText(lines.join(QLatin1Char('\n')));
    // As high as its lines, up to ten; more scroll.
    const int shown = std::clamp<int>(static_cast<int>(lines.size()), 1, 10);
    // The height is the lines' spacing plus the frame and the document margin on both top and
    // bottom, and 4 pixels to spare.
    list->setFixedHeight(
        list->fontMetrics().lineSpacing() * shown +
        2 * (list->frameWidth() + static_cast<int>(list->document()->documentMargin())) + 4);
    return list;
}

}  // namespace

ImportPreviewDialog::ImportPreviewDialog(const ImportPreview& preview, QWidget* parent)
    : QDialog(parent) {
    setObjectName("ImportPreview");
    setWindowTitle(QStringLiteral("Ziehungen importieren"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(textLabel("Datei: " + preview.fileName, this));
    for (const std::string& line : previewSummary(preview))
        layout->addWidget(textLabel(line, this));

    if (!preview.differing.empty()) {
        layout->addWidget(textLabel("Abweichend von der gespeicherten Ziehung:", this));
        QStringList lines;
        for (const DifferingDraw& draw : preview.differing)
            lines << QString::fromStdString(differingText(draw));
        layout->addWidget(lineList(lines, this));
    }
    if (preview.rejectedCount > 0) {
        layout->addWidget(textLabel("Abgelehnte Zeilen (werden nicht importiert):", this));
        QStringList lines;
        for (const RejectedLine& line : preview.rejected)
            lines << QString::fromStdString(line.reason);
        // Only part of the rejected lines may be listed; the rest are counted, for example 57
        // rejected with 20 listed adds "… und 37 weitere".
        if (preview.rejectedCount > preview.rejected.size())
            lines << QStringLiteral("… und %1 weitere")
                         .arg(preview.rejectedCount - preview.rejected.size());
        layout->addWidget(lineList(lines, this));
    }

    auto* buttons = new QDialogButtonBox(this);
    addNew_ =
        buttons->addButton(QStringLiteral("Nur neue hinzufügen"), QDialogButtonBox::AcceptRole);
    replace_ = buttons->addButton(QStringLiteral("Neue hinzufügen und abweichende ersetzen"),
                                  QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    // Adding is offered only when there is something new and replacing only when draws differ;
    // when both are off, only cancelling is left.
    addNew_->setEnabled(preview.added > 0);
    replace_->setEnabled(!preview.differing.empty());
    // Enter takes the choice that replaces nothing.
    addNew_->setDefault(preview.added > 0);
    connect(addNew_, &QPushButton::clicked, this, [this] {
        choice_ = ImportChoice::AddNew;
        accept();
    });
    connect(replace_, &QPushButton::clicked, this, [this] {
        choice_ = ImportChoice::AddNewAndReplace;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // At least 560 pixels wide, as tall as the contents ask.
    resize(sizeHint().expandedTo(QSize(560, 0)));
}

std::optional<ImportChoice> ImportPreviewDialog::showModal(const ImportPreview& preview,
                                                           QWidget* parent) {
    ImportPreviewDialog dialog(preview, parent);
    // choice() is read only after an accept, and both accepting buttons have set it by then.
    return dialog.exec() == QDialog::Accepted ? dialog.choice() : std::nullopt;
}

}  // namespace varo
