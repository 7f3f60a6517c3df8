#include "app/DrawListActions.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "app/TForm1.h"
#include "common/DateSerial.h"

namespace varo {
namespace {

bool isCurrent(const TForm1& form, std::size_t record, double date) {
    return form.current.Position >= 0 &&
           static_cast<std::size_t>(form.current.Position) == record &&
           sameDrawDate(form.current.Datum1, date);
}

}  // namespace

bool checkListedDraw(TForm1& form, std::size_t record, double date) {
    if (record >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return false;
    if (isCalendarDate(date)) {
        // Below the picker's earliest date too: the magnifier's handler takes the field as it
        // is and moves the picker to its earliest date itself.
        form.DateTimePicker1.date = std::floor(date);
        form.SpeedButton5Click();
        if (isCurrent(form, record, date)) return true;
    }
    // The step back passes over an excluded weekday: a draw without a calendar day has none.
    form.current.Position = static_cast<std::int32_t>(record) + 1;
    form.SpeedButton6Click();
    return isCurrent(form, record, date);
}

bool deleteListedDraw(TForm1& form, std::size_t record, double date) {
    if (!checkListedDraw(form, record, date)) return false;
    form.BitBtn4Click();
    return true;
}

}  // namespace varo
