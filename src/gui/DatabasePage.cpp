/*
 * Builds the "Datenbank" page from widgets at fixed positions, each bound to a TForm1 handler or
 * field. These cover updating and rebuilding the history, checking one draw date, import, export,
 * a draw list, four group searches and the run limit. refresh mirrors the form's state: it shows
 * the stop button pressed while an update runs and disables update, import and list at those
 * times. It also copies Label29 on the DrawLines part.
 */
#include "gui/DatabasePage.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>

#include <tuple>

#include "gui/DrawListDialog.h"
#include "gui/Icons.h"
#include "gui/QtDates.h"
#include "gui/WidgetFactory.h"

namespace varo {

DatabasePage::DatabasePage(TForm1& form, FormBinding<TForm1>::Runner runner)
    : FormPage("TabSheet4", form, std::move(runner)) {
    QWidget* page = this;

    update_ = widgets::button(page, "BitBtn1", "Datenbank aktualisieren", {12, 12, 200, 28});
    bind().click(update_, &TForm1::AustiaBitBtn1);
    // Made right after the update's button: the focus leaving that disabled button lands on
    // it, so the key that started the update stops it too.
    stop_ = widgets::imageButton(page, "SpeedButton8", icons::stop(), "Stoppt das Einlesen",
                                 {218, 12, 28, 28});
    // Shown pressed while the update runs.
    stop_->setCheckable(true);
    // Hidden until refresh sees the form's SpeedButton8Visible set.
    stop_->setVisible(false);
    bind().click(stop_, &TForm1::SpeedButton8Click);
    auto* rebuild = widgets::button(
        page, "BitBtn2", "Datenbank neu anlegen", {12, 46, 200, 28},
        "Beim neu anlegen der Datenbank, wird mit dem Einlesen bei dem Eingestellten "
        "Datum begonnen. Ein Datum bis 1955 ist möglich.");
    bind().click(rebuild, &TForm1::BitBtn2Click);

    label29_ = widgets::valueLabel(page, "Label29", "Ziehung", {12, 92, 270, 22});
    bind().datePicker(
        widgets::datePicker(page, "DateTimePicker1", "Datum der Ziehung", {12, 118, 110, 24}),
        form.DateTimePicker1);
    auto* select = widgets::imageButton(page, "SpeedButton5", icons::search(),
                                        "Bewertung des Tipps für die Ziehung des gewählten Datums",
                                        {128, 116, 28, 28});
    bind().click(select, &TForm1::SpeedButton5Click);
    bind().click(widgets::button(page, "BitBtn6", "Löschen", {12, 156, 96, 28}),
                 &TForm1::BitBtn4Click);
    bind().click(widgets::button(page, "BitBtn8", "Eingeben", {116, 156, 96, 28}),
                 &TForm1::BitBtn8Click);
    bind().click(widgets::button(page, "BitBtn3", "Export nach Text", {12, 196, 200, 28}),
                 &TForm1::BitBtn3Click);
    import_ = widgets::button(page, "ImportButton", "Ziehungen importieren", {12, 230, 200, 28},
                              "Liest Ziehungen aus einer Datei (Export, CSV) ein; vorher wird "
                              "gezeigt, was sich ändert");
    bind().click(import_, &TForm1::ImportButtonClick);
    list_ = widgets::button(page, "DrawListButton", "Ziehungen anzeigen", {12, 264, 200, 28},
                            "Zeigt alle gespeicherten Ziehungen und die Wochen ohne Ziehung");
    // The list dialog runs its work through this page's runner and uses the button's font.
    connect(list_, &QAbstractButton::clicked, this, [this] {
        DrawListDialog::showModal(
            this->form(), [this](const std::function<void()>& work) { run(work); }, window(),
            list_->font());
    });

    const std::tuple<const char*, const char*, void (TForm1::*)()> statistics[] = {
        {"Button2", "Paare suchen", &TForm1::Button2Click},
        {"Button3", "Dreier suchen", &TForm1::Button3Click},
        {"Button4", "Vierer suchen", &TForm1::Button4Click},
        {"Button5", "Ausstehende", &TForm1::Button5Click},
    };
    // The four search buttons stack 34 pixels apart: at y 12, 46, 80 and 114.
    int y = 12;
    for (const auto& [name, caption, handler] : statistics) {
        auto* button = widgets::button(page, name, caption, {300, y, 200, 28});
        bind().click(button, handler);
        y += 34;
    }

    widgets::label(page, "Label57", "Max.Berechnungsläufe", {300, 200, 200, 20});
    // The run limit is taken again at every change.
    bind().spinBox(
        widgets::spinBox(page, "UpDown7", "Edit55", "Max.Berechnungsläufe", {300, 222, 80, 24}),
        form.upDown[kRunLimitSpin], &TForm1::UpDown7Changing);
    widgets::label(page, "Label58", "Tausend", {388, 224, 80, 20});

    // A scratch text buffer of the update and the printout; never shown.
    auto* memo = new QPlainTextEdit("Memo1", page);
    memo->setObjectName("Memo1");
    memo->setVisible(false);
}

void DatabasePage::refresh(FormPart part) {
    refreshBound(part);
    if (part == FormPart::All) {
        // The stop button first: it takes the focus from the update's button as that goes.
        const bool running = form().SpeedButton8Visible;
        if (stop_->isChecked() != running) {
            // Blocking the button's signals means mirroring the form's state sends no toggled
            // signal back out.
            const QSignalBlocker block(stop_);
            stop_->setChecked(running);
        }
        stop_->setVisible(running);
        update_->setEnabled(form().BitBtn1Enabled);
        // The update goes on adding draws: the list would not show them.
        list_->setEnabled(form().BitBtn1Enabled);
        import_->setEnabled(form().BitBtn1Enabled);
    }
    // Label29 also changes when the draw lines change, not only on a full refresh.
    if (part == FormPart::All || part == FormPart::DrawLines)
        label29_->setText(QString::fromStdString(form().Label29));
}

}  // namespace varo
