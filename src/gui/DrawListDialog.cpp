/*
 * Shows the stored draw history in a table and lets the player choose a draw to check or delete.
 * DrawListModel wraps a DrawListing built from the history records and builds each cell's text,
 * font, colour and alignment only when the view asks for it; the dialog owns the model, the table,
 * the search field and the buttons. showModal sets the font, sizes the columns from it, calls
 * reload to read the records through the runner, then selects the current draw or row 0 and runs
 * the dialog. Typing, selection moves and the two buttons all go through selectRow and
 * selectedDraw, and the searching_ flag shared by searchDate and selectionMoved keeps a typed date
 * from being overwritten.
 */
#include "gui/DrawListDialog.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "app/DrawListActions.h"
#include "common/DateSerial.h"
#include "gui/WidgetFactory.h"

namespace varo {

// The rows of a listing for the table; texts are made only for the rows on screen.
class DrawListModel : public QAbstractTableModel {
  public:
    // form_ is only a reference, read again on every font query to find the current draw, so the
    // form has to outlive the model; the listing starts empty, so rowCount is 0 until setListing.
    DrawListModel(const TForm1& form, QObject* parent)
        : QAbstractTableModel(parent), form_(form), listing_({}) {}

    const DrawListing& listing() const { return listing_; }

    void setListing(DrawListing listing) {
        // Swapping the listing between beginResetModel and endResetModel tells the view that every
        // row and index is void; without the pair it would keep indexes into the old rows. Spans
        // are not touched here, which is why reload clears and sets them after each call.
        beginResetModel();
        listing_ = std::move(listing);
        endResetModel();
    }

    // The table's font, the base of the gap rows' italics and the current draw's bold.
    void setFont(const QFont& font) {
        // Both fonts are built once per font change, so data() hands back ready fonts instead of
        // making one per cell.
        italic_ = font;
        italic_.setItalic(true);
        bold_ = font;
        bold_.setBold(true);
    }
    void setGapColour(const QColor& colour) { gapColour_ = colour; }

    // Another draw may be the current one now.
    void currentDrawChanged() {
        // With no rows, index(0, 0) and index(-1, …) would be invalid, so nothing is signalled.
        // Otherwise the whole grid is announced with only FontRole, because the bold row may have
        // moved anywhere and only fonts need asking again.
        if (rowCount() == 0) return;
        emit dataChanged(index(0, 0), index(rowCount() - 1, DrawListing::kColumnCount - 1),
                         {Qt::FontRole});
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        // A valid parent would be a cell's child; a flat table has none, so 0 rows and 0 columns
        // for it.
        return parent.isValid() ? 0 : static_cast<int>(listing_.rowCount());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : DrawListing::kColumnCount;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        // A row at or past rowCount answers nothing, so listing_.row is never reached with an
        // index the view still holds from before a reset.
        if (!index.isValid() || index.row() >= rowCount()) return {};
        const auto row = static_cast<std::size_t>(index.row());
        const DrawListRow& listed = listing_.row(row);
        const bool gap = listed.kind == DrawListRow::Kind::Gap;
        switch (role) {
            case Qt::DisplayRole:
                return QString::fromStdString(listing_.text(row, index.column()));
            case Qt::ToolTipRole:
                // The whole text where a narrow list cuts it off.
                if (gap && index.column() == DrawListing::kGapTextColumn)
                    return QString::fromStdString(listing_.text(row, index.column()));
                return {};
            case Qt::TextAlignmentRole:
                // The date column and every cell of a gap row read from the left; the number
                // columns are centred. Because reload spans a gap row's text column over the rest,
                // its text starts at the span's left edge.
                if (index.column() == DrawListing::kDateColumn || gap)
                    return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
                return QVariant::fromValue(Qt::AlignCenter);
            case Qt::FontRole:
                // Gap rows are italic even when they would match the current draw; among draw rows
                // only the one isCurrent accepts is bold, and the rest fall back to the view's
                // font through the empty value.
                if (gap) return italic_;
                if (isCurrent(listed)) return bold_;
                return {};
            case Qt::ForegroundRole:
                // Only gap rows get the greyed colour from setGapColour; draw rows keep the
                // palette's text colour.
                if (gap) return gapColour_;
                return {};
            default:
                return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= DrawListing::kColumnCount)
            return {};
        // Both arrays are indexed by section after the bounds check above, so each needs one entry
        // per column in column order; the short captions get their full names as hints.
        static const char* const captions[] = {"Datum", "1", "2",  "3",  "4",
                                               "5",     "6", "Zz", "Sz", "QS"};
        static const char* const hints[] = {"Datum der Ziehung", "1. Zahl",
                                            "2. Zahl",           "3. Zahl",
                                            "4. Zahl",           "5. Zahl",
                                            "6. Zahl",           "Zusatzzahl",
                                            "Superzahl",         "Quersumme der sechs Zahlen"};
        if (role == Qt::DisplayRole) return QString::fromUtf8(captions[section]);
        // The accessible text gets the full name too, so a screen reader says "Zusatzzahl" rather
        // than the two-letter caption.
        if (role == Qt::ToolTipRole || role == Qt::AccessibleTextRole)
            return QString::fromUtf8(hints[section]);
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        // Cells are never editable; they are selectable so whole-row selection works, which also
        // lets gap rows be selected, and selectedDraw filters those out.
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

  private:
    bool isCurrent(const DrawListRow& listed) const {
        // A negative Position means no current draw. The record number alone is not enough: the
        // row's date must also be the form's Datum1, so a row whose record number matches but
        // whose day differs stays plain.
        return form_.current.Position >= 0 &&
               static_cast<std::size_t>(form_.current.Position) == listed.record &&
               sameDrawDate(form_.current.Datum1, listed.date);
    }

    const TForm1& form_;
    DrawListing listing_;
    QFont italic_;
    QFont bold_;
    QColor gapColour_;
};

namespace {

// Between the text's and the background's colour: grey on any theme, still readable.
QColor mixed(const QColor& text, const QColor& base, double textShare) {
    const auto mix = [textShare](int a, int b) {
        // Adding 0.5 before truncating rounds to the nearest integer, as every term is
        // non-negative. Example with text 0, base 255 and share 0.6: 0 * 0.6 + 255 * 0.4 + 0.5 =
        // 102.5, giving 102.
        return static_cast<int>(a * textShare + b * (1.0 - textShare) + 0.5);
    };
    return QColor(mix(text.red(), base.red()), mix(text.green(), base.green()),
                  mix(text.blue(), base.blue()));
}

DrawRecord recordOn(double date) {
    // Only the date is set; the sample listing needs nothing else to build its gap text.
    DrawRecord record;
    record.Datum = date;
    return record;
}

// A counted gap's text at its widest likely length: a thousand weeks and more.
QString widestGapText() {
    // The two dates lie 7 * 1001 + 5 = 7012 days apart, just over 1001 weeks; in the newest-first
    // listing row 1 sits between the two draws, and its gap text is the one measured.
    const DrawListing sample({recordOn(0.0), recordOn(7.0 * 1001.0 + 5.0)});
    return QString::fromStdString(sample.text(1, DrawListing::kGapTextColumn));
}

}  // namespace

DrawListDialog::DrawListDialog(TForm1& form, Runner runner, QWidget* parent)
    : QDialog(parent), form_(form), runner_(std::move(runner)) {
    // The object names give each widget a fixed name to be found by.
    setObjectName("DrawListDialog");
    setWindowTitle(QString::fromUtf8("Gespeicherte Ziehungen"));

    summary_ = widgets::plainLabel(this);
    summary_->setObjectName("DrawListSummary");
    summary_->setAccessibleDescription("Anzahl der Ziehungen");

    // A text field: a date is typed as it is written, dots and all.
    search_ = widgets::edit(this, "DrawListSearch", "Datum suchen", {});
    // The placeholder shows the typed form typedDate is given, day first with dots.
    search_->setPlaceholderText("TT.MM.JJJJ");
    // Twelve characters: the ten of the pattern and two to spare.
    search_->setMaxLength(12);
    auto* searchLabel = widgets::label(this, "DrawListSearchLabel", "&Datum suchen:", {});
    // The buddy makes the label's Alt+D shortcut put the focus into the search field.
    searchLabel->setBuddy(search_);
    search_->setToolTip(
        QString::fromUtf8("Wählt die Ziehung dieses Tages oder die nächstgelegene Zeile"));
    search_->setAccessibleDescription(search_->toolTip());

    // The model is parented to the dialog, so Qt deletes it with the dialog and model_ needs no
    // owner of its own.
    model_ = new DrawListModel(form_, this);
    table_ = new QTableView(this);
    table_->setObjectName("DrawListTable");
    table_->setAccessibleName("Gespeicherte Ziehungen");
    table_->setModel(model_);
    // Whole rows, one at a time, never edited: selectedDraw and selectionMoved only look at the
    // current index's row.
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the buttons; the arrows move within it.
    table_->setTabKeyNavigation(false);
    table_->setWordWrap(false);
    table_->setCornerButtonEnabled(false);
    table_->verticalHeader()->setVisible(false);
    // Fixed sizes: nothing measures every row of a long history.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->horizontalHeader()->setSectionsClickable(false);
    table_->horizontalHeader()->setHighlightSections(false);
    // The last column takes any extra width when the dialog is made wider.
    table_->horizontalHeader()->setStretchLastSection(true);

    check_ = widgets::button(this, "DrawListCheck", QString::fromUtf8("&Prüfen"), {},
                             QString::fromUtf8("Prüft die Tipps gegen die gewählte Ziehung"));
    delete_ = widgets::button(this, "DrawListDelete", QString::fromUtf8("&Löschen"), {},
                              QString::fromUtf8("Löscht die gewählte Ziehung"));
    auto* close = widgets::button(this, "DrawListClose", QString::fromUtf8("&Schließen"), {});
    // As the default button, Prüfen is what Enter triggers anywhere in the dialog.
    check_->setDefault(true);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(search_);
    searchRow->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(check_);
    buttons->addWidget(delete_);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addLayout(searchRow);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);

    // The chain follows the layout from the search field down to the close button.
    setTabOrder(search_, table_);
    setTabOrder(table_, check_);
    setTabOrder(check_, delete_);
    setTabOrder(delete_, close);

    // textEdited fires only for the user's typing, not for setText in selectionMoved, so filling
    // the field when the selection moves does not start a search.
    connect(search_, &QLineEdit::textEdited, this,
            [this](const QString& text) { searchDate(text); });
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { selectionMoved(); });
    connect(table_, &QTableView::doubleClicked, this, [this] { checkSelected(); });
    connect(check_, &QPushButton::clicked, this, [this] { checkSelected(); });
    connect(delete_, &QPushButton::clicked, this, [this] { deleteSelected(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Bound to the table with WidgetShortcut, Delete acts only while the table has the focus, so
    // in the search field it still deletes characters. The enabled check keeps it from acting on a
    // gap row or no selection.
    auto* deleteKey = new QShortcut(QKeySequence::Delete, table_);
    deleteKey->setContext(Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, this, [this] {
        if (delete_->isEnabled()) deleteSelected();
    });

    // There are no rows yet, so both buttons start disabled.
    selectionMoved();
}

DrawListDialog::~DrawListDialog() = default;

const DrawListing& DrawListDialog::listing() const {
    return model_->listing();
}

void DrawListDialog::sizeColumns() {
    // Everything below is measured from the dialog's font, so showModal sets it before this runs.
    // The bold metrics are used because the current row is bold and so at its widest.
    const QFont font = this->font();
    table_->setFont(font);
    model_->setFont(font);
    const QPalette palette = table_->palette();
    model_->setGapColour(mixed(palette.color(QPalette::Text), palette.color(QPalette::Base), 0.6));
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int padding = metrics.horizontalAdvance("00");
    QHeaderView* header = table_->horizontalHeader();
    header->resizeSection(DrawListing::kDateColumn,
                          metrics.horizontalAdvance("Mi 00.00.0000") + padding);
    // The number columns share alike, together wide enough for a counted gap's text.
    QFont italic = font;
    italic.setItalic(true);
    const int gapText = QFontMetrics(italic).horizontalAdvance(widestGapText()) + padding;
    const int numberColumns = DrawListing::kColumnCount - 1;
    // Each number column is at least "000" plus half the padding; if the gap text needs more, it
    // is shared out with ceiling division. Example with nine number columns and gapText 460: (460
    // + 8) / 9 = 52 per column.
    const int numberWidth = std::max(metrics.horizontalAdvance("000") + padding / 2,
                                     (gapText + numberColumns - 1) / numberColumns);
    for (int column = 1; column < DrawListing::kColumnCount; ++column)
        header->resizeSection(column, numberWidth);
    // A minimum of 1 keeps the style's own minimum from raising the row height, which is the
    // font's height plus 6.
    table_->verticalHeader()->setMinimumSectionSize(1);
    table_->verticalHeader()->setDefaultSectionSize(metrics.height() + 6);

    // Room for the scroll bar and the frame.
    const int width = header->sectionSize(DrawListing::kDateColumn) + numberColumns * numberWidth +
                      table_->verticalScrollBar()->sizeHint().width() + 2 * table_->frameWidth();
    table_->setMinimumWidth(width);
}

bool DrawListDialog::reload() {
    std::optional<std::vector<DrawRecord>> records;
    // The file is read inside the runner, which shows any error; when the work throws and the
    // runner catches it, records stays empty and the function returns false. A history file that
    // does not exist gives an empty list, not a failure.
    runner_([this, &records] {
        const DrawHistoryFile file = form_.history();
        records = file.exists() ? file.scan() : std::vector<DrawRecord>{};
    });
    if (!records) return false;

    model_->setListing(DrawListing(std::move(*records)));
    const DrawListing& listing = model_->listing();
    // A gap row's text runs over the number columns.
    table_->clearSpans();
    for (std::size_t row = 0; row < listing.rowCount(); ++row)
        if (listing.row(row).kind == DrawListRow::Kind::Gap)
            table_->setSpan(static_cast<int>(row), DrawListing::kGapTextColumn, 1,
                            DrawListing::kColumnCount - DrawListing::kGapTextColumn);
    summary_->setText(QString::fromStdString(listing.summary()));
    // With no rows there is nothing to find, so the search field is disabled.
    search_->setEnabled(listing.rowCount() > 0);
    return true;
}

void DrawListDialog::showModal(TForm1& form, Runner runner, QWidget* parent, const QFont& font) {
    // The order matters: the font before sizeColumns, which measures with it, and no dialog at all
    // when reload fails.
    DrawListDialog dialog(form, std::move(runner), parent);
    dialog.setFont(font);
    dialog.sizeColumns();
    if (!dialog.reload()) return;
    // The current draw, where the player is; the newest draw when it is not listed.
    const auto current =
        form.current.Position >= 0
            ? dialog.listing().rowOfRecord(static_cast<std::size_t>(form.current.Position))
            : std::nullopt;
    const bool listed =
        current && sameDrawDate(dialog.listing().row(*current).date, form.current.Datum1);
    // Row 0 is the newest draw; on an empty list selectRow only refreshes the buttons.
    dialog.selectRow(listed ? static_cast<int>(*current) : 0);
    // At least as tall as the parent, and as wide as its contents ask.
    dialog.resize(dialog.sizeHint().width(),
                  std::max(dialog.sizeHint().height(), parent ? parent->height() : 0));
    dialog.table_->setFocus(Qt::OtherFocusReason);
    dialog.exec();
}

void DrawListDialog::selectRow(int row) {
    // An out-of-range row, such as -1 from an empty list, selects nothing and only brings the
    // buttons and the field in line.
    if (row < 0 || row >= model_->rowCount()) {
        selectionMoved();
        return;
    }
    const QModelIndex index = model_->index(row, 0);
    // ClearAndSelect with Rows replaces any selection with the whole row; moving the current row
    // fires currentRowChanged, which runs selectionMoved at once.
    table_->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void DrawListDialog::searchDate(const QString& text) {
    // Text that typedDate does not read as a date leaves the selection where it is, so half-typed
    // dates do nothing.
    const std::optional<double> day = typedDate(text.toStdString());
    if (!day) return;
    const auto row = listing().rowNearest(*day);
    if (!row) return;
    // The field keeps what is being typed.
    searching_ = true;
    selectRow(static_cast<int>(*row));
    searching_ = false;
}

void DrawListDialog::selectionMoved() {
    const bool draw = selectedDraw().has_value();
    check_->setEnabled(draw);
    delete_->setEnabled(draw);
    const QModelIndex index = table_->currentIndex();
    // The buttons follow every move; the field is filled only for a real current row and not while
    // a typed date is being searched. A date that isCalendarDate rejects empties the field.
    if (!index.isValid() || searching_) return;
    const double date = listing().row(static_cast<std::size_t>(index.row())).date;
    search_->setText(isCalendarDate(date) ? QString::fromStdString(formatShortDate(date))
                                          : QString());
}

std::optional<DrawListRow> DrawListDialog::selectedDraw() const {
    const QModelIndex index = table_->currentIndex();
    // The current index can exist while its row is not selected, so both are needed before a row
    // counts as chosen.
    if (!index.isValid() || !table_->selectionModel()->isRowSelected(index.row(), {}))
        return std::nullopt;
    const DrawListRow& row = listing().row(static_cast<std::size_t>(index.row()));
    if (row.kind != DrawListRow::Kind::Draw) return std::nullopt;
    // A copy is returned, so it stays valid after reload replaces the listing.
    return row;
}

void DrawListDialog::reportNotChosen() {
    QMessageBox box(QMessageBox::Warning, windowTitle(),
                    QString::fromUtf8("Diese Ziehung lässt sich nicht als aktuelle Ziehung "
                                      "wählen. Die Liste wird neu eingelesen."),
                    QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void DrawListDialog::checkSelected() {
    const std::optional<DrawListRow> row = selectedDraw();
    if (!row) return;
    // chosen starts true, so when the handler throws and the runner shows the error, no second
    // message follows.
    bool chosen = true;
    runner_([&] { chosen = checkListedDraw(form_, row->record, row->date); });
    // Bold is updated either way, since the handler may have changed the current draw even when it
    // reports failure.
    model_->currentDrawChanged();
    if (chosen) return;
    reportNotChosen();
    const double date = row->date;
    // After a failed choice the list is read again and the row nearest the old date is selected,
    // or row 0.
    if (reload()) selectRow(static_cast<int>(listing().rowNearest(date).value_or(0)));
}

void DrawListDialog::deleteSelected() {
    const std::optional<DrawListRow> row = selectedDraw();
    if (!row) return;
    bool chosen = true;
    runner_([&] { chosen = deleteListedDraw(form_, row->record, row->date); });
    if (!chosen) reportNotChosen();
    // Deleted or not: the list shows the history as it is now, at the same place.
    const int at = table_->currentIndex().row();
    if (!reload()) return;
    const auto near = listing().rowNearest(row->date);
    selectRow(near ? static_cast<int>(*near) : std::min(at, model_->rowCount() - 1));
}

}  // namespace varo
