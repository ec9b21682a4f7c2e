/*
 * Parses small XML texts with the layered image reader and checks the cells it returns, grouped by
 * sheet path and then layer name, and the colours it collects by layer name. A cell's place is its
 * column and row times the one size given for the whole background. Colours are gathered only into
 * a map the caller passes.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include "graphics/LayeredImage.h"

namespace {

LayerMap read(const char* xml, std::map<std::string, uint32_t>* colours = nullptr) {
    TiXmlDocument doc;
    doc.Parse(xml);
    return readLayeredImage(doc, colours);
}

TEST(LayeredImageTest, CellsBySheetAndName) {
    LayerMap layers = read(R"(<Background><Size width="128" height="64"/>
        <Layer name="fire" x="0" y="0" path="elements/sheet1" addition="hot"/>
        <Layer name="water" x="1" y="0" path="elements/sheet1"/>
        <Layer name="water" x="2.9" y="-0.5" path="elements/sheet2"/>
        <Layer name="fire" x="3" y="2" path="elements/sheet1" addition="later"/>
        <Layer name="lost" x="1" y="1"/>
        </Background>)");
    ASSERT_EQ(layers.size(), 3u);
    // Column 3 and row 2 of 128 x 64 cells: 3 x 128 = 384 and 2 x 64 = 128.
    EXPECT_EQ(layers["elements/sheet1"]["fire"].rect, ofRectangle(384, 128, 128, 64));  // the later one
    EXPECT_EQ(layers["elements/sheet1"]["fire"].addition, "later");
    EXPECT_EQ(layers["elements/sheet1"]["water"].rect, ofRectangle(128, 0, 128, 64));
    // Fractions are cut off towards zero: 2.9 gives column 2, at 256, and -0.5 gives row 0.
    EXPECT_EQ(layers["elements/sheet2"]["water"].rect, ofRectangle(256, 0, 128, 64));
    EXPECT_EQ(layers[""]["lost"].rect, ofRectangle(128, 64, 128, 64));
}

TEST(LayeredImageTest, MissingBackgroundOrSizeGivesNothing) {
    EXPECT_TRUE(read("<Other/>").empty());
    EXPECT_TRUE(read(R"(<Background><Layer name="a" path="p"/></Background>)").empty());
    LayerMap noSizes = read(R"(<Background><Size/><Layer name="a" x="3"/></Background>)");
    // A Size without numbers still counts as present: the layer is kept, but column 3 x 0 lands at
    // 0.
    EXPECT_EQ(noSizes[""]["a"].rect, ofRectangle(0, 0, 0, 0));
}

TEST(LayeredImageTest, BackgroundColoursOnlyWhenWhollyHexadecimal) {
    std::map<std::string, uint32_t> colours;
    read(R"(<Background><Size width="1" height="1"/>
        <Layer name="a" bgcolor="FF8040"/>
        <Layer name="b" bgcolor="FF80 40"/>
        <Layer name="c" bgcolor=""/>
        <Layer name="d" bgcolor="12G4"/>
        <Layer name="e" bgcolor="0x"/>
        <Layer name="f" bgcolor="0xA0"/>
        <Layer name="g" bgcolor="1"/>
        <Layer name="g" bgcolor="2"/>
        <Layer name="h"/>
        </Background>)",
         &colours);
    // One stray character drops the whole colour, a bare 0x prefix has no digits, and the second g
    // replaces the first.
    EXPECT_EQ(colours, (std::map<std::string, uint32_t>{{"a", 0xFF8040u}, {"f", 0xA0u}, {"g", 2u}}));

    // Without a colour map the colours are not read at all.
    LayerMap layers =
        read(R"(<Background><Size width="1" height="1"/><Layer name="a" bgcolor="FF"/></Background>)");
    EXPECT_EQ(layers.size(), 1u);
}

}  // namespace
