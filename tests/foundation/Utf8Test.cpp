/*
 * Checks the UTF-8 helpers: splitting text into characters, converting UTF-16 into a bounded
 * buffer, and replacing bytes that are not well formed. The converter is tested through its
 * pointer interface, where the moved source and target pointers tell how far it got, and through
 * utf16ToUtf8, which takes zero-terminated text and converts the terminator as well. In both forms
 * a character is written whole or not at all, and the result code names the reason for stopping.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/Utf8.h"

namespace {

TEST(Utf8SequenceTest, LengthFromLeadByte) {
    struct Case {
        unsigned char lead;
        int length;
    };
    // The stray continuation bytes 0x80 and 0xBF and the bytes 0xFD to 0xFF give 1 and not 0, so a
    // loop that steps by this length still moves forward on broken text. Leads from 0xF8 to 0xFC
    // give 5 or 6, more than the four bytes that present-day UTF-8 allows.
    const Case cases[] = {
        {0x00, 1}, {0x41, 1}, {0x7F, 1}, {0x80, 1}, {0xBF, 1}, {0xC0, 2}, {0xC3, 2},
        {0xDF, 2}, {0xE0, 3}, {0xE2, 3}, {0xEF, 3}, {0xF0, 4}, {0xF7, 4}, {0xF8, 5},
        {0xFB, 5}, {0xFC, 6}, {0xFD, 1}, {0xFE, 1}, {0xFF, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8SequenceLength(c.lead), c.length) << int(c.lead);
}

TEST(Utf8SequenceTest, CollectCharacters) {
    CharacterSet set;
    Utf8CollectCharacters(set, "banana");
    EXPECT_EQ(set, (CharacterSet{"a", "b", "n"}));
    EXPECT_EQ(joinCharacterSet(set), "abn");

    set.clear();
    // The literal is split before "a" because a hex escape takes in all hex digits that follow it,
    // and "a" is one.
    Utf8CollectCharacters(set,
                          "\xC3\xA9z\xE2\x82\xAC"
                          "a\xC3\xA9");
    // Collecting adds to the set without clearing it. Both characters are already there, so the
    // size stays at four.
    Utf8CollectCharacters(set, "za");
    EXPECT_EQ(set.size(), 4u);
    // The joined text follows the byte order of the characters, not the order in which they were
    // met: "z" came before "a" in the input.
    EXPECT_EQ(joinCharacterSet(set), "az\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(joinCharacterSet({}), "");
}

TEST(Utf8SequenceTest, SequencesCutShortByTheEndStayInside) {
    struct Case {
        std::string text;
        CharacterSet expected;
    };
    // A lead byte may ask for more than the text still has: 0xFC stands for six bytes, but only
    // two are left, so those two form the last character.
    const Case cases[] = {
        {"a\xE2\x82", {"a", "\xE2\x82"}},
        {"\xFC\x80", {"\xFC\x80"}},
        {"\xF0", {"\xF0"}},
        {"\x80\xBF\xFF", {"\x80", "\xBF", "\xFF"}},
        {"\xC3"
         "A",
         {"\xC3"
          "A"}},  // the lead byte decides the length, continuation or not
    };
    for (const Case& c : cases) {
        // A heap copy of exactly the text's bytes, so a read past the end is caught by the sanitizer.
        std::vector<char> bytes(c.text.begin(), c.text.end());
        CharacterSet set;
        Utf8CollectCharacters(set, std::string(bytes.data(), bytes.size()));
        EXPECT_EQ(set, c.expected);
    }
}

struct ConversionCase {
    const char* name;
    std::u16string source;
    size_t capacity;
    Utf16ConversionResult result;
    std::string bytes;  // what the target holds
    size_t unitsUsed;   // how far the source advanced
};

class Utf16ConversionTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(Utf16ConversionTest, Converts) {
    const ConversionCase& c = GetParam();
    std::vector<char16_t> units(c.source.begin(), c.source.end());
    // The extra byte lies just behind the capacity given to the converter and keeps its '#' unless
    // the converter writes too far. It also keeps data() usable when the capacity is 0.
    std::vector<char> target(c.capacity + 1, '#');
    // Both pointers are passed by address and moved by the converter, so the differences from the
    // start give the units used and the bytes written.
    const char16_t* source = units.data();
    char* out = target.data();
    Utf16ConversionResult result =
        convertUtf16ToUtf8(&source, units.data() + units.size(), &out, target.data() + c.capacity);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(std::string(target.data(), out), c.bytes);
    EXPECT_EQ(static_cast<size_t>(source - units.data()), c.unitsUsed);
    EXPECT_EQ(target[c.capacity], '#');  // nothing written past the end
}

// A high surrogate at the very end gives sourceExhausted, since its partner could still follow;
// one followed by anything but a low surrogate gives sourceIllegal. On each failure the source
// stays at the start of the character that failed. In "lastCharTooBig", "a" takes one of three
// bytes, the euro sign needs three, and the two left over stay unwritten.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf16ConversionTest,
    testing::Values(
        ConversionCase{"empty", u"", 0, Utf16ConversionResult::ok, "", 0},
        ConversionCase{"ascii", u"Az", 8, Utf16ConversionResult::ok, "Az", 2},
        ConversionCase{"twoBytes", u"\u00E9\u07FF", 8, Utf16ConversionResult::ok, "\xC3\xA9\xDF\xBF", 2},
        ConversionCase{"threeBytes", u"\u0800\u20AC\uFFFF", 9, Utf16ConversionResult::ok,
                       "\xE0\xA0\x80\xE2\x82\xAC\xEF\xBF\xBF", 3},
        ConversionCase{"pair", u"\U0001F600", 4, Utf16ConversionResult::ok, "\xF0\x9F\x98\x80", 2},
        ConversionCase{"highestPair", u"\U0010FFFF", 4, Utf16ConversionResult::ok, "\xF4\x8F\xBF\xBF", 2},
        ConversionCase{"lowAlone", std::u16string{u'a', 0xDC00, u'b'}, 8,
                       Utf16ConversionResult::sourceIllegal, "a", 1},
        ConversionCase{"highThenNoLow", std::u16string{u'a', 0xD800, u'b'}, 8,
                       Utf16ConversionResult::sourceIllegal, "a", 1},
        ConversionCase{"highThenHigh", std::u16string{0xD800, 0xD800, 0xDC00}, 8,
                       Utf16ConversionResult::sourceIllegal, "", 0},
        ConversionCase{"highLast", std::u16string{u'a', 0xDBFF}, 8, Utf16ConversionResult::sourceExhausted,
                       "a", 1},
        ConversionCase{"lastCharTooBig", u"a\u20AC", 3, Utf16ConversionResult::targetExhausted, "a", 1},
        ConversionCase{"pairTooBig", u"\u00E9\U0001F600", 5, Utf16ConversionResult::targetExhausted,
                       "\xC3\xA9", 1},
        ConversionCase{"noRoom", u"a", 0, Utf16ConversionResult::targetExhausted, "", 0},
        ConversionCase{"exactFit", u"a\u20AC", 4, Utf16ConversionResult::ok, "a\xE2\x82\xAC", 2}),
    [](const testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.name); });

TEST(Utf16ToUtf8Test, ConvertsTheTerminatorToo) {
    const char16_t path[] = u"/home/\u00E9l\u00E8ve/\U0001F600.txt";
    char buffer[64];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(utf16ToUtf8(path, buffer, sizeof buffer), Utf16ConversionResult::ok);
    EXPECT_STREQ(buffer, "/home/\xC3\xA9l\xC3\xA8ve/\xF0\x9F\x98\x80.txt");

    // Empty text still needs one byte, for the terminator.
    char tiny[1] = {'#'};
    EXPECT_EQ(utf16ToUtf8(u"", tiny, 1), Utf16ConversionResult::ok);
    EXPECT_EQ(tiny[0], '\0');
}

TEST(Utf16ToUtf8Test, SmallBufferHoldsWholeCharactersOnly) {
    // The entry routine's way: zero-fill, pass one byte less than the size.
    char buffer[6] = {};
    // Five bytes are offered, and "ab" with the three-byte euro sign fills them all. The result is
    // targetExhausted although the visible text is complete; the untouched sixth byte, zero from
    // the start, ends the string.
    EXPECT_EQ(utf16ToUtf8(u"ab\u20AC", buffer, sizeof buffer - 1), Utf16ConversionResult::targetExhausted);
    EXPECT_STREQ(buffer, "ab\xE2\x82\xAC");  // the terminator did not fit
    char smaller[5] = {};
    // With four bytes offered only two remain after "ab", so the euro sign is left out completely.
    EXPECT_EQ(utf16ToUtf8(u"ab\u20AC", smaller, sizeof smaller - 1), Utf16ConversionResult::targetExhausted);
    EXPECT_STREQ(smaller, "ab");
    const char16_t lone[] = {u'x', 0xDC01, 0};
    char out[8] = {};
    EXPECT_EQ(utf16ToUtf8(lone, out, sizeof out), Utf16ConversionResult::sourceIllegal);
    EXPECT_STREQ(out, "x");
}

}  // namespace

// The return value tells whether the text was changed. Each bad byte gets its own replacement
// character, so a sequence cut after two bytes yields two of them, while a valid byte after a bad
// lead, such as 0x01 after 0xD0, is kept.
TEST(KeepWellFormedUtf8, StrayBytesBecomeReplacementCharacters) {
    struct Case {
        std::string in;
        std::string out;
        bool changed;
    } cases[] = {
        {"plain", "plain", false},
        {"gr\xC3\xBCn", "gr\xC3\xBCn", false},
        {"a\xFFz", "a\xEF\xBF\xBDz", true},
        {"cut\xE2\x82", "cut\xEF\xBF\xBD\xEF\xBF\xBD", true},
        {"\xD0\x01", "\xEF\xBF\xBD\x01", true},
        {"\x80", "\xEF\xBF\xBD", true},
        {"", "", false},
    };
    for (Case c : cases) {
        std::string text = c.in;
        EXPECT_EQ(keepWellFormedUtf8(text), c.changed) << c.in;
        EXPECT_EQ(text, c.out) << c.in;
    }
}
