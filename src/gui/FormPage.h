#pragma once

#include <QWidget>

#include "app/TForm1.h"
#include "gui/FormBinding.h"

namespace varo {

// One page of the main window: owns its widgets, binds them to the form and refreshes them
// when the form reports a change of a part the page shows.
class FormPage : public QWidget {
  public:
    FormPage(const char* name, TForm1& form, FormBinding<TForm1>::Runner runner)
        : binding_(form, std::move(runner)) {
        setObjectName(QString::fromLatin1(name));
    }

    virtual void refresh(FormPart part) = 0;

  protected:
    TForm1& form() const { return binding_.form(); }
    FormBinding<TForm1>& bind() { return binding_; }
    void run(const std::function<void()>& work) const { binding_.run(work); }

    // The bound option controls: shown again for every change of the options.
    void refreshBound(FormPart part) {
        if (part == FormPart::All || part == FormPart::Options) binding_.refresh();
    }

  private:
    FormBinding<TForm1> binding_;
};

}  // namespace varo
