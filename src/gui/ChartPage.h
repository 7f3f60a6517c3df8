#pragma once

#include "gui/FormPage.h"

namespace varo {

class BarChartView;

// The page "Diagramm": the statistics' tool bar and the bar chart.
class ChartPage : public FormPage {
  public:
    ChartPage(TForm1& form, FormBinding<TForm1>::Runner runner);

    void refresh(FormPart part) override;

  private:
    BarChartView* chart_ = nullptr;
};

}  // namespace varo
