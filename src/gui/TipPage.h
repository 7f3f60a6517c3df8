#pragma once

#include <array>

#include "gui/FormPage.h"

class QAbstractButton;
class QLabel;
class QLineEdit;

namespace varo {

class TipMarkLabel;

// The page "Lottotipp": the tip sheet with the draw line above and the run's buttons below.
class TipPage : public FormPage {
  public:
    TipPage(TForm1& form, FormBinding<TForm1>::Runner runner);

    void refresh(FormPart part) override;

  private:
    void buildGrid();
    void refreshTipSheet();
    void refreshDrawLines();

    std::array<std::array<QLineEdit*, 6>, 12> cells_{};
    std::array<TipMarkLabel*, 12> rowLabels_{};
    std::array<QLabel*, 12> hitsLabels_{};
    std::array<QLabel*, 12> sumLabels_{};
    QLabel* label35_ = nullptr;
    QLabel* label13_ = nullptr;
    QAbstractButton* updateButton_ = nullptr;
};

}  // namespace varo
