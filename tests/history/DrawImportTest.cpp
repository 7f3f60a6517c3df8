/*
 * Checks how draws read from a file are weighed against the stored history and merged into it.
 * planImport sorts the file's draws into new ones, equal ones and ones that differ from the stored
 * draw of the same date. mergeImport then builds the next history from the stored draws and that
 * plan under an ImportChoice. The text helpers turn a plan or a preview into the lines shown to
 * the player. One test runs a full round trip through exportText, readDrawFile and replaceAll and
 * compares the history file byte by byte.
 */
#include "history/DrawImport.h"

#include <gtest/gtest.h>

#include "common/DateSerial.h"
#include "common/SafeFile.h"
#include "history/DrawHistoryFile.h"
#include "history/HistoryExport.h"
#include "support/HistoryFixture.h"
#include "support/TempDir.h"

namespace varo {
namespace {

using test::draw;

// Four Sundays a week apart, 30.10. to 20.11.2022, as date serials.
const double kSun1 = dateFromCivil(2022, 10, 30);
const double kSun2 = dateFromCivil(2022, 11, 6);
const double kSun3 = dateFromCivil(2022, 11, 13);
const double kSun4 = dateFromCivil(2022, 11, 20);

// Wraps a record as read from a file; the flag tells whether the file carried the eighth byte, and
// the last member is left at 0.
FileDraw fromFile(const DrawRecord& record, bool hasEighthByte) {
    return {record, hasEighthByte, 0};
}

TEST(DrawImportTest, TheFileIsSortedIntoNewEqualAndDifferingDraws) {
    const std::vector<DrawRecord> stored = {draw(kSun1, {1, 2, 3, 4, 5, 6, 7, 3}),
                                            draw(kSun2, {4, 11, 19, 26, 38, 42, 7, 3})};
    // The file is out of date order on purpose, yet plan.added comes out sorted, kSun3 before
    // kSun4. The kSun2 line holds the stored numbers reversed and its eighth byte is 0 where the
    // stored one is 3; it still counts as equal.
    const std::vector<FileDraw> file = {
        fromFile(draw(kSun4, {9, 8, 7, 6, 5, 4, 3, 0}), false),
        fromFile(draw(kSun2, {42, 38, 26, 19, 11, 4, 7, 0}), false),  // equal, other order
        fromFile(draw(kSun1, {1, 2, 3, 4, 5, 16, 7, 0}), false),      // differing
        fromFile(draw(kSun3, {10, 20, 30, 40, 41, 42, 1, 0}), false),
    };
    const ImportPlan plan = planImport(stored, file);
    ASSERT_EQ(plan.added.size(), 2u);
    EXPECT_EQ(plan.added[0].record.Datum, kSun3);
    EXPECT_EQ(plan.added[1].record.Datum, kSun4);
    EXPECT_EQ(plan.equal, 1u);
    ASSERT_EQ(plan.differing.size(), 1u);
    EXPECT_EQ(plan.differing[0].stored, stored[0]);
    EXPECT_EQ(plan.differing[0].file.Zahlen[5], 16);
    // Only the six numbers and the seventh (after "Z:") are shown for each side; the eighth byte
    // is left out.
    EXPECT_EQ(differingText(plan.differing[0]),
              "30.10.2022: gespeichert 1 2 3 4 5 6 Z:7, in der Datei 1 2 3 4 5 16 Z:7");

    // New draws only: the differing one stays as stored. Each new draw takes the eighth
    // byte of the draw before it in the new history.
    const std::vector<DrawRecord> added = mergeImport(stored, plan, ImportChoice::AddNew);
    // kSun3 takes 3 from the stored kSun2 draw, and kSun4 then takes 3 from kSun3.
    ASSERT_EQ(added.size(), 4u);
    EXPECT_EQ(added[0], stored[0]);
    EXPECT_EQ(added[1], stored[1]);
    EXPECT_EQ(added[2].Datum, kSun3);
    EXPECT_EQ(added[2].Superzahl, 3);
    EXPECT_EQ(added[3].Superzahl, 3);

    // The same plan, but the file's version of the differing 30.10. draw replaces the stored one.
    const std::vector<DrawRecord> replaced =
        mergeImport(stored, plan, ImportChoice::AddNewAndReplace);
    ASSERT_EQ(replaced.size(), 4u);
    EXPECT_EQ(replaced[0].Zahlen[5], 16);
    EXPECT_EQ(replaced[0].Superzahl, 0);  // nothing before it
    EXPECT_EQ(replaced[1], stored[1]);
}

// Both file draws carry the eighth byte, so neither inherits; the merge puts kSun1 (4) before
// kSun2 (9).
TEST(DrawImportTest, AFileWithTheEighthByteKeepsItsOwn) {
    const ImportPlan plan = planImport({}, {fromFile(draw(kSun2, {1, 2, 3, 4, 5, 6, 7, 9}), true),
                                            fromFile(draw(kSun1, {1, 2, 3, 4, 5, 6, 7, 4}), true)});
    const std::vector<DrawRecord> merged = mergeImport({}, plan, ImportChoice::AddNew);
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].Superzahl, 4);
    EXPECT_EQ(merged[1].Superzahl, 9);
}

// Export everything, lose the history, import the export: the same bytes as before.
TEST(DrawImportTest, ExportAndImportGiveTheHistoryBackByteForByte) {
    const test::TempDir folder;
    DrawHistoryFile history(folder.path());
    // 500 weekly draws whose eighth byte runs 1 to 10 over and over, so the round trip must carry
    // every value back exactly.
    std::vector<DrawRecord> draws = test::weeklyDraws(500);
    for (std::size_t i = 0; i < draws.size(); ++i)
        draws[i].Superzahl = static_cast<std::uint8_t>(1 + i % 10);
    replaceFile(history.path(), test::historyBytes(draws));
    const std::vector<unsigned char> before = readWholeFile(history.path(), 1 << 20);

    // A start date of 0.0 exports every draw.
    replaceFile(folder.path() + "Zahlen.txt", exportText(history.scan(), 0.0));
    history.remove();
    const DrawFileContents contents = readDrawFile(folder.path() + "Zahlen.txt");
    ASSERT_TRUE(contents.rejected.empty());
    const ImportPlan plan = planImport({}, contents.draws);
    EXPECT_EQ(plan.added.size(), 500u);
    history.replaceAll(mergeImport({}, plan, ImportChoice::AddNew));
    EXPECT_EQ(readWholeFile(history.path(), 1 << 20), before);

    // Importing it once more changes nothing.
    const ImportPlan again = planImport(history.scan(), contents.draws);
    EXPECT_TRUE(again.added.empty());
    EXPECT_EQ(again.equal, 500u);
    EXPECT_TRUE(again.differing.empty());
}

TEST(DrawImportTest, ThePreviewCountsWhatTheFileHolds) {
    // A header line, two draws newest first, and a line "x" that cannot be read and so counts as
    // rejected. The stored 30.10. draw has 6 where the file has 7, so it differs, and 06.11. is
    // new.
    DrawFileContents contents =
        readDrawText("Datum;a;b;c;d;e;f\n06.11.2022;1;2;3;4;5;6\n30.10.2022;1;2;3;4;5;7\nx\n");
    const ImportPlan plan = planImport({draw(kSun1, {1, 2, 3, 4, 5, 6, 0, 0})}, contents.draws);
    const ImportPreview preview = makePreview("/tmp/z.csv", contents, plan);
    const std::vector<std::string> lines = previewSummary(preview);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0],
              "Aufbau: Tabelle mit Trennzeichen „;“, mit Kopfzeile, ohne Zusatzzahl, UTF-8");
    EXPECT_EQ(lines[1], "2 Ziehungen vom 30.10.2022 bis 06.11.2022");
    EXPECT_EQ(lines[2], "neu: 1, schon gespeichert: 0, abweichend von der gespeicherten: 1");
    EXPECT_EQ(lines[3], "abgelehnte Zeilen: 1");
    // One draw takes the singular "Ziehung".
    EXPECT_EQ(importedText(1), "1 Ziehung importiert");
}

}  // namespace
}  // namespace varo
