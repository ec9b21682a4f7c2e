/*
 * Checks label widgets by what they draw: wrapped text, sizes, positions, colours and the string
 * that was looked up. A fake font with round metrics stands in for a real one and records each
 * drawn string, so expected values can be worked out by hand. The fixture builds a label from a
 * snippet of XML, draws one or two frames and compares the recording. The frame that places the
 * lines draws them twice, so tests either draw a second frame or look only at the last entry.
 * Later tests cover labels that take their text from widget properties and one that shows the
 * device's version in a screen corner.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Localization.h"
#include "foundation/ObjectFactory.h"
#include "foundation/TextLayoutFont.h"
#include "foundation/XmlValues.h"
#include "graphics/FontManager.h"
#include "graphics/GlyphMap.h"
#include "graphics/RecordingGlBackend.h"
#include "kit/ofGraphics.h"
#include "platform/desktop/SteamDevice.h"
#include "ui/LanguageTestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/widgets/Label.h"

namespace {

// Every character 10 window pixels wide, lines 20 high; records what is drawn and how often text
// was placed (each placement measures the block once).
class FakeFont : public TextLayoutFont {
  public:
    // One drawString call, together with the colour and modulation in force when it was made.
    struct Drawn {
        std::string text;
        float x;
        float y;
        uint32_t colour;
        uint32_t modulation;  // the drawing layer's colour modulation at that moment
    };

    float charAdvance(std::string_view) override { return 10.0f * scale; }
    // Counts bytes, not characters, so the round widths hold only for ASCII text: "ab" is 20 wide
    // at scale 1.
    float stringWidth(const std::string& text) override {
        return 10.0f * scale * static_cast<float>(text.size());
    }
    float getLineHeight() override { return lineHeight; }
    void setLineHeight(float pixels) override { lineHeight = pixels; }
    // The height is the number of newlines plus one, times the line height passed in, so
    // "aaa\nbbb" at 30 is 60 high and empty text still counts as one line. The width is left at 0,
    // so any text width a test sees was measured by other means.
    ofRectangle getStringBoundingBox(const std::string& text, float x, float y, float line) override {
        ++placements;
        const auto lines = 1.0f + static_cast<float>(std::count(text.begin(), text.end(), '\n'));
        return {x, y, 0.0f, lines * line};
    }
    void drawString(const std::string& text, float x, float y) override {
        drawn.push_back({text, x, y, colour, currentColorModulation()});
    }
    // Packs the parts as alpha, red, green, blue from the high byte down, the same order as the
    // XML colours, so results compare directly with values such as 0xFF112233. Each part has to be
    // within 0 to 255, or it would spill into its neighbour.
    void setDrawingColor(int red, int green, int blue, int alpha) override {
        colour = static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(red) << 16 |
                 static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue);
    }
    float getContentScale() override { return scale; }

    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Drawn& d : drawn) out.push_back(d.text);
        return out;
    }

    float scale = 1.0f;
    float lineHeight = 20.0f;
    uint32_t colour = 0xFFFFFFFFu;
    // Runs on through a whole test; drawing a new frame clears the drawn list but not this count.
    int placements = 0;
    std::vector<Drawn> drawn;
};

// A label class whose font "small" is the fake font; every other name is a font that is not loaded.
template <class Base>
class WithFont : public Base {
  public:
    explicit WithFont(FakeFont& font) : font_(font) {}

  protected:
    // The this-> is needed because Base is a template parameter: without it the compiler would not
    // look for getFontName in the base class.
    TextLayoutFont* textFont() const override { return this->getFontName() == "small" ? &font_ : nullptr; }

  private:
    FakeFont& font_;
};

// A separate void function because ASSERT_TRUE can only return from one. On a parse failure it
// leaves just this function; the test is marked failed, but the caller carries on with an unloaded
// widget.
void loadXml(Widget& widget, const std::string& xml) {
    TiXmlDocument doc;
    ASSERT_TRUE(parseXmlDocument(&doc, xml)) << xml;
    widget.load("screens/test.xml", doc.RootElement());
}

// Googletest builds a new fixture for each test, so the font starts with scale 1, no placements
// and nothing drawn. The labels a test creates are locals and are gone before the font they refer
// to.
class LabelTest : public testing::Test {
  protected:
    std::unique_ptr<WithFont<Label>> label(const std::string& xml) {
        auto made = std::make_unique<WithFont<Label>>(font);
        loadXml(*made, xml);
        return made;
    }
    // The texts drawn by one more frame.
    std::vector<std::string> frame(Widget& widget) {
        // Cleared first, so the result and font.drawn hold this frame alone; tests index into
        // font.drawn after the call.
        font.drawn.clear();
        widget.draw();
        return font.texts();
    }
    // The texts of a frame after the one that placed the lines (which draws them twice).
    std::vector<std::string> shown(Widget& widget) {
        frame(widget);
        return frame(widget);
    }

    FakeUiHost host;
    ScalerScope scaler{1024, 768};
    RecordingGlBackend gl;
    FakeFont font;
};

// --- text -----------------------------------------------------------------------------------------

TEST_F(LabelTest, XmlTextIsAKeyShownTranslatedOrAsItselfOrNotAtAll) {
    struct Case {
        const char* attributes;
        std::vector<std::string> shown;
    };
    // Only the value 1 of "empty" hides a key that has no translation; 2 behaves as if the
    // attribute were absent. A key that is found shows its translation either way.
    const Case cases[] = {
        {R"(text="GREETING")", {"Hello there"}},
        {R"(text="GREETING" empty="1")", {"Hello there"}},
        {R"(text="NO_SUCH_KEY")", {"NO_SUCH_KEY"}},
        {R"(text="NO_SUCH_KEY" empty="1")", {}},
        {R"(text="NO_SUCH_KEY" empty="2")", {"NO_SUCH_KEY"}},
    };
    InterfaceTexts texts(TextEntries{{"GREETING", "Hello there"}});
    for (const Case& c : cases) {
        auto l = label(std::string(R"(<Text font="small" align="NW" width="500" height="40" )") + c.attributes +
                       "/>");
        EXPECT_TRUE(l->isTextKey());
        EXPECT_EQ(shown(*l), c.shown) << c.attributes;
    }
}

TEST_F(LabelTest, LiteralTextsAndKeysWithoutLocalizationShowAsWritten) {
    auto l = label(R"(<Text font="small" align="NW" width="500" height="40" text="GREETING"/>)");
    EXPECT_EQ(shown(*l), std::vector<std::string>{"GREETING"});  // no localization loaded

    // Created only now, so that the check above runs with no translations. From here on the key
    // would resolve, which shows that the false flag is what keeps GREETING literal.
    InterfaceTexts texts(TextEntries{{"GREETING", "Hello there"}});
    l->setText(false, "GREETING");
    EXPECT_FALSE(l->isTextKey());
    EXPECT_EQ(shown(*l), std::vector<std::string>{"GREETING"});
    l->setText(true, "GREETING");
    EXPECT_EQ(shown(*l), std::vector<std::string>{"Hello there"});
}

// The placement count tells whether lines were laid out again: a plain redraw or an identical
// setText leaves it at 1, while a change of either the flag or the text adds one.
TEST_F(LabelTest, SettingTheSameTextAgainKeepsThePlacedLines) {
    auto l = label(R"(<Text font="small" align="NW" width="500" height="40" text="one"/>)");
    frame(*l);
    EXPECT_EQ(font.placements, 1);
    EXPECT_EQ(frame(*l), std::vector<std::string>{"one"});  // drawn again every frame
    l->setText(true, "one");
    frame(*l);
    EXPECT_EQ(font.placements, 1);

    l->setText(false, "one");  // same text, other flag
    frame(*l);
    EXPECT_EQ(font.placements, 2);
    l->setText(false, "two");
    // This frame places the new text and so draws it twice; back() takes the last of the two.
    EXPECT_EQ(frame(*l).back(), "two");
    EXPECT_EQ(font.placements, 3);
}

// --- wrapping and sizing ----------------------------------------------------------------------------

TEST_F(LabelTest, WrapsToTheWidgetWidthAndMeasuresTheBlock) {
    struct Case {
        float width;
        const char* wrapped;
        ofRectangle bounds;
        std::vector<std::string> lines;
    };
    // At 10 per character "aaa bbb" is 70 wide: too wide for 50, so each word gets its own line,
    // but it fits in 75. The bounds take the widest line and 20 per line, hence 30 x 60 and 70 x
    // 40.
    const Case cases[] = {
        {50.0f, "aaa\nbbb\nccc", {0, 0, 30, 60}, {"aaa", "bbb", "ccc"}},
        {75.0f, "aaa bbb\nccc", {0, 0, 70, 40}, {"aaa bbb", "ccc"}},
        {200.0f, "aaa bbb ccc", {0, 0, 110, 20}, {"aaa bbb ccc"}},
    };
    for (const Case& c : cases) {
        auto l = label(R"(<Text font="small" align="NW" height="100" text="aaa bbb ccc"/>)");
        l->setRect({0, 0, c.width, 100});
        // With 0 passed here, the wrap width follows the rectangle set just above.
        l->layoutText(0.0f);
        EXPECT_EQ(l->getWrappedText(), c.wrapped) << c.width;
        EXPECT_EQ(l->getTextBounds(), c.bounds) << c.width;

        EXPECT_EQ(shown(*l), c.lines) << c.width;
    }
}

TEST_F(LabelTest, GrowsToItsWrappedTextButNeverShrinks) {
    struct Case {
        const char* size;
        ofRectangle refreshed;
        ofRectangle fitted;  // fitToContent asked directly
    };
    // Wrapped at 50 the text needs three lines, 60 high. Refresh fills in a height that was not
    // given, but keeps a given 30 even though the text overflows it; fitToContent then raises that
    // 30 to 60. A height of 100 stays in both cases.
    const Case cases[] = {
        {R"(width="50")", {5, 7, 50, 60}, {5, 7, 50, 60}},                  // three lines
        {R"(width="50" height="100")", {5, 7, 50, 100}, {5, 7, 50, 100}},  // taller than the text: kept
        {R"(width="50" height="30")", {5, 7, 50, 30}, {5, 7, 50, 60}},      // refresh only lays it out
        {"", {5, 7, 110, 20}, {5, 7, 110, 20}},                             // wrapped to the design width
    };
    for (const Case& c : cases) {
        auto l = label(std::string(R"(<Text font="small" x="5" y="7" text="aaa bbb ccc" )") + c.size + "/>");
        l->refresh();
        EXPECT_EQ(l->getRect(), c.refreshed) << c.size;
        EXPECT_TRUE(l->fitToContent(false));
        EXPECT_EQ(l->getRect(), c.fitted) << c.size;
    }
}

// The text is 110 wide in a label of 50, yet it is drawn in one piece. No block is measured, so
// the text bounds stay empty and the height stays 0.
TEST_F(LabelTest, NoFormatDrawsTheTextUnwrappedAndDoesNotSizeTheLabel) {
    auto l = label(R"(<Text font="small" align="NW" width="50" no_format="1" text="aaa bbb ccc"/>)");
    l->refresh();
    EXPECT_EQ(l->getRect(), ofRectangle(0, 0, 50, 0));
    EXPECT_EQ(shown(*l), std::vector<std::string>{"aaa bbb ccc"});
    EXPECT_EQ(l->getTextBounds(), ofRectangle());
}

TEST_F(LabelTest, AFontThatIsNotLoadedDrawsNothingAndLeavesTheSizeAlone) {
    auto l = label(R"(<Text font="large" width="50" text="aaa bbb ccc"/>)");
    l->refresh();
    EXPECT_EQ(l->getRect(), ofRectangle(0, 0, 50, 0));
    // The false result tells the caller that nothing could be measured; the rectangle is
    // untouched.
    EXPECT_FALSE(l->fitToContent(false));
    EXPECT_TRUE(frame(*l).empty());
}

TEST_F(LabelTest, FontsComeFromTheHostsFontManagerByName) {
    FontManager fonts;
    GlyphMap* glyphs = GlyphMap::create("abc");
    // Font paths are relative: resource paths never start at "/".
    const std::string path =
        std::filesystem::relative(std::filesystem::path(ZENTRI_DATA_DIR) / "fonts" / "DejaVuSans.ttf").string();
    ScalingFont* small = fonts.createFont("small", path, 12.0f, 14, false, glyphs);
    glyphs->release();
    ASSERT_NE(small, nullptr);

    // A plain Label, since the WithFont wrapper would bypass the lookup under test.
    Label l;
    l.setFontName("small");
    EXPECT_EQ(l.findFont(), nullptr);  // the host has no font manager yet
    host.fontManager = &fonts;
    // The same label found nothing a moment ago, so a failed lookup must not be remembered.
    EXPECT_EQ(l.findFont(), small);
    l.setFontName("large");
    EXPECT_EQ(l.findFont(), nullptr);
}

// --- placement and drawing --------------------------------------------------------------------------

TEST_F(LabelTest, TheAlignmentPlacesTheTextBlockInTheBounds) {
    struct Case {
        const char* align;
        float x;
        float y;
    };
    // "ab" is 20 wide and 20 high in bounds of 100 x 100.
    const Case cases[] = {
        {"NW", 0, 0}, {"N", 40, 0}, {"NE", 80, 0}, {"W", 0, 40},   {"C", 40, 40},
        {"E", 80, 40}, {"SW", 0, 80}, {"S", 40, 80}, {"SE", 80, 80},
    };
    for (const Case& c : cases) {
        auto l = label(std::string(R"(<Text font="small" width="100" height="100" text="ab" align=")") + c.align +
                       "\"/>");
        frame(*l);
        ASSERT_FALSE(font.drawn.empty()) << c.align;
        EXPECT_FLOAT_EQ(font.drawn.back().x, c.x) << c.align;
        EXPECT_FLOAT_EQ(font.drawn.back().y, c.y) << c.align;
    }
}

TEST_F(LabelTest, TheLineHeightSpacesLinesAndSizesTheBlock) {
    struct Case {
        const char* lineHeight;
        float second;  // y of the second line
        float blockHeight;
    };
    // Without the attribute the font's own 20 is used. Otherwise the attribute sets both the step
    // between lines and the block height: two lines at 30 make 60, and at 12 make 24, even though
    // that is below the font's height.
    const Case cases[] = {{"", 20, 40}, {R"(lineHeight="30")", 30, 60}, {R"(lineHeight="12")", 12, 24}};
    for (const Case& c : cases) {
        auto l = label(std::string(R"(<Text font="small" align="NW" width="100" height="100" )") + c.lineHeight +
                       "/>");
        l->setText(false, "aaa\nbbb");
        frame(*l);
        ASSERT_EQ(font.drawn.size(), 4u) << c.lineHeight;  // placed and drawn, then drawn again
        // Entries 2 and 3 are the two lines of the second pass, so their difference is the step
        // between lines.
        EXPECT_FLOAT_EQ(font.drawn[3].y - font.drawn[2].y, c.second) << c.lineHeight;
        EXPECT_FLOAT_EQ(l->getTextBounds().height, c.blockHeight) << c.lineHeight;
    }
}

TEST_F(LabelTest, ColourMarkupColoursItsRunsAndTheRestTakesTheTextColour) {
    auto l = label(R"(<Text font="small" align="NW" width="100" height="40" color="ff112233"/>)");
    // The markup splits the text into three runs, each drawn by its own call. The middle run has
    // its own colour, and the closing tag brings back the text colour for "c".
    l->setText(false, "a{{color=ff00ff00}}b{{/color}}c");
    EXPECT_EQ(l->getTextColor(), 0xFF112233u);
    EXPECT_EQ(l->getColor(), 0xFFFFFFFFu);  // the widget itself is not tinted
    ASSERT_EQ(shown(*l), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(font.drawn[0].colour, 0xFF112233u);
    EXPECT_EQ(font.drawn[1].colour, 0xFF00FF00u);
    EXPECT_EQ(font.drawn[2].colour, 0xFF112233u);
}

TEST_F(LabelTest, AColourThatIsNotWhollyHexadecimalIsIgnored) {
    WithFont<Label> l(font);
    l.setColor(0xFF445566u);
    // The value starts with valid hex digits, so a lenient parser would accept 0x44. Here the
    // whole value is refused and the colour set before loading stays. The next load shows that a
    // 0x prefix is allowed.
    loadXml(l, R"(<Text font="small" color="44zz"/>)");
    EXPECT_EQ(l.getTextColor(), 0xFF445566u);
    loadXml(l, R"(<Text font="small" color="0x80abcdef"/>)");
    EXPECT_EQ(l.getTextColor(), 0x80ABCDEFu);
}

TEST_F(LabelTest, TheWidgetAlphaScalesTheTextAlphaBeforeTheWidgetsOwnModulation) {
    struct Case {
        uint32_t textColour;
        uint32_t drawn;
    };
    // Half of 0xFF is 127.5, cut to 0x7F. For 0x80 the result is 0x3F and not 0x40, which matches
    // an alpha first cut to 127: 128 * 127 / 255 = 63.75, cut to 63.
    const Case cases[] = {{0xFF112233u, 0x7F112233u}, {0x80112233u, 0x3F112233u}};
    for (const Case& c : cases) {
        auto l = label(R"(<Text font="small" align="NW" width="100" height="40" text="x"/>)");
        l->setColor(c.textColour);
        l->setAlpha(0.5f);
        frame(*l);
        ASSERT_FALSE(font.drawn.empty());
        EXPECT_EQ(font.drawn.back().colour, c.drawn);
        // The alpha thus acts twice, once in the text colour and once in the layer's modulation.
        EXPECT_EQ(font.drawn.back().modulation >> 24, 0x7Fu);  // and the widget's alpha on top
    }
}

// --- PropertyText -----------------------------------------------------------------------------------

TEST(PropertyLabelTest, ADollarTextShowsThePropertyOfTheNearestWidgetThatHasIt) {
    FakeUiHost host;
    ScalerScope scaler{1024, 768};
    // Has to come before loading, because the nested elements are turned into widgets by their tag
    // names.
    ObjectFactory::registerWidgets();
    Widget root;
    loadXml(root, R"(<Widget>
        <Properties><Property key="title">ROOT_TITLE</Property><Property key="sub">ROOT_SUB</Property></Properties>
        <Widget name="panel">
          <Properties><Property key="title">PANEL_TITLE</Property></Properties>
          <PropertyText name="near" text="$title"/>
          <PropertyText name="own" text="$sub">
            <Properties><Property key="sub">OWN_SUB</Property></Properties>
          </PropertyText>
          <PropertyText name="none" text="$nobody"/>
          <PropertyText name="plain" text="title"/>
        </Widget>
      </Widget>)");
    struct Case {
        const char* name;
        const char* text;
    };
    // The search starts at the label itself and goes outwards: "own" finds its own sub before the
    // root's, and "near" finds the panel's title before the root's. A name found nowhere gives
    // empty text, and text without the dollar sign is kept as it is.
    const Case cases[] = {{"near", "PANEL_TITLE"}, {"own", "OWN_SUB"}, {"none", ""}, {"plain", "title"}};
    for (const Case& c : cases) {
        // The labels sit inside the panel, not directly under the root, so the search has to go
        // deeper than the first level, which the true asks for.
        auto* l = dynamic_cast<PropertyLabel*>(root.findChild(c.name, true));
        ASSERT_NE(l, nullptr) << c.name;
        l->refresh();
        EXPECT_EQ(l->getText(), c.text) << c.name;
        EXPECT_TRUE(l->isTextKey()) << c.name;
    }

    // Looked up again at every refresh.
    root.findChild("panel", false)->setProperty("title", "NEW_TITLE");
    auto* near = dynamic_cast<PropertyLabel*>(root.findChild("near", true));
    near->refresh();
    EXPECT_EQ(near->getText(), "NEW_TITLE");
}

// --- VersionWidget ----------------------------------------------------------------------------------

class VersionDevice : public SteamDevice {
  public:
    std::string getVersion() override { return "v1.2"; }
};

class VersionWidgetTest : public LabelTest {
  protected:
    void SetUp() override {
        // The device is a global pointer, and it points into this fixture during the test.
        // TearDown runs before the fixture is destroyed, also after a failed assertion, and puts
        // the old value back, even when a test has set the pointer to null.
        previous_ = gDevice;
        gDevice = &device_;
    }
    void TearDown() override { gDevice = previous_; }

    VersionDevice device_;
    Device* previous_ = nullptr;
};

TEST_F(VersionWidgetTest, TheVersionSitsFiveUnitsInFromTheScreenCorner) {
    struct Case {
        const char* corner;
        uint32_t windowWidth;
        uint32_t windowHeight;
        float x;
        float y;
    };
    // "v1.2" is 40 wide and 20 high; the design area is 1024 x 768.
    const Case cases[] = {
        {"SE", 1024, 768, 1024 - 40 - 5, 768 - 20},
        {"NW", 1024, 768, 5, 0},
        {"NE", 1024, 768, 1024 - 40 - 5, 0},
        {"SW", 1024, 768, 5, 768 - 20},
        {"SE", 2048, 1536, 1024 - 2 * 40 - 5, 768 - 2 * 20},  // fit scale 2
    };
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so each case is drawn under its own window size in place
        // of the fixture's.
        ScalerScope window{1024, 768, c.windowWidth, c.windowHeight};
        WithFont<VersionWidget> w(font);
        loadXml(w, std::string(R"(<VersionWidget font="small" x="300" y="300" width="10" height="10" screen_align=")") +
                       c.corner + "\"/>");
        EXPECT_EQ(frame(w), std::vector<std::string>{"v1.2"}) << c.corner;
        // One entry after the very first frame: unlike a plain label, the aligned version text is
        // not drawn twice when placed. The assertion also guards the indexing below.
        ASSERT_EQ(font.drawn.size(), 1u);
        // In window units; the widget's own position does not move the box.
        EXPECT_FLOAT_EQ(font.drawn[0].x, c.x) << c.corner;
        EXPECT_FLOAT_EQ(font.drawn[0].y, c.y) << c.corner;
    }
}

TEST_F(VersionWidgetTest, WithoutAScreenCornerItIsAPlainLabel) {
    WithFont<VersionWidget> w(font);
    loadXml(w, R"(<VersionWidget font="small" align="NW" width="100" height="20" text="BUILD"/>)");
    EXPECT_FALSE(w.isScreenAligned());
    // The label's own text appears, not the device's version.
    EXPECT_EQ(frame(w).back(), "BUILD");

    WithFont<VersionWidget> none(font);
    loadXml(none, R"(<VersionWidget font="small" screen_align="SE"/>)");
    // Cleared after loading but before drawing, so the empty frame shows that the widget copes
    // with having no device at draw time and does not fall back on a version read earlier.
    gDevice = nullptr;
    EXPECT_TRUE(frame(none).empty());
}

}  // namespace
