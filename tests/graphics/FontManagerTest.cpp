/*
 * Checks font configuration reading, per-language font sets and text drawing at a content scale,
 * with real TrueType files and a GL backend that records draws. The first fixture writes an XML
 * file into a temporary folder, has the manager read it, loads the fonts of one language and looks
 * them up by name. The second loads one font directly and compares its results with those of its
 * base class, which works in pixels. Both change state shared by the process (the current device,
 * the default glyph map, the content scale) and undo it in TearDown, as later tests would
 * otherwise run with it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/TextLayout.h"
#include "graphics/FontManager.h"
#include "graphics/FontTestSupport.h"
#include "graphics/ScreenScaler.h"
#include "platform/linux/LinuxDevice.h"

using fonttest::fontPath;
using fonttest::quadAt;
using fonttest::RecordingGl;
using testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// Temporary folder that lives as long as the object. As a fixture member it is new for each test,
// so files of one test can't reach another.
class Scratch {
  public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "zentri-fonts-XXXXXX").string();
        // mkdtemp() overwrites the six X in place, so it needs the writable buffer of a string and
        // not a literal.
        path = ::mkdtemp(pattern.data());
    }
    ~Scratch() {
        // The error_code overload reports a failed removal without throwing; an exception leaving
        // a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // Makes the parent folders first, so a name such as "resolution/1024x768/fontconfig.xml"
    // works. The unnamed stream is destroyed at the end of its statement, which flushes and closes
    // the file before the path is handed to a reader.
    std::string write(const std::string& name, const std::string& text) const {
        const fs::path file = path / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
        return file.string();
    }
    fs::path path;
};

// Fonts read through the device, drawn through the recording GL, with a small default glyph map.
class FontManagerTest : public testing::Test {
  protected:
    void SetUp() override {
        previousDevice = gDevice;
        gDevice = &device;
        // setDefault() takes over the reference that create() returns, so there is no release
        // here. Text drawn in this fixture has to keep to these eight letters, the space and line
        // breaks.
        GlyphMap::setDefault(GlyphMap::create("abcxyzAV"));
        // Font paths are relative to the data folder.
        const std::string data = fs::relative(ZENTRI_DATA_DIR).string();
        // The folder is captured by value because the manager calls this function long after SetUp
        // has returned.
        manager.setResourcePath([data](const std::string& path) { return data + "/" + path; });
    }
    void TearDown() override {
        // The fonts go first, while the default glyph map and the device they were loaded with are
        // still in place.
        manager.clear();
        GlyphMap::setDefault(nullptr);
        gDevice = previousDevice;
    }

    // Declared first and so destroyed last: the recording backend is still installed while the
    // members below it are destroyed.
    RecordingGl gl;
    LinuxDevice device;
    Device* previousDevice = nullptr;
    Scratch scratch;
    FontManager manager;
};

// Each entry stands for one rule of the reader. A path is resolved from the folder of the
// configuration file, so "../../b.ttf" climbs from resolution/1024x768 to the scratch folder
// itself, while a leading slash is just cut off and the rest left for the resource path function.
TEST_F(FontManagerTest, ReadsCommonAndUpperCasedLanguageSets) {
    const std::string config = scratch.write("resolution/1024x768/fontconfig.xml", R"(<Fonts>
  <Font name="small" path="fonts/a.ttf" size="14" line_height="18"/>
  <Font name="up" path="../../b.ttf" size="10"/>
  <Font name="rooted" path="/fonts/c.ttf" size="12.5" line_height="16"/>
  <Font name="zero" path="fonts/a.ttf" size="0"/>
  <Font name="nopath" size="10"/>
  <Font path="fonts/a.ttf" size="10"/>
  <Font name="small" path="fonts/d.ttf" size="15"/>
  <Language name="de"><Font name="small" path="e.ttf" size="11"/></Language>
  <Language name=""><Font name="lost" path="e.ttf" size="11"/></Language>
</Fonts>)");
    testing::internal::CaptureStdout();
    manager.readConfig(config);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // skipped entries say nothing

    const FontManager::LanguageTable* table = manager.getLanguageTable();
    ASSERT_NE(table, nullptr);
    // "common" and "DE". The language with an empty name gets no set, and its font is dropped with
    // it.
    ASSERT_EQ(table->size(), 2u);
    const FontManager::FontSet& common = table->at("common");
    const std::string folder = (scratch.path / "resolution/1024x768").string();
    // Seven entries leave three fonts: size 0, no path and no name are each skipped, and the
    // second "small" lands on the first.
    ASSERT_EQ(common.size(), 3u);
    EXPECT_EQ(common.at("small").path, folder + "/fonts/d.ttf");  // the later entry wins
    EXPECT_FLOAT_EQ(common.at("small").size, 15.0f);
    // The later entry replaces the earlier one whole: the line height of 18 is not carried over,
    // and a missing one reads as 0.
    EXPECT_FLOAT_EQ(common.at("small").lineHeight, 0.0f);
    EXPECT_EQ(common.at("up").path, (scratch.path / "b.ttf").string());
    EXPECT_EQ(common.at("rooted").path, "fonts/c.ttf");
    EXPECT_FLOAT_EQ(common.at("rooted").size, 12.5f);
    EXPECT_FLOAT_EQ(common.at("rooted").lineHeight, 16.0f);
    EXPECT_EQ(table->at("DE").at("small").path, folder + "/e.ttf");
}

TEST_F(FontManagerTest, MissingOrEmptyConfigurationMakesNoFonts) {
    // Empty text stands for a file that does not exist; the other text is well-formed XML under a
    // different root. Both leave a table that exists but holds nothing, so loading fonts from it
    // finds none.
    for (const std::string& text :
         {std::string(), std::string("<Other><Font name='a' path='/x' size='3'/></Other>")}) {
        const std::string config =
            text.empty() ? (scratch.path / "none.xml").string() : scratch.write("c.xml", text);
        manager.readConfig(config);
        ASSERT_NE(manager.getLanguageTable(), nullptr);
        EXPECT_TRUE(manager.getLanguageTable()->empty());
        manager.loadFonts("EN", {"small"});
        EXPECT_EQ(manager.findFont("small"), nullptr);
    }
}

TEST_F(FontManagerTest, LanguageEntriesReplaceAndAddOverTheCommonSet) {
    const std::string config = scratch.write("fontconfig.xml", R"(<Fonts>
  <Font name="small" path="/fonts/DejaVuSans.ttf" size="14" line_height="18"/>
  <Font name="body" path="/fonts/DejaVuSans.ttf" size="20"/>
  <Font name="broken" path="/fonts/missing.ttf" size="20"/>
  <Language name="de">
    <Font name="body" path="/fonts/DejaVuSans-Bold.ttf" size="16" line_height="21.7"/>
    <Font name="extra" path="/fonts/DejaVuSans.ttf" size="12" line_height="15"/>
  </Language>
</Fonts>)");
    manager.readConfig(config);

    testing::internal::CaptureStdout();
    // The second argument names the fonts that keep their glyph images. The language is given in
    // upper case, as the table stores it.
    manager.loadFonts("DE", {"small"});
    const std::string log = testing::internal::GetCapturedStdout();
    // A font that fails to load is logged and left out, and the other fonts of the set still load.
    EXPECT_THAT(log, HasSubstr("OF_FATAL_ERROR"));
    EXPECT_THAT(log, HasSubstr("Font \"broken\" failed to load from file \""));
    EXPECT_EQ(manager.findFont("broken"), nullptr);

    ScalingFont* body = manager.findFont("body");
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->getFontSize(), 16.0f);
    EXPECT_THAT(body->getFileName(), HasSubstr("DejaVuSans-Bold.ttf"));
    EXPECT_FLOAT_EQ(body->getLineHeight(), 21.0f);  // truncated
    ASSERT_NE(manager.findFont("extra"), nullptr);
    EXPECT_EQ(manager.findFont("extra")->getGlyphMap(), GlyphMap::getDefault());
    ASSERT_NE(manager.findFont("small"), nullptr);
    EXPECT_TRUE(manager.findFont("small")->keepsGlyphImages());
    EXPECT_FALSE(body->keepsGlyphImages());
    EXPECT_EQ(manager.findFont("nothing"), nullptr);

    // Another language takes the common set alone; a set without line height draws lines at 0.
    manager.loadFonts("FR", {});
    // Loading a language drops the fonts of the one before: "extra" exists only for DE, and "body"
    // returns to its common size of 20.
    EXPECT_EQ(manager.findFont("extra"), nullptr);
    body = manager.findFont("body");
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->getFontSize(), 20.0f);
    EXPECT_FLOAT_EQ(body->getLineHeight(), 0.0f);
    EXPECT_FALSE(manager.findFont("small")->keepsGlyphImages());
    gl.draws.clear();
    body->drawString("a\na", 0, 0);
    ASSERT_EQ(gl.quadCount(), 2u);
    // The last quad is found from the recorded sizes, so this holds whether the two glyphs share
    // one draw call or use two. With a line height of 0 both lines have the same top.
    EXPECT_FLOAT_EQ(quadAt(gl.draws[0], 0).y1,
                    quadAt(gl.draws.back(), gl.draws.back().vertices.size() / 24 - 1).y1);

    manager.removeFont("body");
    EXPECT_EQ(manager.findFont("body"), nullptr);
}

// Reads the configuration in the data folder, not one written here: dropping one of these five
// names there, or changing the size of "button" from 18, fails this test.
TEST_F(FontManagerTest, SampleConfigurationLoadsEveryFont) {
    manager.readConfig(fs::relative(fs::path(ZENTRI_DATA_DIR) / "fontconfig.xml").string());
    manager.loadFonts("DE", {"small"});
    for (const char* name : {"small", "medium", "large", "title", "button"}) {
        EXPECT_NE(manager.findFont(name), nullptr) << name;
    }
    EXPECT_FLOAT_EQ(manager.findFont("button")->getFontSize(), 18.0f);
    EXPECT_TRUE(manager.findFont("small")->keepsGlyphImages());
}

// Design units in, design units out, at content scale 2.
class ScalingFontTest : public testing::Test {
  protected:
    void SetUp() override {
        remembered = ScreenScaler::instance().contentScale;
        ScreenScaler::instance().contentScale = 2.0f;
        // An empty text gives the default characters, enough for the sentences below. The
        // reference from create() is released once the font has the map, which leaves the font to
        // keep it alive.
        GlyphMap* map = GlyphMap::create("");
        font.setGlyphMap(map);
        map->release();
        font.loadScaled(fontPath("DejaVuSans.ttf"), 20.0f, false);
        ASSERT_TRUE(font.isLoaded());
        // The qualified call goes past the scaling class and sets 30 pixels, which is 15 design
        // units at scale 2.
        font.ofTrueTypeFont::setLineHeight(30.0f);
    }
    void TearDown() override { ScreenScaler::instance().contentScale = remembered; }

    float remembered = 1.0f;
    RecordingGl gl;
    ScalingFont font;
};

TEST_F(ScalingFontTest, PositionsScaledInResultsScaledOut) {
    EXPECT_FLOAT_EQ(font.getLineHeight(), 15.0f);
    font.drawString("ab", 10.0f, 20.0f);
    // A copy, because the next statement clears the recorded draws.
    const std::vector<RecordingGl::Draw> scaled = gl.draws;
    gl.draws.clear();
    font.ofTrueTypeFont::drawString("ab", 20.0f, 40.0f);
    ASSERT_EQ(scaled.size(), 1u);
    EXPECT_EQ(scaled[0].vertices, gl.draws[0].vertices);

    // The base class gets the inputs already scaled: (10, 20) becomes (20, 40). Its result in
    // pixels is then halved field by field.
    const ofRectangle base = font.ofTrueTypeFont::getStringBoundingBox("ab\nc", 20.0f, 40.0f, true, 24.0f);
    const ofRectangle box =
        font.getStringBoundingBox("ab\nc", 10.0f, 20.0f, true, 12.4f);  // override 24.8 → 24
    EXPECT_EQ(box, ofRectangle(base.x / 2, base.y / 2, base.width / 2, base.height / 2));
    EXPECT_FLOAT_EQ(font.stringWidth("abc"), font.ofTrueTypeFont::stringWidth("abc") / 2);
    EXPECT_FLOAT_EQ(font.stringHeight("abc"), font.ofTrueTypeFont::stringHeight("abc", true) / 2);

    // Where the ink of "AVb" ends: two kerned advances and the glyph box of "b".
    const float right = font.getCharWidth("A", "", false, false) + font.getCharWidth("V", "A", false, false) +
                        font.getCharWidth("b", "V", true, true);
    EXPECT_FLOAT_EQ(font.getLastCharRight("AVb", true), right / 2);
    EXPECT_FLOAT_EQ(font.getLastCharRight("", false), 0.0f);
}

TEST_F(ScalingFontTest, ReloadKeepsTheLineHeightInDesignUnits) {
    // After this isTexture() answers GL_FALSE for the textures of the font, which the next draw
    // notices and answers with a reload.
    gl.loseTextures();
    testing::internal::CaptureStdout();
    font.drawString("a", 0, 0);
    const std::string log = testing::internal::GetCapturedStdout();
    // The scaling font's own line and the base font's.
    const std::string line = "Reloading font: loading " + fontPath("DejaVuSans.ttf") + " of size 20.000000";
    // The first and the last match differ only if the line was logged at least twice.
    EXPECT_NE(log.find(line), log.rfind(line));
    // The 30 pixels survive the reload. Handing the design value of 15 back to the base class
    // would give 7.5 here.
    EXPECT_FLOAT_EQ(font.getLineHeight(), 15.0f);
    EXPECT_TRUE(font.texturesValid());
    EXPECT_EQ(gl.quadCount(), 1u);
}

TEST_F(ScalingFontTest, WrapsTextWithTheRealFont) {
    const std::string text = "A quick brown fox jumps over the lazy dog near the river bank";
    int widest = 0;
    int height = 0;
    const std::string wrapped = wrapColoredText(text, font.textLayout(), 80, 0, &widest, &height);
    std::stringstream lines(wrapped);
    std::string line;
    int count = 0;
    std::string words;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_LE(font.stringWidth(line), 80.0f) << line;
        // Joining the lines with single spaces gives the text back only if wrapping turned spaces
        // into line breaks and lost no character.
        words += (words.empty() ? "" : " ") + line;
    }
    EXPECT_GT(count, 2);
    EXPECT_EQ(words, text);
    EXPECT_LE(widest, 80);
    EXPECT_GT(widest, 40);
    // Each line adds the design line height of 15, not the 30 pixels.
    EXPECT_EQ(height, count * 15);
}

}  // namespace
