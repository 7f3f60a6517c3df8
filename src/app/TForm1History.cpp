// The history by hand: entering a draw, rebuilding, deleting a draw and the text export.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "app/TForm1.h"
#include "app/TForm3.h"
#include "common/Cp1252.h"
#include "common/DateSerial.h"
#include "common/SafeFile.h"
#include "evaluation/DrawLine.h"
#include "history/HistoryExport.h"

namespace varo {

void TForm1::setCheckDate(double date) {
    if (!DateTimePicker1.setDate(date)) DateTimePicker1.date = DateTimePicker1.minDate;
    changed(FormPart::Options);
}

namespace {

// The stored draw of this date, as deleting and replacing find it.
std::optional<DrawRecord> drawOfDate(const std::vector<DrawRecord>& records, double date) {
    for (const DrawRecord& record : records)
        if (sameDrawDate(record.Datum, date)) return record;
    return std::nullopt;
}

bool sameNumbers(const DrawRecord& a, const DrawRecord& b) {
    std::array<std::uint8_t, 6> left = a.Zahlen;
    std::array<std::uint8_t, 6> right = b.Zahlen;
    std::sort(left.begin(), left.end());
    std::sort(right.begin(), right.end());
    return left == right && a.Zusatzzahl == b.Zusatzzahl;
}

std::string drawCount(std::size_t count) {
    return count == 1 ? "Die gespeicherte Ziehung wird"
                      : "Alle " + std::to_string(count) + " Ziehungen werden";
}

}  // namespace

void TForm1::BitBtn8Click() {
    DrawHistoryFile file = history();
    const std::vector<DrawRecord> records = file.scan();
    if (records.empty()) return;
    aktDatum = records.back().Datum;
    {
        TForm3 dialog;
        dialog.presetFrom(records.back());
        // A draw has taken place by today at the latest.
        dialog.latestDrawDate = services_.clock.today();
        if (services_.drawEntry && services_.drawEntry->showDrawEntry(dialog)) {
            const DrawRecord entered = dialog.drawRecord();
            refuseWhileUpdating();
            // nearbyint rounds halves to even and takes any stored date without overflow.
            if (entered.Datum > std::nearbyint(aktDatum)) {
                file.append(entered);
                aktDatum = entered.Datum;
            } else {
                const std::optional<DrawRecord> stored = drawOfDate(records, entered.Datum);
                const bool replace =
                    !stored || sameNumbers(*stored, entered) ||
                    services_.ui.askYesNo("Die gespeicherte Ziehung\n" + drawSummary(*stored) +
                                              "\nwird ersetzt durch\n" + drawSummary(entered) +
                                              "\n\nErsetzen?",
                                          "Ziehung ersetzen", Ui::Answer::No);
                if (replace) {
                    file.insertOrReplace(entered);
                    aktDatum = file.lastRecord().Datum;
                }
            }
        }
    }
    // Stored, inserted or cancelled: the last draw becomes the current draw.
    setCheckDate(aktDatum);
    SpeedButton5Click();
}

void TForm1::BitBtn2Click() {
    refuseWhileUpdating();
    DrawHistoryFile file = history();
    const std::size_t stored = file.exists() ? file.scan().size() : 0;
    if (stored > 0 && !services_.ui.askYesNo(drawCount(stored) + " gelöscht und ab " +
                                                 formatShortDate(DateTimePicker1.date) +
                                                 " neu eingelesen. Fortfahren?",
                                             "Datenbank neu anlegen", Ui::Answer::No))
        return;
    // The previous history is kept as the backup; a history that cannot be moved aside
    // ends the rebuild with the file error instead of being added to.
    file.remove();
    // A rebuild that stores nothing (no server, the stop button, a full disk) puts the draws
    // of the backup back: two such rebuilds in a row must not leave nothing, and neither must
    // one after a rebuild that was interrupted.
    const auto restoreWhenEmpty = [&] {
        if (file.holdsDraws() || file.backupDraws().empty()) return false;
        file.restoreBackup();
        // The newest of the old draws is selected again, as after an update.
        setCheckDate(file.lastRecord().Datum);
        return true;
    };
    try {
        AustiaBitBtn1();
    } catch (const std::exception&) {
        restoreWhenEmpty();
        throw;
    }
    if (restoreWhenEmpty()) {
        statusPanels[1] = "Neuaufbau abgebrochen, die bisherigen Ziehungen bleiben erhalten";
        changed(FormPart::Status);
        SpeedButton5Click();
    }
}

void TForm1::BitBtn4Click() {
    refuseWhileUpdating();
    DrawHistoryFile file = history();
    // The draw that goes is the one last loaded, which the question names: the date field
    // may show another day.
    const std::optional<DrawRecord> doomed = drawOfDate(file.scan(), current.Datum1);
    if (!doomed) {
        services_.ui.showMessage("Es ist keine gespeicherte Ziehung ausgewählt.");
        return;
    }
    if (!services_.ui.askYesNo("Ziehung vom " + drawSummary(*doomed) + " löschen?",
                               "Ziehung löschen", Ui::Answer::No))
        return;
    {
        BusyCursor busy(services_.ui);
        file.removeDate(current.Datum1);
    }
    SpeedButton5Click();
}

void TForm1::offerBackupOfInterruptedRebuild() {
    try {
        DrawHistoryFile file = history();
        // Every start asks this: the history itself is not read for it.
        if (file.holdsDraws()) return;
        const std::vector<DrawRecord> saved = file.backupDraws();
        if (saved.empty()) return;
        const std::string text =
            "Die Ziehungsdatei " + std::string(kZahlenFile) +
            (file.exists() ? " ist leer" : " fehlt") + ", die Sicherung " +
            std::string(kZahlenFile) + ".bak enthält aber " + std::to_string(saved.size()) +
            (saved.size() == 1 ? " Ziehung" : " Ziehungen") + " bis zum " +
            formatShortDate(saved.back().Datum) +
            ". Wahrscheinlich wurde ein Neuaufbau der Datenbank unterbrochen.\n\n"
            "Sollen die gesicherten Ziehungen wiederhergestellt werden?";
        if (services_.ui.askYesNo(text, "Sicherung wiederherstellen", Ui::Answer::Yes))
            file.restoreBackup();
    } catch (const std::exception& error) {
        services_.ui.showMessage(error.what());
    }
}

void TForm1::BitBtn3Click() {
    SaveDialog1.fileName = Home + kExportFileName;
    const std::optional<std::string> chosen = services_.ui.saveFileName(SaveDialog1);
    if (!chosen) return;
    SaveDialog1.fileName = *chosen;
    const std::vector<DrawRecord> records = history().scan();
    aktDatum = DateTimePicker1.date;
    replaceFile(*chosen, std::string_view(utf8ToCp1252(exportText(records, aktDatum))));
}

}  // namespace varo
