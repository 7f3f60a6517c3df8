/*
 * Sorts a file's draws against the stored history and builds the history an import leaves.
 * planImport looks up each file draw's date in a date-sorted index of the stored records and files
 * the draw as added, equal or differing. mergeImport drops the stored records that a replacing
 * draw stands for, adds the file's draws and sorts by date; it relies on plan.replacing being in
 * date order, as planImport leaves it. makePreview and the text helpers turn the file's contents
 * and a plan into German lines.
 */
#include "history/DrawImport.h"

#include <algorithm>
#include <cmath>

#include "common/DateSerial.h"
#include "history/DrawHistoryFile.h"

namespace varo {
namespace {

// Sorted copies make the order of the six numbers irrelevant: 4 11 19 26 38 42 equals 42 38 26 19
// 11 4 when the bonus numbers match too. The eighth byte is not compared.
bool sameNumbers(const DrawRecord& a, const DrawRecord& b) {
    std::array<std::uint8_t, 6> x = a.Zahlen, y = b.Zahlen;
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    return x == y && a.Zusatzzahl == b.Zusatzzahl;
}

// Date order with the NaN date of a damaged record first, so that sorting stays defined.
bool dateLess(double a, double b) {
    // NaN is less than any real date, and two NaNs are equivalent, which keeps the ordering strict
    // and weak for sort and lower_bound: dateLess(NaN, 5) is true, while dateLess(5, NaN) and
    // dateLess(NaN, NaN) are false.
    if (std::isnan(a)) return !std::isnan(b);
    return !std::isnan(b) && a < b;
}

bool earlier(const FileDraw& a, const FileDraw& b) {
    return dateLess(a.record.Datum, b.record.Datum);
}

}  // namespace

ImportPlan planImport(const std::vector<DrawRecord>& stored, const std::vector<FileDraw>& file) {
    // The history is in date order (a damaged one may not be): an index sorted by date.
    std::vector<const DrawRecord*> byDate;
    byDate.reserve(stored.size());
    for (const DrawRecord& record : stored)
        byDate.push_back(&record);
    std::stable_sort(byDate.begin(), byDate.end(), [](const DrawRecord* a, const DrawRecord* b) {
        return dateLess(a->Datum, b->Datum);
    });

    // Working on a date-sorted copy puts added, differing and replacing in date order;
    // mergeImport's binary search over replacing needs that.
    std::vector<FileDraw> sorted = file;
    std::stable_sort(sorted.begin(), sorted.end(), earlier);
    ImportPlan plan;
    for (const FileDraw& draw : sorted) {
        // This is the first stored record not earlier than the draw's date. Only this record is
        // compared, even where several stored records share the date.
        const auto at = std::lower_bound(
            byDate.begin(), byDate.end(), draw.record.Datum,
            [](const DrawRecord* record, double date) { return dateLess(record->Datum, date); });
        // Either no stored record exists from that date on, or the next one is not the same draw
        // date by sameDrawDate, so the draw is new.
        if (at == byDate.end() || !sameDrawDate((*at)->Datum, draw.record.Datum)) {
            plan.added.push_back(draw);
        } else if (sameNumbers(**at, draw.record)) {
            ++plan.equal;
        } else {
            plan.differing.push_back({**at, draw.record});
            plan.replacing.push_back(draw);
        }
    }
    return plan;
}

std::vector<DrawRecord> mergeImport(const std::vector<DrawRecord>& stored, const ImportPlan& plan,
                                    ImportChoice choice) {
    struct Entry {
        DrawRecord record;
        bool carries = false;  // takes the eighth byte of the draw before it
    };
    const bool replace = choice == ImportChoice::AddNewAndReplace;
    std::vector<Entry> merged;
    merged.reserve(stored.size() + plan.added.size());
    for (const DrawRecord& record : stored) {
        // A stored record is dropped only when replacing holds a draw whose date is neither
        // earlier nor later than its own. The probe FileDraw carries the record just for its date,
        // because earlier reads nothing else.
        const bool replaced =
            replace && std::binary_search(plan.replacing.begin(), plan.replacing.end(),
                                          FileDraw{record, false, 0}, earlier);
        if (!replaced) merged.push_back({record, false});
    }
    const auto take = [&merged](const std::vector<FileDraw>& draws) {
        for (const FileDraw& draw : draws)
            merged.push_back({draw.record, !draw.hasEighthByte});
    };
    // Added draws go in before replacing ones. With the stable sort below, records of one date
    // stay in the order stored, added, replacing.
    take(plan.added);
    if (replace) take(plan.replacing);
    std::stable_sort(merged.begin(), merged.end(), [](const Entry& a, const Entry& b) {
        return dateLess(a.record.Datum, b.record.Datum);
    });

    std::vector<DrawRecord> history;
    history.reserve(merged.size());
    for (Entry& entry : merged) {
        // A carrying entry takes the eighth byte of the entry before it in the new history, and
        // that entry may itself have carried. Two added draws without the byte after a stored draw
        // with 5 both get 5; a carrying first entry gets 0.
        if (entry.carries) entry.record.Superzahl = history.empty() ? 0 : history.back().Superzahl;
        history.push_back(entry.record);
    }
    return history;
}

namespace {

std::string drawsText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " Ziehung" : " Ziehungen");
}

// The six numbers come in stored order, then the bonus: "4 11 19 26 38 42 Z:7".
std::string numbersText(const DrawRecord& record) {
    std::string text;
    for (const std::uint8_t n : record.Zahlen)
        text += std::to_string(n) + ' ';
    return text + "Z:" + std::to_string(record.Zusatzzahl);
}

}  // namespace

ImportPreview makePreview(const std::string& fileName, const DrawFileContents& contents,
                          const ImportPlan& plan) {
    ImportPreview preview;
    preview.fileName = fileName;
    preview.layout = contents.layout ? contents.layout->description() : "nicht erkannt";
    preview.draws = contents.draws.size();
    for (const FileDraw& draw : contents.draws) {
        // A firstDate of 0.0 counts as not yet set, so the first draw sets it. lastDate starts at
        // 0.0 and grows with each later date.
        if (preview.firstDate == 0.0 || draw.record.Datum < preview.firstDate)
            preview.firstDate = draw.record.Datum;
        if (draw.record.Datum > preview.lastDate) preview.lastDate = draw.record.Datum;
    }
    preview.added = plan.added.size();
    preview.equal = plan.equal;
    preview.differing = plan.differing;
    preview.rejected = contents.rejected;
    preview.rejectedCount = contents.rejectedCount;
    return preview;
}

std::vector<std::string> previewSummary(const ImportPreview& preview) {
    std::vector<std::string> lines;
    lines.push_back("Aufbau: " + preview.layout);
    if (preview.draws == 0) {
        lines.push_back("Die Datei enthält keine lesbare Ziehung.");
    } else {
        lines.push_back(drawsText(preview.draws) + " vom " + formatShortDate(preview.firstDate) +
                        " bis " + formatShortDate(preview.lastDate));
    }
    lines.push_back("neu: " + std::to_string(preview.added) + ", schon gespeichert: " +
                    std::to_string(preview.equal) + ", abweichend von der gespeicherten: " +
                    std::to_string(preview.differing.size()));
    if (preview.rejectedCount > 0)
        lines.push_back("abgelehnte Zeilen: " + std::to_string(preview.rejectedCount));
    return lines;
}

std::string differingText(const DifferingDraw& draw) {
    return formatShortDate(draw.stored.Datum) + ": gespeichert " + numbersText(draw.stored) +
           ", in der Datei " + numbersText(draw.file);
}

std::string importedText(std::size_t count) {
    return drawsText(count) + " importiert";
}

}  // namespace varo
