/*
 * Builds the modal entry of one draw on a TForm3. It takes size, position, font and captions from
 * the form. It holds a date, six numbers, a marked bonus number and an eighth field whose
 * visibility the form decides. The seven number boxes are not bound. On OK, confirm copies their
 * text into form.EditText and lets form.BitBtn2Click check it. On failure it shows the form's
 * ErrorText and returns to ErrorField. showModal turns the result into form.modalResult.
 */
#include "gui/DrawEntryDialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

#include "gui/WidgetFactory.h"

namespace varo {
namespace {

// A number field that keeps what was typed, within the range or not, so that OK can say what
// is wrong instead of changing the number in silence; its arrows stay within the range.
class TypedNumberBox : public QSpinBox {
  public:
    // Example with range 1 to 49: typing 55 keeps 55, the up arrow is disabled, and one step down
    // clamps 54 to 49.
    TypedNumberBox(int lowest, int highest, QWidget* parent)
        : QSpinBox(parent), lowest_(lowest), highest_(highest) {
        // The wide range lets out-of-range numbers be typed and kept; the real limits apply only
        // to steps.
        setRange(0, 999);
    }
    void stepBy(int steps) override { setValue(std::clamp(value() + steps, lowest_, highest_)); }

  protected:
    StepEnabled stepEnabled() const override {
        StepEnabled enabled = StepNone;
        if (value() < highest_) enabled |= StepUpEnabled;
        if (value() > lowest_) enabled |= StepDownEnabled;
        return enabled;
    }

  private:
    int lowest_;
    int highest_;
};

// Bold red, for the bonus and eighth labels.
void markLabel(QLabel* label) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    label->setPalette(palette);
}

}  // namespace

DrawEntryDialog::DrawEntryDialog(TForm3& form, QWidget* parent)
    : QDialog(parent),
      binding_(form, [this](const std::function<void()>& work) { runShowingErrors(this, work); }) {
    setObjectName("Form3");
    setWindowTitle(QString::fromStdString(form.Caption));
    QFont font(QString::fromStdString(form.FontName));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(form.FontHeight);
    setFont(font);
    // The form's client size and position are used as given; the dialog cannot be resized.
    setFixedSize(form.ClientWidth, form.ClientHeight);
    move(form.Left, form.Top);

    // Made left to right, which is the order Tab takes.
    binding_.datePicker(
        widgets::datePicker(this, "DateTimePicker1", "Datum der Ziehung", {8, 10, 96, 24}),
        form.DateTimePicker1);
    constexpr int kNumberLeft = 110;
    constexpr int kNumberStep = 46;
    for (int i = 1; i <= 6; ++i) {
        const QByteArray upDown = "UpDown" + QByteArray::number(i);
        const QByteArray edit = "Edit" + QByteArray::number(i);
        // Indexes 1 to 8 are used, matching form.UpDown; index 0 stays empty. Example: box 6 sits
        // at 110 + 5 × 46 = 340.
        spinBoxes_[static_cast<std::size_t>(i)] = widgets::spinBox(
            this, upDown.constData(), edit.constData(), QString("%1. Zahl").arg(i),
            {kNumberLeft + (i - 1) * kNumberStep, 10, 42, 24}, numberBox(form.UpDown[i]));
    }
    auto* bonusLabel = widgets::label(this, "Label1", QString::fromStdString(form.Label1),
                                      {kNumberLeft + 6 * kNumberStep, 12, 16, 20});
    markLabel(bonusLabel);
    spinBoxes_[7] = widgets::spinBox(this, "UpDown7", "Edit7", "Zusatzzahl",
                                     {kNumberLeft + 6 * kNumberStep + 16, 10, 42, 24},
                                     numberBox(form.UpDown[7]));
    bonusLabel->setBuddy(spinBoxes_[7]);

    auto* eighthLabel =
        widgets::label(this, "Label2", QString::fromStdString(form.Label2), {8, 50, 16, 20});
    markLabel(eighthLabel);
    spinBoxes_[8] = widgets::spinBox(this, "UpDown8", "Edit8", "Superzahl", {24, 48, 42, 24});
    eighthLabel->setBuddy(spinBoxes_[8]);
    eighthLabel->setVisible(form.Label2Visible);
    spinBoxes_[8]->setVisible(form.Edit8Visible && form.UpDown8Visible);

    // The eighth byte is carried over unseen and keeps its spin box's range.
    spinBoxes_[8]->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    // Only the eighth box is bound; the seven number boxes are read through confirm.
    binding_.spinBox(spinBoxes_[8], form.UpDown[8]);

    abort_ = widgets::button(this, "BitBtn1", QString::fromStdString(form.BitBtn1),
                             {form.ClientWidth - 196, 50, 90, 28});
    auto* ok = widgets::button(this, "BitBtn2", QString::fromStdString(form.BitBtn2),
                               {form.ClientWidth - 100, 50, 90, 28});
    // Enter confirms from every field; only a focused "Abbrechen" takes Enter for itself.
    ok->setDefault(true);
    TForm3* entry = &form;
    connect(abort_, &QPushButton::clicked, this, [this, entry] {
        // Recording Abort before reject keeps showModal from turning the result into Cancel.
        entry->modalResult = TForm3::ModalResult::Abort;
        reject();
    });
    connect(ok, &QPushButton::clicked, this, [this, entry] { confirm(*entry); });

    // Pulls the form's values into the bound widgets once all of them exist.
    binding_.refresh();
}

bool DrawEntryDialog::showModal(TForm3& form, QWidget* parent) {
    // Reset first, so a result left over from an earlier opening does not carry over.
    form.modalResult = TForm3::ModalResult::None;
    DrawEntryDialog dialog(form, parent);
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (ok)
        form.modalResult = TForm3::ModalResult::Ok;
    else if (form.modalResult == TForm3::ModalResult::None)
        form.modalResult = TForm3::ModalResult::Cancel;  // closed by the title bar
    return ok;
}

void DrawEntryDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape goes through the abort button, so it records Abort instead of the default
        // reject's Cancel.
        abort_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

QSpinBox* DrawEntryDialog::numberBox(const SpinBox& field) {
    auto* box = new TypedNumberBox(field.minimum, field.maximum, this);
    // Starts at the form's position, which may lie outside the step limits.
    box->setValue(field.position);
    return box;
}

void DrawEntryDialog::confirm(TForm3& form) {
    // Numbers 1 to 7 go to the form as the typed text; the eighth travels through the binding.
    for (std::size_t i = 1; i <= 7; ++i)
        form.EditText[i] = spinBoxes_[i]->cleanText().toStdString();
    if (form.BitBtn2Click()) {
        accept();
        return;
    }
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(form.Caption),
                    QString::fromStdString(form.ErrorText), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    // Back to the field in question, with what was typed still there.
    QWidget* field =
        form.ErrorField >= 1 && form.ErrorField <= 7
            ? static_cast<QWidget*>(spinBoxes_[static_cast<std::size_t>(form.ErrorField)])
            : findChild<QWidget*>("DateTimePicker1");
    if (field) field->setFocus(Qt::OtherFocusReason);
    // Selecting the text lets the next keystroke replace the rejected number.
    if (auto* number = qobject_cast<QSpinBox*>(field)) number->selectAll();
}

}  // namespace varo
