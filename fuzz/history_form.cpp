// The history file's bytes through the whole window: the start-up, every statistic, stepping
// and choosing draws, the sheet check, a short generator run, the history search, the draw
// entry, deleting a draw, the printout and the export. The leading bytes choose the options,
// the dates and the operations; the rest is the history file.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "CellCheck.h"
#include "FuzzInput.h"
#include "ScratchFolder.h"
#include "app/TForm1.h"
#include "app/TForm3.h"
#include "common/DateSerial.h"
#include "history/DrawHistoryFile.h"
#include "support/FakePlatform.h"

namespace {

using namespace varo;
using test::kToday;

const double kPickerFirst = dateFromCivil(1962, 10, 7);
const double kPickerLast = dateFromCivil(9999, 12, 31);

// What the leading bytes choose.
struct Choices {
    std::uint16_t operations = 0;
    std::uint32_t flippedBoxes = 0;       // bit n-1 turns CheckBox n over
    std::array<std::uint8_t, 9> spins{};  // UpDown positions within their ranges
    std::uint8_t checkDateKind = 0;       // how the check date is chosen
    std::uint16_t checkDateValue = 0;
    std::uint16_t startDateValue = 0;  // the statistics' start date
    std::uint8_t steps = 0;            // back in the low, forward in the high nibble
    std::uint16_t laufMax = 0;
    std::uint32_t seed = 0;
    std::uint8_t threshold = 0;
    std::array<std::uint8_t, 12> tipBytes{};  // tips 1 and 2
    std::uint8_t entry = 0;                   // the draw entry dialog's answer
};

Choices readChoices(fuzz::FuzzInput& in) {
    Choices c;
    c.operations = in.u16();
    c.flippedBoxes = in.u32();
    for (std::uint8_t& s : c.spins)
        s = in.byte();
    c.checkDateKind = in.byte();
    c.checkDateValue = in.u16();
    c.startDateValue = in.u16();
    c.steps = in.byte();
    c.laufMax = in.u16();
    c.seed = in.u32();
    c.threshold = in.byte();
    for (std::uint8_t& t : c.tipBytes)
        t = in.byte();
    c.entry = in.byte();
    return c;
}

enum Operation : std::uint16_t {
    kFrequency = 1 << 0,
    kGroups = 1 << 1,
    kOverdue = 1 << 2,
    kSums = 1 << 3,
    kTipDistribution = 1 << 4,
    kStepping = 1 << 5,
    kSelectByDate = 1 << 6,
    kSheetCheck = 1 << 7,
    kGenerator = 1 << 8,
    kSearch = 1 << 9,
    kExport = 1 << 10,
    kEntry = 1 << 11,
    kDelete = 1 << 12,
    kPrintout = 1 << 13,
    kBigBudget = 1 << 14,
};

// Handlers may end with the file error or a conversion error, which the window shows in a
// message box; anything else (a crash, undefined behaviour, a leak, a hang) is a finding.
template <typename Action>
void run(Action action) {
    try {
        action();
    } catch (const std::exception&) {
    }
}

// A day the check date's picker can show, chosen from the history's own dates or anywhere.
double checkDate(const Choices& c, const std::vector<DrawRecord>& records) {
    switch (c.checkDateKind % 4) {
        case 0:
            if (!records.empty()) {
                const double d = records[c.checkDateValue % records.size()].Datum;
                if (std::isfinite(d)) return std::clamp(std::floor(d), kPickerFirst, kPickerLast);
            }
            return kToday;
        case 1:
            return kPickerFirst + c.checkDateValue;
        case 2:
            return kPickerLast - c.checkDateValue;
        default:
            return kToday - c.checkDateValue % 64;
    }
}

std::vector<DrawRecord> readHistory(const std::string& home) {
    try {
        return DrawHistoryFile(home).scan();
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFolder folder;
    folder.clear();

    fuzz::FuzzInput in(data, size);
    const Choices c = readChoices(in);
    const auto historyBytes = in.rest();
    // No history bytes mean no history file, unless the top bit asks for an empty one.
    if (c.operations & 0x8000 || !historyBytes.empty())
        folder.write(kZahlenFile, historyBytes.data(), historyBytes.size());

    test::FakePlatform platform{kToday};
    test::FakeUi& ui = platform.ui;
    TForm1 form(platform.services(folder.path()));
    run([&] { form.FormCreate(kDesignOuterHeight); });

    for (std::size_t n = 1; n <= kCheckBoxCount; ++n)
        if (c.flippedBoxes >> (n - 1) & 1) form.checkBox[n] = !form.checkBox[n];
    for (std::size_t n = 1; n <= kSpinBoxCount; ++n) {
        SpinBox& s = form.upDown[n];
        s.setPosition(s.minimum + c.spins[n] % (s.maximum - s.minimum + 1));
    }
    form.DateTimePicker2.setDate(form.DateTimePicker2.minDate + c.startDateValue);

    const std::vector<DrawRecord> records = readHistory(folder.path());
    form.DateTimePicker1.setDate(checkDate(c, records));

    for (std::size_t i = 0; i < c.tipBytes.size(); ++i) {
        const int tip = 1 + static_cast<int>(i / kCellsPerTip);
        const int position = 1 + static_cast<int>(i % kCellsPerTip);
        form.Edit1Change(tip, position, std::to_string(c.tipBytes[i] % 50));
    }

    const std::uint16_t ops = c.operations;
    if (ops & kFrequency) run([&] { form.SpeedButton2Click(); });
    if (ops & kGroups) {
        run([&] { form.Button2Click(); });
        run([&] { form.Button3Click(); });
        run([&] { form.Button4Click(); });
    }
    if (ops & kOverdue) run([&] { form.Button5Click(); });
    if (ops & kSums) run([&] { form.SpeedButton9Click(); });
    if (ops & kTipDistribution) run([&] { form.Button6Click(); });
    if (ops & kSelectByDate) run([&] { form.SpeedButton5Click(); });
    if (ops & kStepping) {
        for (int i = 0; i < (c.steps & 0x0F); ++i)
            run([&] { form.SpeedButton6Click(); });
        for (int i = 0; i < (c.steps >> 4); ++i)
            run([&] { form.SpeedButton7Click(); });
    }
    if (ops & kSheetCheck) {
        form.sortieren = true;
        run([&] { form.Komplettcheck(); });
    }
    if (ops & kGenerator) {
        // A short run: a few thousand candidates at most, so each input stays fast. The big
        // budget reaches the points where the run loosens its limits.
        form.upDown[kRunLimitSpin].setPosition(1);
        form.UpDown7Changing();
        form.LaufMax = (ops & kBigBudget) ? 20000 + c.laufMax % 1024 : 1 + c.laufMax % 4000;
        form.random.setState(c.seed);
        run([&] { form.Label28Click(); });
    }
    if (ops & kSearch) {
        const int threshold = static_cast<std::int8_t>(c.threshold);
        ui.textAnswers.push_back(threshold == -128 ? std::string("sechs")
                                                   : std::to_string(threshold));
        run([&] { form.SpeedButton4Click(); });
    }
    if (ops & kEntry) {
        ui.drawEntryScript = [&](TForm3& dialog) {
            if (c.entry & 0x40) dialog.DateTimePicker1.date += static_cast<std::int8_t>(c.seed);
            if (c.entry & 0x20) dialog.UpDown[1].setPosition(c.entry % 46);
            return (c.entry & 0x80) != 0;
        };
        run([&] { form.BitBtn8Click(); });
    }
    if (ops & kDelete) run([&] { form.BitBtn4Click(); });
    if (ops & kPrintout) run([&] { form.BitBtn7Click(); });
    if (ops & kExport) {
        ui.saveAnswers.push_back(folder.path() + "export.txt");
        run([&] { form.BitBtn3Click(); });
    }

    fuzz::checkSheet(form.tips);
    FUZZ_CHECK(ui.busyDepth == 0);
    // Only the draw entry and the delete change the history file.
    if (!(ops & (kEntry | kDelete)) && !historyBytes.empty()) {
        const std::vector<std::uint8_t> after = folder.read(kZahlenFile);
        FUZZ_CHECK(after.size() == historyBytes.size());
    }
    return 0;
}
