#pragma once

#include "gui/FormPage.h"

class QLabel;

namespace varo {

// The page "Internet-Optionen": the proxy and the results server of the weekly update, and
// the link labels.
class InternetPage : public FormPage {
  public:
    InternetPage(TForm1& form, FormBinding<TForm1>::Runner runner);

    void refresh(FormPart part) override;

  private:
    QLabel* serverMessage_ = nullptr;
};

}  // namespace varo
