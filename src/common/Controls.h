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
