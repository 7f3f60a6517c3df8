// "Tipps in DB suchen": the first eight tips against every draw from the statistics start.
#include "app/TForm1.h"
#include "common/ConversionError.h"
#include "common/DateSerial.h"
#include "evaluation/DrawLine.h"
#include "evaluation/HistorySearch.h"

namespace varo {

void TForm1::SpeedButton4Click() {
    // A threshold that is no number ends the search before anything is read or changed.
    const std::int32_t threshold = toInteger(
        services_.ui.inputText("Bei wievielen Zahlen Übereinstellung stoppen?", "Tipp-Test", "6"));
    const std::vector<DrawRecord> records = history().scan();
    aktDatum = DateTimePicker2.date;
    emptyChart();

    HistorySearchEvents events;
    events.drawLoaded = [this](const DrawRecord& draw) {
        Label29 = drawLine(draw.Datum, current);
        Label13 = searchSumLine(current);
        Label35 = Label29;
    };
    events.hit = [this](int, const DrawRecord& draw) {
        // The window shows the draw and the hits behind the message.
        changed(FormPart::DrawLines);
        changed(FormPart::TipSheet);
        services_.ui.repaint();
        services_.ui.showMessage("Ein Treffer am: " + formatShortDate(draw.Datum));
    };
    searchHistory(records, aktDatum, threshold, tips, current, events);

    for (int x = 0; x <= 9; ++x)
        Series2.addPoint(x, 0);
    changed(FormPart::DrawLines);
    changed(FormPart::TipSheet);
    changed(FormPart::Chart);
}

}  // namespace varo
