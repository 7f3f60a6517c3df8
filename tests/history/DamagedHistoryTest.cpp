// A damaged history seen through the main window: records whose date is no calendar day,
// and a history path that is no regular file.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/FileError.h"
#include "support/FifoGuard.h"
#include "support/FormFixture.h"

namespace varo {
namespace {

using Bytes = std::vector<unsigned char>;
constexpr double kSunday = test::FormFixture::kFirstSunday;

struct DamagedDate {
    const char* name;
    const char* record;  // 16 bytes in hex: date, six numbers, bonus, eighth byte
    bool chosenAtStart;  // the first record dated on or after today
    bool counted;        // not before the statistics' start date
};

const DamagedDate kDamagedDates[] = {
    {"NaN", "000000000000f87f0102030405060700", false, true},
    {"2^63 - 1024", "ffffffffffffdf430102030405060700", true, true},
    {"-2^63", "000000000000e0c30102030405060700", false, false},
};

class DamagedDateTest : public test::FormFixture,
                        public ::testing::WithParamInterface<DamagedDate> {
  protected:
    static constexpr const char* kDamagedLine = "?? ??.??.??    1  2  3  4  5  6 Z:7";
    static constexpr const char* kFirstLine = "So 14.10.62    10  11  12  13  14  15 Z:16";
    static constexpr const char* kLastLine = "So 28.10.62    20  21  22  23  24  25 Z:26";

    // A good Sunday draw, the damaged record, a good Sunday draw two weeks later.
    void writeDamagedHistory(Bytes damaged) {
        Bytes bytes = test::historyBytes({test::draw(kSunday, {10, 11, 12, 13, 14, 15, 16, 0})});
        bytes.insert(bytes.end(), damaged.begin(), damaged.end());
        const Bytes last =
            test::historyBytes({test::draw(kSunday + 14, {20, 21, 22, 23, 24, 25, 26, 0})});
        bytes.insert(bytes.end(), last.begin(), last.end());
        folder.writeFile("varo.dat", bytes);
    }

    Bytes damagedRecord() const { return test::hexBytes(GetParam().record); }

    double damagedDate() const {
        std::uint64_t bits = 0;
        const Bytes record = damagedRecord();
        for (int i = 7; i >= 0; --i)
            bits = bits << 8 | record[static_cast<std::size_t>(i)];
        return std::bit_cast<double>(bits);
    }

    void expectCurrent(std::int32_t position, const char* line, double picker) {
        EXPECT_EQ(form.current.Position, position);
        EXPECT_EQ(form.Label35, line);
        EXPECT_EQ(form.Label29, line);
        EXPECT_EQ(form.DateTimePicker1.date, picker);
    }
};

TEST_P(DamagedDateTest, TheDrawIsShownWithoutADateAndSteppedThrough) {
    writeDamagedHistory(damagedRecord());
    form.FormCreate(466);
    if (GetParam().chosenAtStart) {
        // The picker cannot show the draw's date and keeps today.
        expectCurrent(1, kDamagedLine, kToday);
    } else {
        expectCurrent(2, kLastLine, kSunday + 14);
    }
    EXPECT_EQ(form.Series2.caption(), GetParam().counted
                                          ? "Zahlenverteilung     Ziehungen: 3    Quersumme: 77"
                                          : "Zahlenverteilung     Ziehungen: 2    Quersumme: 105");

    form.DateTimePicker1.setDate(kSunday);
    form.SpeedButton5Click();
    expectCurrent(0, "So 14.10.62     10  11  12  13  14  15 Z:16", kSunday);

    // A draw without a weekday is no excluded weekday: stepping stops on it both ways.
    form.SpeedButton7Click();
    expectCurrent(1, kDamagedLine, kSunday);
    EXPECT_EQ(form.Label13, "Quersumme: 21");
    EXPECT_EQ(std::bit_cast<std::uint64_t>(form.current.Datum1),
              std::bit_cast<std::uint64_t>(damagedDate()));
    EXPECT_EQ(form.current.Zahl[7], 7);
    form.SpeedButton7Click();
    expectCurrent(2, kLastLine, kSunday + 14);
    form.SpeedButton6Click();
    expectCurrent(1, kDamagedLine, kSunday + 14);
    form.SpeedButton6Click();
    expectCurrent(0, kFirstLine, kSunday);

    // Selecting by date afterwards works from a picker that still holds a calendar day.
    form.DateTimePicker1.setDate(kSunday + 1);
    form.SpeedButton5Click();
    EXPECT_EQ(form.aktDatum, kSunday + 1);
    EXPECT_EQ(form.current.Position, GetParam().chosenAtStart ? 1 : 2);
}

TEST_P(DamagedDateTest, AByte65ShowsTheDrawWithoutADate) {
    Bytes damaged = damagedRecord();
    damaged[10] = 65;
    writeDamagedHistory(damaged);
    form.FormCreate(466);
    ui.messages.clear();
    form.SpeedButton2Click();
    EXPECT_EQ(ui.messages, GetParam().counted ? std::vector<std::string>{"??.??.????"}
                                              : std::vector<std::string>{});
}

// The question names such a draw without a date, and Yes deletes exactly that draw.
TEST_P(DamagedDateTest, ADrawWithoutADateIsDeletedAfterTheQuestion) {
    writeDamagedHistory(damagedRecord());
    form.FormCreate(466);
    form.current.Datum1 = damagedDate();
    ui.yesNoAnswers = {true};
    form.BitBtn4Click();
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0], "Ziehung löschen: Ziehung vom ?? ??.??.?? 1 2 3 4 5 6 Z:7 löschen?");
    EXPECT_EQ(folder.readFile("varo.dat"),
              test::historyBytes({test::draw(kSunday, {10, 11, 12, 13, 14, 15, 16, 0}),
                                  test::draw(kSunday + 14, {20, 21, 22, 23, 24, 25, 26, 0})}));
}

std::string caseName(const ::testing::TestParamInfo<DamagedDate>& param) {
    const char* const names[] = {"NaN", "Huge", "HugeNegative"};
    return names[param.index];
}

INSTANTIATE_TEST_SUITE_P(Records, DamagedDateTest, ::testing::ValuesIn(kDamagedDates), caseName);

class NonRegularHistoryTest : public test::FormFixture {};

// Each handler that reads the history ends with the file error instead of waiting for a
// writer that never comes.
TEST_F(NonRegularHistoryTest, AFifoIsReportedAndNeverWaitedFor) {
    const std::string path = folder.path() + "varo.dat";
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    const std::string expected = "'" + path + "' ist keine gewöhnliche Datei";
    const std::vector<std::pair<const char*, std::function<void()>>> handlers = {
        {"start", [&] { form.FormCreate(466); }},
        {"select by date", [&] { form.SpeedButton5Click(); }},
        {"step back", [&] { form.SpeedButton6Click(); }},
        {"step forward", [&] { form.SpeedButton7Click(); }},
        {"number frequency", [&] { form.SpeedButton2Click(); }},
    };
    for (const auto& [name, handler] : handlers) {
        SCOPED_TRACE(name);
        const std::string outcome = test::runGuardedAgainstFifo(path, [&]() -> std::string {
            try {
                handler();
                return "no error";
            } catch (const FileError& e) {
                return e.what();
            }
        });
        EXPECT_EQ(outcome, expected);
    }
    EXPECT_EQ(form.Label35, "");
    EXPECT_TRUE(std::filesystem::is_fifo(path));
}

}  // namespace
}  // namespace varo
