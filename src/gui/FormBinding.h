#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/Controls.h"
#include "gui/QtDates.h"

class QWidget;

namespace varo {

// Runs a handler; an error it lets through is shown in the error box over the owner, and the
// window stays usable.
void runShowingErrors(QWidget* owner, const std::function<void()>& handler);

// Ties the controls of one window to the fields and handlers of its plain-state form. A user's
// change goes into the form at once; refresh() brings every bound control back in line with
// the form after a handler changed it. Any window's form can be bound, each with its own
// way of running handlers.
template <class Form>
class FormBinding {
  public:
    using Runner = std::function<void(const std::function<void()>&)>;

    FormBinding(Form& form, Runner runner) : form_(form), runner_(std::move(runner)) {}

    Form& form() const { return form_; }

    // Runs a piece of work on the form the way this window runs its handlers.
    void run(const std::function<void()>& work) const { runner_(work); }

    // A click runs the handler.
    void click(QAbstractButton* button, void (Form::*handler)()) {
        QObject::connect(button, &QAbstractButton::clicked, button, handlerCall(handler));
    }

    void checkBox(QCheckBox* box, bool& field) {
        QObject::connect(box, &QCheckBox::toggled, box,
                         [&field](bool checked) { field = checked; });
        refreshers_.push_back([box, &field] {
            const QSignalBlocker block(box);
            box->setChecked(field);
        });
    }

    // A spin box keeps its position within the form's range. A handler given here runs after
    // every change the user makes.
    void spinBox(QSpinBox* box, SpinBox& field, void (Form::*onChange)() = nullptr) {
        std::function<void()> changed;
        if (onChange) changed = handlerCall(onChange);
        QObject::connect(box, &QSpinBox::valueChanged, box, [&field, changed](int value) {
            field.setPosition(value);
            if (changed) changed();
        });
        refreshers_.push_back([box, &field] {
            const QSignalBlocker block(box);
            box->setRange(field.minimum, field.maximum);
            box->setValue(field.position);
        });
    }

    // A one-line text the user edits; the form holds the text.
    void edit(QLineEdit* edit, std::string& field) {
        QObject::connect(edit, &QLineEdit::textEdited, edit,
                         [&field](const QString& text) { field = text.toStdString(); });
        refreshers_.push_back([edit, &field] {
            const QString text = QString::fromStdString(field);
            if (edit->text() == text) return;
            const QSignalBlocker block(edit);
            edit->setText(text);
        });
    }

    void datePicker(QDateEdit* edit, DatePicker& field) {
        QObject::connect(edit, &QDateEdit::dateChanged, edit,
                         [&field](const QDate& date) { field.setDate(serialFromDate(date)); });
        refreshers_.push_back([edit, &field] {
            const QSignalBlocker block(edit);
            edit->setMinimumDate(dateFromSerial(field.minDate));
            edit->setDate(dateFromSerial(field.date));
        });
    }

    // Shows the form's values in every bound control without raising their change events.
    void refresh() const {
        for (const auto& refresher : refreshers_)
            refresher();
    }

    // The handler as a call that runs it the way this window runs its handlers. The call
    // holds no reference to the binding, so it stays valid while its widgets go away.
    std::function<void()> handlerCall(void (Form::*handler)()) const {
        Form* form = &form_;
        return
            [runner = runner_, form, handler] { runner([form, handler] { (form->*handler)(); }); };
    }

  private:
    Form& form_;
    Runner runner_;
    std::vector<std::function<void()>> refreshers_;
};

}  // namespace varo
