/*
 * Describes every stored setting in one table built on first use: its store key, read group, the
 * form part it belongs to and its design value. The target's variant alternative decides
 * everything else. It sets the stored type through type(), and how currentValue reads the value
 * from a TForm1 and applyValue shows it there. readSetting and writeSetting move values between a
 * SettingsStore and the table by that type, and storedInState leaves the window size out unless
 * the window is in its normal state.
 */
#include "app/SettingsTable.h"

#include <algorithm>
#include <cmath>

#include "common/Controls.h"
#include "common/DateSerial.h"
#include "tipsheet/TipSheetNames.h"

namespace varo {
namespace {

// The address the hidden URLEdit holds; nothing uses it.
constexpr const char* kDefaultUrl = "https://www.example.org/auswahlwette/quoten";

// The latest date a date picker shows, 31.12.9999.
const double kLastDate = dateFromCivil(9999, 12, 31);

// Merges the lambdas into one visitor. Each std::visit below needs a lambda for every
// SettingTarget alternative, so a new alternative without one does not compile.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Spelled out for compilers without deduction for aggregates (clang before 17).
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Control numbers index the arrays directly, with no offset.
std::size_t index(int number) {
    return static_cast<std::size_t>(number);
}

// The design values come from the same designCheckBoxes and designSpinBoxes the form's constructor
// uses.
std::vector<Setting> buildTable() {
    const CheckBoxes boxes = designCheckBoxes();
    const SpinBoxes spins = designSpinBoxes();
    std::vector<Setting> table;
    // Check boxes 16 and 17 have no stored entry.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18})
        table.push_back({"Chekcbox" + std::to_string(n), 1, CheckBoxTarget{n}, boxes[index(n)]});
    table.push_back({"Land", 1, IntegerTarget{&TForm1::Land}, std::int32_t{1}});
    table.push_back({"TippTop", 1, IntegerTarget{&TForm1::TippTop}, std::int32_t{88}});
    table.push_back({"TippLeft", 1, IntegerTarget{&TForm1::TippLeft}, std::int32_t{26}});
    // Design 466 lets applyValue accept heights from 116 (466 / 4) to 4660; the width, 535, allows
    // 133 to 5350.
    table.push_back({"height", 1, WindowSizeTarget{&TForm1::windowHeight, kDesignOuterHeight},
                     std::int32_t{kDesignOuterHeight}});
    table.push_back({"width", 1, WindowSizeTarget{&TForm1::windowWidth, kDesignOuterWidth},
                     std::int32_t{kDesignOuterWidth}});
    for (int n = 1; n <= 8; ++n) {
        table.push_back({"UpDown" + std::to_string(n), 1, SpinBoxTarget{n},
                         std::int32_t{spins[index(n)].position}});
    }
    // Tip by tip, which is also the order of the cells' component numbers.
    for (int tip = 1; tip <= kTipCount; ++tip) {
        for (int position = 1; position <= kCellsPerTip; ++position) {
            table.push_back(
                {tipCellName(tip, position), 1, TipCellTarget{tip, position}, std::string()});
        }
    }
    table.push_back(
        {"FileNameEdit", 2, TextTarget{&TForm1::FileNameEdit}, std::string(kDefaultFileName)});
    table.push_back({"URLEdit", 2, TextTarget{&TForm1::URLEdit}, std::string(kDefaultUrl)});
    table.push_back({"ProxyHostEdit", 2, TextTarget{&TForm1::ProxyHostEdit}, std::string()});
    table.push_back(
        {"ProxyPortEdit", 2, TextTarget{&TForm1::ProxyPortEdit}, std::string(kDefaultProxyPort)});
    table.push_back({"DateTimePicker2", 2, DateTarget{&TForm1::DateTimePicker2}, kFirstDrawDate});
    // The results server the players of a club or a household share.
    table.push_back({"ServerURL", 2, TextTarget{&TForm1::ServerURL}, std::string(kResultsServer)});
    return table;
}

}  // namespace

// Decided by the target alone. The designValue and any stored value must hold the matching
// alternative, or the std::get calls below throw std::bad_variant_access.
SettingType Setting::type() const {
    return std::visit(Overloaded{
                          [](const CheckBoxTarget&) { return SettingType::Boolean; },
                          [](const SpinBoxTarget&) { return SettingType::Integer; },
                          [](const TipCellTarget&) { return SettingType::String; },
                          [](const IntegerTarget&) { return SettingType::Integer; },
                          [](const WindowSizeTarget&) { return SettingType::Integer; },
                          [](const TextTarget&) { return SettingType::String; },
                          [](const DateTarget&) { return SettingType::Date; },
                      },
                      target);
}

const std::vector<Setting>& settingsTable() {
    // A function-local static: built once, on the first call.
    static const std::vector<Setting> table = buildTable();
    return table;
}

SettingValue currentValue(const TForm1& form, const Setting& setting) {
    return std::visit(
        Overloaded{
            [&](const CheckBoxTarget& t) -> SettingValue { return form.checkBox[index(t.number)]; },
            [&](const SpinBoxTarget& t) -> SettingValue {
                return std::int32_t{form.upDown[index(t.number)].position};
            },
            [&](const TipCellTarget& t) -> SettingValue {
                return form.tips.cell(t.tip, t.position);
            },
            [&](const IntegerTarget& t) -> SettingValue { return form.*t.field; },
            [&](const WindowSizeTarget& t) -> SettingValue { return form.*t.field; },
            [&](const TextTarget& t) -> SettingValue { return form.*t.field; },
            [&](const DateTarget& t) -> SettingValue { return (form.*t.field).date; },
        },
        setting.target);
}

void applyValue(TForm1& form, const Setting& setting, const SettingValue& value) {
    std::visit(Overloaded{
                   [&](const CheckBoxTarget& t) {
                       // std::get throws std::bad_variant_access when the value holds another
                       // alternative than the target's type.
                       form.checkBox[index(t.number)] = std::get<bool>(value);
                   },
                   [&](const SpinBoxTarget& t) {
                       form.upDown[index(t.number)].setPosition(std::get<std::int32_t>(value));
                   },
                   [&](const TipCellTarget& t) {
                       // Going through Edit1Change puts a stored cell text through the same
                       // handling as one typed in.
                       form.Edit1Change(t.tip, t.position, std::get<std::string>(value));
                   },
                   [&](const IntegerTarget& t) { form.*t.field = std::get<std::int32_t>(value); },
                   [&](const WindowSizeTarget& t) {
                       // A size the pages cannot sensibly be scaled to is brought into range.
                       form.*t.field =
                           std::clamp(std::get<std::int32_t>(value), t.design / 4, t.design * 10);
                   },
                   [&](const TextTarget& t) { form.*t.field = std::get<std::string>(value); },
                   [&](const DateTarget& t) {
                       const double date = std::get<double>(value);
                       // NaN, infinities and dates after 31.12.9999 leave the picker unchanged.
                       if (std::isfinite(date) && date <= kLastDate) (form.*t.field).setDate(date);
                   },
               },
               setting.target);
}

SettingValue readSetting(SettingsStore& store, const Setting& setting) {
    switch (setting.type()) {
        case SettingType::Boolean:
            return store.readBool(setting.name);
        case SettingType::Integer:
            return store.readInteger(setting.name);
        case SettingType::String:
            return store.readString(setting.name);
        case SettingType::Date:
            return store.readDate(setting.name);
    }
    // Reached only with a SettingType outside the four cases.
    throw SettingsError("Ungültiger Datentyp für '" + setting.name + "'");
}

// The value must hold the alternative of the setting's type; a type outside the four cases writes
// nothing.
void writeSetting(SettingsStore& store, const Setting& setting, const SettingValue& value) {
    switch (setting.type()) {
        case SettingType::Boolean:
            store.writeBool(setting.name, std::get<bool>(value));
            return;
        case SettingType::Integer:
            store.writeInteger(setting.name, std::get<std::int32_t>(value));
            return;
        case SettingType::String:
            store.writeString(setting.name, std::get<std::string>(value));
            return;
        case SettingType::Date:
            store.writeDate(setting.name, std::get<double>(value));
            return;
    }
}

bool storedInState(const Setting& setting, WindowState state) {
    // True for every setting in the normal state. Minimized or maximized, only the two window size
    // entries are left out.
    return state == WindowState::Normal ||
           !std::holds_alternative<WindowSizeTarget>(setting.target);
}

}  // namespace varo
