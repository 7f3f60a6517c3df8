// Links to the weekly update that the history maintenance relies on.
#include "app/TForm1.h"

namespace varo {

// The update is started by its own buttons; the rebuild joins it here once it is bound.
void TForm1::runWeeklyUpdate() {}

// Nothing holds the history between operations yet, so every rewrite may go ahead.
void TForm1::refuseWhileUpdating() {}

}  // namespace varo
