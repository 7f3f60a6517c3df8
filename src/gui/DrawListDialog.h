#pragma once

#include <QDialog>

#include <optional>

#include "app/TForm1.h"
#include "gui/FormBinding.h"
#include "history/DrawListing.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace varo {

class DrawListModel;

// "Ziehungen anzeigen": every stored draw in a table, newest first, with the weeks that have no
// stored draw greyed between them. A date typed into the search field selects that draw or the
// nearest row. "Prüfen" makes the selected draw the current one and checks the tips against it,
// as the check date and the magnifier do; "Löschen" deletes it through the window's "Löschen".
// The current draw is shown bold. Keyboard: Tab goes from the date to the table and the buttons,
// Enter checks the selected draw, Delete deletes it, Escape closes the list.
class DrawListDialog : public QDialog {
  public:
    using Runner = FormBinding<TForm1>::Runner;

    // runner runs the form's handlers the way the main window runs them.
    DrawListDialog(TForm1& form, Runner runner, QWidget* parent = nullptr);
    ~DrawListDialog() override;

    // Reads the history again and shows it; false when it could not be read (the runner has
    // said why) and the list stays as it was.
    bool reload();

    // Reads the history and shows the list modally over the parent; nothing is shown when the
    // history cannot be read.
    static void showModal(TForm1& form, Runner runner, QWidget* parent, const QFont& font);

    const DrawListing& listing() const;

  private:
    void selectRow(int row);
    void searchDate(const QString& text);
    void selectionMoved();
    void checkSelected();
    void deleteSelected();
    // The selected draw could not be made the current one: the history changed since it was
    // read, or holds its day twice.
    void reportNotChosen();
    // The stored draw of the selected row; nothing for a gap or no selection.
    std::optional<DrawListRow> selectedDraw() const;
    void sizeColumns();

    TForm1& form_;
    Runner runner_;
    DrawListModel* model_ = nullptr;
    QTableView* table_ = nullptr;
    QLineEdit* search_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* check_ = nullptr;
    QPushButton* delete_ = nullptr;
    // A typed date is selecting its row: the field keeps what is being typed.
    bool searching_ = false;
};

}  // namespace varo
