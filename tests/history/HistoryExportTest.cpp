/*
 * Checks exportText: one line per record dated on or after the start, in stored order, written as
 * dd.mm.yyyy and the eight values joined by commas, ended by ";\r\n". A start half a day before a
 * draw still takes that draw, and a start past the last draw gives empty text.
 */
#include "history/HistoryExport.h"

#include <gtest/gtest.h>

#include "common/DateSerial.h"
#include "support/HistoryFixture.h"

namespace varo {
namespace {

using test::draw;

TEST(HistoryExportTest, OneLinePerDrawFromTheDateOnInFileOrder) {
    const double day = dateFromCivil(2022, 11, 6);
    const std::vector<DrawRecord> records = {
        draw(day - 7, {1, 2, 3, 4, 5, 6, 7, 0}),
        draw(day, {4, 11, 19, 26, 38, 42, 7, 10}),
        draw(day + 7, {45, 44, 43, 42, 41, 40, 39, 255}),
    };
    const std::string later =
        "06.11.2022,4,11,19,26,38,42,7,10;\r\n"
        "13.11.2022,45,44,43,42,41,40,39,255;\r\n";
    EXPECT_EQ(exportText(records, day), later);
    EXPECT_EQ(exportText(records, day - 0.5), later);
    EXPECT_EQ(exportText(records, day - 7), "30.10.2022,1,2,3,4,5,6,7,0;\r\n" + later);
    EXPECT_EQ(exportText(records, day + 8), "");
}

}  // namespace
}  // namespace varo
