/*
 * Checks toInteger, which accepts a leading space and a minus sign but throws ConversionError for
 * letters, empty text, a trailing space or an eleven-digit number, with a message that quotes the
 * text.
 */
#include "common/ConversionError.h"

#include <gtest/gtest.h>

namespace varo {
namespace {

TEST(ConversionErrorTest, NumbersConvertAndAnythingElseNamesTheText) {
    EXPECT_EQ(toInteger("6"), 6);
    EXPECT_EQ(toInteger(" -3"), -3);
    const std::pair<const char*, const char*> failures[] = {
        {"abc", "'abc' ist kein gültiger Integerwert"},
        {"", "'' ist kein gültiger Integerwert"},
        {"6 ", "'6 ' ist kein gültiger Integerwert"},
        {"99999999999", "'99999999999' ist kein gültiger Integerwert"},
    };
    // ADD_FAILURE is reached only when toInteger returns, so any case that fails to throw is
    // reported with its text.
    for (const auto& [text, message] : failures) {
        try {
            toInteger(text);
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const ConversionError& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

}  // namespace
}  // namespace varo
