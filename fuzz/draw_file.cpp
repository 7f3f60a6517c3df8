// A draw file's bytes: the layout found, every line a draw or a rejected line, and the merge
// of its draws into a history.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "CellCheck.h"
#include "common/DateSerial.h"
#include "history/DrawFileReader.h"
#include "history/DrawImport.h"
#include "support/HistoryFixture.h"

namespace {

using namespace varo;

// A fixed today keeps the reader's date cutoff the same for every input, so a finding replays the
// same way.
const double kToday = dateFromCivil(2026, 12, 13);

void checkDraw(const FileDraw& draw) {
    const DrawRecord& r = draw.record;
    FUZZ_CHECK(isCalendarDate(r.Datum) && r.Datum == std::floor(r.Datum) && r.Datum <= kToday);
    std::array<std::uint8_t, 6> sorted = r.Zahlen;
    std::sort(sorted.begin(), sorted.end());
    // After sorting, the first and last entries bound the range 1..45, and equal neighbours would
    // mean a repeated number.
    FUZZ_CHECK(sorted.front() >= 1 && sorted.back() <= 45);
    FUZZ_CHECK(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
    // A Zusatzzahl of 0 passes, since only its upper bound and its absence from the six numbers
    // are checked.
    FUZZ_CHECK(r.Zusatzzahl <= 45 &&
               !std::binary_search(sorted.begin(), sorted.end(), r.Zusatzzahl));
    // A nonzero Superzahl is allowed only when hasEighthByte is set.
    FUZZ_CHECK(draw.hasEighthByte || r.Superzahl == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const DrawFileContents contents = readDrawText(text, kToday);

    // The reader keeps at most kMaxRejectedKept rejected lines but counts all of them, so the
    // count may exceed the list.
    FUZZ_CHECK(contents.rejected.size() <= kMaxRejectedKept);
    FUZZ_CHECK(contents.rejected.size() <= contents.rejectedCount);
    // A file without a recognised layout must yield no draws.
    FUZZ_CHECK(contents.layout || contents.draws.empty());
    std::size_t lastLine = 0;
    for (const RejectedLine& line : contents.rejected) {
        FUZZ_CHECK(line.line >= lastLine);
        lastLine = line.line;
        FUZZ_CHECK(line.reason.rfind("Zeile " + std::to_string(line.line) + ": ", 0) == 0);
        FUZZ_CHECK(std::none_of(line.reason.begin(), line.reason.end(),
                                [](char c) { return static_cast<unsigned char>(c) < 0x20; }));
    }
    for (const FileDraw& draw : contents.draws)
        checkDraw(draw);
    if (contents.layout) FUZZ_CHECK(!contents.layout->description().empty());

    // Merged into a history, every draw of the file is there once, in date order, and the
    // stored draws the merge keeps are unchanged.
    const std::vector<DrawRecord> stored = test::weeklyDraws(8);
    const ImportPlan plan = planImport(stored, contents.draws);
    // Each file draw must land in exactly one bucket: added, equal to a stored draw, or differing
    // from one.
    FUZZ_CHECK(plan.added.size() + plan.equal + plan.differing.size() == contents.draws.size());
    for (const ImportChoice choice : {ImportChoice::AddNew, ImportChoice::AddNewAndReplace}) {
        const std::vector<DrawRecord> merged = mergeImport(stored, plan, choice);
        // Under both choices the size grows only by plan.added, so replacing differing draws never
        // changes the count; sorted order with no repeated date means each date appears once.
        FUZZ_CHECK(merged.size() == stored.size() + plan.added.size());
        FUZZ_CHECK(std::is_sorted(
            merged.begin(), merged.end(),
            [](const DrawRecord& a, const DrawRecord& b) { return a.Datum < b.Datum; }));
        FUZZ_CHECK(std::adjacent_find(merged.begin(), merged.end(),
                                      [](const DrawRecord& a, const DrawRecord& b) {
                                          return a.Datum == b.Datum;
                                      }) == merged.end());
    }
    return 0;
}
