/*
 * Writes each record dated on or after fromDate as one CR LF line of its date and eight number
 * bytes; the negated test also skips a NaN date.
 */
#include "history/HistoryExport.h"

#include "common/DateSerial.h"

namespace varo {

std::string exportText(const std::vector<DrawRecord>& records, double fromDate) {
    std::string text;
    for (const DrawRecord& record : records) {
        if (!(record.Datum >= fromDate)) continue;
        text += formatShortDate(record.Datum);
        for (int i = 1; i <= 8; ++i)
            text += "," + std::to_string(record.numberByte(i));
        text += ";\r\n";
    }
    return text;
}

}  // namespace varo
