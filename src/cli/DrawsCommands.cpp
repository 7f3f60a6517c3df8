/*
 * Carries out the varo-draws commands against the draw history in the data folder. runDraws parses
 * the arguments, settles the data folder into a CommandContext and dispatches to import, export,
 * list, check or backtest. Each command writes results to context.out and messages to context.err,
 * and returns one of the exit statuses from DrawsCommands.h. The reading commands get the stored
 * draws through storedDraws, and check and backtest first read the tip file through completeTips.
 * Only import writes the history, and unless it is a dry run it holds the history lock from
 * reading to writing.
 */
#include "cli/DrawsCommands.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <optional>
#include <ostream>

#include "app/RulesBacktest.h"
#include "cli/ConsoleText.h"
#include "common/DateSerial.h"
#include "common/FileError.h"
#include "common/NumberText.h"
#include "common/Paths.h"
#include "common/SafeFile.h"
#include "evaluation/Backtest.h"
#include "evaluation/CurrentDraw.h"
#include "evaluation/Zettelcheck.h"
#include "history/DrawFileReader.h"
#include "history/DrawHistoryFile.h"
#include "history/DrawImport.h"
#include "history/DrawListing.h"
#include "history/HistoryExport.h"
#include "platform/FileLocations.h"
#include "platform/RegistryFileStore.h"
#include "platform/qt/HistoryLock.h"
#include "tipsheet/TipFile.h"
#include "tipsheet/TipSheet.h"

namespace varo::cli {
namespace {

constexpr const char* kProgram = "varo-draws: ";

// Records go out in slices of this many, so that a history of millions of draws never
// becomes one text in memory.
constexpr std::size_t kExportSlice = 4096;

// Prints the program prefix, the path and the error text, each passed through printable, and
// returns kStatusFileError so that a caller can return the result directly.
int fileError(const CommandContext& context, const std::string& path, const FileError& error) {
    context.err << kProgram << printable(path) << ": " << printable(error.what()) << '\n';
    return kStatusFileError;
}

// Digits in groups of three, the German way: "50.000".
std::string grouped(std::size_t value) {
    // Dots go in from the right every three digits: "1234567" gets a dot before index 4
    // ("1234.567"), then before index 1 ("1.234.567"). The loop stops once three or fewer digits
    // remain in front, so 999 stays without a dot.
    std::string digits = std::to_string(value);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, '.');
    return digits;
}

// Only exactly one takes the singular, so zero takes the plural: counted(0, "Ziehung",
// "Ziehungen") gives "0 Ziehungen".
std::string counted(std::size_t count, const char* one, const char* many) {
    return grouped(count) + " " + (count == 1 ? one : many);
}

// The stored draws; nothing (and the message said) when there is no history or it cannot be
// read: reading commands have nothing to work on then.
std::optional<std::vector<DrawRecord>> storedDraws(const CommandContext& context, int& status) {
    // A missing history and a read failure both set status to kStatusFileError and return nothing.
    // An existing but empty history returns an empty vector, and each caller treats that as having
    // no draws.
    const DrawHistoryFile history(context.dataFolder);
    try {
        if (!history.exists()) {
            context.err << kProgram
                        << "keine Ziehungsdatei im Datenordner: " << printable(history.path())
                        << '\n';
            status = kStatusFileError;
            return std::nullopt;
        }
        return history.scan();
    } catch (const FileError& error) {
        status = fileError(context, history.path(), error);
        return std::nullopt;
    }
}

// Without --from, the bound is minus infinity, so every record with a real date passes onOrAfter.
double fromDate(const DrawsOptions& options) {
    return options.from.value_or(-std::numeric_limits<double>::infinity());
}

// Whether the draw counts from the date on; a damaged record's NaN date never does.
bool onOrAfter(const DrawRecord& record, double from) {
    return record.Datum >= from;
}

std::string numbersColumns(const std::array<std::string, 6>& numbers) {
    std::string text;
    for (const std::string& number : numbers) {
        char cell[16];
        // Each number is right-aligned in a width of three: "7" becomes "  7" and "42" becomes "
        // 42". Six cells in a row therefore line up as columns.
        std::snprintf(cell, sizeof cell, "%3s", number.c_str());
        text += cell;
    }
    return text;
}

void reportRejected(const DrawFileContents& contents, const std::string& shownFile,
                    const CommandContext& context) {
    // contents.rejected may hold fewer entries than rejectedCount, and each entry is printed with
    // its reason. The rest are summed into one line: with 3 entries of 10, the line reads "und 7
    // weitere abgelehnte Zeilen".
    for (const RejectedLine& line : contents.rejected)
        context.err << kProgram << shownFile << ": " << printable(line.reason) << '\n';
    if (contents.rejectedCount > contents.rejected.size()) {
        context.err << kProgram << shownFile << ": und "
                    << counted(contents.rejectedCount - contents.rejected.size(),
                               "weitere abgelehnte Zeile", "weitere abgelehnte Zeilen")
                    << '\n';
    }
}

}  // namespace

int importDraws(const DrawsOptions& options, const CommandContext& context) {
    // Held from reading the history to writing it, so that nothing comes in between.
    std::optional<HistoryLock> lock;
    // A dry run writes nothing and so takes no lock. Otherwise the lock is taken before anything
    // is read, and if the window holds it the command stops with kStatusBadInput.
    if (!options.dryRun) {
        lock.emplace(context.dataFolder);
        if (lock->heldElsewhere()) {
            context.err << kProgram << kWindowRunning << '\n';
            return kStatusBadInput;
        }
    }

    const std::string shownFile = printable(options.file);
    DrawFileContents contents;
    try {
        // The input file is read before the history is scanned, so an unreadable input file fails
        // without the history being touched.
        contents = readDrawFile(options.file, context.today);
    } catch (const FileError& error) {
        return fileError(context, options.file, error);
    }
    DrawHistoryFile history(context.dataFolder);
    std::vector<DrawRecord> stored;
    try {
        // A missing history is no error here: stored stays empty, and every readable draw of the
        // file is planned against nothing.
        if (history.exists()) stored = history.scan();
    } catch (const FileError& error) {
        return fileError(context, history.path(), error);
    }

    // The preview and each differing draw are printed before any decision. A dry run and a refused
    // import therefore show the same report.
    const ImportPlan plan = planImport(stored, contents.draws);
    context.out << "Datei: " << shownFile << '\n';
    for (const std::string& line : previewSummary(makePreview(options.file, contents, plan)))
        context.out << line << '\n';
    for (const DifferingDraw& draw : plan.differing)
        context.out << "  " << differingText(draw) << '\n';
    reportRejected(contents, shownFile, context);

    // These refusals come after the report, so the user sees what was read. A file with no
    // readable draw is refused even with --skip-bad.
    if (contents.draws.empty()) {
        context.err << kProgram << shownFile << ": keine lesbare Ziehung, nichts importiert\n";
        return kStatusBadInput;
    }
    // Without --skip-bad, a single rejected line stops the whole file from being imported.
    if (contents.rejectedCount > 0 && !options.skipBad) {
        context.err << kProgram << shownFile << ": "
                    << counted(contents.rejectedCount, "abgelehnte Zeile", "abgelehnte Zeilen")
                    << ", nichts importiert (--skip-bad übergeht abgelehnte Zeilen)\n";
        return kStatusBadInput;
    }

    const ImportChoice choice =
        options.replace ? ImportChoice::AddNewAndReplace : ImportChoice::AddNew;
    // Example: 5 added and 2 differing draws give 7 with --replace and 5 without.
    const std::size_t imported = plan.added.size() + (options.replace ? plan.differing.size() : 0);
    if (!plan.differing.empty() && !options.replace)
        context.out << "Abweichende Ziehungen bleiben, wie sie gespeichert sind; --replace "
                       "ersetzt sie.\n";
    if (options.dryRun) {
        // Counted as importedText counts.
        context.out << "Probelauf, nichts geschrieben: " << imported
                    << (imported == 1 ? " Ziehung würde" : " Ziehungen würden") << " importiert\n";
        return kStatusOk;
    }
    // With nothing to add or replace, the history file is not rewritten, but the count is still
    // printed.
    if (imported > 0) {
        try {
            history.replaceAll(mergeImport(stored, plan, choice));
        } catch (const FileError& error) {
            return fileError(context, history.path(), error);
        }
    }
    context.out << importedText(imported) << '\n';
    return kStatusOk;
}

int exportDraws(const DrawsOptions& options, const CommandContext& context) {
    int status = kStatusOk;
    const std::optional<std::vector<DrawRecord>> records = storedDraws(context, status);
    if (!records) return status;
    const double from = fromDate(options);
    // In the varo format the from bound is handed to exportText, which applies it per slice. Each
    // slice of up to kExportSlice records is converted and written before the next is built.
    if (options.format == ExportFormat::Varo) {
        // The window's export text; it is ASCII, so the code page of the window's file makes
        // no difference here.
        for (std::size_t at = 0; at < records->size(); at += kExportSlice) {
            // A slice ends at the smaller of the record count and at + kExportSlice. With 10000
            // records the slices are 0 to 4096, 4096 to 8192 and 8192 to 10000.
            const auto end = records->begin() + static_cast<std::ptrdiff_t>(
                                                    std::min(records->size(), at + kExportSlice));
            context.out << exportText({records->begin() + static_cast<std::ptrdiff_t>(at), end},
                                      from);
        }
        return kStatusOk;
    }
    // The CSV path filters on its own and hands its buffer to context.out whenever it reaches 64
    // KiB, so the text held in memory stays small whatever the history size. The header is written
    // even when no record passes.
    std::string text = "Datum;Z1;Z2;Z3;Z4;Z5;Z6;Zusatzzahl\n";
    for (const DrawRecord& record : *records) {
        if (!onOrAfter(record, from)) continue;
        text += formatShortDate(record.Datum);
        // std::to_string receives the uint8_t numbers promoted to int, so they come out as decimal
        // digits and not as characters.
        for (const std::uint8_t number : record.Zahlen)
            text += ';' + std::to_string(number);
        text += ';' + std::to_string(record.Zusatzzahl) + '\n';
        if (text.size() >= 64 * 1024) {
            context.out << text;
            text.clear();
        }
    }
    context.out << text;
    return kStatusOk;
}

int listDraws(const DrawsOptions& options, const CommandContext& context) {
    int status = kStatusOk;
    std::optional<std::vector<DrawRecord>> records = storedDraws(context, status);
    if (!records) return status;
    // The filter runs before DrawListing is built, so the listing sees only the kept draws.
    if (options.from) {
        const double from = *options.from;
        std::erase_if(*records,
                      [from](const DrawRecord& record) { return !onOrAfter(record, from); });
    }
    // An empty result is reported on standard error but still returns kStatusOk, because having
    // nothing stored is not a failure for list.
    if (records->empty()) {
        if (options.from)
            context.err << kProgram << "Seit dem " << formatShortDate(*options.from)
                        << " ist keine Ziehung gespeichert.\n";
        else
            context.err << kProgram << "Es sind keine Ziehungen gespeichert.\n";
        return kStatusOk;
    }
    // The listing of the window's draw list, newest first; printed the other way round.
    const DrawListing listing(std::move(*records));
    std::string text;
    // row-- > 0 visits rowCount - 1 down to 0, which turns the listing's newest-first order into
    // oldest-first output. With zero rows the body never runs.
    for (std::size_t row = listing.rowCount(); row-- > 0;) {
        const bool gap = listing.row(row).kind == DrawListRow::Kind::Gap;
        // Gap rows are always part of the listing; they are skipped here unless --gaps was given.
        if (gap && !options.gaps) continue;
        text += listing.text(row, DrawListing::kDateColumn);
        if (gap) {
            text += "  " + listing.text(row, DrawListing::kGapTextColumn);
        } else {
            std::array<std::string, 6> numbers;
            // The listing's columns 1 to 6 are read as the six numbers.
            for (int column = 1; column <= 6; ++column)
                numbers[static_cast<std::size_t>(column - 1)] = listing.text(row, column);
            text += ' ' + numbersColumns(numbers) +
                    "  Z:" + listing.text(row, DrawListing::kBonusColumn);
        }
        text += '\n';
        // The same 64 KiB flushing as the CSV export keeps the buffer small for long histories.
        if (text.size() >= 64 * 1024) {
            context.out << text;
            text.clear();
        }
    }
    context.out << text;
    return kStatusOk;
}

// The complete tips of a tip file (the rows the window would check) by their number; the
// others are said on standard error with their line. Nothing, with the exit status, when the
// file cannot be read or holds no complete tip.
std::optional<std::vector<int>> completeTips(const DrawsOptions& options,
                                             const CommandContext& context, TipSheet& tips,
                                             int& status) {
    const std::string shownFile = printable(options.file);
    std::string text;
    try {
        // The whole file is read with kMaxTipFileBytes as its limit. A larger file fails as a
        // FileError with the given message and is reported with kStatusFileError.
        const std::vector<unsigned char> bytes =
            readWholeFile(options.file, kMaxTipFileBytes, "Die Tippdatei ist größer als 64 KiB");
        text.assign(bytes.begin(), bytes.end());
    } catch (const FileError& error) {
        status = fileError(context, options.file, error);
        return std::nullopt;
    }
    // The sheet is filled from the text, and each tip is then judged by its cells, not by its raw
    // line.
    loadTipFileText(tips, text);

    // The tips the window would check: complete rows of six numbers. A line that gives none
    // is said, with its number (tip n stands on line n).
    const std::vector<std::string_view> lines = tipFileLines(text);
    std::vector<int> checked;
    for (int tip = 1; tip <= kTipCount; ++tip) {
        bool complete = true;
        // A tip counts only when each of its kCellsPerTip cells parses as an integer, so a single
        // empty cell makes the row incomplete.
        for (int p = 1; p <= kCellsPerTip; ++p)
            complete = complete && parseInteger(tips.cell(tip, p)).has_value();
        const auto index = static_cast<std::size_t>(tip - 1);
        if (complete) {
            checked.push_back(tip);
        } else if (index < lines.size() && !lines[index].empty()) {
            context.err << kProgram << shownFile << ": Zeile " << tip
                        << ": kein vollständiger Tipp aus sechs Zahlen von 1 bis 45, nicht "
                           "geprüft\n";
        }
    }
    // Only the first non-empty line past kTipCount is reported, with its one-based line number;
    // the loop stops after it.
    for (std::size_t index = kTipCount; index < lines.size(); ++index) {
        if (lines[index].empty()) continue;
        context.err << kProgram << shownFile << ": Zeile " << index + 1
                    << ": mehr als zwölf Tipps; die weiteren Zeilen werden nicht gelesen\n";
        break;
    }
    // A file without any complete tip is bad input, not a file error.
    if (checked.empty()) {
        context.err << kProgram << shownFile << ": kein vollständiger Tipp\n";
        status = kStatusBadInput;
        return std::nullopt;
    }
    return checked;
}

int checkTips(const DrawsOptions& options, const CommandContext& context) {
    const std::string shownFile = printable(options.file);
    TipSheet tips;
    int status = kStatusOk;
    const std::optional<std::vector<int>> complete = completeTips(options, context, tips, status);
    if (!complete) return status;
    const std::vector<int>& checked = *complete;

    // The tip file is read before the history, so a bad tip file is reported even when no history
    // exists.
    const std::optional<std::vector<DrawRecord>> records = storedDraws(context, status);
    if (!records) return status;

    // Per tip: 3er, 4er, 5er, 5er+Z, 6er.
    std::vector<std::array<std::size_t, 5>> counts(checked.size());
    std::size_t draws = 0;
    double first = 0.0;
    double last = 0.0;
    const double from = fromDate(options);
    CurrentDraw draw;
    for (const DrawRecord& record : *records) {
        if (!onOrAfter(record, from)) continue;
        // first takes the date of the first record that passes the filter and last that of the
        // final one, in the order of the stored records.
        if (draws++ == 0) first = record.Datum;
        last = record.Datum;
        // Each record is loaded once and then checked against every tip. Zettelcheck leaves the
        // hit count in draw.Gewinn and the bonus result in draw.Zusatz.
        draw.loadNumbers(record);
        for (std::size_t k = 0; k < checked.size(); ++k) {
            TipTexts texts;
            for (int p = 1; p <= kCellsPerTip; ++p)
                texts[static_cast<std::size_t>(p - 1)] = tips.cell(checked[k], p);
            Zettelcheck(draw, texts);
            const int hits = draw.Gewinn;
            // Each record adds to at most one class per tip. 3 hits go to index 0 and 4 to index
            // 1. 5 hits go to index 2, or to index 3 when draw.Zusatz is set. 6 or more go to
            // index 4, and fewer than 3 add nothing.
            if (hits == 3) ++counts[k][0];
            if (hits == 4) ++counts[k][1];
            if (hits == 5) ++counts[k][draw.Zusatz ? 3 : 2];
            if (hits >= 6) ++counts[k][4];
        }
    }

    context.out << "Tippdatei: " << shownFile << '\n';
    // Without matching draws, the table below is still printed, filled with zeros.
    if (draws > 0) {
        context.out << counted(draws, "Ziehung", "Ziehungen") << " vom " << formatShortDate(first)
                    << " bis " << formatShortDate(last) << " geprüft\n";
    } else if (options.from) {
        context.out << "Seit dem " << formatShortDate(*options.from)
                    << " ist keine Ziehung gespeichert.\n";
    } else {
        context.out << "Es sind keine Ziehungen gespeichert.\n";
    }
    context.out << "Tipp   Zahlen                   3er     4er     5er   5er+Z     6er\n";
    for (std::size_t k = 0; k < checked.size(); ++k) {
        std::array<std::string, 6> numbers;
        for (int p = 1; p <= kCellsPerTip; ++p)
            numbers[static_cast<std::size_t>(p - 1)] = tips.cell(checked[k], p);
        char label[16];
        // The label is the tip's number in the file, right-aligned in three characters and
        // followed by a dot and two spaces, for example "  4.  ".
        std::snprintf(label, sizeof label, "%3d.  ", checked[k]);
        context.out << label << numbersColumns(numbers) << "   ";
        for (const std::size_t count : counts[k]) {
            char cell[32];
            // Each count is grouped and right-aligned in eight characters so that it sits under
            // its header column.
            std::snprintf(cell, sizeof cell, "%8s", grouped(count).c_str());
            context.out << cell;
        }
        context.out << '\n';
    }
    return kStatusOk;
}

namespace {

// A report in the format asked for; the text begins with the header lines.
void printReport(const BacktestReport& report, ReportFormat format, const std::string& header,
                 const CommandContext& context) {
    // Csv and Json print only the formatter's text and ignore header. Only Text writes header and
    // then the table.
    switch (format) {
        case ReportFormat::Csv:
            context.out << backtestCsv(report);
            return;
        case ReportFormat::Json:
            context.out << backtestJson(report);
            return;
        case ReportFormat::Text:
            break;
    }
    context.out << header << "Klasse  beobachtet    erwartet   95-%-Bereich   Urteil\n";
    for (const ClassRow& row : report.classes) {
        // Each row is formatted into a 160-byte buffer: the class name left-aligned in 6, observed
        // and expected right-aligned in 11, the range left-aligned in 14, then the verdict.
        char line[160];
        const std::string range = grouped(static_cast<std::size_t>(row.low)) + " bis " +
                                  grouped(static_cast<std::size_t>(row.high));
        // expected gets two decimals when it is at least 1.0 and four when it is below, so small
        // expectations such as 0.0123 keep their digits.
        std::snprintf(line, sizeof line, "%-6s %11s %11s   %-14s %s\n", hitClassName(row.hitClass),
                      grouped(static_cast<std::size_t>(row.observed)).c_str(),
                      germanNumber(row.expected, row.expected >= 1.0 ? 2 : 4).c_str(),
                      range.c_str(), verdictText(row.verdict));
        context.out << line;
    }
}

int backtestRulesFile(const DrawsOptions& options, const CommandContext& context) {
    const std::string shownFile = printable(options.file);
    // A missing settings file is reported with kStatusFileError before any store is opened.
    if (!fileExists(options.file)) {
        context.err << kProgram << "die Einstellungsdatei " << quote(shownFile)
                    << " gibt es nicht\n";
        return kStatusFileError;
    }
    RulesBacktestOptions rules;
    // Any std::exception from opening or reading the store counts as a file error. A store that
    // opens but reports itself damaged is bad input instead.
    try {
        RegistryFileStore store(options.file);
        rules = rulesFromSettings(store);
        if (store.damaged()) {
            context.err << kProgram << shownFile << ": keine lesbare Einstellungsdatei von Varo\n";
            return kStatusBadInput;
        }
    } catch (const std::exception& error) {
        context.err << kProgram << shownFile << ": " << printable(error.what()) << '\n';
        return kStatusFileError;
    }
    int status = kStatusOk;
    const std::optional<std::vector<DrawRecord>> records = storedDraws(context, status);
    if (!records) return status;
    // draws and seed from the command line are always assigned after rulesFromSettings, so they
    // replace whatever the settings gave.
    rules.draws = options.draws;
    rules.seed = options.seed;
    const std::optional<BacktestReport> report = backtestRules(*records, rules);
    // An empty report returns kStatusFileError without a message from this function.
    if (!report) return kStatusFileError;
    // The header's counts of draws and comparisons are taken from the report, not from the
    // options.
    printReport(*report, options.reportFormat,
                "Einstellungsdatei: " + shownFile + "\n" + "Regeln vor jeder der letzten " +
                    counted(static_cast<std::size_t>(report->draws), "Ziehung", "Ziehungen") +
                    ": " + counted(static_cast<std::size_t>(report->comparisons), "Tipp", "Tipps") +
                    "\n",
                context);
    return kStatusOk;
}

}  // namespace

int backtestTipFile(const DrawsOptions& options, const CommandContext& context) {
    // --rules switches to the settings-file backtest, so the tip-file path below runs only without
    // it.
    if (options.rules) return backtestRulesFile(options, context);
    TipSheet tips;
    int status = kStatusOk;
    const std::optional<std::vector<int>> complete = completeTips(options, context, tips, status);
    if (!complete) return status;
    const std::optional<std::vector<DrawRecord>> records = storedDraws(context, status);
    if (!records) return status;

    std::vector<TipNumbers> numbers;
    for (const int tip : *complete) {
        // Every cell of a tip in complete already parsed as an integer in completeTips, so
        // value_or(0) never applies to these rows.
        TipNumbers row{};
        for (int p = 1; p <= kCellsPerTip; ++p)
            row[static_cast<std::size_t>(p - 1)] = parseInteger(tips.cell(tip, p)).value_or(0);
        numbers.push_back(row);
    }
    // The --from bound reaches backtestTips through fromDate, and backtestTips applies it itself.
    const BacktestReport report = backtestTips(numbers, *records, fromDate(options));
    printReport(report, options.reportFormat,
                "Tippdatei: " + printable(options.file) + "\n" +
                    counted(static_cast<std::size_t>(report.tips), "Tipp", "Tipps") + " gegen " +
                    counted(static_cast<std::size_t>(report.draws), "Ziehung", "Ziehungen") + "\n",
                context);
    return kStatusOk;
}

int runDraws(const std::vector<std::string>& args, const std::string& programFolder, double today,
             std::ostream& out, std::ostream& err) {
    std::string error;
    const std::optional<DrawsOptions> options = parseDrawsOptions(args, error);
    // A parse error prints the message, a blank line and the usage text, and exits with
    // kStatusBadInput.
    if (!options) {
        err << kProgram << error << "\n\n" << drawsUsage();
        return kStatusBadInput;
    }
    // Help needs no data folder. Its status depends only on whether the usage text could be
    // written.
    if (options->command == Command::Help) {
        out << drawsUsage();
        out.flush();
        return out ? kStatusOk : kStatusFileError;
    }

    std::string folder;
    if (options->dataFolder) {
        // An explicit --data folder must exist and be a directory. If stat fails for any reason,
        // the folder is reported as not existing.
        struct stat st {};
        if (::stat(options->dataFolder->c_str(), &st) != 0) {
            err << kProgram << "den Datenordner " << quote(*options->dataFolder)
                << " gibt es nicht\n";
            return kStatusFileError;
        }
        if (!S_ISDIR(st.st_mode)) {
            err << kProgram << "der Datenordner " << quote(*options->dataFolder)
                << " ist kein Ordner\n";
            return kStatusFileError;
        }
        // The trailing slash keeps CommandContext.dataFolder ending in '/', as its field requires.
        folder = withTrailingSlash(*options->dataFolder);
    } else {
        // Without --data, the folder is derived from programFolder.
        folder = dataFolder(programFolder);
    }

    const CommandContext context{folder, today, out, err};
    int status = kStatusOk;
    // A FileError that escapes a command ends here and becomes kStatusFileError with its message.
    try {
        switch (options->command) {
            case Command::Import:
                status = importDraws(*options, context);
                break;
            case Command::Export:
                status = exportDraws(*options, context);
                break;
            case Command::List:
                status = listDraws(*options, context);
                break;
            case Command::Check:
                status = checkTips(*options, context);
                break;
            case Command::Backtest:
                status = backtestTipFile(*options, context);
                break;
            case Command::Help:
                break;
        }
    } catch (const FileError& failure) {
        err << kProgram << printable(failure.what()) << '\n';
        status = kStatusFileError;
    }
    // Output that did not arrive (a full disk behind a redirection) is no success.
    out.flush();
    // A failed output replaces whatever status the command returned, including kStatusBadInput.
    if (!out) {
        err << kProgram << "die Ausgabe ließ sich nicht schreiben\n";
        return kStatusFileError;
    }
    return status;
}

}  // namespace varo::cli
