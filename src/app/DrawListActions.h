#pragma once

#include <cstddef>

namespace varo {

class TForm1;

// What the list of stored draws does through the main window: a listed draw becomes the
// current draw and the tips are checked against it, or it is deleted with the window's
// "Löschen". The record is named by its index in file order and its date as listed.

// A draw of a calendar day is chosen the way the check date and the magnifier choose it: the
// day goes into the date field and the magnifier's handler runs. When that lands on another
// record (an earlier record of the same day, a history out of date order) or the date is no
// calendar day, the record is reached by one step back from the record after it. False when
// the record still is not the current draw; the history has then changed since it was listed.
bool checkListedDraw(TForm1& form, std::size_t record, double date);

// Chooses the draw as checkListedDraw does, then runs the window's "Löschen", which asks before
// it deletes the draw of the current date. False when the draw could not be chosen: nothing is
// asked and nothing deleted then.
bool deleteListedDraw(TForm1& form, std::size_t record, double date);

}  // namespace varo
