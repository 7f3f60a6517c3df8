#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "history/DrawFileReader.h"
#include "history/DrawRecord.h"

// Bringing the draws of a file into the history: what would change, and the history after.
namespace varo {

// A draw of the file against the stored draw of the same date.
struct DifferingDraw {
    DrawRecord stored;
    DrawRecord file;
};

// The file's draws sorted against the history: a draw is new (no stored draw of its date),
// equal (same six numbers in any order and the same bonus number) or differing.
struct ImportPlan {
    std::vector<FileDraw> added;  // by date
    std::size_t equal = 0;
    std::vector<DifferingDraw> differing;  // by date
    std::vector<FileDraw> replacing;       // the file's side of `differing`, same order
};

ImportPlan planImport(const std::vector<DrawRecord>& stored, const std::vector<FileDraw>& file);

enum class ImportChoice { AddNew, AddNewAndReplace };

// The history after the import, by date. A draw from a file without the eighth byte takes
// that of the draw before it in the new history (0 for the first), as every other new draw
// of the program does.
std::vector<DrawRecord> mergeImport(const std::vector<DrawRecord>& stored, const ImportPlan& plan,
                                    ImportChoice choice);

// What an import would do, shown to the player before anything is written.
struct ImportPreview {
    std::string fileName;
    std::string layout;  // DrawFileLayout::description()
    std::size_t draws = 0;
    double firstDate = 0.0;
    double lastDate = 0.0;
    std::size_t added = 0;
    std::size_t equal = 0;
    std::vector<DifferingDraw> differing;
    std::vector<RejectedLine> rejected;  // the first kMaxRejectedKept
    std::size_t rejectedCount = 0;
};

ImportPreview makePreview(const std::string& fileName, const DrawFileContents& contents,
                          const ImportPlan& plan);

// The preview in German lines: the layout, the counts, the dates.
std::vector<std::string> previewSummary(const ImportPreview& preview);

// "06.11.2022: gespeichert 4 11 19 26 38 42 Z:7, in der Datei 4 11 19 26 38 43 Z:7"
std::string differingText(const DifferingDraw& draw);

// "n Ziehungen importiert" and its singular.
std::string importedText(std::size_t count);

}  // namespace varo
