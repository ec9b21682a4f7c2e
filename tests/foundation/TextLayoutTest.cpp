/*
 * Checks colour markup, wrapping and line layout against a fake font whose widths can be added up
 * by hand. Parsing splits marked-up text into plain text and colour markers; wrapping puts in the
 * breaks and writes the tags back; layout turns the result into positioned, coloured runs and
 * draws them, and stored runs can be drawn again. The font works in window pixels, while widths,
 * rectangles and runs are in design units, which are window pixels divided by the content scale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "foundation/TextLayout.h"

namespace {

// Every character 10 window pixels wide unless listed; records what is drawn.
class FakeFont : public TextLayoutFont {
  public:
    // Colour and line height are copied at the moment of drawing, since the font holds other
    // values once the layout returns.
    struct Drawn {
        std::string text;
        float x;
        float y;
        uint32_t colour;
        float lineHeight;
    };

    float scale = 1.0f;
    float lineHeight = 20.0f;
    std::map<std::string, float> advances;
    std::vector<Drawn> drawn;
    uint32_t colour = 0xFFFFFFFFu;
    int advanceCalls = 0;

    float charAdvance(std::string_view character) override {
        ++advanceCalls;
        auto it = advances.find(std::string(character));
        return it != advances.end() ? it->second : 10.0f;
    }
    float stringWidth(const std::string& text) override {
        float width = 0.0f;
        for (size_t i = 0; i < text.size();) {
            size_t length = 1;
            unsigned char lead = static_cast<unsigned char>(text[i]);
            if (lead >= 0xC0) length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            // A sequence cut off at the end counts as one character made of the bytes that are
            // left: lead byte F0 announces four, but with two remaining the length becomes 2.
            length = std::min(length, text.size() - i);
            width += charAdvance(std::string_view(text).substr(i, length));
            i += length;
        }
        return width;
    }
    float getLineHeight() override { return lineHeight; }
    void setLineHeight(float pixels) override { lineHeight = pixels; }
    // Only the height is modelled: one line plus one for each line feed, so two lines of 20 give
    // 40. The width is 0, so the horizontal positions expected below cannot come from this box.
    ofRectangle getStringBoundingBox(const std::string& text, float x, float y, float line) override {
        float lines = 1.0f + static_cast<float>(std::count(text.begin(), text.end(), '\n'));
        return {x, y, 0.0f, lines * line};
    }
    void drawString(const std::string& text, float x, float y) override {
        drawn.push_back({text, x, y, colour, lineHeight});
    }
    // Packs alpha into the top byte, the same order as the colours in the markup, so tests can
    // compare them directly.
    void setDrawingColor(int red, int green, int blue, int alpha) override {
        colour = static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(red) << 16 |
                 static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue);
    }
    float getContentScale() override { return scale; }
};

std::string stripped(const std::string& text) {
    std::vector<ColorMarker> markers;
    return parseColorMarkup(text, 0, markers);
}

TEST(ColorMarkupTest, RemovesTagsAndRecordsMarkers) {
    std::vector<ColorMarker> markers;
    // Positions count bytes of the text without tags: the first colour starts after a, at 1, and
    // the closing tag after bc, at 3, brings back the default passed in.
    EXPECT_EQ(parseColorMarkup("a{{color=ff00ff00}}bc{{/color}}d", 0xFFFFFFFFu, markers), "abcd");
    EXPECT_EQ(markers, (std::vector<ColorMarker>{{1, 0xFF00FF00u}, {3, 0xFFFFFFFFu}}));

    // Tags with bad, empty or unknown content vanish without a marker. The closing tag still
    // records the default, 7, at position 3, and an opening without its end stays as text.
    EXPECT_EQ(parseColorMarkup("a{{color=xyz}}b{{bold}}c{{color=}}{{/color}}d{{open", 7u, markers),
              "abcd{{open");
    EXPECT_EQ(markers, (std::vector<ColorMarker>{{3, 7u}}));

    EXPECT_EQ(parseColorMarkup("{{color=80ffffff}}{{color=ff000000}}x", 0, markers), "x");
    EXPECT_EQ(markers, (std::vector<ColorMarker>{{0, 0x80FFFFFFu}, {0, 0xFF000000u}}));

    EXPECT_EQ(parseColorMarkup("no tags }} {{", 0, markers), "no tags }} {{");
    EXPECT_TRUE(markers.empty());
}

struct WrapCase {
    // Becomes part of the generated test name, so it must be unique and free of blanks and
    // punctuation.
    const char* name;
    std::string text;
    int width;
    std::string expected;
};

class WrapCases : public ::testing::TestWithParam<WrapCase> {};

// A line breaks at the last break point that fits. A blank or underscore there gives way to the
// line feed, and a soft hyphen, written as a bar, turns into a real one: at width 50, abc with its
// hyphen takes 40, while abcdef would take 60. Without a break point the word is cut where it
// stops fitting.
TEST_P(WrapCases, Wraps) {
    FakeFont font;
    font.advances["W"] = 30.0f;
    EXPECT_EQ(wrapColoredText(GetParam().text, font, GetParam().width), GetParam().expected);
}

// The marker cases fix where tags land once bytes are added or dropped. A tag at a blank that
// becomes the break stays before the line feed, but at a forced cut it goes behind it, to the
// character it colours. A width of 0 or less returns the text untouched, bars included.
INSTANTIATE_TEST_SUITE_P(
    TextWrapper, WrapCases,
    ::testing::Values(
        WrapCase{"ZeroWidthUnchanged", "a{{color=ff00ff00}}b|c d{{x", 0, "a{{color=ff00ff00}}b|c d{{x"},
        WrapCase{"NegativeWidthUnchanged", "hello world", -5, "hello world"},
        WrapCase{"FitsAsItIs", "hello world", 110, "hello world"},
        WrapCase{"BreaksAtTheBlank", "hello world", 60, "hello\nworld"},
        WrapCase{"OverflowingBlankBecomesTheBreak", "hello world", 50, "hello\nworld"},
        WrapCase{"KeepsLineFeeds", "ab\ncd ef", 50, "ab\ncd ef"},
        WrapCase{"SoftHyphenBreak", "abc|def ghi", 50, "abc-\ndef\nghi"},
        WrapCase{"SoftHyphenDroppedElsewhere", "ab|c d|e", 100, "abc de"},
        WrapCase{"UnderscoreBreak", "one_two", 40, "one\ntwo"},
        WrapCase{"UnderscoreKeptElsewhere", "a_b", 100, "a_b"},
        WrapCase{"LongWordCutWithoutHyphen", "abcdefgh", 30, "abc\ndef\ngh"},
        WrapCase{"PrefersTheLastBreakPoint", "a b c d", 50, "a b c\nd"},
        WrapCase{"MultiByteCharacters", "h\xC3\xA9llo w\xC3\xB6rld", 60, "h\xC3\xA9llo\nw\xC3\xB6rld"},
        WrapCase{"TruncatedSequenceAtTheEnd", "ab \xF0\x9F", 25, "ab\n\xF0\x9F"},
        WrapCase{"ColouredWordKeepsItsTags", "{{color=ffff0000}}red{{/color}} plain words", 60,
                 "{{color=ffff0000}}red{{/color}}\nplain\nwords"},
        WrapCase{"TagAcrossTheBreakStaysBalanced", "aa {{color=ff00ff00}}bb cc{{/color}} dd", 50,
                 "aa {{color=ff00ff00}}bb\ncc{{/color}} dd"},
        WrapCase{"MarkersFollowDroppedSoftHyphens", "x|y{{color=ff0000ff}}z{{/color}}w", 100,
                 "xy{{color=ff0000ff}}z{{/color}}w"},
        WrapCase{"MarkerAtTheEndIsNotWritten", "{{color=ff0000ff}}xyz{{/color}}", 100,
                 "{{color=ff0000ff}}xyz"},
        WrapCase{"MarkerAfterAForcedBreak", "abcd{{color=ff112233}}ef", 30, "abc\nd{{color=ff112233}}ef"},
        WrapCase{"MarkerOnAForcedBreak", "abc{{color=ff112233}}def", 30, "abc\n{{color=ff112233}}def"},
        WrapCase{"MarkerAfterAHyphenBreak", "ab|c{{color=ff112233}}d", 30, "ab-\nc{{color=ff112233}}d"},
        // A character wider than the width stays on a line of its own; no empty first line.
        WrapCase{"CharacterWiderThanTheWidth", "WWa", 20, "W\nW\na"}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST(TextWrapperTest, SoftHyphenWhoseHyphenDoesNotFitCutsInsideTheWord) {
    FakeFont font;
    font.advances["-"] = 30.0f;
    // With a hyphen 30 wide, ab and its hyphen need 50, more than 35, so the soft hyphen cannot be
    // used and the word is cut after three characters. At width 50 the same break fits exactly.
    EXPECT_EQ(wrapColoredText("ab|cd", font, 35), "abc\nd");
    EXPECT_EQ(wrapColoredText("x ab|cd", font, 35), "x\nabc\nd");
    EXPECT_EQ(wrapColoredText("ab|cdef", font, 50), "ab-\ncdef");
}

TEST(TextWrapperTest, WidestLineAndHeight) {
    FakeFont font;
    int widest = -1;
    int height = -1;
    // A line height of 0 takes the font's own, so three lines of 20 give 60; the 33 passed below
    // gives 99. Either output pointer may be null.
    EXPECT_EQ(wrapColoredText("ab cdef g", font, 45, 0, &widest, &height), "ab\ncdef\ng");
    EXPECT_EQ(widest, 40);
    EXPECT_EQ(height, 60);
    wrapColoredText("ab cdef g", font, 45, 33, nullptr, &height);
    EXPECT_EQ(height, 99);
    wrapColoredText("ab|cd", font, 30, 0, &widest, nullptr);
    EXPECT_EQ(widest, 30);  // "ab-"
}

TEST(TextWrapperTest, ContentScaleDividesAdvancesAndLineHeight) {
    FakeFont font;
    font.scale = 2.0f;
    // Half of 41 is truncated to 20 before multiplying, so two lines give 40 and not 41. Likewise
    // four a of 5 fill the width of 20 exactly, where 5.5 each would not fit.
    font.lineHeight = 41.0f;
    font.advances["a"] = 11.0f;  // 5.5 design units, truncated to 5
    int widest = 0;
    int height = 0;
    EXPECT_EQ(wrapColoredText("aaaa aaa", font, 20, 0, &widest, &height), "aaaa\naaa");
    EXPECT_EQ(widest, 20);
    EXPECT_EQ(height, 40);
}

TEST(TextWrapperTest, LongTextsHaveNoLengthLimit) {
    FakeFont font;
    std::string text;
    for (int i = 0; i < 400; ++i) {
        text += i % 3 == 0 ? "{{color=ff00ff00}}w\xC3\xB6rd{{/color}} " : "lo|ng_word ";
    }
    ASSERT_GT(text.size(), 4096u);
    const std::string wrapped = wrapColoredText(text, font, 95);
    const std::string plain = stripped(wrapped);
    size_t lines = 0;
    size_t start = 0;
    // The comparison includes the end so that the text after the last line feed is measured too;
    // start then moves past the end and the loop stops.
    while (start <= plain.size()) {
        size_t end = plain.find('\n', start);
        if (end == std::string::npos) end = plain.size();
        EXPECT_LE(font.stringWidth(plain.substr(start, end - start)), 95.0f);
        ++lines;
        start = end + 1;
    }
    EXPECT_GT(lines, 200u);
    // Nothing but the breaks changed: every word is still there, soft hyphens gone.
    std::string letters;
    // Blanks and underscores may have become breaks and hyphens may have been added, so they are
    // left out of the comparison; the source text has bars in place of hyphens.
    for (char c : plain) {
        if (c != '\n' && c != ' ' && c != '_' && c != '-') letters += c;
    }
    std::string expectedLetters;
    for (char c : stripped(text)) {
        if (c != ' ' && c != '_' && c != '|') expectedLetters += c;
    }
    EXPECT_EQ(letters, expectedLetters);
    EXPECT_EQ(std::count(wrapped.begin(), wrapped.end(), '{'), std::count(text.begin(), text.end(), '{'));
}

TEST(TextLayoutTest, LeftAlignedAndCentredVertically) {
    FakeFont font;
    font.scale = 2.0f;
    font.lineHeight = 40.0f;  // 20 design units
    // Two lines of 20 leave 60 of the height 100, half of it above, so the first line starts at
    // 200 + 30 = 230. Drawing doubles the coordinates for the scale of 2.
    const auto runs = layoutTextLines(font, {100, 200, 300, 100}, "ab\ncd", false, 0xFFFFFFFFu, 0, 0x21);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "ab");
    EXPECT_FLOAT_EQ(runs[0].x, 100.0f);
    EXPECT_FLOAT_EQ(runs[0].y, 230.0f);
    EXPECT_EQ(runs[1].text, "cd");
    EXPECT_FLOAT_EQ(runs[1].y, 250.0f);
    ASSERT_EQ(font.drawn.size(), 2u);
    EXPECT_FLOAT_EQ(font.drawn[1].x, 200.0f);
    EXPECT_FLOAT_EQ(font.drawn[1].y, 500.0f);
    EXPECT_FLOAT_EQ(font.drawn[1].lineHeight, 40.0f);
    EXPECT_FLOAT_EQ(font.lineHeight, 40.0f);
}

TEST(TextLayoutTest, AlignmentFields) {
    struct Case {
        // The lowest hexadecimal digit places each line horizontally and the next one places the
        // block vertically: 1 is left or top, 2 is centred, and 0 or 3 is right or bottom. Adding
        // 0x200 rounds the position down.
        int flags;
        // For 0x22 the first line starts at 0.75 + (101 - 10) / 2 = 46.25 and the block at 0.25 +
        // (51 - 40) / 2 = 5.75; snapping turns these into 46 and 5.
        float firstX;
        float secondX;
        float y;
    };
    // Lines "a" (10 wide) and "abc" (30 wide) with line height 20 in (0.75, 0.25, 101, 51).
    const Case cases[] = {
        {0x12, 46.25f, 36.25f, 0.25f},   // top, centred lines
        {0x222, 46.0f, 36.0f, 5.0f},     // centred both ways, snapped
        {0x22, 46.25f, 36.25f, 5.75f},   // centred both ways
        {0x11, 0.75f, 0.75f, 0.25f},     // top left
        {0x00, 91.75f, 71.75f, 11.25f},  // right and bottom
        {0x233, 91.0f, 71.0f, 11.0f},    // right and bottom, snapped
    };
    for (const Case& c : cases) {
        FakeFont font;
        const auto runs = layoutTextLines(font, {0.75f, 0.25f, 101, 51}, "a\nabc", false, 0, 0, c.flags);
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_FLOAT_EQ(runs[0].x, c.firstX) << std::hex << c.flags;
        EXPECT_FLOAT_EQ(runs[1].x, c.secondX) << std::hex << c.flags;
        EXPECT_FLOAT_EQ(runs[0].y, c.y) << std::hex << c.flags;
        EXPECT_FLOAT_EQ(runs[1].y, c.y + 20.0f) << std::hex << c.flags;
    }
}

TEST(TextLayoutTest, RunsCarryTheirColours) {
    FakeFont font;
    const uint32_t blue = 0xFF0000FFu;
    const auto runs =
        layoutTextLines(font, {0, 0, 200, 100}, "a{{color=ff00ff00}}bc{{/color}}d{{color=ffff0000}}e\nfg",
                        false, blue, 25, 0x11);
    // A run ends at a colour change or a line feed. The last colour is never closed, so red
    // carries over to the second line.
    ASSERT_EQ(runs.size(), 5u);
    const char* texts[] = {"a", "bc", "d", "e", "fg"};
    const uint32_t colours[] = {blue, 0xFF00FF00u, blue, 0xFFFF0000u, 0xFFFF0000u};
    const float xs[] = {0, 10, 30, 40, 0};
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, texts[i]);
        EXPECT_EQ(runs[i].colour, colours[i]) << i;
        EXPECT_EQ(runs[i].hasOwnColour, colours[i] != blue) << i;
        EXPECT_FLOAT_EQ(runs[i].x, xs[i]) << i;
        EXPECT_EQ(font.drawn[i].colour, colours[i]) << i;
    }
    EXPECT_FLOAT_EQ(runs[4].y, 25.0f);
    EXPECT_EQ(font.colour, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(font.drawn[0].lineHeight, 25.0f);
    // The height of 25 applies while drawing; afterwards the font has its own 20 again.
    EXPECT_FLOAT_EQ(font.lineHeight, 20.0f);
}

TEST(TextLayoutTest, WrapsToTheRectangleWidthKeepingColours) {
    FakeFont font;
    const auto runs = layoutTextLines(font, {0, 0, 60.9f, 100}, "hello {{color=ff00ff00}}wor{{/color}}ld",
                                      true, 0xFFFFFFFFu, 0, 0x11);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "hello");
    EXPECT_EQ(runs[1].text, "wor");
    EXPECT_EQ(runs[1].colour, 0xFF00FF00u);
    EXPECT_FLOAT_EQ(runs[1].y, 20.0f);
    EXPECT_EQ(runs[2].text, "ld");
    EXPECT_FLOAT_EQ(runs[2].x, 30.0f);
    EXPECT_FALSE(runs[2].hasOwnColour);
}

TEST(TextLayoutTest, RedrawTakesTheCurrentDefaultColourForPlainRuns) {
    FakeFont font;
    font.scale = 2.0f;
    font.lineHeight = 40.0f;
    const auto runs =
        layoutTextLines(font, {0, 0, 200, 100}, "ab{{color=ff00ff00}}cd", false, 0xFF0000FFu, 0, 0x11);
    ASSERT_EQ(runs.size(), 2u);
    // Drops what the layout itself drew, so the indexes below refer to the redraw.
    font.drawn.clear();
    // This call draws the stored runs. Plain runs take the colour given here instead of the one
    // used at layout, coloured runs keep theirs, and the line height of 30 reaches the font as 60
    // at scale 2.
    measureTextLines(30, font, 0xFFABCDEFu, runs);
    ASSERT_EQ(font.drawn.size(), 2u);
    EXPECT_EQ(font.drawn[0].colour, 0xFFABCDEFu);
    EXPECT_EQ(font.drawn[1].colour, 0xFF00FF00u);
    EXPECT_FLOAT_EQ(font.drawn[1].x, runs[1].x * 2.0f);
    EXPECT_FLOAT_EQ(font.drawn[1].y, runs[1].y * 2.0f);
    EXPECT_FLOAT_EQ(font.drawn[0].lineHeight, 60.0f);
    EXPECT_FLOAT_EQ(font.lineHeight, 40.0f);
    EXPECT_EQ(font.colour, 0xFFFFFFFFu);
}

}  // namespace
