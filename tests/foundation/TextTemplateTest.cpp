/*
 * Pins down how formatTemplate fills printf-like conversions from a list of typed values. A
 * conversion it accepts takes the next unused value when the kinds match; one it does not accept,
 * or has no fitting value for, is copied to the result as written. Values left over are ignored.
 * The checks compare the whole result string, so a lost character shows as well as a wrong value.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "foundation/TextTemplate.h"

namespace {

TEST(TextTemplateTest, FillsMatchingConversionsInOrder) {
    EXPECT_EQ(formatTemplate("Hello, %s", {"Ann"}), "Hello, Ann");
    EXPECT_EQ(formatTemplate("%s scored %d of %i (%u%%)", {"Bo", 7, 10, 70u}), "Bo scored 7 of 10 (70%)");
    // 9000000000 needs more than 32 bits, so %d has to print the full 64-bit value without any
    // length modifier.
    EXPECT_EQ(formatTemplate("%d %d", {INT_MIN, int64_t{9000000000}}), "-2147483648 9000000000");
    EXPECT_EQ(formatTemplate("no conversions", {"unused", 1}), "no conversions");
    EXPECT_EQ(formatTemplate("", {}), "");
}

TEST(TextTemplateTest, FlagsAndWidth) {
    // The sign counts towards the width and comes before the zeros: %05d with -42 gives -0042.
    EXPECT_EQ(formatTemplate("[%5d|%-5d|%05d|%+d|% d|%+u]", {42, 42, -42, 7, 7, 7}),
              "[   42|42   |-0042|+7| 7|7]");
    EXPECT_EQ(formatTemplate("[%6s|%-6s|%2s]", {"ab", "ab", "long"}), "[    ab|ab    |long]");
}

TEST(TextTemplateTest, HostileTemplatesAreWrittenLiterally) {
    struct Case {
        const char* tmpl;
        const char* expected;
    };
    // Each with the values "Ann" and 5, in that order.
    const Case cases[] = {
        {"%s has %d and %d more", "Ann has 5 and %d more"},  // no value left
        {"%d then %s", "%d then Ann"},                       // wrong kind: the value waits for its conversion
        {"%n%s", "%nAnn"},
        {"%x %s %x", "%x Ann %x"},
        {"%s %s", "Ann %s"},
        {"%s %f %d", "Ann %f 5"},
        {"%s %.2d", "Ann %.2d"},
        {"%s %ld", "Ann %ld"},
        {"%s %p %c", "Ann %p %c"},
        {"%s %1234d", "Ann %1234d"},  // width past three digits
        {"%s %5", "Ann %5"},
        {"%s %-", "Ann %-"},
        {"100%", "100%"},
        {"%", "%"},
        {"%s%", "Ann%"},
        {"%%s %s", "%s Ann"},
        {"%5%s", "%5Ann"},
        {"%s %*d", "Ann %*d"},
        {"%s %1$s", "Ann %1$s"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatTemplate(c.tmpl, {"Ann", 5}), c.expected) << c.tmpl;
}

TEST(TextTemplateTest, UnsignedTakesNoNegativeNumber) {
    // The refused -3 stays unused, so the following %d still gets it.
    EXPECT_EQ(formatTemplate("%u/%d", {-3}), "%u/-3");
}

TEST(TextTemplateTest, TextValuesAreNeverReadAsTemplates) {
    EXPECT_EQ(formatTemplate("%s!", {"%s %n %d"}), "%s %n %d!");
    // The explicit length 3 keeps the zero byte, where a plain literal would end after "a".
    EXPECT_EQ(formatTemplate("%s", {std::string("a\0b", 3)}), std::string("a\0b", 3));
}

}  // namespace
