#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "graphics/GlyphMap.h"

namespace {

std::vector<uint32_t> codePointsOf(GlyphMap* map) {
    std::vector<uint32_t> out;
    for (GlyphMap::Iterator it(map); it.valid(); it.next()) out.push_back(it.codePoint());
    return out;
}

TEST(Utf8Decode, SequencesByTheirLeadByte) {
    struct Case {
        std::string text;
        size_t length;
        uint32_t codePoint;
    };
    const Case cases[] = {
        {"A", 1, 0x41},
        {"\xC3\xA9", 2, 0xE9},                       // é
        {"\xE2\x82\xAC", 3, 0x20AC},                 // €
        {"\xF0\x9F\x98\x80", 4, 0x1F600},            // 😀
        {"\xF8\x88\x80\x80\x80", 5, 0x200000},       // five bytes
        {"\xFC\x84\x80\x80\x80\x80", 6, 0x4000000},  // six bytes
        {"\xC3\x41", 2, 0xC1},                       // following bytes are not checked
        {"\x80", 1, 0},                              // a stray following byte
        {"\xFE", 1, 0},
        {"\xFF", 1, 0},
    };
    for (const Case& c : cases) {
        uint32_t cp = 0xDEAD;
        EXPECT_EQ(decodeUtf8(c.text, cp), c.length) << c.text;
        EXPECT_EQ(cp, c.codePoint) << c.text;
    }
}

// Sequences cut short by the end of the text: one byte of value 0, nothing read past the end (the
// buffers are exactly as long as the text, so a read beyond shows under the address sanitizer).
TEST(Utf8Decode, CutSequenceNeverReadsPastTheEnd) {
    for (const char* cut : {"\xC3", "\xE2\x82", "\xF0\x9F\x98", "\xFC\x84\x80"}) {
        const size_t n = std::strlen(cut);
        auto exact = std::make_unique<char[]>(n);
        std::memcpy(exact.get(), cut, n);
        uint32_t cp = 0xDEAD;
        EXPECT_EQ(decodeUtf8(std::string_view(exact.get(), n), cp), 1u);
        EXPECT_EQ(cp, 0u);
    }
    uint32_t cp = 0xDEAD;
    EXPECT_EQ(decodeUtf8(std::string_view(), cp), 0u);
}

TEST(GlyphMap, EmptyTextGivesTheDefaultCharacters) {
    GlyphMap* map = GlyphMap::create("");
    EXPECT_EQ(std::strlen(GlyphMap::kDefaultCharacters), 90u);
    EXPECT_EQ(map->glyphCount(), 91u);
    EXPECT_EQ(map->glyphIndex(' '), 1u);
    EXPECT_EQ(map->glyphIndex('0'), 2u);
    EXPECT_EQ(map->glyphIndex('\\'), 2u + 10 + 14);  // after the digits and 14 punctuation marks
    EXPECT_EQ(map->glyphIndex('Z'), 90u);
    EXPECT_EQ(codePointsOf(map).size(), 90u);
    EXPECT_EQ(map->glyphIndex(0xE9), 0u);
    map->release();
}

TEST(GlyphMap, TextOrderThenTheSpaceAndAscendingIteration) {
    GlyphMap* map = GlyphMap::create(
        "b\xE4\xB8\xAD"
        "a\xC3\xA9"
        "bb");  // b 中 a é, repeats ignored
    EXPECT_EQ(map->glyphIndex('b'), 1u);
    EXPECT_EQ(map->glyphIndex(0x4E2D), 2u);
    EXPECT_EQ(map->glyphIndex('a'), 3u);
    EXPECT_EQ(map->glyphIndex(0xE9), 4u);
    EXPECT_EQ(map->glyphIndex(' '), 5u);
    EXPECT_EQ(map->glyphCount(), 6u);
    EXPECT_EQ(codePointsOf(map), (std::vector<uint32_t>{' ', 'a', 'b', 0xE9, 0x4E2D}));
    // Another code point of the page of 中 still reads 0, as does one of a page never made.
    EXPECT_EQ(map->glyphIndex(0x4E2E), 0u);
    EXPECT_EQ(map->glyphIndex(0x0416), 0u);
    EXPECT_EQ(map->addCodePoint('a'), 3u);
    EXPECT_EQ(map->addCodePoint(0x0416), 6u);
    EXPECT_EQ(map->glyphCount(), 7u);
    map->release();
}

TEST(GlyphMap, CodePointsAboveTheSixteenBitRangeUseTheirLowBits) {
    GlyphMap* map = GlyphMap::create("\xF0\x9F\x98\x80");  // U+1F600
    EXPECT_EQ(map->glyphIndex(0xF600), 1u);
    EXPECT_EQ(map->glyphIndex(0x1F600), 1u);
    EXPECT_EQ(codePointsOf(map), (std::vector<uint32_t>{' ', 0xF600}));
    map->release();
}

TEST(GlyphMap, IteratorHoldsAReference) {
    GlyphMap* map = GlyphMap::create("x");
    {
        GlyphMap::Iterator it(map);
        EXPECT_EQ(map->referenceCount(), 2u);
        map->retain();
        EXPECT_EQ(map->referenceCount(), 3u);
        map->release();
    }
    EXPECT_EQ(map->referenceCount(), 1u);
    map->release();
}

TEST(GlyphMap, DefaultMapTakesOverTheReference) {
    GlyphMap* first = GlyphMap::create("first");
    GlyphMap* second = GlyphMap::create("second");
    first->retain();  // kept alive to see it released by the switch
    GlyphMap::setDefault(first);
    EXPECT_EQ(GlyphMap::getDefault(), first);
    GlyphMap::setDefault(second);
    EXPECT_EQ(first->referenceCount(), 1u);
    EXPECT_EQ(GlyphMap::getDefault(), second);
    first->release();
    GlyphMap::setDefault(nullptr);
    // Made anew from the default characters on the next need.
    EXPECT_EQ(GlyphMap::getDefault()->glyphCount(), 91u);
}

}  // namespace
