#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

namespace varo {

// A spin box (an up-down control bound to an edit field): a position within a range.
struct SpinBox {
    int position = 0;
    int minimum = 0;
    int maximum = 0;

    // Positions outside the range are brought to the nearest bound.
    void setPosition(int value) { position = std::clamp(value, minimum, maximum); }
};

// A date picker with its earliest selectable date.
struct DatePicker {
    double date = 0.0;
    double minDate = 0.0;

    // A date before the earliest selectable date is refused.
    bool setDate(double value) {
        if (value < minDate) return false;
        date = value;
        return true;
    }
};

inline constexpr std::size_t kCheckBoxCount = 18;  // CheckBox1..CheckBox18
inline constexpr std::size_t kSpinBoxCount = 8;    // UpDown1..UpDown8

// The option check boxes by component number: CheckBoxN is checkBox[N]. The numbers are
// the settings' value names ("Chekcbox3") and the window's bindings; readers use the names.
inline constexpr std::size_t kPreferPairsCheck = 1;        // frequent pairs
inline constexpr std::size_t kPreferFrequentCheck = 2;     // often drawn numbers
inline constexpr std::size_t kLimitOverlapCheck = 3;       // matches with other tips
inline constexpr std::size_t kLimitLastDrawCheck = 4;      // numbers of the last draw
inline constexpr std::size_t kLimitDrawBeforeCheck = 5;    // numbers of the draw before
inline constexpr std::size_t kPreferTriplesCheck = 6;      // frequent triples
inline constexpr std::size_t kPreferQuadruplesCheck = 7;   // frequent quadruples
inline constexpr std::size_t kForcedPairCheck = 8;         // one pair per tip
inline constexpr std::size_t kHistoryTestCheck = 9;        // no match with a past draw
inline constexpr std::size_t kPreferOverdueCheck = 10;     // longest overdue numbers
inline constexpr std::size_t kRarestPairsCheck = 11;       // "seltensten" pairs
inline constexpr std::size_t kRarestTriplesCheck = 12;     // "seltensten" triples
inline constexpr std::size_t kRarestQuadruplesCheck = 13;  // "seltensten" quadruples
inline constexpr std::size_t kPreferRareCheck = 14;        // rarely drawn numbers
inline constexpr std::size_t kOnlyPreferredCheck = 15;     // only preferred numbers
inline constexpr std::size_t kSundayDrawsCheck = 16;       // hidden weekday filter
inline constexpr std::size_t kWednesdayDrawsCheck = 17;    // hidden weekday filter
inline constexpr std::size_t kNoRunOfThreeCheck = 18;      // no three in a row

// The spin boxes by component number: UpDownN is upDown[N].
inline constexpr std::size_t kSumFromSpin = 1;        // lowest sum of a tip
inline constexpr std::size_t kSumToSpin = 2;          // highest sum of a tip
inline constexpr std::size_t kMaxOverlapSpin = 3;     // with CheckBox3
inline constexpr std::size_t kMaxLastDrawSpin = 4;    // with CheckBox4
inline constexpr std::size_t kMaxDrawBeforeSpin = 5;  // with CheckBox5
inline constexpr std::size_t kHistoryMatchSpin = 6;   // match size of the history test
inline constexpr std::size_t kRunLimitSpin = 7;       // computation runs in thousands
inline constexpr std::size_t kTipCountSpin = 8;       // number of tips to compute

// The option check boxes and the spin boxes, each by its component's number; index 0 is
// unused.
using CheckBoxes = std::array<bool, kCheckBoxCount + 1>;
using SpinBoxes = std::array<SpinBox, kSpinBoxCount + 1>;

// The option check boxes as the window is designed. CheckBox16 and CheckBox17 are the
// hidden weekday options.
inline CheckBoxes designCheckBoxes() {
    CheckBoxes checked{};
    for (std::size_t n : {2, 3, 4, 5, 8, 9, 10, 14, 16, 18})
        checked[n] = true;
    return checked;
}

// The spin boxes with their design positions and ranges.
inline SpinBoxes designSpinBoxes() {
    return {{{},
             {100, 21, 279},
             {180, 21, 279},
             {3, 0, 5},
             {0, 0, 5},
             {0, 0, 5},
             {5, 3, 6},
             {100, 1, 10000},
             {12, 1, 12}}};
}

}  // namespace varo
