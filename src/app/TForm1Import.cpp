// "Ziehungen importieren": draws from the player's files into the history.
#include "app/TForm1.h"
#include "common/FileError.h"
#include "history/DrawFileReader.h"
#include "history/DrawImport.h"

namespace varo {

void TForm1::ImportButtonClick() {
    refuseWhileUpdating();
    const std::optional<std::string> chosen = services_.ui.openFileName(ImportDialog);
    if (!chosen) return;
    ImportDialog.fileName = *chosen;

    DrawFileContents contents;
    std::vector<DrawRecord> stored;
    ImportPlan plan;
    {
        BusyCursor busy(services_.ui);
        contents = readDrawFile(*chosen, services_.clock.today());
        DrawHistoryFile file = history();
        if (file.exists()) stored = file.scan();
        plan = planImport(stored, contents.draws);
    }
    const std::optional<ImportChoice> choice =
        services_.ui.previewImport(makePreview(*chosen, contents, plan));
    if (!choice) return;
    const std::size_t imported =
        plan.added.size() + (*choice == ImportChoice::AddNewAndReplace ? plan.differing.size() : 0);
    if (imported > 0) {
        // The update may have started while the preview was open.
        refuseWhileUpdating();
        BusyCursor busy(services_.ui);
        history().replaceAll(mergeImport(stored, plan, *choice));
    }
    statusPanels[0] = importedText(imported);
    changed(FormPart::Status);
    if (imported == 0) return;
    // The newest draw becomes the current draw, checked against the tips, and the chart
    // shows the history as it is now.
    setCheckDate(history().lastRecord().Datum);
    SpeedButton5Click();
    SpeedButton2Click();
}

}  // namespace varo
