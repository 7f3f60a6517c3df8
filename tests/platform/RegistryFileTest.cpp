/*
 * Tests a text registry export held in memory. RegistryFile keeps its keys in the order they were
 * created: key() returns one to fill with set(), serialise() writes the text, and parse() reads
 * text back into an optional that is empty on malformed input. findKey and find look keys and
 * values up by name in any ASCII case. The tests pin the exact text for each value kind and check
 * that every kind comes back unchanged through parse and serialise. They also cover the lenient
 * forms parse accepts and the broken forms it must refuse.
 */
#include "platform/RegistryFile.h"

#include <gtest/gtest.h>

namespace varo {
namespace {

constexpr const char* kKey = "HKEY_CURRENT_USER\\SOFTWARE\\Morvelt\\Varo";

// The expected text has the header line, a blank line, the bracketed key, then one line per value
// in the order set, and a closing blank line, all ended by CRLF. A dword is eight lowercase hex
// digits, so 12 becomes 0000000c.
TEST(RegistryFileTest, WritesTheTextRegeditWrites) {
    RegistryFile file;
    RegistryKey& key = file.key(kKey);
    key.set("Chekcbox1", StoredValue::ofDword(1));
    key.set("UpDown1", StoredValue::ofDword(12));
    key.set("Land", StoredValue::ofDword(0xFFFFFFFF));
    // In the expected output each backslash of the value is doubled and each quote gets a
    // backslash in front.
    key.set("ProxyHostEdit", StoredValue::ofString("C:\\proxy \"eins\""));
    key.set("DateTimePicker2", StoredValue::ofBinary({0, 0, 0, 0, 0x40, 0x66, 0xD6, 0x40}));
    EXPECT_EQ(file.serialise(),
              "Windows Registry Editor Version 5.00\r\n"
              "\r\n"
              "[HKEY_CURRENT_USER\\SOFTWARE\\Morvelt\\Varo]\r\n"
              "\"Chekcbox1\"=dword:00000001\r\n"
              "\"UpDown1\"=dword:0000000c\r\n"
              "\"Land\"=dword:ffffffff\r\n"
              "\"ProxyHostEdit\"=\"C:\\\\proxy \\\"eins\\\"\"\r\n"
              "\"DateTimePicker2\"=hex:00,00,00,00,40,66,d6,40\r\n"
              "\r\n");
}

TEST(RegistryFileTest, ReadsWhatItWritesWithEveryKindOfValue) {
    RegistryFile file;
    RegistryKey& key = file.key(kKey);
    key.set("dword", StoredValue::ofDword(0x8000000A));
    // Mixes backslashes and quotes, including a backslash right before a quote, so reading must
    // undo the escapes in a single left-to-right pass.
    key.set("escapes", StoredValue::ofString("a\\b\"c\\\\\"\""));
    key.set("umlauts", StoredValue::ofString("Prüfstraße 7 – 東京 🎲"));
    // Line breaks push a string into the hex(1) form shown in the next test, so this round trip
    // goes through that form.
    key.set("lines", StoredValue::ofString("eins\r\nzwei\tdrei"));
    key.set("empty", StoredValue::ofString(""));
    key.set("binary", StoredValue::ofBinary({}));
    key.set("date", StoredValue::ofBinary({1, 2, 3, 4, 5, 6, 7, 0xFF}));
    // A value of a type the model has no kind for is kept as its type number and raw bytes.
    StoredValue other;
    other.kind = ValueKind::Other;
    other.otherType = 0xB;
    other.bytes = {1, 0, 0, 0, 0, 0, 0, 0};
    key.set("qword", other);
    // A second key whose value has an empty name, which must also survive the round trip.
    file.key("HKEY_CURRENT_USER\\SOFTWARE\\Andere").set("", StoredValue::ofString("x"));

    const std::optional<RegistryFile> read = RegistryFile::parse(file.serialise());
    ASSERT_TRUE(read);
    ASSERT_EQ(read->keys().size(), 2u);
    EXPECT_EQ(read->keys()[0].values, file.keys()[0].values);
    EXPECT_EQ(read->keys()[1].values, file.keys()[1].values);
    // Writing the parsed file again must reproduce the original text exactly, not just the same
    // values.
    EXPECT_EQ(read->serialise(), file.serialise());
}

TEST(RegistryFileTest, StringsWithLineBreaksStayOnTheirLine) {
    RegistryFile file;
    // A string holding a line feed is written as hex(1), the string type in UTF-16LE with a
    // closing zero unit. Here x, LF and y give 78,00 0a,00 79,00, followed by 00,00.
    file.key(kKey).set("a", StoredValue::ofString("x\ny"));
    EXPECT_EQ(file.serialise(),
              "Windows Registry Editor Version 5.00\r\n\r\n"
              "[HKEY_CURRENT_USER\\SOFTWARE\\Morvelt\\Varo]\r\n"
              "\"a\"=hex(1):78,00,0a,00,79,00,00,00\r\n\r\n");
}

TEST(RegistryFileTest, ReadsLineFeedsByteOrderMarkCommentsAndContinuedHex) {
    // The input has a byte order mark, LF line ends, a lowercase key and DWORD in upper case. It
    // also has a hex list continued by a trailing backslash onto a line with leading blanks,
    // blanks after a closing quote, and Host twice.
    const std::optional<RegistryFile> file = RegistryFile::parse(
        "\xEF\xBB\xBFWindows Registry Editor Version 5.00\n"
        "\n"
        "; a comment\n"
        "[hkey_current_user\\software\\morvelt\\varo]\n"
        "\"Height\"=DWORD:370\n"
        "\"DateTimePicker2\"=hex:00,00,00,00,\\\n"
        "  40,66,d6,40\n"
        "\"Host\"=\"proxy\"   \n"
        "\"Host\"=\"later\"\n");
    ASSERT_TRUE(file);
    const RegistryKey* key = file->findKey(kKey);
    ASSERT_NE(key, nullptr);
    ASSERT_NE(key->find("height"), nullptr);
    // The dword digits are hex and may be fewer than eight, so 370 reads as 0x370.
    EXPECT_EQ(*key->find("height"), StoredValue::ofDword(0x370));
    EXPECT_EQ(*key->find("DateTimePicker2"),
              StoredValue::ofBinary({0, 0, 0, 0, 0x40, 0x66, 0xD6, 0x40}));
    // The second Host line replaces the first instead of adding a value, so the key ends up with
    // three values.
    EXPECT_EQ(*key->find("Host"), StoredValue::ofString("later"));
    EXPECT_EQ(key->values.size(), 3u);
}

TEST(RegistryFileTest, RefusesWhatIsNotARegistryFile) {
    const char* header = "Windows Registry Editor Version 5.00\r\n\r\n";
    const std::string key = "[HKEY_CURRENT_USER\\SOFTWARE\\Morvelt\\Varo]\r\n";
    // Each text breaks one rule: a missing or wrong header, a value outside a key, an unclosed or
    // deleting key, or more than eight or non-hex dword digits. Others have an unclosed string,
    // text after a string, an unknown escape, a three-digit or empty byte, a continuation with
    // nothing after it, a bad hex type, a delete marker, a missing "=", an unquoted name, or an
    // unknown prefix.
    const std::vector<std::string> damaged = {
        "",
        "REGEDIT4\r\n\r\n" + key,
        "Windows Registry Editor Version 5.0\r\n",
        std::string(header) + "\"a\"=dword:1\r\n",  // value outside a key
        std::string(header) + "[HKEY_CURRENT_USER\r\n",
        std::string(header) + "[-HKEY_CURRENT_USER\\SOFTWARE]\r\n",
        std::string(header) + key + "\"a\"=dword:123456789\r\n",
        std::string(header) + key + "\"a\"=dword:12g\r\n",
        std::string(header) + key + "\"a\"=dword:\r\n",
        std::string(header) + key + "\"a\"=\"open\r\n",
        std::string(header) + key + "\"a\"=\"x\" y\r\n",
        std::string(header) + key + "\"a\"=\"bad \\n escape\"\r\n",
        std::string(header) + key + "\"a\"=hex:1,234\r\n",
        std::string(header) + key + "\"a\"=hex:01,,02\r\n",
        std::string(header) + key + "\"a\"=hex:01,\\\r\n",
        std::string(header) + key + "\"a\"=hex(xyz):01\r\n",
        std::string(header) + key + "\"a\"=-\r\n",
        std::string(header) + key + "\"a\"\r\n",
        std::string(header) + key + "a=dword:1\r\n",
        std::string(header) + key + "\"a\"=sz:x\r\n",
    };
    for (const std::string& text : damaged)
        EXPECT_FALSE(RegistryFile::parse(text)) << text;
}

TEST(RegistryFileTest, StringAndDwordInHexFormAreTyped) {
    // hex(1) is read as UTF-16LE and turned into UTF-8, dropping the closing zero unit. A
    // surrogate pair becomes one four-byte character, and hex(4) is a little-endian dword, so
    // 0c,00,00,00 gives 12.
    const std::optional<RegistryFile> file = RegistryFile::parse(
        "Windows Registry Editor Version 5.00\r\n\r\n[K]\r\n"
        "\"s\"=hex(1):c4,00,3c,d8,b2,df,00,00\r\n"
        "\"d\"=hex(4):0c,00,00,00\r\n"
        "\"lone\"=hex(1):00,d8,41,00\r\n");
    ASSERT_TRUE(file);
    const RegistryKey& key = file->keys()[0];
    EXPECT_EQ(*key.find("s"), StoredValue::ofString("Ä🎲"));
    EXPECT_EQ(*key.find("d"), StoredValue::ofDword(12));
    // A high surrogate with no low one after it becomes U+FFFD, whose UTF-8 bytes are EF BF BD,
    // and the following unit still reads as A.
    EXPECT_EQ(*key.find("lone"), StoredValue::ofString("\xEF\xBF\xBD"
                                                       "A"));
}

// A file shared with many other programs' keys: every key and value is found by its name in
// any ASCII case, a repeated key gathers its values, and a repeated name keeps its place.
TEST(RegistryFileTest, ThousandsOfKeysAndValuesAreFoundByName) {
    std::string text = "Windows Registry Editor Version 5.00\r\n\r\n";
    for (int key = 0; key < 20000; ++key)
        text +=
            "[K" + std::to_string(key) + "]\r\n\"Wert\"=dword:" + std::to_string(key % 10) + "\r\n";
    // [k7] names K7 again in other case, so no key is added and the count stays 20000. Its "wert"
    // overwrites value 7 with 9 but keeps the first spelling and position, and Neu is appended.
    text += "[k7]\r\n\"wert\"=dword:9\r\n\"Neu\"=\"x\"\r\n";
    const std::optional<RegistryFile> file = RegistryFile::parse(text);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->keys().size(), 20000u);
    const RegistryKey* last = file->findKey("k19999");
    ASSERT_NE(last, nullptr);
    ASSERT_NE(last->find("WERT"), nullptr);
    // K19999 was given 19999 % 10 = 9.
    EXPECT_EQ(last->find("WERT")->dword, 9u);
    const RegistryKey* seven = file->findKey("K7");
    ASSERT_NE(seven, nullptr);
    ASSERT_EQ(seven->values.size(), 2u);
    EXPECT_EQ(seven->values[0].first, "Wert");
    EXPECT_EQ(seven->values[0].second.dword, 9u);
    EXPECT_EQ(file->findKey("K20000"), nullptr);
}

}  // namespace
}  // namespace varo
