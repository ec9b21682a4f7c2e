/*
 * Checks that escapeForLog turns control characters, backslashes and bytes that are not valid
 * UTF-8 into \xNN and leaves other text alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/LogText.h"

TEST(LogText, ControlCharactersAndStrayBytesAreEscapedTheRestStays) {
    struct Case {
        std::string text;
        std::string logged;
    };
    // The backslash is escaped too, so a literal "\x07" in the input cannot look like an escaped
    // byte. C2 85 is well-formed UTF-8 but encodes a control character, so both bytes are escaped,
    // while C2 A0 stays.
    const Case cases[] = {
        {"price_a", "price_a"},
        {"a b=c#d", "a b=c#d"},
        {"\x1b[2J", "\\x1B[2J"},
        {"bell\x07", "bell\\x07"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"tab\tcr\rlf\n", "tab\\x09cr\\x0Dlf\\x0A"},
        {"del\x7f", "del\\x7F"},
        {"back\\slash", "back\\x5Cslash"},
        {"\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80", "\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80"},
        {"csi\x9b", "csi\\x9B"},
        {"nel\xc2\x85", "nel\\xC2\\x85"},
        {"nbsp\xc2\xa0", "nbsp\xc2\xa0"},
        {"cut\xe2\x82", "cut\\xE2\\x82"},
        {"overlong\xc0\xaf", "overlong\\xC0\\xAF"},
        {"surrogate\xed\xa0\x80", "surrogate\\xED\\xA0\\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(escapeForLog(c.text), c.logged) << c.logged;
}
