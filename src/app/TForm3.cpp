/*
 * Builds the draw entry dialog's state, turns its controls into a DrawRecord and checks what was
 * typed at OK. presetFrom fills the picker and spin boxes from a stored draw. drawRecord reads
 * them back, each clamped into its range. BitBtn2Click checks the edit texts before it copies them
 * into the spin boxes, so a record read after a successful OK carries the typed numbers.
 */
#include "app/TForm3.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/DateSerial.h"
#include "common/NumberText.h"
#include "common/Numbers.h"

namespace varo {

double drawEntryEarliestDate() {
    return dateFromCivil(1900, 1, 1);
}

double drawEntryLatestDate() {
    return dateFromCivil(9999, 12, 31);
}

TForm3::TForm3() {
    DateTimePicker1 = {dateFromCivil(2002, 7, 9), drawEntryEarliestDate()};
    for (std::size_t i = 1; i <= 7; ++i)
        UpDown[i] = {kHighestNumber, 1, kHighestNumber};
    UpDown[8] = {10, 1, 10};
}

void TForm3::presetFrom(const DrawRecord& last) {
    // A date the picker cannot show (a damaged record) leaves the design date.
    if (last.Datum <= drawEntryLatestDate()) DateTimePicker1.setDate(std::floor(last.Datum));
    // A byte outside its box's range is brought to the nearest bound, as the spin box itself
    // does: a carried eighth byte of 0 is entered as 1.
    for (int i = 1; i <= 8; ++i)
        UpDown[static_cast<std::size_t>(i)].setPosition(last.numberByte(i));
    Label2Visible = false;
    Edit8Visible = false;
    UpDown8Visible = false;
}

DrawRecord TForm3::drawRecord() const {
    DrawRecord record;
    const double day = DateTimePicker1.date;
    // std::clamp returns a NaN unchanged, so NaN is mapped to the earliest date first. Any other
    // day is clamped into the picker's range and cut to its whole day: 12.75 becomes 12.
    record.Datum =
        std::isnan(day)
            ? drawEntryEarliestDate()
            : std::floor(std::clamp(day, drawEntryEarliestDate(), drawEntryLatestDate()));
    std::array<int, 7> number{};  // 1-based
    // Clamped again so that a position set outside its bounds still gives an in-range byte before
    // the narrowing cast.
    for (std::size_t i = 1; i <= 6; ++i)
        number[i] = std::clamp(UpDown[i].position, UpDown[i].minimum, UpDown[i].maximum);
    // Exchange sort; equal numbers stay, the bonus number is not compared with them.
    for (std::size_t a = 1; a <= 6; ++a)
        for (std::size_t i = a; i <= 6; ++i)
            if (number[i] < number[a]) std::swap(number[i], number[a]);
    for (std::size_t i = 1; i <= 6; ++i)
        record.Zahlen[i - 1] = static_cast<std::uint8_t>(number[i]);
    record.Zusatzzahl = static_cast<std::uint8_t>(
        std::clamp(UpDown[7].position, UpDown[7].minimum, UpDown[7].maximum));
    record.Superzahl = static_cast<std::uint8_t>(
        std::clamp(UpDown[8].position, UpDown[8].minimum, UpDown[8].maximum));
    return record;
}

namespace {

std::string fieldName(std::size_t field) {
    return field == 7 ? "Zusatzzahl" : std::to_string(field) + ". Zahl";
}

}  // namespace

bool TForm3::BitBtn2Click() {
    ErrorText.clear();
    ErrorField = 0;
    std::array<int, 8> number{};  // 1-based: the six numbers and the bonus number
    for (std::size_t i = 1; i <= 7; ++i) {
        // A field with no typed text is checked by its spin box's position, so an untouched box
        // passes when that position is in range.
        const std::string text = EditText[i].value_or(std::to_string(UpDown[i].position));
        const std::optional<std::int32_t> value = parseInteger(text);
        // The first field that is not a number or is out of range ends the check; later fields are
        // not looked at.
        if (!value || *value < 1 || *value > kHighestNumber) {
            ErrorField = static_cast<int>(i);
            ErrorText = "Die " + fieldName(i) + " muss eine Zahl von 1 bis 45 sein.";
            return false;
        }
        number[i] = *value;
    }
    // Pairs are tried in order, and the later field of the first equal pair is reported: an equal
    // 2nd and 4th number give ErrorField 4, and a bonus equal to the 3rd number gives 7.
    for (std::size_t i = 1; i <= 6; ++i)
        for (std::size_t j = i + 1; j <= 7; ++j)
            if (number[i] == number[j]) {
                ErrorField = static_cast<int>(j);
                ErrorText =
                    j == 7
                        ? "Die Zusatzzahl " + std::to_string(number[j]) + " ist schon die " +
                              fieldName(i) + ": Sie muss sich von den sechs Zahlen unterscheiden."
                        : "Die " + fieldName(i) + " und die " + fieldName(j) + " sind beide " +
                              std::to_string(number[i]) + ": Jede Zahl wird nur einmal gezogen.";
                return false;
            }
    // Checked only after all numbers pass, on whole days, so a draw dated latestDrawDate itself is
    // accepted.
    if (std::floor(DateTimePicker1.date) > std::floor(latestDrawDate)) {
        ErrorField = 0;
        ErrorText = "Der " + formatShortDate(DateTimePicker1.date) +
                    " liegt in der Zukunft: Eine Ziehung kann erst eingegeben werden, wenn sie "
                    "stattgefunden hat.";
        return false;
    }
    // Spin boxes change only here, after every check passed: a false return leaves them and the
    // typed texts as they were.
    for (std::size_t i = 1; i <= 7; ++i)
        UpDown[i].setPosition(number[i]);
    return true;
}

}  // namespace varo
