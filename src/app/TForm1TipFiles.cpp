// Saving the tips to a tip file and loading them back.
#include "app/TForm1.h"
#include "common/Cp1252.h"
#include "common/SafeFile.h"
#include "tipsheet/TipFile.h"

namespace varo {

void TForm1::SpeedButton15Click() {
    const FileDialogSettings previous = SaveDialog1;
    SaveDialog1.filter = kTipFileFilter;
    SaveDialog1.defaultExtension = kTipFileExtension;
    SaveDialog1.fileName = proposedTipFileName(DateTimePicker1.date, services_.clock.today());
    const std::optional<std::string> chosen = services_.ui.saveFileName(SaveDialog1);
    // The export shares the dialog and finds its own settings again.
    SaveDialog1.filter = previous.filter;
    SaveDialog1.defaultExtension = previous.defaultExtension;
    if (!chosen) return;
    SaveDialog1.fileName = *chosen;
    replaceFile(*chosen, std::string_view(utf8ToCp1252(tipFileText(tips))));
}

void TForm1::SpeedButton16Click() {
    const FileDialogSettings previous = OpenDialog1;
    OpenDialog1.filter = kTipFileFilter;
    OpenDialog1.defaultExtension = kTipFileExtension;
    const std::optional<std::string> chosen = services_.ui.openFileName(OpenDialog1);
    OpenDialog1.filter = previous.filter;
    OpenDialog1.defaultExtension = previous.defaultExtension;
    if (chosen) {
        OpenDialog1.fileName = *chosen;
        // Read whole before the sheet is touched: a file that cannot be read leaves every
        // tip as it was.
        const std::vector<unsigned char> bytes = readWholeFile(*chosen, kMaxTipFileBytes);
        const std::string text(bytes.begin(), bytes.end());
        tips.clearUnmarked();
        loadTipFileText(tips, text);
        changed(FormPart::TipSheet);
    }
    SpeedButton5Click();
}

}  // namespace varo
