// "Tipp drucken": the present tips as a text file that the desktop opens.
#include "app/TForm1.h"
#include "common/Cp1252.h"
#include "common/SafeFile.h"
#include "tipsheet/TipPrintout.h"

namespace varo {

void TForm1::BitBtn7Click() {
    // The whole text is built first: a tip that cannot be printed writes and opens nothing.
    const std::string text = tipPrintoutText(tips, current.Datum1);
    const std::string path = Home + kPrintoutFileName;
    replaceFile(path, std::string_view(utf8ToCp1252(text)));
    if (!services_.shell.open(path)) {
        // The file is there all the same: the player is told where, to print it another way.
        std::string folder = Home;
        if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        services_.ui.showMessage(std::string(kPrintoutFileName) + " wurde in " + folder +
                                 " gespeichert; es ist kein Programm zum Anzeigen eingerichtet.");
    }
}

}  // namespace varo
