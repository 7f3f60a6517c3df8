/*
 * Reads lottery draws from a file's bytes. A leading byte order mark is dropped, and text that is
 * not valid UTF-8 is converted from Windows-1252. Up to 50 non-blank lines are sampled so that
 * findLayout can choose between the export form and a table with its separator, columns, header
 * and bonus column. Every line is then read by LineReader into a draw or a rejection with a German
 * reason. Afterwards dates that appear more than once are resolved, so each date is kept at most
 * once.
 */
#include "history/DrawFileReader.h"

#include <algorithm>
#include <cctype>

#include "common/Cp1252.h"
#include "common/DateSerial.h"
#include "common/SafeFile.h"

namespace varo {
namespace {

// The sample of lines the layout is found from.
constexpr std::size_t kSampleLines = 50;

// Only spaces and tabs are removed; a trailing '\r' has already been cut by eachLine, and other
// whitespace stays part of the field.
std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// A field as a spreadsheet writes it: blanks around it, maybe in double quotes.
std::string_view field(std::string_view text) {
    text = trim(text);
    // The size check keeps a lone '"' as it is. The text inside the quotes is trimmed again, so '"
    // 7 "' yields "7". Quotes inside a field are not unescaped.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = trim(text.substr(1, text.size() - 2));
    return text;
}

// Always returns at least one field: an empty line gives one empty field, and "a;;b;" gives "a",
// "", "b", "". For the last field end is npos, and substr clamps the length to the rest of the
// line.
std::vector<std::string_view> split(std::string_view line, char separator) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t end = line.find(separator, start);
        fields.push_back(field(line.substr(start, end - start)));
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

// What the player sees of a field that is not what it should be: short and printable.
std::string quoted(std::string_view text) {
    std::string shown;
    // Cuts after 20 bytes and shows control bytes as '?', so a stray tab or carriage return cannot
    // break the message.
    for (const char c : text.substr(0, 20))
        shown += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    if (text.size() > 20) shown += "…";
    return "„" + shown + "“";
}

std::optional<int> digits(std::string_view text) {
    // At most nine digits fit an int without overflow. Signs, blanks and empty text are refused,
    // and leading zeros are allowed, so "007" yields 7.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// "dd.mm.yyyy", "dd.mm.yy" or "yyyy-mm-dd" (one-digit days and months too).
std::optional<double> parseDate(std::string_view text) {
    const std::size_t dot1 = text.find('.');
    if (dot1 != std::string_view::npos) {
        const std::size_t dot2 = text.find('.', dot1 + 1);
        if (dot2 == std::string_view::npos) return std::nullopt;
        const auto day = digits(text.substr(0, dot1));
        const auto month = digits(text.substr(dot1 + 1, dot2 - dot1 - 1));
        const std::string_view yearText = text.substr(dot2 + 1);
        auto year = digits(yearText);
        // The day has one or two digits (dot1 ≤ 2) and so does the month (dot2 - dot1 ≤ 3).
        // Example "3.7.24": dot1 = 1, dot2 = 3, and the two-digit year goes through fullYear.
        if (!day || !month || !year || dot1 > 2 || dot2 - dot1 > 3) return std::nullopt;
        if (yearText.size() == 2)
            *year = fullYear(*year);
        else if (yearText.size() != 4)
            return std::nullopt;
        return calendarDate(*year, *month, *day);
    }
    // The size is checked before text[4] is read. Example "2024-7-3": size 8, dash = 6, month "7",
    // day "3".
    if (text.size() >= 8 && text.size() <= 10 && text[4] == '-') {
        const std::size_t dash = text.find('-', 5);
        if (dash == std::string_view::npos) return std::nullopt;
        const auto year = digits(text.substr(0, 4));
        const auto month = digits(text.substr(5, dash - 5));
        const auto day = digits(text.substr(dash + 1));
        if (!year || !month || !day || dash - 5 > 2 || text.size() - dash - 1 > 2)
            return std::nullopt;
        return calendarDate(*year, *month, *day);
    }
    return std::nullopt;
}

bool hasLetter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Any byte of 0x80 or above counts as a letter, so header words with UTF-8 umlauts still
        // mark a header.
        return std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80;
    });
}

bool namesBonus(std::string_view name) {
    std::string lower;
    for (const char c : name)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Only ASCII is lowercased. The name matches when it contains "zus" or "bonus", or when it is
    // exactly "z" or "zz".
    return lower.find("zus") != std::string::npos || lower == "zz" || lower == "z" ||
           lower.find("bonus") != std::string::npos;
}

// The fields of a table line. A line that ends in ";" after other separators is the export
// without its eighth byte: the ";" ends the line.
std::vector<std::string_view> tableFields(std::string_view text, char separator) {
    text = trim(text);
    // Example with separator ',': "1.1.2024,1,2,3,4,5,6,7;" loses the ';', so the last field is
    // "7" and not "7;".
    if (separator != ';' && !text.empty() && text.back() == ';') text.remove_suffix(1);
    return split(text, separator);
}

// number counts every line of the file from 1, blank ones included. text views the bytes passed to
// readDrawText or their converted copy.
struct Line {
    std::size_t number = 0;
    std::string_view text;
};

// The export line: date and eight numbers separated by ",", ending in ";".
bool looksLikeExport(std::string_view text) {
    text = trim(text);
    if (text.empty() || text.back() != ';') return false;
    const std::vector<std::string_view> fields = split(text.substr(0, text.size() - 1), ',');
    // Exactly nine fields are required: a date and eight digit-only fields. Ranges are checked
    // later, by LineReader.
    if (fields.size() != 9 || !parseDate(fields[0])) return false;
    return std::all_of(fields.begin() + 1, fields.end(),
                       [](std::string_view f) { return digits(f).has_value(); });
}

// The columns of a table line: the first date, the six whole numbers after it, and the one
// after those when it may be the bonus number.
std::optional<DrawFileLayout> tableColumns(const std::vector<std::string_view>& fields) {
    DrawFileLayout layout;
    std::size_t i = 0;
    // The date column is the first field that parses as a date. Fields that are not numbers are
    // skipped while the six number columns are collected.
    while (i < fields.size() && !parseDate(fields[i]))
        ++i;
    if (i == fields.size()) return std::nullopt;
    layout.dateColumn = i;
    std::size_t found = 0;
    for (++i; i < fields.size() && found < 6; ++i)
        if (digits(fields[i])) layout.numberColumns[found++] = i;
    if (found < 6) return std::nullopt;
    // The loop's final ++i leaves i one past the sixth number, so the bonus column is the field
    // right after it, whatever it holds. Example: "Mi;3.1.2024;7;x;12;13;20;33;41;5" gives date 1,
    // numbers 2,4,5,6,7,8 and bonus 9.
    if (i < fields.size()) layout.bonusColumn = i;
    return layout;
}

// Finds the layout from the first lines that hold anything.
std::optional<DrawFileLayout> findLayout(const std::vector<Line>& sample) {
    if (sample.empty()) return std::nullopt;
    const auto exports = std::count_if(sample.begin(), sample.end(),
                                       [](const Line& l) { return looksLikeExport(l.text); });
    // The export form wins when more than half the sample looks like it, or when the first line
    // does and at least one line does. With 25 of 50 lines it is chosen only if the first line is
    // one of them.
    if (2 * static_cast<std::size_t>(exports) > sample.size() ||
        (exports > 0 && looksLikeExport(sample.front().text))) {
        DrawFileLayout layout;
        layout.kind = DrawFileLayout::Kind::Export;
        layout.separator = ',';
        // The date stays in column 0 and the eighth field is column 8, read only by LineReader.
        for (std::size_t k = 0; k < 6; ++k)
            layout.numberColumns[k] = k + 1;
        layout.bonusColumn = 7;
        return layout;
    }

    std::optional<DrawFileLayout> best;
    std::size_t bestLines = 0;
    // A later separator replaces the best one only with strictly more agreeing lines, so ties go
    // to ';', then tab, then ','. The first line that parses sets the columns and also counts
    // itself. Bonus columns are not compared.
    for (const char separator : {';', '\t', ','}) {
        // The columns most sample lines agree on.
        std::optional<DrawFileLayout> first;
        std::size_t agreeing = 0;
        for (const Line& line : sample) {
            const std::optional<DrawFileLayout> columns =
                tableColumns(tableFields(line.text, separator));
            if (!columns) continue;
            if (!first) first = columns;
            if (columns->dateColumn == first->dateColumn &&
                columns->numberColumns == first->numberColumns)
                ++agreeing;
        }
        if (first && agreeing > bestLines) {
            best = first;
            best->separator = separator;
            bestLines = agreeing;
        }
    }
    if (!best) return std::nullopt;

    // A first line without a date is the header; it says whether the column after the six
    // numbers is the bonus number. Without a header that column is the bonus number when
    // it holds numbers from 0 to 45.
    const std::vector<std::string_view> head = tableFields(sample.front().text, best->separator);
    // The first sampled line is the header when no draw can be read from it and it holds a letter.
    best->header = !tableColumns(head) && std::any_of(head.begin(), head.end(), hasLetter);
    if (best->bonusColumn) {
        const std::size_t column = *best->bonusColumn;
        bool bonus = true;
        if (best->header) {
            bonus = column < head.size() && namesBonus(head[column]);
        } else {
            for (const Line& line : sample) {
                const std::vector<std::string_view> fields =
                    tableFields(line.text, best->separator);
                if (!tableColumns(fields)) continue;
                const auto value = column < fields.size() ? digits(fields[column]) : std::nullopt;
                // Empty fields and zero do not disqualify the column; any other non-number, or a
                // value above 45, in a line with a draw drops it.
                if (column < fields.size() && !fields[column].empty() && (!value || *value > 45))
                    bonus = false;
            }
        }
        if (!bonus) best->bonusColumn.reset();
    }
    return best;
}

class LineReader {
  public:
    // layout_ is a reference: the layout must outlive the reader. In readDrawText it lives in the
    // returned contents.
    LineReader(const DrawFileLayout& layout, std::optional<double> latest)
        : layout_(layout), latest_(latest) {}

    // The draw of a line, or the reason it is none.
    std::optional<FileDraw> read(const Line& line, std::string& why) const {
        std::string_view text = trim(line.text);
        const bool isExport = layout_.kind == DrawFileLayout::Kind::Export;
        if (isExport) {
            if (text.empty() || text.back() != ';') {
                why = "das „;“ am Zeilenende fehlt";
                return std::nullopt;
            }
            text.remove_suffix(1);
        }
        const std::vector<std::string_view> fields =
            isExport ? split(text, ',') : tableFields(text, layout_.separator);
        const std::size_t needed =
            isExport ? 9 : std::max(layout_.dateColumn, layout_.numberColumns[5]) + 1;
        if (fields.size() < needed || (isExport && fields.size() > needed)) {
            why = std::to_string(fields.size()) + " statt " + std::to_string(needed) + " Spalten";
            return std::nullopt;
        }

        FileDraw draw;
        draw.line = line.number;
        const std::optional<double> date = parseDate(fields[layout_.dateColumn]);
        if (!date) {
            why = quoted(fields[layout_.dateColumn]) + " ist kein Datum";
            return std::nullopt;
        }
        // Dates are compared as serial numbers; a date equal to latest is still accepted.
        if (latest_ && *date > *latest_) {
            why = "der " + formatShortDate(*date) + " liegt in der Zukunft";
            return std::nullopt;
        }
        draw.record.Datum = *date;
        for (std::size_t k = 0; k < 6; ++k) {
            const std::string_view f = fields[layout_.numberColumns[k]];
            const auto value = digits(f);
            if (!value) {
                why = quoted(f) + " ist keine Zahl";
                return std::nullopt;
            }
            if (*value < 1 || *value > 45) {
                why = std::to_string(*value) + " liegt nicht zwischen 1 und 45";
                return std::nullopt;
            }
            const auto number = static_cast<std::uint8_t>(*value);
            // Only the numbers already stored are searched, so the file's order is kept and the
            // first repeat is reported.
            if (std::find(draw.record.Zahlen.begin(), draw.record.Zahlen.begin() + k, number) !=
                draw.record.Zahlen.begin() + k) {
                why = "die " + std::to_string(*value) + " steht zweimal unter den Zahlen";
                return std::nullopt;
            }
            draw.record.Zahlen[k] = number;
        }
        if (layout_.bonusColumn && *layout_.bonusColumn < fields.size() &&
            !fields[*layout_.bonusColumn].empty()) {
            const std::string_view f = fields[*layout_.bonusColumn];
            const auto value = digits(f);
            // Zero passes this check and is stored without being compared against the numbers.
            if (!value || *value > 45) {
                why = "die Zusatzzahl " + quoted(f) + " liegt nicht zwischen 1 und 45";
                return std::nullopt;
            }
            const auto bonus = static_cast<std::uint8_t>(*value);
            if (bonus != 0 && std::find(draw.record.Zahlen.begin(), draw.record.Zahlen.end(),
                                        bonus) != draw.record.Zahlen.end()) {
                why = "die Zusatzzahl " + std::to_string(*value) + " steht auch unter den Zahlen";
                return std::nullopt;
            }
            draw.record.Zusatzzahl = bonus;
        }
        if (isExport) {
            // The export's ninth field goes into Superzahl and must fit a byte.
            const auto eighth = digits(fields[8]);
            if (!eighth || *eighth > 255) {
                why = "das achte Feld " + quoted(fields[8]) + " liegt nicht zwischen 0 und 255";
                return std::nullopt;
            }
            draw.record.Superzahl = static_cast<std::uint8_t>(*eighth);
            draw.hasEighthByte = true;
        }
        return draw;
    }

  private:
    const DrawFileLayout& layout_;
    std::optional<double> latest_;
};

bool sameDraw(const DrawRecord& a, const DrawRecord& b) {
    // Copies are sorted so the numbers compare as a set: 1,2,3,4,5,6 matches 6,5,4,3,2,1. The
    // eighth byte and the line number are ignored.
    std::array<std::uint8_t, 6> x = a.Zahlen, y = b.Zahlen;
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    return x == y && a.Zusatzzahl == b.Zusatzzahl;
}

}  // namespace

std::string DrawFileLayout::description() const {
    std::string text;
    if (kind == Kind::Export) {
        text = "Export von Varo (Datum, sechs Zahlen, Zusatzzahl, achtes Feld)";
    } else {
        // A tab is spelled out in words; other separators are shown between German quotation
        // marks.
        const std::string name =
            separator == '\t' ? "Tabulator" : std::string("„") + separator + "“";
        text = "Tabelle mit Trennzeichen " + name + (header ? ", mit Kopfzeile" : "") +
               (bonusColumn ? ", mit Zusatzzahl" : ", ohne Zusatzzahl");
    }
    return text + (windows1252 ? ", Windows-1252" : ", UTF-8");
}

DrawFileContents readDrawText(std::string_view bytes, std::optional<double> latest) {
    DrawFileContents contents;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::string converted;
    // Conversion happens only when the whole text fails the UTF-8 check, so a single stray byte
    // marks the entire file as Windows-1252.
    const bool windows1252 = !isValidUtf8(bytes);
    if (windows1252) {
        converted = cp1252ToUtf8(bytes);
        bytes = converted;
    }
    // Calls f for every line, without its line end, numbered from 1.
    const auto eachLine = [bytes](auto&& f) {
        // The loop ends when start reaches the size, so a final '\n' adds no empty line, while a
        // last line without one is still read. When f returns false, reading stops.
        for (std::size_t start = 0, number = 1; start < bytes.size(); ++number) {
            std::size_t end = bytes.find('\n', start);
            if (end == std::string_view::npos) end = bytes.size();
            std::string_view text = bytes.substr(start, end - start);
            if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
            if (!f(Line{number, text})) return;
            start = end + 1;
        }
    };
    const auto reject = [&contents](std::size_t line, std::string reason) {
        // Every rejection is counted, but only the first kMaxRejectedKept are kept with their
        // reasons.
        ++contents.rejectedCount;
        if (contents.rejected.size() < kMaxRejectedKept)
            contents.rejected.push_back({line, "Zeile " + std::to_string(line) + ": " + reason});
    };

    std::vector<Line> sample;
    eachLine([&sample](const Line& line) {
        if (!trim(line.text).empty() && line.text.size() <= kMaxDrawLineBytes)
            sample.push_back(line);
        // Reading stops as soon as the sample holds kSampleLines lines. Over-long lines are left
        // out of the sample but are rejected later.
        return sample.size() < kSampleLines;
    });
    contents.layout = findLayout(sample);
    if (!contents.layout) {
        // Without a layout no draw can be read, so every non-blank line is rejected.
        eachLine([&reject](const Line& line) {
            if (!trim(line.text).empty())
                reject(line.number, "keine Ziehung (Datum und sechs Zahlen) erkannt");
            return true;
        });
        return contents;
    }
    contents.layout->windows1252 = windows1252;

    const LineReader reader(*contents.layout, latest);
    // Line numbers start at 1, so 0 never matches and no line is skipped when there is no header.
    const std::size_t headerLine = contents.layout->header ? sample.front().number : 0;
    std::vector<FileDraw> read;
    eachLine([&](const Line& line) {
        if (trim(line.text).empty() || line.number == headerLine) return true;
        if (line.text.size() > kMaxDrawLineBytes) {
            reject(line.number, "länger als 4 KiB");
            return true;
        }
        std::string why;
        if (std::optional<FileDraw> draw = reader.read(line, why))
            read.push_back(*draw);
        else
            reject(line.number, why);
        return true;
    });

    // A date given twice: the same draw counts once, another draw is rejected.
    std::vector<std::size_t> byDate(read.size());
    for (std::size_t i = 0; i < read.size(); ++i)
        byDate[i] = i;
    // The stable sort keeps the file order among equal dates, so the first line of each date is
    // the one kept.
    std::stable_sort(byDate.begin(), byDate.end(), [&read](std::size_t a, std::size_t b) {
        return read[a].record.Datum < read[b].record.Datum;
    });
    std::vector<bool> keep(read.size(), true);
    std::vector<RejectedLine> twins;
    // first marks the start of the current date group, and every later draw of that group is
    // dropped. An identical draw is dropped silently; one with other numbers or another bonus
    // becomes a rejection.
    for (std::size_t k = 1, first = 0; k < byDate.size(); ++k) {
        const FileDraw& earlier = read[byDate[first]];
        const FileDraw& later = read[byDate[k]];
        if (later.record.Datum != earlier.record.Datum) {
            first = k;
            continue;
        }
        keep[byDate[k]] = false;
        if (!sameDraw(earlier.record, later.record))
            twins.push_back({later.line, "der " + formatShortDate(later.record.Datum) +
                                             " steht schon in Zeile " +
                                             std::to_string(earlier.line) +
                                             ", mit anderen Zahlen"});
    }
    for (std::size_t i = 0; i < read.size(); ++i)
        if (keep[i]) contents.draws.push_back(read[i]);
    if (!twins.empty()) {
        // Rejections of repeated dates are added only after all line rejections, so they may be
        // counted without being kept once the cap is reached. The stable sort then restores line
        // order.
        for (const RejectedLine& twin : twins)
            reject(twin.line, twin.reason);
        std::stable_sort(
            contents.rejected.begin(), contents.rejected.end(),
            [](const RejectedLine& a, const RejectedLine& b) { return a.line < b.line; });
    }
    return contents;
}

DrawFileContents readDrawFile(const std::string& path, std::optional<double> latest) {
    const std::vector<unsigned char> bytes =
        readWholeFile(path, kMaxDrawFileBytes, "Die Datei ist größer als 64 MiB");
    return readDrawText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                        latest);
}

}  // namespace varo
