#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "app/TForm1.h"
#include "platform/SettingsStore.h"

namespace varo {

// The key the program keeps its settings under.
inline constexpr const char* kSettingsKey = "\\SOFTWARE\\Morvelt\\Varo";

// The temporary-file name the Internet page shows when none is stored.
inline constexpr const char* kDefaultFileName = "Lotto.html";
// The proxy port shown when none is stored, and whenever no proxy host is set.
inline constexpr const char* kDefaultProxyPort = "80";

enum class SettingType { Boolean, Integer, String, Date };

// What a stored value belongs to.
struct CheckBoxTarget {  // Boolean: checkBox[number]
    int number;
};
struct SpinBoxTarget {  // Integer: upDown[number].position, brought into the box's range
    int number;
};
struct TipCellTarget {  // String: a tip cell, through the cell validation
    int tip;
    int position;
};
struct IntegerTarget {  // Integer: a field of the form
    std::int32_t TForm1::*field;
};
struct WindowSizeTarget {  // Integer: the window's outer width or height
    std::int32_t TForm1::*field;
    int design;
};
struct TextTarget {  // String: a text field of the form
    std::string TForm1::*field;
};
struct DateTarget {  // Date: a date picker
    DatePicker TForm1::*field;
};
using SettingTarget = std::variant<CheckBoxTarget, SpinBoxTarget, TipCellTarget, IntegerTarget,
                                   WindowSizeTarget, TextTarget, DateTarget>;

using SettingValue = std::variant<bool, std::int32_t, std::string, double>;

// One stored value: its name in the store, the group it is read in (1 or 2, each guarded
// on its own), what it belongs to and the design value the form starts with.
struct Setting {
    std::string name;
    int group;
    SettingTarget target;
    SettingValue designValue;

    SettingType type() const;
};

// Every stored value, in the order the values are read.
const std::vector<Setting>& settingsTable();

// The value the form shows now.
SettingValue currentValue(const TForm1& form, const Setting& setting);
// Shows the value in the form: spin positions and the window size are brought into range,
// a date that no picker can show is passed over, a cell text goes through the cell's
// validation.
void applyValue(TForm1& form, const Setting& setting, const SettingValue& value);

// Reads the value as its type; throws SettingsError when it is missing or of another type.
SettingValue readSetting(SettingsStore& store, const Setting& setting);
void writeSetting(SettingsStore& store, const Setting& setting, const SettingValue& value);

// The window size is stored only while the window is in its normal state.
bool storedInState(const Setting& setting, WindowState state);

}  // namespace varo
