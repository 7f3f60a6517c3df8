/*
 * Builds the tip page from freely placed controls at fixed design coordinates and connects them to
 * the form's handlers, either through bind() or by wrapping calls in run(). The grid holds one row
 * per tip: the edit cells, then the row label, then labels for hits and sum. Edits and focus exits
 * go to the form. refresh() copies the form's rows, colours and marks back into the widgets.
 * Colours and texts are set only when they differ, and the row label is set with its signals
 * blocked, so a refresh never fires the handlers that caused it.
 */
#include "gui/TipPage.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>

#include <functional>

#include "gui/BacktestDialog.h"
#include "gui/ClickableLabel.h"
#include "gui/Icons.h"
#include "gui/TipMarkLabel.h"
#include "gui/WidgetFactory.h"
#include "tipsheet/TipSheetNames.h"

namespace varo {
namespace {

// Tip t's row lies at y = 38 + (t-1)*22 and its cell p at x = 80 + (p-1)*34; tip 3, cell 2 sits at
// (114, 82). The 30-pixel cells leave 4-pixel gaps.
constexpr int kGridTop = 38;
constexpr int kRowHeight = 22;
constexpr int kCellLeft = 80;
constexpr int kCellStep = 34;

// Reports a cell's exit: the focus moved to another control of the window. Focus lost to
// another window or a popup is no exit.
class CellExitFilter : public QObject {
  public:
    CellExitFilter(QObject* parent, std::function<void()> onExit)
        : QObject(parent), onExit_(std::move(onExit)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Focus lost to window activation or a popup, such as a context menu, is ignored; any
            // other reason counts as leaving the cell.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) onExit_();
        }
        // Returns the base result, so the focus event still reaches the cell.
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> onExit_;
};

QColor cellColour(CellColour colour) {
    switch (colour) {
        case CellColour::Lime:
            return QColor(0, 255, 0);
        case CellColour::Yellow:
            return QColor(255, 255, 0);
        case CellColour::Window:
            break;
    }
    // Window falls through to the application palette's Base colour, so that cell colour follows
    // the palette instead of a fixed value.
    return QApplication::palette().color(QPalette::Base);
}

QColor textColour(TextColour colour) {
    switch (colour) {
        case TextColour::Red:
            return QColor(255, 0, 0);
        case TextColour::Black:
            return QColor(0, 0, 0);
        case TextColour::WindowText:
            break;
    }
    return QApplication::palette().color(QPalette::WindowText);
}

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    // Skips setPalette when nothing changes, so refreshing every cell on each update causes no
    // palette changes or repaints.
    if (widget->palette().color(role) == colour) return;
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

}  // namespace

TipPage::TipPage(TForm1& form, FormBinding<TForm1>::Runner runner)
    : FormPage("TabSheet1", form, std::move(runner)) {
    auto* left = new VerticalLabel("www.morvelt.example", this);
    left->setObjectName("PanelLeft");
    // Two 16-pixel vertical strips, at the left edge and at x 499, run the full 385-pixel height.
    left->setGeometry(0, 0, 16, 385);
    auto* right = new VerticalLabel("M o r v e l t s   V a r o     V 2 . 3", this);
    right->setObjectName("PanelRight");
    right->setGeometry(499, 0, 16, 385);

    update_ = widgets::imageButton(this, "SpeedButton10", icons::update(),
                                   "Datenbank aktualisieren", {18, 5, 26, 26});
    bind().click(update_, &TForm1::AustiaBitBtn1);
    auto* back = widgets::imageButton(this, "SpeedButton6", icons::stepBack(),
                                      QString::fromUtf8("Vorherige Ziehung"), {46, 6, 24, 24});
    // Fills the gap between the back and forward buttons: 70 + 298 = 368, where the forward button
    // starts.
    label35_ = widgets::valueLabel(this, "Label35", "Ziehung", {70, 5, 298, 26});
    QFont bold = label35_->font();
    bold.setBold(true);
    label35_->setFont(bold);
    label35_->setAlignment(Qt::AlignCenter);
    auto* forward = widgets::imageButton(this, "SpeedButton7", icons::stepForward(),
                                         QString::fromUtf8("Nächste Ziehung"), {368, 6, 24, 24});
    label13_ = widgets::valueLabel(this, "Label13", "Quersumme der Ziehung", {396, 5, 102, 26});
    bind().click(back, &TForm1::SpeedButton6Click);
    bind().click(forward, &TForm1::SpeedButton7Click);

    // The weekday options of the draw readers: never shown, changed or stored.
    auto* sunday = widgets::checkBox(this, "CheckBox16", "Sonntag Ziehungen", {392, 200, 100, 20});
    auto* wednesday =
        widgets::checkBox(this, "CheckBox17", "Mittwoch Ziehungen", {392, 222, 100, 20});
    sunday->setVisible(false);
    wednesday->setVisible(false);
    // Bound although hidden, so the form's values for these options stay tied to a widget.
    bind().checkBox(sunday, form.checkBox[kSundayDrawsCheck]);
    bind().checkBox(wednesday, form.checkBox[kWednesdayDrawsCheck]);

    buildGrid();

    auto* search = widgets::button(
        this, "SpeedButton4", "Tipps in DB suchen", {372, 38, 124, 26},
        QString::fromUtf8("Hier können Sie suchen ob dieser Tipp schon einmal gezagen würde"));
    bind().click(search, &TForm1::SpeedButton4Click);
    auto* distribution =
        widgets::button(this, "SpeedButton1", "Tippverteilung", {372, 70, 124, 26});
    bind().click(distribution, &TForm1::Button6Click);
    auto* print = widgets::button(
        this, "SpeedButton3", "Tipp drucken", {372, 102, 124, 26},
        QString::fromUtf8("Der Tipp wurd als Textgespeichert und angezeigt. Kann natürlich "
                          "auch gedrucktwerden und zur annahmestelle gebracht werden."));
    bind().click(print, &TForm1::BitBtn7Click);
    // Stays hidden; the report button below takes the same rectangle.
    widgets::button(this, "SpeedButton12", "auf Tippschein drucken", {372, 134, 124, 26})
        ->setVisible(false);
    auto* report = widgets::button(
        this, "BacktestButton", "Auswertung", {372, 134, 124, 26},
        QString::fromUtf8("Wie die Tipps und die Regeln in den gespeicherten Ziehungen "
                          "abgeschnitten hätten, neben dem reinen Zufall"));
    connect(report, &QAbstractButton::clicked, this, [this] {
        // The dialog gets a runner that sends its work through this page's run().
        BacktestDialog::showModal(
            this->form(), [this](const std::function<void()>& work) { run(work); }, window());
    });

    // One row height per tip below the grid's top, plus a 4-pixel gap; with 12 tips this is 38 +
    // 264 + 4 = 306.
    const int belowGrid = kGridTop + kTipCount * kRowHeight + 4;
    auto* clear =
        widgets::imageButton(this, "SpeedButton11", icons::clear(),
                             QString::fromUtf8("Löschen aller Tipps"), {22, belowGrid, 28, 28});
    auto* save = widgets::imageButton(this, "SpeedButton15", icons::save(), "Speichern des Tipps",
                                      {54, belowGrid, 28, 28});
    auto* load = widgets::imageButton(this, "SpeedButton16", icons::load(), "Laden des Tipps",
                                      {86, belowGrid, 28, 28});
    bind().click(clear, &TForm1::SpeedButton11Click);
    bind().click(save, &TForm1::SpeedButton15Click);
    bind().click(load, &TForm1::SpeedButton16Click);

    // The number of tips also takes the run limit again from its own spin box.
    bind().spinBox(
        widgets::spinBox(this, "UpDown8", "Edit80", "Anzahl der Tipps", {22, 350, 50, 24}),
        form.upDown[kTipCountSpin], &TForm1::UpDown7Changing);
    auto* compute = widgets::button(
        this, "BitBtn4", "Tipps berechnen", {80, 348, 132, 28},
        "Die eingestellt Anzahl von Tipps wird mit den vorgegebenen Parametern berechnet");
    bind().click(compute, &TForm1::Label28Click);
    auto* lucky = widgets::imageButton(
        this, "SpeedButton13", icons::luckyNumber(),
        QString::fromUtf8("Hier können Sie den Zufall etwas nachhelfen und wirklich "
                          "Ihren Tipp generieren"),
        {218, 348, 28, 28});
    bind().click(lucky, &TForm1::SpeedButton13Click);
    auto* close =
        widgets::button(this, "BitBtn5", QString::fromUtf8("&Schließen"), {400, 348, 94, 28});
    // Closes the whole window, not just this page.
    connect(close, &QPushButton::clicked, this, [this] { window()->close(); });
}

void TipPage::buildGrid() {
    TForm1* form = &this->form();
    // One filter serves every cell. As a child of the page, it is deleted with the page.
    auto* exitFilter =
        new CellExitFilter(this, [this, form] { run([form] { form->Edit1Exit(); }); });
    for (int tip = 1; tip <= kTipCount; ++tip) {
        const auto row = static_cast<std::size_t>(tip - 1);
        // Row index r is tip - 1, and position p is column p - 1, matching the arrays' zero-based
        // slots.
        const int y = kGridTop + (tip - 1) * kRowHeight;
        for (int position = 1; position <= kCellsPerTip; ++position) {
            const std::string name = tipCellName(tip, position);
            auto* cell = widgets::edit(this, name.c_str(),
                                       QString("%1. Tipp, Zahl %2").arg(tip).arg(position),
                                       {kCellLeft + (position - 1) * kCellStep, y, 30, 20});
            cell->setAlignment(Qt::AlignCenter);
            // No length limit: the validation sees the whole typed or pasted text.
            cell->installEventFilter(exitFilter);
            // textEdited fires only on user input, never on the setText in refreshTipSheet, so
            // refreshing does not feed back into Edit1Change.
            connect(cell, &QLineEdit::textEdited, this,
                    [this, form, tip, position](const QString& text) {
                        run([&] { form->Edit1Change(tip, position, text.toStdString()); });
                    });
            // The arrays hold 12 rows of 6 cells; the loops' bounds must not exceed them.
            cells_[row][static_cast<std::size_t>(position - 1)] = cell;
        }
        // Made after its cells, so Tab reaches it after them.
        auto* rowLabel = new TipMarkLabel(QString("%1. Tipp").arg(tip), this);
        rowLabel->setObjectName(QString::fromStdString(tipRowLabelName(tip)));
        rowLabel->setGeometry(22, y, 54, 20);
        rowLabel->setAccessibleDescription("Markierung umschalten");
        // The toggle comes from a click, a key or an accessible action alike; the form decides
        // and the refresh shows its mark.
        connect(rowLabel, &QAbstractButton::toggled, this, [this, form, tip](bool checked) {
            // Calls the form only when the new state differs from its mark. The refresh that
            // follows always sets the label back to the form's mark, so a toggle the form does not
            // accept is undone.
            if (checked != form->tips.marked(tip)) run([form, tip] { form->Label30Click(tip); });
            refreshTipSheet();
        });
        rowLabels_[row] = rowLabel;
        hitsLabels_[row] =
            widgets::valueLabel(this, tipHitsLabelName(tip).c_str(),
                                QString("%1. Tipp Treffer").arg(tip), {284, y, 50, 20});
        sumLabels_[row] =
            widgets::valueLabel(this, tipSumLabelName(tip).c_str(),
                                QString("%1. Tipp Quersumme").arg(tip), {336, y, 32, 20});
    }
}

void TipPage::refresh(FormPart part) {
    refreshBound(part);
    // The update button's enabled state is refreshed only on a full refresh.
    if (part == FormPart::All) update_->setEnabled(form().SpeedButton10Enabled);
    if (part == FormPart::All || part == FormPart::TipSheet) refreshTipSheet();
    if (part == FormPart::All || part == FormPart::DrawLines) refreshDrawLines();
}

void TipPage::refreshTipSheet() {
    for (int tip = 1; tip <= kTipCount; ++tip) {
        const TipRow& row = form().tips.row(tip);
        const auto r = static_cast<std::size_t>(tip - 1);
        for (std::size_t p = 0; p < kCellsPerTip; ++p) {
            QLineEdit* cell = cells_[r][p];
            const QString text = QString::fromStdString(row.cells[p]);
            // Comparing first avoids setText on an unchanged cell, which would reset its cursor
            // while the user types there.
            if (cell->text() != text) cell->setText(text);
            setColour(cell, QPalette::Base, cellColour(row.colours[p]));
        }
        TipMarkLabel* label = rowLabels_[r];
        setColour(label, QPalette::WindowText, textColour(row.labelColour));
        if (label->isChecked() != form().tips.marked(tip)) {
            // Blocking signals keeps this setChecked from reaching the toggled handler, which
            // would call Label30Click again.
            const QSignalBlocker block(label);
            label->setChecked(form().tips.marked(tip));
        }
        hitsLabels_[r]->setText(QString::fromStdString(row.hits));
        setColour(hitsLabels_[r], QPalette::WindowText, textColour(row.hitsColour));
        sumLabels_[r]->setText(QString::fromStdString(row.sum));
    }
}

void TipPage::refreshDrawLines() {
    // Both draw-line labels are copied from the form's strings as they are.
    label35_->setText(QString::fromStdString(form().Label35));
    label13_->setText(QString::fromStdString(form().Label13));
}

}  // namespace varo
