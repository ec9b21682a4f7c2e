/*
 * Checks the text helpers: trimming, path joining, number readers and writers, list splitting and
 * URL query building. Most tests walk a table of inputs and expected results. Several readers
 * return a value and report through a flag whether the text was well formed, and the two are
 * checked apart. Writers are checked against fixed text and, for some, by reading their output
 * back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "foundation/StringUtils.h"

namespace {

using Pieces = std::vector<std::string>;

TEST(StringTrimTest, TrimAndCase) {
    struct Case {
        std::string in, trimmed, left, right;
    };
    // trimString strips six kinds of whitespace, but the one-sided helpers stop at anything other
    // than a blank or tab. In the third input the left one stops at the line feed, and the right
    // one changes nothing because the text ends in a carriage return. The no-break space, bytes C2
    // A0, is kept.
    const Case cases[] = {
        {"", "", "", ""},
        {"   ", "", "", ""},
        {" \t\n\v\f\r", "", "\n\v\f\r", " \t\n\v\f\r"},
        {"  a b  ", "a b", "a b  ", "  a b"},
        {"\ta\t", "a", "a\t", "\ta"},
        {"\r\nkey value\r\n", "key value", "\r\nkey value\r\n", "\r\nkey value\r\n"},
        {"\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(trimString(c.in), c.trimmed);
        std::string left = c.in;
        trimLeftBlanks(left);
        EXPECT_EQ(left, c.left);
        std::string right = c.in;
        trimRightBlanks(right);
        EXPECT_EQ(right, c.right);
    }
    // Only ASCII letters change case; the two-byte accented letter passes through as it is.
    EXPECT_EQ(toUpper("aZz09 \xC3\xA9-q"), "AZZ09 \xC3\xA9-Q");
    EXPECT_EQ(toLower("AzZ09 \xC3\x89-Q"), "azz09 \xC3\x89-q");
}

TEST(StringPathTest, JoinPath) {
    struct Case {
        const char *folder, *name, *joined;
    };
    // Slashes on both sides of the joint shrink to one, which is written even when a side is
    // empty, so an empty folder yields a leading slash.
    const Case cases[] = {
        {"a", "b", "a/b"}, {"a//", "//b", "a/b"}, {"", "b", "/b"}, {"a", "", "a/"}, {"/", "/", "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(joinPath(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
}

TEST(StringPathTest, NormalizePath) {
    struct Case {
        const char *base, *reference, *resolved;
    };
    // The file name of the base is dropped and the reference follows its folder; a leading slash
    // in the reference drops the folder too. A parent step removes the segment before it, or stays
    // in front when none is left: from data/layouts, three steps use up both folders and one
    // remains, giving ../bg.png.
    const Case cases[] = {
        {"data/layouts/menu.xml", "images/bg.png", "data/layouts/images/bg.png"},
        {"data/layouts/menu.xml", "/images/bg.png", "images/bg.png"},
        {"data/layouts/menu.xml", "../images/bg.png", "data/images/bg.png"},
        // Consecutive ".." segments climb one level each.
        {"data/layouts/menu.xml", "../../bg.png", "bg.png"},
        {"data/layouts/menu.xml", "../../../bg.png", "../bg.png"},
        {"menu.xml", "a/b/../../c", "c"},
        {"menu.xml", "../../x", "../../x"},
        {"data/layouts/menu.xml", "a/../b/../c.png", "data/layouts/c.png"},
        {"menu.xml", "a/b/../c", "a/c"},
        {"menu.xml", "b/../c", "c"},
        {"menu.xml", "a/b/..", "a"},
        {"menu.xml", "../x.png", "../x.png"},  // no folder: unchanged
        {"menu.xml", "/../x.png", "../x.png"},
        {"a/b.xml", "", "a/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(normalizePath(c.base, c.reference), c.resolved) << c.base << " + " << c.reference;
    }
}

TEST(StringReaderTest, IntegerReaders) {
    enum Kind { kInt, kUInt, kHex, kBool };
    struct Case {
        Kind kind;
        // A std::string can carry an embedded null: the 5 followed by one has length 2, and the
        // unread byte makes the reader report false.
        std::string text;
        // 64 bits hold both the signed minimum and the unsigned maximum, so one table serves the
        // four readers.
        int64_t value;
        // True when the text is empty, or when a number, after optional leading whitespace,
        // reaches to its end. 12 followed by a blank still yields 12, but false. Being out of
        // range does not clear the flag.
        bool ok;
    };
    // Values beyond the range clamp to a limit. In the unsigned readers a minus negates modulo
    // 2^32, so -1 gives 4294967295 and -4294967295 gives 1, but -4294967296 is already too large
    // and gives the maximum.
    const Case cases[] = {
        {kInt, "", 0, true},
        {kInt, " 12", 12, true},
        {kInt, "12 ", 12, false},
        {kInt, "12abc", 12, false},
        {kInt, "\t\n-7", -7, true},
        {kInt, "\v\f\r12", 12, true},
        {kInt, "+7", 7, true},
        {kInt, " ", 0, false},
        {kInt, "-", 0, false},
        {kInt, "+-1", 0, false},
        {kInt, "0x10", 0, false},
        {kInt, "2147483647", INT32_MAX, true},
        {kInt, "-2147483648", INT32_MIN, true},
        {kInt, "2147483648", INT32_MAX, true},
        {kInt, "-2147483649", INT32_MIN, true},
        {kInt, "99999999999999999999999999", INT32_MAX, true},
        {kInt, "-99999999999999999999999999x", INT32_MIN, false},
        {kInt, std::string("5\0", 2), 5, false},
        {kUInt, "", 0, true},
        {kUInt, "-1", 4294967295u, true},
        {kUInt, "-4294967295", 1, true},
        {kUInt, "4294967295", 4294967295u, true},
        {kUInt, "4294967296", 4294967295u, true},  // beyond the range: the limit, not a wrap to 0
        {kUInt, "-4294967296", 4294967295u, true},
        {kUInt, "123456789012345678901234567890", 4294967295u, true},
        {kUInt, "42 ", 42, false},
        {kHex, "ff", 255, true},
        {kHex, "0xFF", 255, true},
        {kHex, " 0Xa", 10, true},
        {kHex, "-0x1", 4294967295u, true},
        {kHex, "+0x1F", 31, true},
        {kHex, "0x", 0, false},
        {kHex, "0xg", 0, false},
        {kHex, "fg", 15, false},
        {kHex, "FFFFFFFF", 4294967295u, true},
        {kHex, "100000000", 4294967295u, true},
        {kBool, "0", 0, true},
        {kBool, "2", 1, true},
        {kBool, "yes", 0, false},
        {kBool, "true", 0, false},
        {kBool, "", 0, true},
        {kBool, "-0", 0, true},
        {kBool, "4294967296", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " text '" << c.text << "'");
        // Starts as the opposite of the expected result, so a reader that never sets the flag
        // fails the test.
        bool ok = !c.ok;
        int64_t value = 0;
        switch (c.kind) {
            case kInt:
                value = parseInt(c.text, ok);
                break;
            case kUInt:
                value = parseUInt(c.text, ok);
                break;
            case kHex:
                value = parseHexUInt(c.text, ok);
                break;
            case kBool:
                // A number other than 0 is true. 4294967296 is true because it clamps; wrapping
                // would have made it 0.
                value = parseBool(c.text, ok) ? 1 : 0;
                break;
        }
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(ok, c.ok);
    }
}

TEST(StringReaderTest, IntPairScansLikeTwoLongs) {
    struct Case {
        const char* text;
        int32_t first, second;
        bool ok;
    };
    // Success needs both numbers, and whatever follows them is ignored. A sign is enough to start
    // the second, so 5-7 reads as 5 and -7. A comma is not skipped, so 3,4 stops after the 3.
    const Case cases[] = {
        {"5 7", 5, 7, true},
        {"5 7 9", 5, 7, true},
        {"  -5\t\n+7xyz", -5, 7, true},
        {"5-7", 5, -7, true},
        {"3", 3, 0, false},
        {"3,4", 3, 0, false},
        {"", 0, 0, false},
        {"x 4", 0, 0, false},
        {"- 4", 0, 0, false},
        {"99999999999 -99999999999", INT32_MAX, INT32_MIN, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bool ok = !c.ok;
        auto [first, second] = parseIntPair(c.text, ok);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        EXPECT_EQ(ok, c.ok);
    }
}

TEST(StringReaderTest, PointsAndRectangles) {
    struct PointCase {
        const char* text;
        ofPoint point;
    };
    // One number fills both x and y, a piece that is not a number counts as 0, and a third number
    // is ignored.
    const PointCase points[] = {
        {"5", {5, 5, 0}},   {"1.5,2", {1.5f, 2, 0}}, {" -3 , 4.25 ", {-3, 4.25f, 0}},
        {"a,2", {0, 2, 0}}, {"", {0, 0, 0}},         {"1,2,3", {1, 2, 0}},
        {",", {0, 0, 0}},   {"1e2,x", {100, 0, 0}},
    };
    for (const PointCase& c : points) EXPECT_EQ(parsePoint(c.text), c.point) << c.text;

    struct RectCase {
        const char* text;
        ofRectangle rect;
    };
    // Short lists are not simply padded with zeros: a lone 7 becomes the height, two numbers serve
    // as position and again as size, and with three the first is also the height, so 1,2,3 gets
    // height 1.
    const RectCase rects[] = {
        {"1,2,3,4", {1, 2, 3, 4}},   {" 1.5 , -2 ,30,40.25", {1.5f, -2, 30, 40.25f}},
        {"7", {0, 0, 0, 7}},         {"", {0, 0, 0, 0}},
        {"1,2", {1, 2, 1, 2}},       {"1,2,3", {1, 2, 3, 1}},
        {"1,2,3,4,5", {1, 2, 3, 4}}, {",,,", {0, 0, 0, 0}},
    };
    for (const RectCase& c : rects) EXPECT_EQ(parseRect(c.text), c.rect) << c.text;
}

TEST(StringReaderTest, FloatOverflowGivesInfinityNotUndefinedBehaviour) {
    // 1e39 fits a double but exceeds the largest float, about 3.4e38, and C++ leaves narrowing
    // such a value undefined, so the infinity has to be chosen before converting.
    ofPoint p = parsePoint("1e39,-1e39");
    EXPECT_TRUE(std::isinf(p.x) && p.x > 0);
    EXPECT_TRUE(std::isinf(p.y) && p.y < 0);
    float pair[2] = {0, 0};
    parseFloatPair(pair, "1e300 -1e300");
    EXPECT_EQ(pair[0], std::numeric_limits<float>::infinity());
    EXPECT_EQ(pair[1], -std::numeric_limits<float>::infinity());
}

TEST(StringWriterTest, Writers) {
    struct UintCase {
        uint32_t value;
        unsigned width;
        const char* text;
    };
    // The width is a minimum filled up with zeros and never cuts digits; zero still yields one
    // digit at width 0.
    const UintCase uints[] = {
        {7, 3, "007"}, {1234, 3, "1234"}, {7, 0, "7"},
        {0, 0, "0"},   {0, 2, "00"},      {4294967295u, 0, "4294967295"},
    };
    for (const UintCase& c : uints)
        EXPECT_EQ(uintToString(c.value, c.width), c.text) << c.value << "/" << c.width;
    EXPECT_EQ(uintToString(12), "12");

    EXPECT_EQ(intToString(0), "0");
    EXPECT_EQ(intToString(INT32_MIN), "-2147483648");
    EXPECT_EQ(intToString(INT32_MAX), "2147483647");
    EXPECT_EQ(boolToString(true), "1");
    EXPECT_EQ(boolToString(false), "0");
    EXPECT_EQ(intPairToString(-5, 7), "-5 7");

    EXPECT_EQ(rectToString({0, 0, 100, 50}), "0.0000000,0.0000000,100.0000000,50.0000000");
    // Seven decimals cannot show 1e-8, so it is written as zero and would not read back.
    EXPECT_EQ(rectToString({-1.5f, 0.1f, 1e-8f, 3}), "-1.5000000,0.1000000,0.0000000,3.0000000");
}

TEST(StringWriterTest, WrittenValuesReadBack) {
    for (int32_t v : {0, 1, -1, 123456, INT32_MIN, INT32_MAX}) {
        bool ok = false;
        EXPECT_EQ(parseInt(intToString(v), ok), v);
        EXPECT_TRUE(ok);
    }
    bool ok = false;
    auto pair = parseIntPair(intPairToString(INT32_MIN, INT32_MAX), ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(pair.first, INT32_MIN);
    EXPECT_EQ(pair.second, INT32_MAX);
    ofRectangle rect(12.5f, -3.25f, 640, 480);
    EXPECT_EQ(parseRect(rectToString(rect)), rect);
}

TEST(StringListTest, SplitString) {
    struct Case {
        const char* text;
        const char* delimiters;
        bool skipEmpty;
        Pieces pieces;
    };
    // Each character of the delimiter text separates by itself. Pieces are trimmed before the test
    // for emptiness, so the blank between two commas is either skipped or kept as an empty piece.
    // Without delimiters the whole text is one piece.
    const Case cases[] = {
        {" a, , b ", ",", true, {"a", "b"}},
        {" a, , b ", ",", false, {"a", "", "b"}},
        {"", ",", false, {""}},
        {"", ",", true, {}},
        {",", ",", false, {"", ""}},
        {"a;b,c d", " ,;", true, {"a", "b", "c", "d"}},
        {"a,,b", ",", false, {"a", "", "b"}},
        {"\ta b\t", "", false, {"a b"}},
        {"x\r\ny\n", "\r\n", true, {"x", "y"}},
        {" \n a \n", ",", false, {"\n a \n"}},  // only blanks and tabs are trimmed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The old content shows that the output list is emptied first.
        Pieces pieces = {"left over"};
        splitString(pieces, c.text, c.delimiters, c.skipEmpty);
        EXPECT_EQ(pieces, c.pieces);
    }
}

TEST(StringListTest, ForEachSplitPieceSkipsEmptyPieces) {
    Pieces seen;
    forEachSplitPiece(" a = 1 ; ; b=2;", ";", [&seen](const std::string& piece) { seen.push_back(piece); });
    EXPECT_EQ(seen, (Pieces{"a = 1", "b=2"}));
    seen.clear();
    forEachSplitPiece("", ";", [&seen](const std::string& piece) { seen.push_back(piece); });
    EXPECT_TRUE(seen.empty());
}

TEST(StringListTest, NumberLists) {
    int32_t quad[4] = {-1, -2, -3, -4};
    // Blanks, commas and semicolons separate; x reads as 0, and the fourth slot keeps -4 because
    // the text has three pieces.
    EXPECT_TRUE(parseIntQuad(quad, " 10, 20 ;x"));
    EXPECT_EQ(std::vector<int32_t>(quad, quad + 4), (std::vector<int32_t>{10, 20, 0, -4}));
    EXPECT_TRUE(parseIntQuad(quad, "1 2 3 4 5 6"));
    EXPECT_EQ(std::vector<int32_t>(quad, quad + 4), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_TRUE(parseIntQuad(nullptr, "1 2 3 4"));
    // atoi of a number beyond the range saturates instead of overflowing.
    EXPECT_TRUE(parseIntQuad(quad, "99999999999,-99999999999,12abc,+8"));
    EXPECT_EQ(std::vector<int32_t>(quad, quad + 4), (std::vector<int32_t>{INT32_MAX, INT32_MIN, 12, 8}));

    float pair[2] = {9, 9};
    EXPECT_TRUE(parseFloatPair(pair, "0.5"));
    EXPECT_EQ(pair[0], 0.5f);
    EXPECT_EQ(pair[1], 9.0f);
    EXPECT_TRUE(parseFloatPair(pair, "1.5;-2.25;7"));
    EXPECT_EQ(pair[0], 1.5f);
    EXPECT_EQ(pair[1], -2.25f);
    EXPECT_TRUE(parseFloatPair(nullptr, "1 2"));

    // Unlike splitString, this reader appends, so 42 stays in front; abc adds a 0 instead of being
    // skipped.
    std::vector<float> list = {42};
    EXPECT_TRUE(parseFloatList(list, "1 0 , 0;1 abc 3.5"));
    EXPECT_EQ(list, (std::vector<float>{42, 1, 0, 0, 1, 0, 3.5f}));
}

TEST(StringQueryTest, UrlEncode) {
    struct Case {
        std::string text, encoded;
    };
    // Encoding works on bytes, so an accented letter becomes two escapes and a null byte becomes
    // %00.
    const Case cases[] = {
        {"a b&c", "a%20b%26c"},
        {"\xC3\xA9", "%C3%A9"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"+/=?%", "%2B%2F%3D%3F%25"},
        {std::string("\0\xFF", 2), "%00%FF"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(urlEncode(c.text), c.encoded) << c.text;
}

TEST(StringQueryTest, BuildQueryString) {
    EXPECT_EQ(buildQueryString({{"b", "2"}, {"a", "x y"}}, "&", "", "="), "a=x%20y&b=2");
    EXPECT_EQ(buildQueryString({}, "&", "", "="), "");
    // The third argument wraps the values, not the keys. A quote inside a value becomes %22, so it
    // cannot end the wrapping early.
    EXPECT_EQ(buildQueryString({{"oauth_nonce", "n 1"}, {"oauth_a", "\""}}, ", ", "\"", "="),
              "oauth_a=\"%22\", oauth_nonce=\"n%201\"");
    // Keys are ordered byte-wise: upper case before lower case, bytes from 0x80 last.
    EXPECT_EQ(buildQueryString({{"\xC3\xA9", "1"}, {"b", "2"}, {"B", "3"}}, "&", "", "="),
              "B=3&b=2&%C3%A9=1");
}

}  // namespace
