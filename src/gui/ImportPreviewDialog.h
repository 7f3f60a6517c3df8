#pragma once

#include <QDialog>

#include <optional>

#include "history/DrawImport.h"

class QPushButton;

namespace varo {

// What an import of draws would do, before anything is written: the layout found, the
// counts, the draws that differ from the stored ones and the rejected lines. The player
// adds the new draws, adds them and replaces the differing ones, or cancels (Escape).
class ImportPreviewDialog : public QDialog {
  public:
    explicit ImportPreviewDialog(const ImportPreview& preview, QWidget* parent = nullptr);

    std::optional<ImportChoice> choice() const { return choice_; }

    // Shows the dialog modally over the parent; the choice, or nothing when cancelled.
    static std::optional<ImportChoice> showModal(const ImportPreview& preview, QWidget* parent);

    QPushButton* addNewButton() const { return addNew_; }
    QPushButton* replaceButton() const { return replace_; }

  private:
    std::optional<ImportChoice> choice_;
    QPushButton* addNew_ = nullptr;
    QPushButton* replace_ = nullptr;
};

}  // namespace varo
