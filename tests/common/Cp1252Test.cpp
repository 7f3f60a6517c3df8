#include "common/Cp1252.h"

#include <gtest/gtest.h>

namespace varo {
namespace {

TEST(Cp1252Test, ConvertsTheProgramsCharactersToOneByteEach) {
    const std::pair<std::string, std::string> cases[] = {
        {"3,11,19\r\n", "3,11,19\r\n"},
        {"für", "f\xFCr"},
        {"Übereinstellung Löschen ß",
         "\xDC"
         "bereinstellung L\xF6schen \xDF"},
        {"€ – „“", "\x80 \x96 \x84\x93"},
        {"\xC2\xA0", "\xA0"},  // the first character above the controls
    };
    for (const auto& [utf8, expected] : cases)
        EXPECT_EQ(utf8ToCp1252(utf8), expected) << utf8;
}

TEST(Cp1252Test, WhatTheCodePageLacksBecomesAQuestionMark) {
    const std::pair<std::string, std::string> cases[] = {
        {"\xE2\x86\x92", "?"},      // an arrow
        {"\xF0\x9F\x98\x80", "?"},  // an emoji
        {"\xC2\x81", "?"},          // a C1 control without a byte of its own
        {"a\xFF"
         "b",
         "a?b"},                  // no UTF-8
        {"\xC3", "?"},            // cut short
        {"\xC0\xAF", "??"},       // overlong
        {"\xED\xA0\x80", "???"},  // a surrogate
        {"\xE0\x80\xAF", "???"},  // overlong in three bytes
    };
    for (const auto& [utf8, expected] : cases)
        EXPECT_EQ(utf8ToCp1252(utf8), expected);
}

}  // namespace
}  // namespace varo
