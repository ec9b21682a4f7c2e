#include "foundation/LogText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

TEST(LogTextTest, ControlCharactersAreEscapedForALogLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"mana200", "mana200"},
        {"a\nb\r", "a\\x0Ab\\x0D"},
        {std::string("\0\x7F\t", 3), "\\x00\\x7F\\x09"},
        {"\xC3\xA9 ok", "\xC3\xA9 ok"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(escapeControlCharacters(text), shown) << shown;
}
