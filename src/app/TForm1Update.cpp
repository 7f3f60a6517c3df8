// The weekly update: brings the history up to date from the results server, week by week.
#include <algorithm>
#include <exception>
#include <stdexcept>
#include <thread>

#include "app/TForm1.h"
#include "common/DateSerial.h"
#include "common/FileError.h"
#include "common/NumberText.h"
#include "evaluation/DrawLine.h"
#include "retrieval/ResultsReply.h"
#include "retrieval/ResultsRequest.h"

namespace varo {
namespace {

// Windows' sharing violation: what replacing a file that another operation holds gives.
constexpr int kSharingViolation = 32;

double wholeDay(double date) {
    return static_cast<double>(roundHalfEven(date));
}

}  // namespace

void TForm1::refuseWhileUpdating() const {
    if (updating_)
        throw FileError(kSharingViolation,
                        "Die Datenbank wird gerade aktualisiert. Bitte warten Sie, bis das "
                        "Einlesen beendet ist, oder stoppen Sie es.");
}

void TForm1::SpeedButton8Click() {
    SpeedButton8Visible = false;
    changed(FormPart::All);
}

void TForm1::AustiaBitBtn1() {
    // The start buttons are disabled while the update runs; a call from elsewhere (the
    // rebuild, the start-up) must not start a second run over the same file either.
    if (updating_) return;

    BusyCursor busy(services_.ui);
    updating_ = true;
    BitBtn1Enabled = false;
    SpeedButton10Enabled = false;
    SpeedButton8Visible = true;
    changed(FormPart::All);

    bool completed = false;
    try {
        completed = updateWeeks();
    } catch (const std::exception&) {
        // Anything else (a proxy port that is no number) ends the update quietly.
    }

    if (http_) http_->disconnect();
    updating_ = false;
    BitBtn1Enabled = true;
    SpeedButton10Enabled = true;
    SpeedButton8Visible = false;
    changed(FormPart::All);
    if (!completed) return;

    Label35 = Label29;
    changed(FormPart::DrawLines);
    SpeedButton5Click();
    Komplettcheck();
}

bool TForm1::updateWeeks() {
    if (!http_) return false;
    DrawHistoryFile file = history();
    DrawRecord record;
    try {
        file.create();
        record = file.lastRecord();
    } catch (const std::exception& error) {
        statusPanels[0] = "Fehler beim Lesen";
        statusPanels[1] = error.what();
        changed(FormPart::Status);
        return false;
    }

    // A history may reach back before the picker's earliest date: the week still follows it.
    if (record.Datum > 0) DateTimePicker1.date = record.Datum;
    aktDatum = wholeDay(DateTimePicker1.date);
    DateTimePicker1.date += 7;
    changed(FormPart::Options);

    while (DateTimePicker1.date <= services_.clock.today() && SpeedButton8Visible) {
        services_.ui.processEvents();
        // Read after the events: a date the user has just picked is the week asked for.
        const double week = DateTimePicker1.date;

        const std::optional<std::int32_t> port = parseInteger(ProxyPortEdit);
        if (!port)
            throw std::invalid_argument("'" + ProxyPortEdit + "' ist kein gültiger Integerwert");
        statusPanels[0] = "Loading";
        changed(FormPart::Status);
        services_.ui.repaint();

        const HttpReply reply = fetchWeek(*http_, week, ProxyHostEdit, *port);
        const bool received = reply.ok && reply.statusCode == 200;

        statusPanels[0] = "Received " + std::to_string(received ? reply.body.size() : 0) + " bytes";
        statusPanels[1] = "Keine Gewähr für die Richtigkeit der Zahlen!";
        if (reply.statusCode > 200) {
            statusPanels[0] =
                reply.statusCode == 500
                    ? formatShortDate(week) + " noch nicht da!"
                    : "Failed : " + std::to_string(reply.statusCode) + " " + reply.reason;
        }
        changed(FormPart::Status);

        if (!received) {
            aktDatum = week + 7;
        } else {
            Memo1 = reply.body;
            if (Memo1.empty()) {
                aktDatum = week + 7;
            } else if (const std::optional<FetchedDraw> fetched = parseResultsReply(Memo1)) {
                record.Datum = week;
                record.Zahlen = fetched->numbers;
                record.Zusatzzahl = fetched->bonus;
                CurrentDraw shown;
                shown.loadNumbers(record);
                Label29 = drawLine(week, shown);
                Label13 = sumLine(shown);
                changed(FormPart::DrawLines);

                if (wholeDay(aktDatum) < wholeDay(week)) {
                    try {
                        file.append(record, Durability::Defer);
                    } catch (const std::exception& error) {
                        // The week is lost unless the user hears of it: the update ends
                        // here, with the history as it was before this week.
                        statusPanels[0] = "Fehler beim Speichern";
                        statusPanels[1] = "Die Ziehung vom " + formatShortDate(week) +
                                          " wurde nicht gespeichert: " + error.what();
                        changed(FormPart::Status);
                        DateTimePicker1.date = aktDatum + 7;
                        changed(FormPart::Options);
                        syncAppendedWeeks(file);
                        return true;
                    }
                    aktDatum = week;
                } else {
                    aktDatum += 7;
                }
                services_.ui.processEvents();
            } else {
                // The same week is asked for again: not at once, so that a server answering
                // nonsense is not flooded, and the stop button can end the repetition.
                pauseBeforeRepeat();
            }
        }

        DateTimePicker1.date = aktDatum + 7;
        changed(FormPart::Options);
        services_.ui.repaint();
    }
    syncAppendedWeeks(file);
    return true;
}

// The weeks are appended without waiting for the disk each time (thousands of flushes would
// make a rebuild take many seconds); one flush at the end makes them durable. A crash before
// it can lose only weeks that the next update fetches again.
void TForm1::syncAppendedWeeks(const DrawHistoryFile& file) {
    try {
        file.sync();
    } catch (const FileError& error) {
        statusPanels[0] = "Fehler beim Speichern";
        statusPanels[1] = error.what();
        changed(FormPart::Status);
    }
}

void TForm1::pauseBeforeRepeat() {
    using Steady = std::chrono::steady_clock;
    const Steady::time_point end = Steady::now() + updateRepeatPause;
    while (SpeedButton8Visible) {
        services_.ui.processEvents();
        const Steady::time_point now = Steady::now();
        if (now >= end) break;
        std::this_thread::sleep_for(
            std::min<Steady::duration>(end - now, std::chrono::milliseconds(20)));
    }
}

}  // namespace varo
