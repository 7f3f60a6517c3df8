/*
 * Builds the "Auswertung" dialog with two tabs. Each tab holds a ReportView: a summary label, a
 * five-column table with one row per hit class, and a chart. The tips tab is filled once, in the
 * constructor, from the form's tips report. The rules tab is filled only when its start button
 * runs runRules, which asks the form for the rules report with a progress callback. The flags
 * cancelled_, running_ and closeAfterRun_ tie "Abbrechen", reject and the end of a run together.
 * saveCsv writes whichever tab is current, once that tab has a report.
 */
#include "gui/BacktestDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "app/TForm1.h"
#include "common/FileError.h"
#include "common/SafeFile.h"

namespace varo {

// Observed (green) and expected (grey) counts per class, side by side, each bar with its
// value. The heights are on a square-root scale: the classes differ by thousands.
class BacktestChart : public QWidget {
  public:
    // The minimum height keeps room for the value texts, the bars, the class names and the legend
    // line.
    explicit BacktestChart(QWidget* parent) : QWidget(parent) { setMinimumHeight(180); }
    // Copies the report and schedules a repaint; until the first call, paintEvent draws only the
    // background.
    void setReport(const BacktestReport& report) {
        report_ = report;
        update();
    }
    QSize sizeHint() const override { return {520, 220}; }

  protected:
    // The top margin leaves one text line for the values above the tallest bar. The bottom margin
    // leaves two lines: the class names and the legend.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().base());
        if (!report_) return;
        const QFontMetrics metrics = fontMetrics();
        const int top = metrics.height() + 4;
        const int bottom = height() - metrics.height() * 2 - 6;
        // Each class gets an equal slot of the width; the two bars together take the middle third
        // plus a sixth on each side.
        const int slot = width() / static_cast<int>(kHitClassCount);
        // Starting at 1.0 means the division in barHeight never divides by zero. A report whose
        // counts are all zero draws flat bars.
        double largest = 1.0;
        for (const ClassRow& row : report_->classes)
            largest = std::max({largest, static_cast<double>(row.observed), row.expected});
        // Square-root scale: with largest 10000, a value of 100 gives sqrt(0.01) = 0.1 of the
        // height instead of a hundredth on a linear scale, so small classes stay visible.
        const auto barHeight = [&](double value) {
            return static_cast<int>(std::sqrt(value / largest) * (bottom - top));
        };
        for (std::size_t i = 0; i < kHitClassCount; ++i) {
            const ClassRow& row = report_->classes[i];
            // Example: slot 120 puts the first bar 20 pixels into its slot, with bars 40 wide, so
            // the pair spans pixels 20 to 100 of the slot.
            const int x = static_cast<int>(i) * slot + slot / 6;
            const int bar = slot / 3;
            // The observed count is always whole. The expected value gets 0, 2 or 4 decimals as it
            // falls below 10 and 0.01, so 0.0035 still shows digits rather than "0".
            const struct {
                double value;
                QColor colour;
                QString text;
            } bars[] = {
                {static_cast<double>(row.observed), QColor(0, 160, 0),
                 QString::fromStdString(germanNumber(static_cast<double>(row.observed), 0))},
                {row.expected, QColor(150, 150, 150),
                 QString::fromStdString(germanNumber(row.expected, row.expected >= 10     ? 0
                                                                   : row.expected >= 0.01 ? 2
                                                                                          : 4))},
            };
            for (int b = 0; b < 2; ++b) {
                const int h = barHeight(bars[b].value);
                // The 2-pixel gap keeps the green and grey bars apart; the box rises from the
                // common baseline by the scaled height.
                const QRect box(x + b * bar, bottom - h, bar - 2, h);
                painter.fillRect(box, bars[b].colour);
                painter.setPen(palette().text().color());
                // The value is centred over its bar in a box 20 pixels wider than the bar, so a
                // number wider than a narrow bar still sits over it.
                painter.drawText(QRect(box.left() - 10, box.top() - metrics.height() - 2,
                                       box.width() + 20, metrics.height()),
                                 Qt::AlignCenter, bars[b].text);
            }
            // The class name is centred under the whole slot, beneath both bars.
            painter.drawText(QRect(static_cast<int>(i) * slot, bottom + 4, slot, metrics.height()),
                             Qt::AlignCenter, QString::fromUtf8(hitClassName(row.hitClass)));
        }
        // The legend takes the last text line at the foot of the widget.
        painter.drawText(QRect(0, height() - metrics.height() - 2, width(), metrics.height()),
                         Qt::AlignCenter,
                         QString::fromUtf8("grün: beobachtet, grau: vom Zufall erwartet"));
    }

  private:
    // Empty until setReport is called; paintEvent then draws only the background.
    std::optional<BacktestReport> report_;
};

namespace {

// Picks the singular only for exactly one: 1 gives "1 Ziehung", while 0 and 520 take the plural.
QString plural(std::int64_t count, const char* one, const char* many) {
    return QString::fromStdString(germanNumber(static_cast<double>(count), 0)) + " " +
           QString::fromUtf8(count == 1 ? one : many);
}

}  // namespace

// tabs_ is created before either reportPage call, because each page is parented to it.
BacktestDialog::BacktestDialog(TForm1& form, Runner runner, QWidget* parent)
    : QDialog(parent), form_(form), runner_(std::move(runner)) {
    setObjectName("BacktestDialog");
    setWindowTitle(QString::fromUtf8("Auswertung"));
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    layout->addWidget(tabs_);

    tabs_->addTab(reportPage(tips_, nullptr), QString::fromUtf8("Ihre Tipps"));

    auto* controls = new QWidget(this);
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    draws_ = new QSpinBox(controls);
    draws_->setObjectName("BacktestDraws");
    // Between 10 and 5000 of the latest draws are replayed; 520 is the starting value.
    draws_->setRange(10, 5000);
    draws_->setValue(520);
    seed_ = new QSpinBox(controls);
    seed_->setObjectName("BacktestSeed");
    seed_->setRange(0, 99999999);
    start_ = new QPushButton(QString::fromUtf8("&Strategie prüfen"), controls);
    start_->setObjectName("BacktestStart");
    cancel_ = new QPushButton(QString::fromUtf8("Abbrechen"), controls);
    cancel_->setObjectName("BacktestCancel");
    // Stays disabled until runRules starts a run, and is disabled again when the run ends.
    cancel_->setEnabled(false);
    progress_ = new QProgressBar(controls);
    auto* drawsLabel = new QLabel(QString::fromUtf8("&Letzte Ziehungen:"), controls);
    drawsLabel->setBuddy(draws_);
    auto* seedLabel = new QLabel(QString::fromUtf8("&Glückszahl:"), controls);
    seedLabel->setBuddy(seed_);
    row->addWidget(drawsLabel);
    row->addWidget(draws_);
    row->addWidget(seedLabel);
    row->addWidget(seed_);
    row->addWidget(start_);
    row->addWidget(progress_, 1);
    row->addWidget(cancel_);
    // The rules tab gets the controls row, which reportPage puts above its summary; the tips tab
    // gets none.
    tabs_->addTab(reportPage(rules_, controls), QString::fromUtf8("Strategie prüfen"));
    connect(start_, &QPushButton::clicked, this, [this] { runRules(); });
    // Only sets the flag; the progress callback in runRules reads it and tells the form to stop.
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelled_ = true; });

    auto* buttons = new QDialogButtonBox(this);
    auto* save =
        buttons->addButton(QString::fromUtf8("Als CSV speichern"), QDialogButtonBox::ActionRole);
    save->setObjectName("BacktestSave");
    buttons->addButton(QString::fromUtf8("Schließen"), QDialogButtonBox::RejectRole);
    connect(save, &QPushButton::clicked, this, [this] { saveCsv(); });
    // Routes the close button through the overridden reject, so closing during a run is deferred.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The tips report is computed as the dialog opens, through the same runner as the rules run.
    runner_([this] {
        const BacktestReport report = form_.tipsReport();
        showReport(tips_, report,
                   plural(report.tips, "vollständiger Tipp", "vollständige Tipps") + " gegen " +
                       plural(report.draws, "Ziehung", "Ziehungen") +
                       QString::fromUtf8(" ab dem Startdatum der Statistik"));
    });
    resize(640, 560);
}

// Builds one tab from a ReportView's widgets. The table has a row per hit class and the five
// columns that showReport fills in the same order.
QWidget* BacktestDialog::reportPage(ReportView& view, QWidget* controls) {
    auto* page = new QWidget(tabs_);
    auto* layout = new QVBoxLayout(page);
    if (controls) layout->addWidget(controls);
    view.summary = new QLabel(page);
    view.summary->setTextFormat(Qt::PlainText);
    view.summary->setWordWrap(true);
    layout->addWidget(view.summary);
    view.table = new QTableWidget(static_cast<int>(kHitClassCount), 5, page);
    view.table->setHorizontalHeaderLabels(
        {QString::fromUtf8("Klasse"), QString::fromUtf8("beobachtet"),
         QString::fromUtf8("erwartet"), QString::fromUtf8("95-%-Bereich"),
         QString::fromUtf8("Urteil")});
    view.table->verticalHeader()->setVisible(false);
    // The table is read-only; showReport replaces its items with each new report.
    view.table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(view.table);
    view.chart = new BacktestChart(page);
    // The stretch factor gives the chart all spare height below the table.
    layout->addWidget(view.chart, 1);
    return page;
}

void BacktestDialog::showReport(ReportView& view, const BacktestReport& report,
                                const QString& summary) {
    // Keeps the report so that saveCsv can write it later.
    view.report = report;
    view.summary->setText(summary);
    for (std::size_t i = 0; i < kHitClassCount; ++i) {
        const ClassRow& row = report.classes[i];
        const auto r = static_cast<int>(i);
        const QString cells[] = {
            QString::fromUtf8(hitClassName(row.hitClass)),
            QString::fromStdString(germanNumber(static_cast<double>(row.observed), 0)),
            QString::fromStdString(germanNumber(row.expected, row.expected >= 1.0 ? 2 : 4)),
            QString::fromStdString(germanNumber(static_cast<double>(row.low), 0) + " bis " +
                                   germanNumber(static_cast<double>(row.high), 0)),
            QString::fromUtf8(verdictText(row.verdict)),
        };
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // The three numeric columns (observed, expected, range) are right-aligned; the class
            // name and the verdict stay left.
            if (c >= 1 && c <= 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            view.table->setItem(r, c, item);
        }
    }
    view.table->resizeColumnsToContents();
    view.table->resizeRowsToContents();
    // Every class in sight, without a scroll bar.
    int rows = view.table->horizontalHeader()->height() + 2 * view.table->frameWidth();
    for (int r = 0; r < view.table->rowCount(); ++r)
        rows += view.table->rowHeight(r);
    // The fixed height is the header, both frames and every row. This keeps the table from
    // shrinking when the chart takes the rest.
    view.table->setFixedHeight(rows);
    view.chart->setReport(report);
}

// While a run is going, the progress callback still writes to this dialog's widgets, so closing
// only sets the flags. runRules closes the dialog after the runner returns.
void BacktestDialog::reject() {
    if (!running_) {
        QDialog::reject();
        return;
    }
    cancelled_ = true;
    closeAfterRun_ = true;
}

void BacktestDialog::runRules() {
    // Each run starts uncancelled. The start button is disabled so that events handled during the
    // run cannot start a second, nested run.
    cancelled_ = false;
    running_ = true;
    start_->setEnabled(false);
    cancel_->setEnabled(true);
    cancel_->setFocus();
    progress_->setValue(0);
    runner_([this] {
        const std::optional<BacktestReport> report =
            form_.rulesReport(draws_->value(), static_cast<std::uint32_t>(seed_->value()),
                              [this](int done, int total) {
                                  // The maximum is at least 1: a bar from 0 to 0 would show Qt's
                                  // busy indicator instead of progress.
                                  progress_->setMaximum(std::max(total, 1));
                                  progress_->setValue(done);
                                  // The dialog answers its buttons while the runs go on in the
                                  // background.
                                  QApplication::processEvents();
                                  // Returning false tells the form to stop. An empty report then
                                  // follows, and the summary says "Abgebrochen."
                                  return !cancelled_;
                              });
        if (report) {
            showReport(
                rules_, *report,
                QString::fromUtf8("Die Regeln, wie sie eingestellt sind, vor jeder der letzten ") +
                    plural(report->draws, "Ziehung", "Ziehungen") +
                    QString::fromUtf8(" angewandt, nur auf die Ziehungen davor: ") +
                    plural(report->comparisons, "Tipp", "Tipps") +
                    QString::fromUtf8(" gegen die jeweils nächste Ziehung"));
        } else {
            // The table, chart and stored report keep the previous result. saveCsv would still
            // write that earlier result.
            rules_.summary->setText(QString::fromUtf8("Abgebrochen."));
        }
    });
    running_ = false;
    start_->setEnabled(true);
    cancel_->setEnabled(false);
    // Only reject sets this, during a run; the deferred close happens here, after the run has
    // fully ended.
    if (closeAfterRun_) QDialog::reject();
}

void BacktestDialog::saveCsv() {
    // Tab index 0 is the tips tab; any other index means the rules tab.
    const ReportView& view = tabs_->currentIndex() == 0 ? tips_ : rules_;
    if (!view.report) {
        QMessageBox::information(this, windowTitle(),
                                 QString::fromUtf8("Diese Auswertung hat noch kein Ergebnis."));
        return;
    }
    const QString path = QFileDialog::getSaveFileName(
        this, QString::fromUtf8("Auswertung speichern"), QStringLiteral("Auswertung.csv"),
        QString::fromUtf8("CSV-Datei (*.csv)"));
    // An empty path means the file dialog was cancelled; nothing is written.
    if (path.isEmpty()) return;
    try {
        // A failed write throws FileError, shown below; nothing is reported when the write
        // succeeds.
        replaceFile(path.toStdString(), backtestCsv(*view.report));
    } catch (const FileError& error) {
        QMessageBox box(QMessageBox::Warning, windowTitle(),
                        QString::fromUtf8("Die Auswertung wurde nicht gespeichert: ") +
                            QString::fromStdString(error.what()),
                        QMessageBox::Ok, this);
        // Plain text, so a file path or error text containing "<" is not read as markup.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
}

// The dialog lives on the stack; exec blocks until it closes, also when the close is deferred
// through reject.
void BacktestDialog::showModal(TForm1& form, Runner runner, QWidget* parent) {
    BacktestDialog dialog(form, std::move(runner), parent);
    dialog.exec();
}

}  // namespace varo
