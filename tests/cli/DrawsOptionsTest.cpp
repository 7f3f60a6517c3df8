/*
 * Tests the parsing side of varo-draws. parseDrawsOptions turns the argument list into options, or
 * returns nothing and fills the error text. parseCommandLineDate reads a --from day. drawsUsage
 * holds the help text, and printable and quote make user text fit for a terminal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/ConsoleText.h"
#include "cli/DrawsOptions.h"
#include "common/DateSerial.h"

namespace varo::cli {
namespace {

using Args = std::vector<std::string>;

TEST(DrawsOptionsTest, ReadsEveryCommandWithItsOptionsInAnyOrder) {
    const double k06Nov = dateFromCivil(2022, 11, 6);
    struct Case {
        Args args;
        Command command;
        std::string file;
        std::optional<std::string> data;
        std::optional<double> from;
        bool replace, dryRun, skipBad, gaps;
        ExportFormat format;
    };
    // Options may stand before or after the command, as --opt value or --opt=value; format
    // defaults to varo; -- ends the options, so --replace after it becomes the file name; - is
    // taken as a file name.
    const std::vector<Case> cases{
        {{"import", "z.csv"},
         Command::Import,
         "z.csv",
         {},
         {},
         false,
         false,
         false,
         false,
         ExportFormat::Varo},
        {{"--replace", "import", "--skip-bad", "z.csv", "--dry-run"},
         Command::Import,
         "z.csv",
         {},
         {},
         true,
         true,
         true,
         false,
         ExportFormat::Varo},
        {{"import", "--data", "/d", "--", "--replace"},
         Command::Import,
         "--replace",
         "/d",
         {},
         false,
         false,
         false,
         false,
         ExportFormat::Varo},
        {{"export"}, Command::Export, "", {}, {}, false, false, false, false, ExportFormat::Varo},
        {{"export", "--format=csv", "--from", "06.11.2022"},
         Command::Export,
         "",
         {},
         k06Nov,
         false,
         false,
         false,
         false,
         ExportFormat::Csv},
        {{"--data=/x/y", "export", "--format", "varo"},
         Command::Export,
         "",
         "/x/y",
         {},
         false,
         false,
         false,
         false,
         ExportFormat::Varo},
        {{"list", "--gaps", "--from=2022-11-06"},
         Command::List,
         "",
         {},
         k06Nov,
         false,
         false,
         false,
         true,
         ExportFormat::Varo},
        {{"check", "tipps.vtp", "--from", "2022-11-06"},
         Command::Check,
         "tipps.vtp",
         {},
         k06Nov,
         false,
         false,
         false,
         false,
         ExportFormat::Varo},
        {{"import", "-"},
         Command::Import,
         "-",
         {},
         {},
         false,
         false,
         false,
         false,
         ExportFormat::Varo},
    };
    // A failed parse prints the first argument and the error text.
    for (const Case& c : cases) {
        std::string error;
        const auto options = parseDrawsOptions(c.args, error);
        ASSERT_TRUE(options) << c.args[0] << " " << error;
        EXPECT_EQ(options->command, c.command) << c.args[0];
        EXPECT_EQ(options->file, c.file);
        EXPECT_EQ(options->dataFolder, c.data);
        EXPECT_EQ(options->from, c.from);
        EXPECT_EQ(options->replace, c.replace);
        EXPECT_EQ(options->dryRun, c.dryRun);
        EXPECT_EQ(options->skipBad, c.skipBad);
        EXPECT_EQ(options->gaps, c.gaps);
        EXPECT_EQ(options->format, c.format);
    }
}

TEST(DrawsOptionsTest, HelpWinsAnywhereBeforeTheEndOfOptions) {
    // -h or --help wins over an unknown command and over an option that does not belong to the
    // command, such as --gaps with import.
    for (const Args& args : std::vector<Args>{{"-h"},
                                              {"--help"},
                                              {"import", "z.csv", "--help"},
                                              {"unbekannt", "-h"},
                                              {"--gaps", "import", "-h"}}) {
        std::string error;
        const auto options = parseDrawsOptions(args, error);
        ASSERT_TRUE(options) << args[0];
        EXPECT_EQ(options->command, Command::Help) << args[0];
    }
    std::string error;
    // After -- the -h is a plain argument, and list takes none, so parsing fails.
    EXPECT_FALSE(parseDrawsOptions({"list", "--", "-h"}, error));
}

TEST(DrawsOptionsTest, RefusesWhatItDoesNotKnowWithAMessageNamingIt) {
    struct Case {
        Args args;
        std::string message;
    };
    // Each message is matched as part of the whole error text; --from checks the form first and
    // then that the day exists, and in the last case the escape character shows as ? inside the
    // quote.
    const std::vector<Case> cases{
        {{}, "kein Befehl angegeben"},
        {{"importieren", "z.csv"}, "unbekannter Befehl „importieren“"},
        {{"import"}, "import braucht eine Ziehungsdatei"},
        {{"import", ""}, "import braucht eine Ziehungsdatei"},
        {{"check"}, "check braucht eine Tippdatei"},
        {{"import", "a.csv", "b.csv"}, "überzähliges Argument „b.csv“"},
        {{"list", "extra"}, "überzähliges Argument „extra“"},
        {{"list", "--verbose"}, "unbekannte Option „--verbose“"},
        {{"list", "-g"}, "unbekannte Option „-g“"},
        {{"list", "--gaps", "--gaps"}, "--gaps ist doppelt angegeben"},
        {{"list", "--gaps=ja"}, "--gaps nimmt keinen Wert"},
        {{"list", "--from"}, "--from braucht einen Wert"},
        {{"list", "--from", "6.11.2022"}, "--from braucht ein Datum dd.mm.yyyy oder yyyy-mm-dd"},
        {{"list", "--from", "31.02.2022"}, "nicht „31.02.2022“"},
        {{"export", "--format", "json"}, "--format kennt nur varo und csv, nicht „json“"},
        {{"export", "--data="}, "--data braucht einen Ordner"},
        {{"export", "--gaps"}, "--gaps gehört nicht zu export"},
        {{"list", "--replace"}, "--replace gehört nicht zu list"},
        {{"check", "t.vtp", "--format", "csv"}, "--format gehört nicht zu check"},
        {{"import", "z.csv", "--from", "2022-11-06"}, "--from gehört nicht zu import"},
        {{"list", "--from", "2022-11-06\x1b[2J"}, "„2022-11-06?[2J“"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseDrawsOptions(c.args, error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(DrawsOptionsTest, BoundsTheCommandLine) {
    std::string error;
    // One argument over kMaxArguments is refused, and so is one argument of kMaxArgumentBytes + 1
    // bytes; exactly kMaxArgumentBytes still parses.
    EXPECT_FALSE(parseDrawsOptions(Args(kMaxArguments + 1, "list"), error));
    EXPECT_NE(error.find("zu viele Argumente"), std::string::npos);
    EXPECT_FALSE(parseDrawsOptions({"import", std::string(kMaxArgumentBytes + 1, 'a')}, error));
    EXPECT_NE(error.find("länger als 4096 Bytes"), std::string::npos);
    EXPECT_TRUE(parseDrawsOptions({"import", std::string(kMaxArgumentBytes, 'a')}, error));
}

TEST(DrawsOptionsTest, DatesAreRealDaysInOneOfTwoForms) {
    struct Case {
        const char* text;
        std::optional<double> date;
    };
    // Day and month take two digits and the year four, in dd.mm.yyyy or yyyy-mm-dd; years 0001 to
    // 9999 pass, a 29th of February only in a leap year, and signs, other separators and trailing
    // spaces fail.
    const std::vector<Case> cases{
        {"06.11.2022", dateFromCivil(2022, 11, 6)},
        {"2022-11-06", dateFromCivil(2022, 11, 6)},
        {"29.02.2024", dateFromCivil(2024, 2, 29)},
        {"0001-01-01", dateFromCivil(1, 1, 1)},
        {"31.12.9999", dateFromCivil(9999, 12, 31)},
        {"29.02.2023", {}},
        {"31.04.2022", {}},
        {"00.01.2022", {}},
        {"01.13.2022", {}},
        {"0000-01-01", {}},
        {"6.11.2022", {}},
        {"06.11.22", {}},
        {"2022-11-6", {}},
        {"2022/11/06", {}},
        {"06-11-2022", {}},
        {"+6.11.2022", {}},
        {"06.11.2022 ", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseCommandLineDate(c.text), c.date) << c.text;
}

TEST(DrawsOptionsTest, UsageNamesEveryCommandAndTheExitStatuses) {
    // Each command's synopsis, both date forms, the status for a running window and file-error
    // status 2 must appear in the text.
    const std::string usage = drawsUsage();
    for (const char* part :
         {"import DATEI [--replace] [--dry-run] [--skip-bad]",
          "export [--from DATUM] [--format varo|csv]", "list [--from DATUM] [--gaps]",
          "check TIPPDATEI [--from DATUM]", "--data ORDNER", "dd.mm.yyyy oder yyyy-mm-dd",
          "weil Varo gerade läuft", "2 bei einem Dateifehler"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
}

TEST(ConsoleTextTest, ControlCharactersNeverReachTheTerminal) {
    // ESC, DEL and the tab each become ?, while the printable bytes between them stay.
    EXPECT_EQ(printable("a\x1b[31mb\x7f\tc"), "a?[31mb??c");
    // The two-byte control sequence before 2J becomes one ?, while the two-byte ä is kept.
    EXPECT_EQ(printable("\xc2\x9b"
                        "2J ä"),
              "?2J ä");
    EXPECT_EQ(quote("Zahlen.txt"), "„Zahlen.txt“");
    // Cut at 60 bytes, never inside a character.
    const std::string longText = std::string(59, 'a') + "ää";
    EXPECT_EQ(quote(longText), "„" + std::string(59, 'a') + "…“");
}

}  // namespace
}  // namespace varo::cli
