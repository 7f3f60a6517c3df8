// A tip file's bytes: its lines and cells, loaded into a tip sheet, saved and loaded again,
// and loaded through the window's "Laden des Tipps".
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "CellCheck.h"
#include "FuzzInput.h"
#include "ScratchFolder.h"
#include "app/TForm1.h"
#include "support/FakePlatform.h"
#include "tipsheet/TipFile.h"

namespace {

using namespace varo;

void checkLines(std::string_view text) {
    const std::vector<std::string_view> lines = tipFileLines(text);
    std::size_t covered = 0;
    for (std::string_view line : lines) {
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string_view::npos);
        // Each line lies inside the text.
        FUZZ_CHECK(line.data() >= text.data() &&
                   line.data() + line.size() <= text.data() + text.size());
        covered += line.size();
        // The six cells joined with commas give the line back when it has five commas.
        const auto cells = splitTipLine(line);
        std::string joined;
        for (std::size_t p = 0; p < cells.size(); ++p)
            joined += (p ? "," : "") + cells[p];
        if (std::count(line.begin(), line.end(), ',') >= 5) FUZZ_CHECK(joined == line);
    }
    FUZZ_CHECK(covered <= text.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkLines(text);

    TipSheet sheet;
    loadTipFileText(sheet, text);
    fuzz::checkSheet(sheet);

    // Saved and loaded again, the sheet writes the same file.
    const std::string saved = tipFileText(sheet);
    TipSheet again;
    loadTipFileText(again, saved);
    FUZZ_CHECK(tipFileText(again) == saved);

    // The same bytes through the window: the sheet shows what the loader gives.
    static const fuzz::ScratchFolder folder;
    folder.clear();
    folder.write("tips.vtp", data, size);
    test::FakePlatform platform;
    test::FakeUi& ui = platform.ui;
    TForm1 form(platform.services(folder.path()));
    form.Home = folder.path();
    form.ZahlenFile = kZahlenFile;
    ui.openAnswers.push_back(folder.path() + "tips.vtp");
    try {
        form.SpeedButton16Click();
        FUZZ_CHECK(size <= kMaxTipFileBytes);
        FUZZ_CHECK(fuzz::sameCells(form.tips, sheet));
    } catch (const std::exception&) {
        // Only a file too large to be a tip file is refused, and then the sheet stays empty.
        FUZZ_CHECK(size > kMaxTipFileBytes);
        FUZZ_CHECK(fuzz::sameCells(form.tips, TipSheet{}));
    }

    // "Speichern des Tipps" writes what the loader reads back.
    ui.saveAnswers.push_back(folder.path() + "saved.vtp");
    form.SpeedButton15Click();
    const std::vector<std::uint8_t> written = folder.read("saved.vtp");
    FUZZ_CHECK(std::string(written.begin(), written.end()) == tipFileText(form.tips));
    return 0;
}
