/*
 * Parses the varo-draws command line into DrawsOptions. parseDrawsOptions first checks the
 * argument count and sizes and looks for -h or --help. It then walks the arguments once. Words not
 * starting with '-' become positionals, and known options are looked up in kOptions, refused when
 * repeated and given their values through takeValue. Afterwards the first positional chooses the
 * command, and each given option is checked against that command's column in kOptions. Then the
 * backtest-only combinations are checked, and --format is interpreted now that the command is
 * known. drawsUsage holds the help text.
 */
#include "cli/DrawsOptions.h"

#include <algorithm>
#include <array>

#include "cli/ConsoleText.h"
#include "common/DateSerial.h"
#include "history/DrawListing.h"

namespace varo::cli {
namespace {

// A row of the option table. takesValue decides whether a value is expected, either after '=' or
// as the next argument.
struct KnownOption {
    const char* name;
    bool takesValue;
    // The commands it belongs to; --data belongs to all.
    std::array<bool, 6> commands;  // indexed by Command
};

// Help, Import, Export, List, Check, Backtest
constexpr std::array<KnownOption, 10> kOptions{{
    {"--rules", false, {false, false, false, false, false, true}},
    {"--draws", true, {false, false, false, false, false, true}},
    {"--seed", true, {false, false, false, false, false, true}},
    {"--replace", false, {false, true, false, false, false, false}},
    {"--dry-run", false, {false, true, false, false, false, false}},
    {"--skip-bad", false, {false, true, false, false, false, false}},
    {"--gaps", false, {false, false, false, true, false, false}},
    {"--from", true, {false, false, true, true, true, true}},
    {"--format", true, {false, false, true, false, false, true}},
    {"--data", true, {true, true, true, true, true, true}},
}};

// Matches the whole name exactly, so an abbreviation such as --rep returns nullptr.
const KnownOption* findOption(std::string_view name) {
    for (const KnownOption& option : kOptions)
        if (name == option.name) return &option;
    return nullptr;
}

// Help has no command word here; it is reached only through -h or --help.
std::optional<Command> findCommand(std::string_view name) {
    if (name == "import") return Command::Import;
    if (name == "export") return Command::Export;
    if (name == "list") return Command::List;
    if (name == "check") return Command::Check;
    if (name == "backtest") return Command::Backtest;
    return std::nullopt;
}

// Only commands from findCommand reach this function, and findCommand never yields Help, so the
// empty string is not shown.
const char* commandName(Command command) {
    switch (command) {
        case Command::Import:
            return "import";
        case Command::Export:
            return "export";
        case Command::List:
            return "list";
        case Command::Check:
            return "check";
        case Command::Backtest:
            return "backtest";
        case Command::Help:
            break;
    }
    return "";
}

// Accepts only ASCII digits and refuses empty text: "07" gives 7, and "7a" gives nothing. The
// callers in this file pass two or four characters, so value stays small.
std::optional<int> fixedDigits(std::string_view text) {
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return text.empty() ? std::nullopt : std::optional<int>(value);
}

// Sets the value of an option the parser has recognised; false with the error text when the
// value is not one the option takes.
bool takeValue(DrawsOptions& options, std::string_view name, const std::string& value,
               std::optional<std::string>& format, std::string& error) {
    if (name == "--from") {
        // parseCommandLineDate returns nothing for any text outside its two shapes, and the raw
        // value is quoted back in the error.
        options.from = parseCommandLineDate(value);
        if (!options.from) {
            error = "--from braucht ein Datum dd.mm.yyyy oder yyyy-mm-dd, nicht " + quote(value);
            return false;
        }
    } else if (name == "--format") {
        format = value;  // read once the command is known
    } else if (name == "--draws" || name == "--seed") {
        std::uint64_t number = 0;
        // Allowing at most ten digits keeps std::stoull within range, so the bounds below see the
        // real value. "4294967296" has ten digits and is refused by the seed's bound, while an
        // eleven-digit value is refused as not digits.
        const bool digits =
            !value.empty() && value.size() <= 10 &&
            std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (digits) number = std::stoull(value);
        if (name == "--draws") {
            // --draws takes 1 to 100000, so the cast to int loses nothing.
            if (!digits || number < 1 || number > 100000) {
                error = "--draws braucht eine Zahl von 1 bis 100000, nicht " + quote(value);
                return false;
            }
            options.draws = static_cast<int>(number);
        } else {
            // The seed covers the whole uint32_t range, including 0.
            if (!digits || number > 4294967295u) {
                error = "--seed braucht eine Zahl von 0 bis 4294967295, nicht " + quote(value);
                return false;
            }
            options.seed = static_cast<std::uint32_t>(number);
        }
    } else if (name == "--data") {
        // Only an empty value is refused here; runDraws later checks that the folder exists.
        if (value.empty()) {
            error = "--data braucht einen Ordner";
            return false;
        }
        options.dataFolder = value;
    }
    return true;
}

}  // namespace

// Only two exact ten-character shapes are tried. dd.mm.yyyy reads the day from bytes 0 to 1, the
// month from 3 to 4 and the year from 6 to 9. yyyy-mm-dd reads the year from 0 to 3, the month
// from 5 to 6 and the day from 8 to 9. Any other length or separator leaves the parts empty, and
// the function returns nothing. The three numbers are otherwise passed unchecked to calendarDate.
std::optional<double> parseCommandLineDate(std::string_view text) {
    std::optional<int> year, month, day;
    if (text.size() == 10 && text[2] == '.' && text[5] == '.') {
        day = fixedDigits(text.substr(0, 2));
        month = fixedDigits(text.substr(3, 2));
        year = fixedDigits(text.substr(6, 4));
    } else if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        year = fixedDigits(text.substr(0, 4));
        month = fixedDigits(text.substr(5, 2));
        day = fixedDigits(text.substr(8, 2));
    }
    if (!year || !month || !day) return std::nullopt;
    return calendarDate(*year, *month, *day);
}

std::optional<DrawsOptions> parseDrawsOptions(const std::vector<std::string>& args,
                                              std::string& error) {
    // The count and length limits are checked before anything else, so even -h is refused in an
    // oversized call.
    if (args.size() > kMaxArguments) {
        error = "zu viele Argumente (höchstens " + std::to_string(kMaxArguments) + ")";
        return std::nullopt;
    }
    for (const std::string& arg : args) {
        if (arg.size() > kMaxArgumentBytes) {
            error = "ein Argument ist länger als " + std::to_string(kMaxArgumentBytes) + " Bytes";
            return std::nullopt;
        }
    }
    DrawsOptions options;
    // Help is looked for before any option is checked, so "list --bogus -h" still returns the
    // default options. A -h after "--" is not help; it becomes a positional.
    for (const std::string& arg : args) {
        if (arg == "--") break;
        if (arg == "-h" || arg == "--help") return options;
    }

    std::vector<std::string> positional;
    std::vector<const KnownOption*> given;
    std::optional<std::string> format;
    bool optionsEnd = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument, a lone "-" and everything after "--" count as positionals.
        if (optionsEnd || arg.empty() || arg[0] != '-' || arg == "-") {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnd = true;
            continue;
        }
        // For --name=value the name is the part before the first '='. Without '=', find gives
        // npos, and substr takes the whole argument.
        const std::size_t equals = arg.find('=');
        const std::string_view name = std::string_view(arg).substr(0, equals);
        const KnownOption* option = findOption(name);
        if (!option) {
            error = "unbekannte Option " + quote(arg);
            return std::nullopt;
        }
        // Repeats are refused per option, so --from given twice fails even when both values are
        // equal.
        if (std::find(given.begin(), given.end(), option) != given.end()) {
            error = std::string(option->name) + " ist doppelt angegeben";
            return std::nullopt;
        }
        given.push_back(option);
        if (!option->takesValue) {
            if (equals != std::string::npos) {
                error = std::string(option->name) + " nimmt keinen Wert";
                return std::nullopt;
            }
            if (name == "--replace") options.replace = true;
            if (name == "--dry-run") options.dryRun = true;
            if (name == "--skip-bad") options.skipBad = true;
            if (name == "--gaps") options.gaps = true;
            if (name == "--rules") options.rules = true;
            continue;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            error = std::string(option->name) + " braucht einen Wert";
            return std::nullopt;
        }
        if (!takeValue(options, name, value, format, error)) return std::nullopt;
    }

    // The first positional is always the command; options may come before or after it.
    if (positional.empty()) {
        error = "kein Befehl angegeben";
        return std::nullopt;
    }
    const std::optional<Command> command = findCommand(positional[0]);
    if (!command) {
        error = "unbekannter Befehl " + quote(positional[0]);
        return std::nullopt;
    }
    options.command = *command;
    // import, check and backtest need exactly one file positional and the other commands none. An
    // empty file argument counts as missing.
    const bool takesFile =
        *command == Command::Import || *command == Command::Check || *command == Command::Backtest;
    const std::size_t wanted = takesFile ? 2 : 1;
    if (positional.size() < wanted || (takesFile && positional[1].empty())) {
        error = *command == Command::Import ? "import braucht eine Ziehungsdatei"
                : options.rules             ? "backtest --rules braucht eine Einstellungsdatei"
                                : std::string(commandName(*command)) + " braucht eine Tippdatei";
        return std::nullopt;
    }
    if (positional.size() > wanted) {
        error = "überzähliges Argument " + quote(positional[wanted]);
        return std::nullopt;
    }
    if (takesFile) options.file = positional[1];
    // Each given option is checked in its row of kOptions at the index of the Command value. The
    // columns of the table must therefore follow the order of the enum.
    for (const KnownOption* option : given) {
        if (!option->commands[static_cast<std::size_t>(*command)]) {
            error = std::string(option->name) + " gehört nicht zu " + commandName(*command);
            return std::nullopt;
        }
    }
    // For backtest, --draws and --seed need --rules, and --from is refused together with --rules.
    // kOptions cannot express this, since all four options belong to backtest.
    if (*command == Command::Backtest) {
        const auto named = [&](const char* name) {
            return std::find_if(given.begin(), given.end(), [name](const KnownOption* o) {
                       return std::string_view(o->name) == name;
                   }) != given.end();
        };
        for (const char* name : {"--draws", "--seed"}) {
            if (!options.rules && named(name)) {
                error = std::string(name) + " gehört nur zu backtest --rules";
                return std::nullopt;
            }
        }
        if (options.rules && named("--from")) {
            error = "--from gehört nicht zu backtest --rules";
            return std::nullopt;
        }
    }
    // --format is kept as text until now because export and backtest accept different words. For
    // any other command, the table check above has already refused it.
    if (format && *command == Command::Export) {
        if (*format == "varo") {
            options.format = ExportFormat::Varo;
        } else if (*format == "csv") {
            options.format = ExportFormat::Csv;
        } else {
            error = "--format kennt nur varo und csv, nicht " + quote(*format);
            return std::nullopt;
        }
    }
    if (format && *command == Command::Backtest) {
        if (*format == "text") {
            options.reportFormat = ReportFormat::Text;
        } else if (*format == "csv") {
            options.reportFormat = ReportFormat::Csv;
        } else if (*format == "json") {
            options.reportFormat = ReportFormat::Json;
        } else {
            error = "--format kennt für backtest nur text, csv und json, nicht " + quote(*format);
            return std::nullopt;
        }
    }
    return options;
}

// The gap limit in the text is taken from DrawListing::kMaxGapRows, so the help follows that
// constant.
std::string drawsUsage() {
    return "Aufruf: varo-draws BEFEHL [OPTIONEN]\n"
           "\n"
           "Die Ziehungsdatei von Varo für Skripte: einlesen, ausgeben, auflisten, Tipps prüfen.\n"
           "\n"
           "Befehle:\n"
           "  import DATEI [--replace] [--dry-run] [--skip-bad]\n"
           "      liest die Ziehungen einer Datei (Export von Varo, CSV oder Tabelle) in die\n"
           "      Ziehungsdatei ein, wie „Ziehungen importieren“ im Programm; zeigt zuerst,\n"
           "      was neu, schon gespeichert und abweichend ist.\n"
           "      --replace   ersetzt gespeicherte Ziehungen, die in der Datei anders stehen\n"
           "                  (sonst bleiben sie, wie sie sind)\n"
           "      --dry-run   zeigt nur, was geschähe, und schreibt nichts\n"
           "      --skip-bad  übergeht abgelehnte Zeilen; ohne diese Option importiert eine\n"
           "                  Datei mit abgelehnten Zeilen gar nichts\n"
           "      Die bisherige Ziehungsdatei bleibt als varo.dat.bak erhalten.\n"
           "  export [--from DATUM] [--format varo|csv]\n"
           "      schreibt die gespeicherten Ziehungen auf die Standardausgabe:\n"
           "      varo (Vorgabe) wie „Export nach Text“: dd.mm.yyyy,n1,…,n6,z,s; mit CR LF\n"
           "      csv: die Kopfzeile Datum;Z1;Z2;Z3;Z4;Z5;Z6;Zusatzzahl, dann je Ziehung\n"
           "           dd.mm.yyyy;n1;…;n6;z (ohne das achte Feld)\n"
           "  list [--from DATUM] [--gaps]\n"
           "      eine Zeile je gespeicherter Ziehung, die älteste zuerst: Wochentag,\n"
           "      Datum, die sechs Zahlen und die Zusatzzahl (Z:)\n"
           "      --gaps      auch die Wochen ohne gespeicherte Ziehung, eine Zeile je\n"
           "                  Woche, eine Zeile für mehr als " +
           std::to_string(DrawListing::kMaxGapRows) +
           " Wochen am Stück\n"
           "  check TIPPDATEI [--from DATUM]\n"
           "      prüft die Tipps einer Tippdatei (*.vtp) gegen jede gespeicherte Ziehung\n"
           "      und zählt je Tipp die Ziehungen mit 3, 4, 5 und 6 Treffern; 5er und\n"
           "      5er+Z trennen fünf Treffer ohne und mit der Zusatzzahl.\n"
           "  backtest TIPPDATEI [--from DATUM] [--format text|csv|json]\n"
           "      zählt die Gewinnklassen 3, 3+Z, 4, 4+Z, 5, 5+Z und 6 aller Tipps gegen\n"
           "      jede gespeicherte Ziehung und stellt ihnen gegenüber, was der reine Zufall\n"
           "      erwarten lässt: den Erwartungswert, den Bereich, in dem 95 % der\n"
           "      Zufallsergebnisse liegen, und ein Urteil.\n"
           "  backtest --rules EINSTELLUNGSDATEI [--draws N] [--seed S] [--format ...]\n"
           "      wendet die Regeln der Einstellungsdatei (Varo.reg) vor jeder der letzten N\n"
           "      Ziehungen (Vorgabe 520) an, nur auf die Ziehungen davor, wie „Tipps\n"
           "      berechnen“ mit leerem Tippschein, und zählt die Tipps gegen die Ziehung;\n"
           "      S (Vorgabe 0) und das Datum jeder Ziehung bestimmen den Zufall.\n"
           "\n"
           "Optionen:\n"
           "  --from DATUM   nur Ziehungen an oder nach diesem Tag\n"
           "  --data ORDNER  der Datenordner mit varo.dat; ohne die Option der Ordner,\n"
           "                 den das Programm varo neben varo-draws benutzt\n"
           "  -h, --help     diese Hilfe\n"
           "\n"
           "DATUM: dd.mm.yyyy oder yyyy-mm-dd.\n"
           "\n"
           "Rückgabewert: 0 bei Erfolg; 1 bei falscher Eingabe (Aufruf, abgelehnte Zeilen,\n"
           "keine lesbare Ziehung oder kein vollständiger Tipp) und wenn import nicht\n"
           "schreibt, weil Varo gerade läuft; 2 bei einem Dateifehler.\n";
}

}  // namespace varo::cli
