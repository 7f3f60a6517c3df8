/*
 * Tests reading draw files given as text or as a path. readDrawText works out a layout (the
 * program's export or a table, with its separator, header, bonus column and encoding), then turns
 * each line into a draw or into a rejection that carries the line number and a German reason.
 * readDrawFile applies the same reading to a file on disk and throws FileError for a missing file
 * or one over the size limit. Each test feeds whole texts and compares the layout, the draws in
 * file order and the rejection list.
 */
#include "history/DrawFileReader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "common/DateSerial.h"
#include "common/FileError.h"
#include "support/TempDir.h"

namespace varo {
namespace {

using Kind = DrawFileLayout::Kind;

// One draw as the reader should deliver it. eighth defaults to 0 because only the export case
// below gives a value for it.
struct Expected {
    double date;
    std::array<std::uint8_t, 6> numbers;
    std::uint8_t bonus;
    std::uint8_t eighth = 0;
};

// One input text together with every layout field and draw the reader must find in it.
struct LayoutCase {
    const char* name;
    std::string text;
    Kind kind;
    char separator;
    bool header;
    bool bonus;
    bool windows1252;
    std::vector<Expected> draws;
};

// Dates are serial numbers from dateFromCivil, so the reader's results can be compared as exact
// doubles.
const double k06Nov2022 = dateFromCivil(2022, 11, 6);
const double k13Nov2022 = dateFromCivil(2022, 11, 13);

// The cases cover the export with its trailing ';' and CR LF, and tables that differ in separator,
// date form, quoting, BOM, header and encoding.
TEST(DrawFileReaderTest, FindsTheLayoutAndReadsEveryDraw) {
    const std::vector<LayoutCase> cases = {
        {"the program's export, CR LF",
         "06.11.2022,4,11,19,26,38,42,7,10;\r\n13.11.2022,45,1,9,2,33,8,17,0;\r\n",
         Kind::Export,
         ',',
         false,
         true,
         false,
         {{k06Nov2022, {4, 11, 19, 26, 38, 42}, 7, 10}, {k13Nov2022, {45, 1, 9, 2, 33, 8}, 17}}},
        {"CSV with ';', a header, a weekday column and extra columns, UTF-8 with BOM",
         "\xEF\xBB\xBF"
         "Datum;Tag;Z1;Z2;Z3;Z4;Z5;Z6;Zusatzzahl;Quote\n"
         "06.11.2022;So;4;11;19;26;38;42;7;1.234,50\n"
         "13.11.2022;So;45;1;9;2;33;8;17;99\n",
         Kind::Table,
         ';',
         true,
         true,
         false,
         {{k06Nov2022, {4, 11, 19, 26, 38, 42}, 7}, {k13Nov2022, {45, 1, 9, 2, 33, 8}, 17}}},
        {"tab-separated, ISO dates, no header, no bonus column",
         "2022-11-06\t4\t11\t19\t26\t38\t42\n2022-11-13\t45\t1\t9\t2\t33\t8\n",
         Kind::Table,
         '\t',
         false,
         false,
         false,
         {{k06Nov2022, {4, 11, 19, 26, 38, 42}, 0}, {k13Nov2022, {45, 1, 9, 2, 33, 8}, 0}}},
        {"comma CSV, quoted fields, two-digit years, bonus column without a header",
         "\"06.11.22\",\"4\",\"11\",\"19\",\"26\",\"38\",\"42\",\"7\"\n"
         "\"13.11.22\",\"45\",\"1\",\"9\",\"2\",\"33\",\"8\",\"17\"\n",
         Kind::Table,
         ',',
         false,
         true,
         false,
         {{k06Nov2022, {4, 11, 19, 26, 38, 42}, 7}, {k13Nov2022, {45, 1, 9, 2, 33, 8}, 17}}},
        {"a header that names no bonus number: the seventh number column is something else",
         "Datum;N1;N2;N3;N4;N5;N6;Superzahl\n06.11.2022;4;11;19;26;38;42;3\n",
         Kind::Table,
         ';',
         true,
         false,
         false,
         {{k06Nov2022, {4, 11, 19, 26, 38, 42}, 0}}},
        {"Windows-1252 header (\"Zusätzlich\" with a byte 0xE4), 1955 and 6 of 36",
         "Ziehung;Datum;a;b;c;d;e;f;Zus\xE4tzlich\n1;02.01.55;1;5;12;17;30;36;22\n",
         Kind::Table,
         ';',
         true,
         true,
         true,
         {{dateFromCivil(1955, 1, 2), {1, 5, 12, 17, 30, 36}, 22}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No reference date is passed here; every draw in these cases lies in 2022 or earlier.
        const DrawFileContents contents = readDrawText(c.text);
        ASSERT_TRUE(contents.layout);
        EXPECT_EQ(contents.layout->kind, c.kind);
        EXPECT_EQ(contents.layout->separator, c.separator);
        EXPECT_EQ(contents.layout->header, c.header);
        EXPECT_EQ(contents.layout->bonusColumn.has_value(), c.bonus);
        EXPECT_EQ(contents.layout->windows1252, c.windows1252);
        // gtest evaluates the streamed message only when the check fails, and then rejected is
        // non-empty, so front() is valid there.
        EXPECT_TRUE(contents.rejected.empty()) << contents.rejected.front().reason;
        ASSERT_EQ(contents.draws.size(), c.draws.size());
        for (std::size_t i = 0; i < c.draws.size(); ++i) {
            const DrawRecord& r = contents.draws[i].record;
            EXPECT_EQ(r.Datum, c.draws[i].date) << i;
            EXPECT_EQ(r.Zahlen, c.draws[i].numbers) << i;
            EXPECT_EQ(r.Zusatzzahl, c.draws[i].bonus) << i;
            EXPECT_EQ(r.Superzahl, c.draws[i].eighth) << i;
            // Only the export layout carries a stored eighth byte; a table never reports one, even
            // when its header has an extra column.
            EXPECT_EQ(contents.draws[i].hasEighthByte, c.kind == Kind::Export);
        }
    }
}

// Each bad line stands third, after the header and one good line. The trailing "\n\n" adds a blank
// line that must not count as a rejection. The reference date of 13 Dec 2026 is what makes 2099
// lie in the future.
TEST(DrawFileReaderTest, EveryBadLineIsRejectedWithItsNumberAndReason) {
    const std::string header = "Datum;Z1;Z2;Z3;Z4;Z5;Z6;ZZ\n";
    const std::string good = "06.11.2022;4;11;19;26;38;42;7\n";
    struct Case {
        std::string line;
        std::string reason;
    };
    // The escape byte in the last case comes back as '?' in the reason. A duplicate date is
    // rejected only when its numbers differ.
    const std::vector<Case> cases = {
        {"13.11.2022;4;11;19;26;38;46;7", "Zeile 3: 46 liegt nicht zwischen 1 und 45"},
        {"13.11.2022;4;11;0;26;38;40;7", "Zeile 3: 0 liegt nicht zwischen 1 und 45"},
        {"31.11.2022;4;11;19;26;38;40;7", "Zeile 3: „31.11.2022“ ist kein Datum"},
        {"13.11.2022;4;11;19;26;38;x;7", "Zeile 3: „x“ ist keine Zahl"},
        {"13.11.2022;4;11;19;26;38", "Zeile 3: 6 statt 7 Spalten"},
        {"13.11.2022;4;11;19;26;38;4;7", "Zeile 3: die 4 steht zweimal unter den Zahlen"},
        {"13.11.2022;4;11;19;26;38;40;11",
         "Zeile 3: die Zusatzzahl 11 steht auch unter den Zahlen"},
        {"13.11.2022;4;11;19;26;38;40;50",
         "Zeile 3: die Zusatzzahl „50“ liegt nicht zwischen 1 und 45"},
        {"06.11.2022;4;11;19;26;38;43;7",
         "Zeile 3: der 06.11.2022 steht schon in Zeile 2, mit "
         "anderen Zahlen"},
        {"13.11.2099;4;11;19;26;38;40;7", "Zeile 3: der 13.11.2099 liegt in der Zukunft"},
        {"13.11.2022;4;11;19;26;38;40;" + std::string(5000, '7'), "Zeile 3: länger als 4 KiB"},
        {"13.11.2022;4;11;\x1b[31m;26;38;40;7", "Zeile 3: „?[31m“ ist keine Zahl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 40));
        const DrawFileContents contents =
            readDrawText(header + good + c.line + "\n\n", dateFromCivil(2026, 12, 13));
        ASSERT_EQ(contents.rejected.size(), 1u);
        EXPECT_EQ(contents.rejected[0].line, 3u);
        EXPECT_EQ(contents.rejected[0].reason, c.reason);
        EXPECT_EQ(contents.rejectedCount, 1u);
        ASSERT_EQ(contents.draws.size(), 1u);
        EXPECT_EQ(contents.draws[0].line, 2u);
    }
    // The same draw twice counts once; its numbers may stand in another order.
    const DrawFileContents twice = readDrawText(header + good + "06.11.2022;42;4;11;19;26;38;7\n");
    EXPECT_TRUE(twice.rejected.empty());
    EXPECT_EQ(twice.draws.size(), 1u);
}

// Empty text finds no layout. Blank lines are skipped without rejection. Each line of prose is
// rejected on its own, and without a single draw no layout is found.
TEST(DrawFileReaderTest, AFileOfNoDrawsAndOneFullOfJunkStayBounded) {
    EXPECT_FALSE(readDrawText("").layout);
    EXPECT_TRUE(readDrawText("\n\r\n  \n").rejected.empty());
    const DrawFileContents text = readDrawText("Liebe Spieler,\nhier sind keine Zahlen.\n");
    EXPECT_FALSE(text.layout);
    ASSERT_EQ(text.rejected.size(), 2u);
    EXPECT_EQ(text.rejected[1].reason, "Zeile 2: keine Ziehung (Datum und sechs Zahlen) erkannt");

    // One good draw followed by 5000 junk lines: rejectedCount counts every bad line, while the
    // kept list stops at kMaxRejectedKept.
    std::string junk = "06.11.2022;4;11;19;26;38;42;7\n";
    for (int i = 0; i < 5000; ++i)
        junk += "x\n";
    const DrawFileContents many = readDrawText(junk);
    EXPECT_EQ(many.draws.size(), 1u);
    EXPECT_EQ(many.rejectedCount, 5000u);
    EXPECT_EQ(many.rejected.size(), kMaxRejectedKept);
}

// The file is made one byte over kMaxDrawFileBytes with ftruncate, which gives a sparse file of
// zeros at almost no disk cost. It must be refused by its size alone.
TEST(DrawFileReaderTest, AFileTooLargeIsRefusedBeforeItIsRead) {
    const test::TempDir folder;
    const std::string path = folder.path() + "big.csv";
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(f);
        ASSERT_EQ(::ftruncate(::fileno(f), static_cast<off_t>(kMaxDrawFileBytes + 1)), 0);
        std::fclose(f);
    }
    try {
        readDrawFile(path);
        FAIL() << "read";
    } catch (const FileError& error) {
        EXPECT_STREQ(error.what(), "Die Datei ist größer als 64 MiB");
    }
    // A path that does not exist also ends in FileError rather than an empty result.
    EXPECT_THROW(readDrawFile(folder.path() + "missing.csv"), FileError);
}

}  // namespace
}  // namespace varo
