// Text the user types: tip cells, the lucky number, the search threshold, the fields of the
// draw entry dialog, and the number conversion under all of them. The input is a sequence of
// steps, each an operation byte and its text or values.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "CellCheck.h"
#include "FuzzInput.h"
#include "ScratchFolder.h"
#include "app/TForm1.h"
#include "app/TForm3.h"
#include "common/ConversionError.h"
#include "common/NumberText.h"
#include "history/DrawHistoryFile.h"
#include "support/FakePlatform.h"
#include "support/HistoryFixture.h"

namespace {

using namespace varo;
using test::kToday;

// The number of a text as a plain reading of the rule: blanks, a sign, at least one digit and
// nothing else, within 32 bits.
std::optional<std::int32_t> expectedNumber(std::string_view s) {
    // Only spaces count as blanks and only before the sign, so trailing spaces fail. Example: "
    // -007" gives negative, digits "007", significant "7", result -7.
    std::size_t i = s.find_first_not_of(' ');
    if (i == std::string_view::npos) return std::nullopt;
    bool negative = false;
    // The sign is consumed here; a lone "+" then fails at the next test.
    if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
    if (i == s.size()) return std::nullopt;
    const std::string_view digits = s.substr(i);
    if (digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    // All zeros become "0", so "-0" and "000" both give 0.
    const std::string_view significant = digits.find_first_not_of('0') == std::string_view::npos
                                             ? std::string_view("0")
                                             : digits.substr(digits.find_first_not_of('0'));
    // Leading zeros are already gone, so "00000000000042" still reads. Ten digits keep stoll
    // inside 64 bits; "2147483648" then fails the range test, while "-2147483648" passes as
    // INT32_MIN.
    if (significant.size() > 10) return std::nullopt;
    std::int64_t value = std::stoll(std::string(significant));
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// parseInteger must agree with the plain rule. toInteger must give the same number, or throw
// ConversionError only when the rule gives none.
void checkConversion(const std::string& text) {
    const std::optional<std::int32_t> expected = expectedNumber(text);
    FUZZ_CHECK(parseInteger(text) == expected);
    try {
        FUZZ_CHECK(toInteger(text) == expected);
    } catch (const ConversionError& error) {
        FUZZ_CHECK(!expected);
        // The message is a C string: it ends at a NUL the text may hold.
        const std::string message = "'" + text + "' ist kein gültiger Integerwert";
        // Example: for "1\0x" the message ends after "'1".
        FUZZ_CHECK(std::string(error.what()) == message.substr(0, message.find('\0')));
    }
}

// The 40 weekly draws are built once and reused by every run.
const std::vector<DrawRecord>& history() {
    static const std::vector<DrawRecord> draws = test::weeklyDraws(40);
    return draws;
}

// Each step adds at most one draw, so 16 steps allow at most 16 records beyond the 40. Strictly
// rising dates also rule out two records on one day.
void checkHistoryFile(const std::string& home) {
    const std::vector<DrawRecord> records = DrawHistoryFile(home).scan();
    FUZZ_CHECK(!records.empty() && records.size() <= history().size() + 16);
    for (const DrawRecord& r : records) {
        FUZZ_CHECK(std::isfinite(r.Datum) && r.Datum == std::floor(r.Datum));
        for (int k = 1; k <= 7; ++k)
            FUZZ_CHECK(r.numberByte(k) >= 1 && r.numberByte(k) <= 45);
    }
    for (std::size_t i = 1; i < records.size(); ++i)
        FUZZ_CHECK(records[i - 1].Datum < records[i].Datum);
}

}  // namespace

// The folder and the history file are rewritten on every run, so no run sees another run's
// entries.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFolder folder;
    folder.clear();
    const std::vector<unsigned char> bytes = test::historyBytes(history());
    folder.write(kZahlenFile, bytes.data(), bytes.size());

    test::FakePlatform platform{kToday};
    test::FakeUi& ui = platform.ui;
    // This is the random state case 1 expects when its text gives no lucky number.
    platform.clock.counter = 0x5EED;
    TForm1 form(platform.services(folder.path()));
    form.FormCreate(kDesignOuterHeight);

    fuzz::FuzzInput in(data, size);
    // The operation's value modulo 7 picks the action, and its high bits 0x80, 0x40 and 0x20 pick
    // variants inside it.
    for (int step = 0; step < 16 && !in.empty(); ++step) {
        const std::uint8_t op = in.byte();
        switch (op % 7) {
            case 0: {  // typing into a cell
                const int tip = 1 + in.byte() % kTipCount;
                const int position = 1 + in.byte() % kCellsPerTip;
                const std::string text = in.text();
                form.Edit1Change(tip, position, text);
                fuzz::checkCellText(form.tips.cell(tip, position));
                const auto number = expectedNumber(text);
                // A valid number is kept in its plain form, so " 07" shows "7", while "46" or "x"
                // leaves the cell empty.
                FUZZ_CHECK(form.tips.cell(tip, position) == (number && *number >= 1 && *number <= 45
                                                                 ? std::to_string(*number)
                                                                 : std::string()));
                if (op & 0x80) form.Edit1Exit();
                break;
            }
            case 1: {  // the lucky number; a run only for a small budget
                const std::string text = in.text();
                const bool run = (op & 0x80) != 0;
                ui.textAnswers.push_back(text);
                ui.yesNoAnswers.push_back(run);
                // The byte gives a budget from 1 to 1021 runs.
                form.LaufMax = 1 + in.byte() * 4;
                form.SpeedButton13Click();
                const auto lucky = expectedNumber(text);
                // Only without a run is the state known: seeded with the lucky number cast to 32
                // bits, so -1 gives 0xFFFFFFFF, or left at the clock seed.
                if (!run || !lucky)
                    FUZZ_CHECK(form.random.state() == (lucky ? static_cast<std::uint32_t>(*lucky)
                                                             : std::uint32_t{0x5EED}));
                fuzz::checkSheet(form.tips);
                // Unused answers are dropped so they cannot answer a prompt in a later step.
                ui.textAnswers.clear();
                ui.yesNoAnswers.clear();
                break;
            }
            case 2: {  // the search threshold
                const std::string text = in.text();
                ui.textAnswers.push_back(text);
                // The click returns normally exactly when the text reads as a number.
                try {
                    form.SpeedButton4Click();
                    FUZZ_CHECK(expectedNumber(text).has_value());
                } catch (const ConversionError&) {
                    FUZZ_CHECK(!expectedNumber(text).has_value());
                }
                ui.textAnswers.clear();
                break;
            }
            case 3: {  // the draw entry dialog's fields as a user leaves them
                const bool ok = (op & 0x80) != 0;
                // With 0x40 the date is any value f64 gives; otherwise it is a day counted back
                // from today. With 0x20 the positions are any 32-bit values; otherwise they run
                // from 0 to 49.
                const double date = (op & 0x40) ? in.f64() : kToday - in.u16();
                std::array<int, 9> positions{};
                for (int& p : positions)
                    p = (op & 0x20) ? in.i32() : in.byte() % 50;
                // The script refers to date, positions and ok on this stack frame, which is why it
                // is reset right after the click.
                ui.drawEntryScript = [&](TForm3& dialog) {
                    dialog.DateTimePicker1.date = date;
                    for (std::size_t i = 1; i <= 8; ++i)
                        dialog.UpDown[i].position = positions[i];
                    return ok;
                };
                try {
                    // Whatever the dialog throws, only the history file is checked afterwards.
                    form.BitBtn8Click();
                } catch (const std::exception&) {
                }
                ui.drawEntryScript = nullptr;
                checkHistoryFile(folder.path());
                break;
            }
            case 4:
                checkConversion(in.text());
                break;
            case 5: {  // marks, clearing and the sheet check
                const int tip = 1 + in.byte() % kTipCount;
                if (op & 0x80) form.Label30Click(tip);
                if (op & 0x40) form.SpeedButton11Click();
                form.Komplettcheck();
                fuzz::checkSheet(form.tips);
                break;
            }
            // Only op % 7 == 6 reaches here.
            default:  // stepping through the draws while tips are typed
                if (op & 0x80)
                    form.SpeedButton6Click();
                else
                    form.SpeedButton7Click();
                break;
        }
    }
    // The sheet is checked once more after the last step, also when the input ran out early.
    fuzz::checkSheet(form.tips);
    return 0;
}
