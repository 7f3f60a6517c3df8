/*
 * Checks how the main form reads its settings from a SettingsStore at FormCreate and writes them
 * at FormClose, driven by settingsTable, which gives each value's name, type and group. The
 * fixture starts a TForm1 on fake services over a FakeSettingsStore that a test fills beforehand.
 * restart closes one form and starts another over the same store, so values make the round trip.
 * The cases cover design values for an empty or absent store, clamping and cell validation, a
 * wrongly typed value ending group one while group two is still read, window size and scaling,
 * failing stores, the registry-file store and the results server address.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/SettingsTable.h"
#include "app/TForm1.h"
#include "common/DateSerial.h"
#include "platform/RegistryFileStore.h"
#include "support/FakePlatform.h"
#include "support/FakeSettingsStore.h"
#include "support/HistoryFixture.h"
#include "support/TempDir.h"

namespace varo {
namespace {

using test::draw;
using test::kToday;

constexpr double kFirstSunday = 22933.0;  // 14.10.1962
constexpr int kStartHeight = 466;

// Short helpers for the StoredValue kinds that the store's contents are compared against.
StoredValue dword(std::uint32_t value) {
    return StoredValue::ofDword(value);
}
StoredValue text(const std::string& value) {
    return StoredValue::ofString(value);
}
// A date as the store keeps it: the 8 bytes of the double, little-endian.
StoredValue dateValue(double date) {
    // bit_cast takes the double's bits unchanged. The loop emits the lowest byte first and shifts
    // eight bits each step, for eight bytes in all.
    auto bits = std::bit_cast<std::uint64_t>(date);
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 8; ++i, bits >>= 8)
        bytes.push_back(static_cast<std::uint8_t>(bits & 0xFF));
    return StoredValue::ofBinary(bytes);
}

// A form started on fake services over a settings store that the test fills first.
class TForm1SettingsTest : public ::testing::Test {
  protected:
    // The platform runs on the fixed day kToday, so any date the form takes from the clock is
    // known.
    TForm1SettingsTest() : platform(kToday) {}

    // emplace destroys an earlier form without calling FormClose, so values reach the store only
    // through restart or an explicit FormClose.
    TForm1& start(SettingsStore* store) {
        form.emplace(platform.services(folder.path(), store));
        form->FormCreate(kStartHeight);
        return *form;
    }
    TForm1& start() { return start(&settings); }

    // The form is closed and a new one started over the same store.
    TForm1& restart(SettingsStore* store) {
        // FormClose writes the settings before the form is destroyed, and start then reads them
        // back into the new form.
        form->FormClose();
        form.reset();
        return start(store);
    }

    test::TempDir folder;
    test::FakePlatform platform;
    // These references refer to members inside platform; they are declared after platform and so
    // are initialised after it.
    test::FakeUi& ui = platform.ui;
    test::FakeShell& shell = platform.shell;
    test::FixedClock& clock = platform.clock;
    test::FakeSound& sound = platform.sound;
    test::FakeSettingsStore settings;
    std::optional<TForm1> form;
};

TEST(SettingsTableTest, NamesTypesGroupsAndOrderOfTheStoredValues) {
    using Row = std::tuple<std::string, SettingType, int>;
    // The expected table holds 16 booleans, five integers, eight UpDown values and 72 Edit cells
    // in group one, then six group-two values: 107 rows in this order.
    std::vector<Row> expected;
    // Chekcbox16 and Chekcbox17 are not in the table; they are the weekday options that start as
    // designed at 524.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18})
        expected.emplace_back("Chekcbox" + std::to_string(n), SettingType::Boolean, 1);
    for (const char* name : {"Land", "TippTop", "TippLeft", "height", "width"})
        expected.emplace_back(name, SettingType::Integer, 1);
    for (int n = 1; n <= 8; ++n)
        expected.emplace_back("UpDown" + std::to_string(n), SettingType::Integer, 1);
    for (int n = 1; n <= 79; ++n) {
        // Edit37 to Edit42 and Edit55 are left out of the table.
        if (n <= 36 || (n >= 43 && n != 55))
            expected.emplace_back("Edit" + std::to_string(n), SettingType::String, 1);
    }
    for (const char* name : {"FileNameEdit", "URLEdit", "ProxyHostEdit", "ProxyPortEdit"})
        expected.emplace_back(name, SettingType::String, 2);
    expected.emplace_back("DateTimePicker2", SettingType::Date, 2);
    expected.emplace_back("ServerURL", SettingType::String, 2);

    std::vector<Row> actual;
    for (const Setting& setting : settingsTable())
        actual.emplace_back(setting.name, setting.type(), setting.group);
    EXPECT_EQ(actual, expected);
}

TEST_F(TForm1SettingsTest, AnEmptyStoreShowsTheDesignValues) {
    start();
    // With nothing stored, every setting shows its design value.
    for (const Setting& setting : settingsTable())
        EXPECT_EQ(currentValue(*form, setting), setting.designValue) << setting.name;
    EXPECT_EQ(form->FileNameEdit, "Lotto.html");
    EXPECT_EQ(form->ProxyPortEdit, "80");
    EXPECT_EQ(form->Land, 1);
    EXPECT_EQ(form->TippTop, 88);
    EXPECT_EQ(form->TippLeft, 26);
    EXPECT_EQ(form->LaufMax, 100000);
    EXPECT_TRUE(form->sortieren);
    // Exactly one key is opened, and it is closed exactly once.
    EXPECT_EQ(settings.openedKeys, std::vector<std::string>{"\\SOFTWARE\\Morvelt\\Varo"});
    EXPECT_EQ(settings.closes, 1);
    EXPECT_TRUE(settings.written.empty());  // reading writes nothing
    // With no stored size the window is neither resized nor rescaled.
    EXPECT_TRUE(ui.windowSizes.empty());
    EXPECT_TRUE(ui.scaleRatios.empty());
}

TEST_F(TForm1SettingsTest, EveryValueComesBackAfterARestart) {
    TForm1& first = start();
    // Every checkbox is flipped, including 16 and 17, which are not stored and must come back as
    // designed.
    for (int n = 1; n <= 18; ++n)
        first.checkBox[static_cast<std::size_t>(n)] = !first.checkBox[static_cast<std::size_t>(n)];
    for (int n = 1; n <= 8; ++n) {
        SpinBox& box = first.upDown[static_cast<std::size_t>(n)];
        // Each spin box is moved to the other end of its range, so a restored value cannot equal
        // its design value by chance.
        box.setPosition(box.position == box.minimum ? box.maximum : box.minimum);
    }
    for (int tip = 1; tip <= 12; ++tip)
        for (int p = 1; p <= 6; ++p)
            first.Edit1Change(tip, p, std::to_string((tip * 6 + p) % 45 + 1));
    // The negative Land is kept as a DWORD: -3 is written as 0xFFFFFFFD and reads back as -3, as
    // checked at 531.
    first.Land = -3;
    first.TippTop = 0;
    first.TippLeft = 1000;
    first.windowWidth = 600;
    first.windowHeight = 500;
    first.FileNameEdit = "Zwischenablage für Überträge.html";
    first.URLEdit = "https://example.org/ö";
    first.ProxyHostEdit = "proxy.example";
    first.ProxyPortEdit = "3128";
    // The half day survives because the date is kept as the raw eight bytes of the double.
    first.DateTimePicker2.setDate(kFirstSunday + 7000.5);

    std::vector<SettingValue> before;
    for (const Setting& setting : settingsTable())
        before.push_back(currentValue(first, setting));

    // The before values are taken in table order, so the index i lines each restored value up with
    // its setting.
    TForm1& second = restart(&settings);
    std::size_t i = 0;
    for (const Setting& setting : settingsTable())
        EXPECT_EQ(currentValue(second, setting), before[i++]) << setting.name;
    EXPECT_EQ(second.checkBox[16], true);  // the weekday options always start as designed
    EXPECT_EQ(second.checkBox[17], false);
    // LaufMax is not stored itself; it is derived from UpDown7 at 1000 per step.
    EXPECT_EQ(second.LaufMax, second.upDown[7].position * 1000);

    // Every value is written, each with the type the store keeps it as.
    EXPECT_EQ(settings.written.size(), settingsTable().size());
    EXPECT_EQ(settings.values["Chekcbox1"], dword(1));
    EXPECT_EQ(settings.values["Land"], dword(0xFFFFFFFD));
    EXPECT_EQ(settings.values["Edit79"].kind, ValueKind::String);
    EXPECT_EQ(settings.values["DateTimePicker2"].bytes.size(), 8u);
}

TEST_F(TForm1SettingsTest, ThePortIsResetWhenNoProxyHostIsStored) {
    struct Case {
        std::optional<std::string> host;
        std::string port;
        std::string shownPort;
    };
    // The stored port is kept only when a non-empty host is stored; a missing or empty host resets
    // the port to 80.
    const Case cases[] = {
        {std::nullopt, "3128", "80"},
        {"", "3128", "80"},
        {"proxy.example", "3128", "3128"},
    };
    for (const Case& c : cases) {
        // The store is emptied before each start, so each case sees only its own values.
        settings.values.clear();
        if (c.host) settings.values["ProxyHostEdit"] = text(*c.host);
        settings.values["ProxyPortEdit"] = text(c.port);
        start();
        EXPECT_EQ(form->ProxyPortEdit, c.shownPort) << c.host.value_or("(missing)");
    }
}

TEST_F(TForm1SettingsTest, StoredCellsGoThroughTheCellValidation) {
    // Stored cells get the same check as typed ones: 77 and 0 are out of 1 to 45 and x1 is no
    // number, so each shows empty, while 007 loses its leading zeros.
    const std::pair<const char*, const char*> cases[] = {
        {"77", ""}, {"0", ""}, {"x1", ""}, {"007", "7"}, {"45", "45"}};
    for (const auto& [stored, shown] : cases) {
        settings.values["Edit1"] = text(stored);
        start();
        EXPECT_EQ(form->tips.cell(1, 1), shown) << stored;
    }
}

// Chekcbox3 holds a string where a Boolean is expected, which ends group one there. Checkboxes 1
// and 2 take their stored values, while 3 and 4 keep their design "on" and UpDown7 and Edit1 are
// never read. Group two is still applied.
TEST_F(TForm1SettingsTest, AWrongTypeEndsGroupOneWhileGroupTwoIsApplied) {
    settings.values["Chekcbox1"] = dword(1);  // design: off
    settings.values["Chekcbox2"] = dword(0);  // design: on
    settings.values["Chekcbox3"] = text("1");
    settings.values["Chekcbox4"] = dword(0);
    settings.values["UpDown7"] = dword(5);
    settings.values["Edit1"] = text("9");
    settings.values["FileNameEdit"] = text("abruf.html");
    settings.values["ProxyHostEdit"] = text("proxy.example");
    settings.values["ProxyPortEdit"] = text("8080");
    start();
    EXPECT_TRUE(form->checkBox[1]);
    EXPECT_FALSE(form->checkBox[2]);
    EXPECT_TRUE(form->checkBox[3]);
    EXPECT_TRUE(form->checkBox[4]);
    EXPECT_EQ(form->upDown[7].position, 100);
    EXPECT_EQ(form->tips.cell(1, 1), "");
    // UpDown7 stays at its design 100, so LaufMax stays 100 × 1000.
    EXPECT_EQ(form->LaufMax, 100000);
    EXPECT_TRUE(form->sortieren);
    EXPECT_EQ(form->FileNameEdit, "abruf.html");
    EXPECT_EQ(form->ProxyHostEdit, "proxy.example");
    EXPECT_EQ(form->ProxyPortEdit, "8080");
}

TEST_F(TForm1SettingsTest, LandAndTheTipPositionTakeTheirDefaultsOnlyWhereGroupOneReachesThem) {
    // The group ends before them: they stay at zero, and are written so.
    settings.values["Chekcbox3"] = text("1");
    start();
    EXPECT_EQ(form->Land, 0);
    EXPECT_EQ(form->TippTop, 0);
    EXPECT_EQ(form->TippLeft, 0);
    // FormClose writes the zeros that stand, not the defaults.
    form->FormClose();
    EXPECT_EQ(settings.values.at("Land"), dword(0));
    EXPECT_EQ(settings.values.at("TippTop"), dword(0));
    EXPECT_EQ(settings.values.at("TippLeft"), dword(0));

    // Reached: a missing "Land" is 1, and the position's design values stand before a stored
    // "TippTop" is read.
    settings.values.clear();
    // Only TippTop is stored; TippLeft keeps its design 26.
    settings.values["TippTop"] = dword(5);
    start();
    EXPECT_EQ(form->Land, 1);
    EXPECT_EQ(form->TippTop, 5);
    EXPECT_EQ(form->TippLeft, 26);
}

TEST_F(TForm1SettingsTest, AWrongTypeInGroupTwoStillLeavesTheRunLimitAndPortRight) {
    // UpDown7 and an empty FileNameEdit precede the wrongly typed ProxyHostEdit.
    settings.values["UpDown7"] = dword(5);
    settings.values["FileNameEdit"] = text("");
    settings.values["ProxyHostEdit"] = dword(1);
    settings.values["ProxyPortEdit"] = text("3128");
    start();
    // Group one is intact, so UpDown7 is 5 and LaufMax is 5 × 1000.
    EXPECT_EQ(form->upDown[7].position, 5);
    EXPECT_EQ(form->LaufMax, 5000);
    // An empty stored file name shows the design name.
    EXPECT_EQ(form->FileNameEdit, "Lotto.html");
    // The host never comes in, so the port reset still applies although 3128 is stored.
    EXPECT_EQ(form->ProxyPortEdit, "80");
}

TEST_F(TForm1SettingsTest, ValuesOutOfRangeAreBroughtIntoRange) {
    // Values are clamped to the nearer bound. 99 becomes 5, and 0xFFFFFFFF reads as -1 and is
    // raised to 3. 0 becomes 1, giving LaufMax 1000.
    settings.values["UpDown3"] = dword(99);          // 0..5
    settings.values["UpDown6"] = dword(0xFFFFFFFF);  // 3..6
    settings.values["UpDown7"] = dword(0);           // 1..10000
    settings.values["width"] = dword(0x7FFFFFFF);
    settings.values["height"] = dword(0);
    start();
    EXPECT_EQ(form->upDown[3].position, 5);
    EXPECT_EQ(form->upDown[6].position, 3);
    EXPECT_EQ(form->upDown[7].position, 1);
    EXPECT_EQ(form->LaufMax, 1000);
    // The width is capped at ten times the design width and the height raised to a quarter of the
    // design height. Since that height differs from the start height, the pages are rescaled once.
    EXPECT_EQ(form->windowWidth, kDesignOuterWidth * 10);
    EXPECT_EQ(form->windowHeight, kDesignOuterHeight / 4);
    ASSERT_EQ(ui.scaleRatios.size(), 1u);
    EXPECT_GT(ui.scaleRatios[0], 0.0);
}

TEST_F(TForm1SettingsTest, ADateNoPickerCanShowKeepsTheDesignDate) {
    // These are a day before the first Sunday, NaN, infinity and a value far out of range; each
    // leaves the design date kFirstSunday in the picker.
    const double dates[] = {kFirstSunday - 1, std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(), 1e300};
    for (double date : dates) {
        settings.values.clear();
        settings.values["DateTimePicker2"] = dateValue(date);
        // A stored host and port check that the rejected date does not disturb the stored proxy
        // port.
        settings.values["ProxyHostEdit"] = text("proxy.example");
        settings.values["ProxyPortEdit"] = text("3128");
        start();
        EXPECT_EQ(form->DateTimePicker2.date, kFirstSunday) << date;
        EXPECT_EQ(form->ProxyPortEdit, "3128");
    }
}

// Only a close in the Normal state writes height and width. Maximised or minimised closes skip
// just those two rows, and the other values such as Land are still written.
TEST_F(TForm1SettingsTest, TheWindowSizeIsStoredOnlyFromTheNormalState) {
    const std::pair<WindowState, bool> cases[] = {{WindowState::Maximized, false},
                                                  {WindowState::Minimized, false},
                                                  {WindowState::Normal, true}};
    for (const auto& [state, stored] : cases) {
        settings.values.clear();
        settings.written.clear();
        start();
        form->windowState = state;
        form->windowWidth = 700;
        form->windowHeight = 600;
        form->FormClose();
        EXPECT_EQ(settings.values.count("height"), stored ? 1u : 0u);
        EXPECT_EQ(settings.values.count("width"), stored ? 1u : 0u);
        EXPECT_EQ(settings.written.size(), settingsTable().size() - (stored ? 0 : 2));
        EXPECT_EQ(settings.values.count("Land"), 1u);
    }
}

// A maximised close leaves the size stored by an earlier run untouched, although the window height
// has changed.
TEST_F(TForm1SettingsTest, AMaximisedCloseKeepsTheSizeOfAnEarlierRun) {
    settings.values["height"] = dword(700);
    settings.values["width"] = dword(900);
    start();
    form->windowState = WindowState::Maximized;
    form->windowHeight = 1200;
    form->FormClose();
    EXPECT_EQ(settings.values["height"], dword(700));
    EXPECT_EQ(settings.values["width"], dword(900));
}

// 880 differs from the start height 466, so the pages are scaled once by 880 / 466 and the window
// set to the design width by 880. Groesse records the height, so a later FormResize to the same
// height scales nothing more.
TEST_F(TForm1SettingsTest, AStoredHeightRescalesThePagesOnce) {
    settings.values["height"] = dword(880);
    start();
    ASSERT_EQ(ui.scaleRatios.size(), 1u);
    EXPECT_DOUBLE_EQ(ui.scaleRatios[0], 880.0 / kStartHeight);
    EXPECT_EQ(ui.windowSizes, (std::vector<std::pair<int, int>>{{kDesignOuterWidth, 880}}));
    EXPECT_EQ(form->Groesse, 880);
    form->FormResize(880);  // the view reports the size it was given
    EXPECT_EQ(ui.scaleRatios.size(), 1u);
}

// Only the width differs from the start, so the window is resized without a scale ratio.
TEST_F(TForm1SettingsTest, AStoredWidthAloneResizesWithoutScaling) {
    settings.values["width"] = dword(800);
    settings.values["height"] = dword(kStartHeight);
    start();
    EXPECT_EQ(ui.windowSizes, (std::vector<std::pair<int, int>>{{800, kStartHeight}}));
    EXPECT_TRUE(ui.scaleRatios.empty());
}

// A stored tip is read at start, sorted and scored against the latest draw, kFirstSunday + 7. 3,
// 17 and 22 hit and 12 is that draw's bonus number, giving "3 + Z".
TEST_F(TForm1SettingsTest, StoredTipsAreCheckedAgainstTheLatestDrawAtStart) {
    folder.writeFile("varo.dat", test::historyBytes({
                                     draw(kFirstSunday, {1, 2, 3, 4, 5, 6, 7, 0}),
                                     draw(kFirstSunday + 7, {3, 17, 22, 28, 33, 41, 12, 0}),
                                 }));
    const char* tip[] = {"40", "22", "12", "3", "45", "17"};
    for (int p = 1; p <= 6; ++p)
        settings.values[tipCellName(2, p)] = text(tip[p - 1]);
    start();
    const char* sorted[] = {"3", "12", "17", "22", "40", "45"};
    for (int p = 1; p <= 6; ++p)
        EXPECT_EQ(form->tips.cell(2, p), sorted[p - 1]);
    EXPECT_EQ(form->tips.row(2).hits, "3 + Z");
    EXPECT_EQ(form->tips.row(2).colours[0], CellColour::Lime);    // 3
    EXPECT_EQ(form->tips.row(2).colours[1], CellColour::Yellow);  // 12, the bonus number
    EXPECT_EQ(form->tips.row(2).colours[4], CellColour::Window);  // 40
    EXPECT_EQ(form->current.Datum1, kFirstSunday + 7);
}

// Without a history file, one message asks for the draws, the chart stays empty and
// DateTimePicker1 shows the fixed clock's today.
TEST_F(TForm1SettingsTest, FirstStartWithoutHistoryAsksOnceForTheDraws) {
    start();
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"Lesen Sie zuerst die Daten der Ziehungen ein"});
    EXPECT_EQ(form->Series2.count(), 0);
    EXPECT_EQ(form->FileNameEdit, "Lotto.html");
    EXPECT_EQ(form->DateTimePicker1.date, kToday);
}

TEST_F(TForm1SettingsTest, AFailingStoreNeverStopsTheProgram) {
    // When the key cannot be opened, the design values stand and FormClose neither throws nor
    // writes.
    settings.failOpen = true;
    start();
    EXPECT_EQ(form->LaufMax, 100000);
    EXPECT_TRUE(form->sortieren);
    EXPECT_NO_THROW(form->FormClose());
    EXPECT_TRUE(settings.values.empty());

    // A write that fails ends the writing; what was written before stays, the key is closed.
    settings.failOpen = false;
    // Writing goes in table order and stops at UpDown3: UpDown2, written before it, stays, while
    // Edit1, later in the table, is never written. The key is still closed once.
    settings.failWriteOf = "UpDown3";
    start();
    const int closesBefore = settings.closes;
    EXPECT_NO_THROW(form->FormClose());
    EXPECT_EQ(settings.closes, closesBefore + 1);
    EXPECT_EQ(settings.values.count("UpDown2"), 1u);
    EXPECT_EQ(settings.values.count("UpDown3"), 0u);
    EXPECT_EQ(settings.values.count("Edit1"), 0u);
}

TEST_F(TForm1SettingsTest, WithoutAStoreTheDesignValuesStandAndNothingIsWritten) {
    // With a null store the design values stand and closing has nothing to write to.
    start(nullptr);
    for (const Setting& setting : settingsTable())
        EXPECT_EQ(currentValue(*form, setting), setting.designValue) << setting.name;
    EXPECT_NO_THROW(form->FormClose());
}

TEST_F(TForm1SettingsTest, SettingsSurviveARestartInTheRegistryFile) {
    const std::string path = folder.path() + "config/Morvelt/Varo.reg";
    RegistryFileStore store(path);
    // The tip cell is set through Edit1Change, as if typed, so the value goes through the form's
    // own cell handling.
    start(&store).Edit1Change(1, 1, "42");
    // A non-ASCII host checks that text with umlauts makes the round trip through the file.
    form->ProxyHostEdit = "prüfproxy";
    form->checkBox[15] = true;
    TForm1& second = restart(&store);
    EXPECT_EQ(second.tips.cell(1, 1), "42");
    EXPECT_EQ(second.ProxyHostEdit, "prüfproxy");
    EXPECT_TRUE(second.checkBox[15]);
    // After the restart the registry file exists at the path given, including its nested folders.
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(TForm1SettingsTest, ADamagedRegistryFileGivesTheDesignValuesAndIsKeptAside) {
    std::filesystem::create_directories(folder.path() + "Morvelt");
    // The header is followed by a section line without its closing bracket, which makes the store
    // report the file as damaged.
    const std::string damaged = "Windows Registry Editor Version 5.00\r\n\r\n[K\r\n";
    folder.writeFile("Morvelt/Varo.reg", {damaged.begin(), damaged.end()});
    RegistryFileStore store(folder.path() + "Morvelt/Varo.reg");
    start(&store);
    for (const Setting& setting : settingsTable())
        EXPECT_EQ(currentValue(*form, setting), setting.designValue) << setting.name;
    // Said once, naming the copy that is kept.
    ASSERT_FALSE(ui.messages.empty());
    // The opening notice appears exactly once, and the first message names the kept .damaged copy.
    EXPECT_EQ(std::count(ui.messages.begin(), ui.messages.end(), store.openingNotice()), 1);
    EXPECT_NE(ui.messages[0].find("Varo.reg.damaged"), std::string::npos);
    form->FormClose();
    const std::vector<unsigned char> kept = folder.readFile("Morvelt/Varo.reg.damaged");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), damaged);
    // A fresh store on the same path reads cleanly after FormClose, with TippTop at its design 88,
    // so the close wrote a new file in place of the damaged one.
    RegistryFileStore again(folder.path() + "Morvelt/Varo.reg");
    again.openKey(kSettingsKey);
    EXPECT_FALSE(again.damaged());
    EXPECT_EQ(again.readInteger("TippTop"), 88);
}

TEST_F(TForm1SettingsTest, AFailedWriteAtCloseIsSaidAndMayBeTriedAgain) {
    // failingCloses is how many closes of the store fail in a row, and answers are the player's
    // replies to "try again?". One failure then "yes" writes the values. Three failures with "yes"
    // then "no" asks twice and ends without writing.
    struct Case {
        const char* what;
        int failingCloses;
        std::deque<bool> answers;
        std::size_t questions;
        bool written;
    };
    const Case cases[] = {
        {"tried again", 1, {true}, 1, true},
        {"closed anyway", 3, {true, false}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings.values.clear();
        start().Edit1Change(1, 1, "42");
        settings.failingCloses = c.failingCloses;
        ui.questions.clear();
        ui.yesNoAnswers = c.answers;
        form->FormClose();
        ASSERT_EQ(ui.questions.size(), c.questions);
        // The question quotes the error text of the failing close, path included, and offers
        // quitting without saving as the alternative.
        EXPECT_EQ(ui.questions[0],
                  "Einstellungen speichern: Die Einstellungen und die Tipps konnten nicht "
                  "gespeichert werden:\n/home/spieler/.config/Morvelt/Varo.reg: Kein Platz auf "
                  "dem Gerät\n\nErneut versuchen? Mit \"Nein\" wird das Programm ohne Speichern "
                  "beendet.");
        // The question's default answer is "yes", that is, to try again.
        EXPECT_EQ(ui.questionDefaults[0], Ui::Answer::Yes);
        if (c.written) {
            // Each failed close counts failingCloses down, so reaching 0 shows the retry got past
            // every failure.
            ASSERT_EQ(settings.failingCloses, 0);
            EXPECT_EQ(settings.values.at("Edit1").text, "42");
        }
    }
}

TEST_F(TForm1SettingsTest, TheResultsServerIsStoredAndAStoredAddressThatIsNoneGivesWay) {
    start();
    // The design server address is shown both in ServerURL and in its edit field.
    EXPECT_EQ(form->ServerURL, "http://localhost:8045");
    EXPECT_EQ(form->ServerURLEdit, "http://localhost:8045");
    form->ServerURLEdit = "http://ergebnisse.verein.example:8045";
    // Leaving the edit field takes the typed address into ServerURL.
    form->ServerURLEditExit();
    // A run with --server does not store that address.
    form->setServerForThisRun("http://127.0.0.1:9000");
    TForm1& again = restart(&settings);
    EXPECT_EQ(again.ServerURL, "http://ergebnisse.verein.example:8045");
    EXPECT_EQ(again.ServerURLEdit, "http://ergebnisse.verein.example:8045");
    EXPECT_EQ(settings.values.at("ServerURL"), text("http://ergebnisse.verein.example:8045"));

    // A stored value that is no http address gives way to the design address.
    settings.values["ServerURL"] = text("javascript:alert(1)");
    EXPECT_EQ(start(&settings).ServerURL, "http://localhost:8045");
}

}  // namespace
}  // namespace varo
