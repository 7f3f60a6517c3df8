#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/DrawRecord.h"

namespace varo {

// One row of the list of stored draws: a stored draw, or weeks without one.
struct DrawListRow {
    enum class Kind : std::uint8_t { Draw, Gap };

    Kind kind = Kind::Draw;
    // Draw: the record's index in file order. Gap: the index of the stored draw after it.
    std::size_t record = 0;
    // Draw: the record's date. Gap: the first missing week the row stands for.
    double date = 0.0;
    // Gap: how many missing weeks the row stands for; 1 for a row of its own.
    std::int64_t weeks = 0;
};

// The stored draws as a list to look through: the last record first, which is the newest
// draw in a history kept in date order, with the weeks between two stored draws that have
// none. Built in one pass over the records; the texts are made when a row is shown.
//
// Draws are weekly, mostly on Sundays, in parts of the history on Saturdays or Wednesdays.
// After a stored draw on day d the weeks d + 7, d + 14, ... are due. Such a week is missing
// when the next stored draw comes more than four days after it: a draw moved to a later
// weekday of its week (Saturday to Sunday, Wednesday to Sunday) leaves no gap. Up to
// kMaxGapRows missing weeks in a row get a row each, newest first; a longer run is one row
// that counts its weeks, so that years left out still take a single row. A record whose date
// is no calendar day (a damaged record) is listed as it is, with no gap beside it.
class DrawListing {
  public:
    // The columns: the date with its weekday, the six numbers, the bonus number, the eighth
    // byte and the sum of the six numbers.
    static constexpr int kDateColumn = 0;
    static constexpr int kBonusColumn = 7;
    static constexpr int kEighthColumn = 8;
    static constexpr int kSumColumn = 9;
    static constexpr int kColumnCount = 10;
    // A gap row's text stands in the column of the first number.
    static constexpr int kGapTextColumn = 1;

    static constexpr std::int64_t kMaxGapRows = 8;

    explicit DrawListing(std::vector<DrawRecord> records);

    const std::vector<DrawRecord>& records() const { return records_; }
    std::size_t rowCount() const { return rows_.size(); }
    const DrawListRow& row(std::size_t index) const { return rows_[index]; }

    // The text of a cell; empty for a row or column out of range.
    std::string text(std::size_t row, int column) const;

    // The row of a record; nothing for an index beyond the records.
    std::optional<std::size_t> rowOfRecord(std::size_t record) const;

    // The row whose date lies nearest the day: a stored draw, or a missing week (a day within
    // the weeks of a counted gap lies on it). A draw wins a tie over a gap, a newer row over an
    // older one. Rows without a calendar date are never found; nothing for an empty list.
    std::optional<std::size_t> rowNearest(double day) const;

    // All weeks without a stored draw, counted or not.
    std::int64_t missingWeeks() const { return missingWeeks_; }

    // One line on the list as a whole: "3.300 Ziehungen gespeichert, 2 Wochen ohne Ziehung".
    std::string summary() const;

  private:
    std::vector<DrawRecord> records_;
    std::vector<DrawListRow> rows_;
    std::vector<std::size_t> recordRows_;  // the row of each record
    std::int64_t missingWeeks_ = 0;
};

// "So 06.11.2022": the weekday's abbreviation and the date; "?? ??.??.????" for no calendar day.
std::string listedDate(double date);

// A day typed the German way: "6.11.2022", "06.11.22", "061122", "06112022", or as
// "2022-11-06". A two-digit year from 50 on is in the 1900s, below 50 in the 2000s. Nothing for
// anything else, a day the month does not have included.
std::optional<double> typedDate(std::string_view text);

// The weeks missing between two stored draws as the list counts them: 0 unless both are
// calendar days.
std::int64_t missingWeeksBetween(double earlier, double later);

}  // namespace varo
