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

    // The draw lines show the draw compared last; they are written when the window shows
    // them, at a hit and at the end, not for each of thousands of draws.
    const DrawRecord* loaded = nullptr;
    const auto showLoaded = [this, &loaded] {
        if (!loaded) return;
        Label29 = drawLine(loaded->Datum, current);
        Label13 = searchSumLine(current);
        Label35 = Label29;
    };
    HistorySearchEvents events;
    events.drawLoaded = [&loaded](const DrawRecord& draw) { loaded = &draw; };
    bool cancelled = false;
    events.hit = [this, &showLoaded, &cancelled](int, const DrawRecord& draw) {
        // The window shows the draw and the hits behind the message.
        showLoaded();
        changed(FormPart::DrawLines);
        changed(FormPart::TipSheet);
        services_.ui.repaint();
        cancelled =
            !services_.ui.showMessageOrCancel("Ein Treffer am: " + formatShortDate(draw.Datum));
        return !cancelled;
    };
    const int hits = searchHistory(records, aktDatum, threshold, tips, current, events);
    showLoaded();

    for (int x = 0; x <= 9; ++x)
        Series2.addPoint(x, 0);
    changed(FormPart::DrawLines);
    changed(FormPart::TipSheet);
    changed(FormPart::Chart);
    services_.ui.showMessage(searchSummary(hits, cancelled));
}

}  // namespace varo
