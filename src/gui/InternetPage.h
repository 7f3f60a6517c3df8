#pragma once

#include "gui/FormPage.h"

namespace varo {

// The page "Internet-Optionen": the proxy of the weekly update and the link labels.
class InternetPage : public FormPage {
  public:
    InternetPage(TForm1& form, FormBinding<TForm1>::Runner runner);

    void refresh(FormPart part) override { refreshBound(part); }
};

}  // namespace varo
