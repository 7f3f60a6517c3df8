#pragma once

#include <QDialog>

#include <array>

#include "app/TForm3.h"
#include "gui/FormBinding.h"

class QAbstractButton;
class QSpinBox;

namespace varo {

// The draw entry dialog: shows the plain-state TForm3 and writes what the user enters back
// into it. Usable from the keyboard alone: Tab goes left to right, Enter is OK and Escape is
// "Abbrechen".
class DrawEntryDialog : public QDialog {
  public:
    explicit DrawEntryDialog(TForm3& form, QWidget* parent = nullptr);

    // Shows the dialog modally over the parent and sets the form's modalResult; true for OK.
    static bool showModal(TForm3& form, QWidget* parent);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // A number field showing the field's position.
    QSpinBox* numberBox(const SpinBox& field);
    // "OK": closes with what was entered when it is a draw; otherwise says what is wrong and
    // stays open with the field in question focused.
    void confirm(TForm3& form);

    FormBinding<TForm3> binding_;
    // UpDown1..UpDown8 by their number; index 0 is unused.
    std::array<QSpinBox*, 9> spinBoxes_{};
    QAbstractButton* abort_ = nullptr;
};

// The form's draw entry view: the dialog, modal over the main window once it is set.
class DrawEntryDialogView : public DrawEntryView {
  public:
    void setParent(QWidget* parent) { parent_ = parent; }
    bool showDrawEntry(TForm3& form) override { return DrawEntryDialog::showModal(form, parent_); }

  private:
    QWidget* parent_ = nullptr;
};

}  // namespace varo
