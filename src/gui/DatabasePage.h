#pragma once

#include "gui/FormPage.h"

class QAbstractButton;
class QLabel;

namespace varo {

// The page "Datenbank": the history's maintenance, the check date and the group statistics.
class DatabasePage : public FormPage {
  public:
    DatabasePage(TForm1& form, FormBinding<TForm1>::Runner runner);

    void refresh(FormPart part) override;

  private:
    QLabel* label29_ = nullptr;
    QAbstractButton* update_ = nullptr;
    QAbstractButton* stop_ = nullptr;
    QAbstractButton* list_ = nullptr;
    QAbstractButton* import_ = nullptr;
};

}  // namespace varo
