#pragma once

#include <QDialog>

#include <functional>
#include <optional>

#include "evaluation/Backtest.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace varo {

class TForm1;
class BacktestChart;

// "Auswertung": the sheet's tips and the generator's rules against the stored draws, each
// class beside what pure chance lets one expect, as a table and a bar chart. The rules report
// runs with a progress bar and "Abbrechen"; either report can be saved as CSV.
class BacktestDialog : public QDialog {
  public:
    using Runner = std::function<void(const std::function<void()>&)>;

    BacktestDialog(TForm1& form, Runner runner, QWidget* parent);

    static void showModal(TForm1& form, Runner runner, QWidget* parent);

    // Closing while the rules report runs (Escape, "Schließen", the title bar) cancels it and
    // closes once it has ended.
    void reject() override;

  private:
    struct ReportView {
        QLabel* summary = nullptr;
        QTableWidget* table = nullptr;
        BacktestChart* chart = nullptr;
        std::optional<BacktestReport> report;
    };
    QWidget* reportPage(ReportView& view, QWidget* controls);
    void showReport(ReportView& view, const BacktestReport& report, const QString& summary);
    void runRules();
    void saveCsv();

    TForm1& form_;
    Runner runner_;
    QTabWidget* tabs_ = nullptr;
    ReportView tips_;
    ReportView rules_;
    QSpinBox* draws_ = nullptr;
    QSpinBox* seed_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QProgressBar* progress_ = nullptr;
    bool cancelled_ = false;
    bool running_ = false;
    bool closeAfterRun_ = false;
};

}  // namespace varo
