/*
 * Checks TForm3, the dialog for entering a draw: its design values, presetFrom loading a stored
 * DrawRecord into the date picker and up-downs, and drawRecord turning the dialog's state back
 * into a record with clamped bytes and a whole-day date.
 */
#include "app/TForm3.h"

#include <gtest/gtest.h>

#include "common/DateSerial.h"
#include "support/HistoryFixture.h"

namespace varo {
namespace {

using test::draw;

TEST(TForm3Test, DesignValues) {
    const TForm3 dialog;
    EXPECT_EQ(dialog.Caption, "Zahlen der Ziehung eingeben");
    EXPECT_EQ(dialog.DateTimePicker1.date, dateFromCivil(2002, 7, 9));
    // Up-downs 1 to 7 share the range 1 to 45 and start at its top; the eighth counts up to 10.
    for (std::size_t i = 1; i <= 7; ++i) {
        EXPECT_EQ(dialog.UpDown[i].position, 45);
        EXPECT_EQ(dialog.UpDown[i].minimum, 1);
        EXPECT_EQ(dialog.UpDown[i].maximum, 45);
    }
    EXPECT_EQ(dialog.UpDown[8].position, 10);
    EXPECT_EQ(dialog.UpDown[8].maximum, 10);
    EXPECT_TRUE(dialog.Edit8Visible);
}

TEST(TForm3Test, PresetFromTheLastDrawHidesTheEighthByte) {
    TForm3 dialog;
    dialog.presetFrom(draw(dateFromCivil(2022, 10, 2), {12, 5, 40, 5, 33, 1, 9, 4}));
    EXPECT_EQ(dialog.DateTimePicker1.date, dateFromCivil(2022, 10, 2));
    // Element 0 is a placeholder so expected[i] lines up with the one-based UpDown[i].
    const int expected[] = {0, 12, 5, 40, 5, 33, 1, 9, 4};
    for (std::size_t i = 1; i <= 8; ++i)
        EXPECT_EQ(dialog.UpDown[i].position, expected[i]) << i;
    EXPECT_FALSE(dialog.Label2Visible);
    EXPECT_FALSE(dialog.Edit8Visible);
    EXPECT_FALSE(dialog.UpDown8Visible);
    // drawRecord sorts only the first six: 12 5 40 5 33 1 becomes 1 5 5 12 33 40, the duplicate 5
    // kept, while 9 and 4 stay in place.
    EXPECT_EQ(dialog.drawRecord(), draw(dateFromCivil(2022, 10, 2), {1, 5, 5, 12, 33, 40, 9, 4}));
}

TEST(TForm3Test, BytesOutsideTheirRangesComeToTheNearestBound) {
    struct Case {
        std::uint8_t eighth;
        std::uint8_t stored;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{10, 10}, Case{11, 10}, Case{255, 10}}) {
        TForm3 dialog;
        // Each byte is clamped: 0 and 46 among the six become 1 and 45, so the sorted six are 1 1
        // 2 3 4 45; 200 becomes 45; the eighth comes to 1 to 10.
        dialog.presetFrom(draw(30000, {0, 46, 1, 2, 3, 4, 200, c.eighth}));
        EXPECT_EQ(dialog.drawRecord(), draw(30000, {1, 1, 2, 3, 4, 45, 45, c.stored}))
            << int{c.eighth};
    }
}

TEST(TForm3Test, APickerDateWithATimeOfDayStoresTheWholeDay) {
    TForm3 dialog;
    dialog.DateTimePicker1.date = 44836.75;
    // The fraction .75 is a time of day and is dropped.
    EXPECT_EQ(dialog.drawRecord().Datum, 44836.0);
    // A damaged stored date leaves the design date.
    dialog = TForm3();
    dialog.presetFrom(draw(1e300, {1, 2, 3, 4, 5, 6, 7, 1}));
    EXPECT_EQ(dialog.DateTimePicker1.date, dateFromCivil(2002, 7, 9));
}

}  // namespace
}  // namespace varo
