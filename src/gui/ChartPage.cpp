/*
 * Builds the "Diagramm" page: a tool bar, a start-date picker bound to the form's DateTimePicker2,
 * and a BarChartView drawing form.Series2. The tool bar has one image button and five text
 * buttons, each bound to a TForm1 handler. The 2er, 3er, 4er and Ausstehende buttons call the same
 * handlers as the database page's search buttons. refresh lets the base class update bound
 * widgets, then repaints the chart for the All and Chart parts only.
 */
#include "gui/ChartPage.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "gui/BarChartView.h"
#include "gui/Icons.h"
#include "gui/QtDates.h"
#include "gui/WidgetFactory.h"

namespace varo {

ChartPage::ChartPage(TForm1& form, FormBinding<TForm1>::Runner runner)
    : FormPage("TabSheet5", form, std::move(runner)) {
    QWidget* page = this;

    auto* toolBar = new QWidget(page);
    toolBar->setObjectName("ToolBar1");
    auto* tools = new QHBoxLayout(toolBar);
    tools->setContentsMargins(2, 2, 2, 2);
    tools->setSpacing(2);

    auto* frequency =
        widgets::imageButton(toolBar, "SpeedButton2", icons::frequency(),
                             QString::fromUtf8("Häufigkeit der gezogenen Zahlen"), {0, 0, 28, 28});
    bind().click(frequency, &TForm1::SpeedButton2Click);
    tools->addWidget(frequency);

    struct Tool {
        const char* name;
        const char* caption;
        const char* hint;
        // A member-function pointer, so one loop can bind each button to its own handler on the
        // form.
        void (TForm1::*handler)();
    };
    const Tool textTools[] = {
        {"SpeedButton9", "QS", "Verteilung der Quersumme der Ziehungen",
         &TForm1::SpeedButton9Click},
        {"SpeedButton19", "2er", nullptr, &TForm1::Button2Click},
        {"SpeedButton17", "3er", nullptr, &TForm1::Button3Click},
        {"SpeedButton18", "4er", nullptr, &TForm1::Button4Click},
        {"SpeedButton20", "Ausstehende", nullptr, &TForm1::Button5Click},
    };
    for (const Tool& tool : textTools) {
        auto* button = new QToolButton(toolBar);
        button->setObjectName(tool.name);
        button->setText(tool.caption);
        button->setAccessibleName(tool.caption);
        button->setAutoRaise(true);
        button->setMinimumHeight(28);
        // A null hint means no tooltip; only the cross-sum button has one.
        if (tool.hint) button->setToolTip(QString::fromUtf8(tool.hint));
        bind().click(button, tool.handler);
        tools->addWidget(button);
    }
    // The stretch pushes the date picker to the right end of the tool bar.
    tools->addStretch(1);

    auto* startDate = widgets::datePicker(toolBar, "DateTimePicker2", "Startdatum der Statistik",
                                          {0, 0, 110, 24});
    startDate->setToolTip("Startdatum der Statistik");
    bind().datePicker(startDate, form.DateTimePicker2);
    tools->addWidget(startDate);

    chart_ = new BarChartView(form.Series2, page);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(chart_, 1);
}

void ChartPage::refresh(FormPart part) {
    refreshBound(part);
    // The chart reads form.Series2 directly, so it needs a repaint when the data changes.
    if (part == FormPart::All || part == FormPart::Chart) chart_->update();
}

}  // namespace varo
