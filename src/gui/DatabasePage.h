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
    QAbstractButton* updateButton_ = nullptr;
    QAbstractButton* stopButton_ = nullptr;
};

}  // namespace varo
