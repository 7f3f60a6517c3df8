// The history by hand: entering a draw, rebuilding, deleting a draw and the text export.
#include <cmath>

#include "app/TForm1.h"
#include "app/TForm3.h"
#include "common/Cp1252.h"
#include "common/SafeFile.h"
#include "history/HistoryExport.h"

namespace varo {

void TForm1::setCheckDate(double date) {
    if (!DateTimePicker1.setDate(date)) DateTimePicker1.date = DateTimePicker1.minDate;
    changed(FormPart::Options);
}

void TForm1::BitBtn8Click() {
    DrawHistoryFile file = history();
    const std::vector<DrawRecord> records = file.scan();
    if (records.empty()) return;
    aktDatum = records.back().Datum;
    {
        TForm3 dialog;
        dialog.presetFrom(records.back());
        if (services_.ui.showDrawEntry(dialog)) {
            const DrawRecord entered = dialog.drawRecord();
            refuseWhileUpdating();
            // nearbyint rounds halves to even and takes any stored date without overflow.
            if (entered.Datum > std::nearbyint(aktDatum)) {
                file.append(entered);
                aktDatum = entered.Datum;
            } else {
                file.insertOrReplace(entered);
                aktDatum = file.lastRecord().Datum;
            }
        }
    }
    // Stored, inserted or cancelled: the last draw becomes the current draw.
    setCheckDate(aktDatum);
    SpeedButton5Click();
}

void TForm1::BitBtn2Click() {
    refuseWhileUpdating();
    // The previous history is kept as the backup; a history that cannot be moved aside
    // ends the rebuild with the file error instead of being added to.
    history().remove();
    AustiaBitBtn1();
}

void TForm1::BitBtn4Click() {
    refuseWhileUpdating();
    {
        BusyCursor busy(services_.ui);
        history().removeDate(current.Datum1);
    }
    SpeedButton5Click();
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
