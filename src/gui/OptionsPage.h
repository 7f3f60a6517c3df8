#pragma once

#include "gui/FormPage.h"

namespace varo {

// The page "Berechnungs-Optionen": the generator's options.
class OptionsPage : public FormPage {
  public:
    OptionsPage(TForm1& form, FormBinding<TForm1>::Runner runner);

    void refresh(FormPart part) override { refreshBound(part); }
};

}  // namespace varo
