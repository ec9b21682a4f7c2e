/*
 * Checks the quads drawn by the nine-patch image: nine cells, row by row from the top left, if the
 * widget has room for two corners each way, one plain picture if it is smaller, and nothing
 * without a picture or with an empty source rectangle. The tests build a widget from XML, let the
 * fixture draw it once and compare the recorded quads. Corners are a third of the texture
 * rectangle, so 90 x 60 gives corners of 30 x 20. Widgets that were drawn unload their resources
 * at the end of the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "ui/ImageWidgetSupport.h"
#include "ui/widgets/JImageScale9.h"

namespace {

class JImageScale9Test : public ImageWidgetTest {
  protected:
    // GoogleTest calls only this override, so the base set-up runs only because it is called here.
    void SetUp() override {
        ImageWidgetTest::SetUp();
        picture("ui/f.png", 90, 60);
        // Twice as wide as the first picture, so its right half is a 90 x 60 rectangle that starts
        // at x 90 instead of 0.
        picture("ui/sheet.png", 180, 60);
    }

    // Refreshes the widget and returns what one draw of it drew, in pixels of a picture of
    // width by height.
    std::vector<QuadDraw> drawn(JImageScale9& widget, float width = 90, float height = 60) {
        widget.refresh();
        // Reset after the refresh, so the record holds only the calls of the draw itself.
        gl.reset();
        widget.draw();
        // The size must be that of the picture in use, or the sources come out scaled. The
        // defaults fit ui/f.png; ui/sheet.png needs 180 by 60.
        return quads(width, height);
    }
};

void expectQuads(const std::vector<QuadDraw>& actual, const std::vector<QuadDraw>& expected) {
    // Fatal, because the loop indexes both lists by the expected size.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("cell " + std::to_string(i));
        EXPECT_RECT(actual[i].target, expected[i].target);
        EXPECT_RECT(actual[i].source, expected[i].source);
    }
}

TEST_F(JImageScale9Test, FactoryNameMakesANinePatchImage) {
    for (const char* name : {"ImageScale9", "imagescale9"}) {
        std::unique_ptr<Widget> made(ObjectFactory::instance()->create<Widget>(name));
        ASSERT_NE(made, nullptr) << name;
        // Compares the exact dynamic type; a dynamic_cast would also accept a derived class.
        EXPECT_EQ(typeid(*made), typeid(JImageScale9)) << name;
    }
}

// The widget lies at (4, 6), yet the first target starts at (0, 0), so targets are relative to the
// widget. The last column starts at 300 - 30 = 270 and the last row at 100 - 20 = 80.
TEST_F(JImageScale9Test, CornersKeepTheirSizeEdgesAndCentreStretch) {
    auto frame =
        make<JImageScale9>(R"(<ImageScale9 x="4" y="6" width="300" height="100" image="/ui/f.png"/>)");
    // Corners of 30 x 20; the edges stretch to 240 across and 60 down.
    expectQuads(drawn(*frame), {
                                   {{0, 0, 30, 20}, {0, 0, 30, 20}},
                                   {{30, 0, 240, 20}, {30, 0, 30, 20}},
                                   {{270, 0, 30, 20}, {60, 0, 30, 20}},
                                   {{0, 20, 30, 60}, {0, 20, 30, 20}},
                                   {{30, 20, 240, 60}, {30, 20, 30, 20}},
                                   {{270, 20, 30, 60}, {60, 20, 30, 20}},
                                   {{0, 80, 30, 20}, {0, 40, 30, 20}},
                                   {{30, 80, 240, 20}, {30, 40, 30, 20}},
                                   {{270, 80, 30, 20}, {60, 40, 30, 20}},
                               });
    const std::vector<double> colour = colourAtFirstDraw();
    EXPECT_EQ(colour, (std::vector<double>{1, 1, 1, 1}));
    frame->unloadResources();
}

// The smallest size that still gives nine cells: 60 is twice 30 and 40 is twice 20. Cells without
// area are still drawn, so the count stays nine.
TEST_F(JImageScale9Test, BoundsOfTwoCornersLeaveTheMiddleEmpty) {
    auto frame = make<JImageScale9>(R"(<ImageScale9 width="60" height="40" image="/ui/f.png"/>)");
    const std::vector<QuadDraw> cells = drawn(*frame);
    ASSERT_EQ(cells.size(), 9u);
    // The remainder gives the column and the quotient the row; cell 4 is in the middle of both and
    // has neither width nor height.
    for (int i = 0; i < 9; ++i) {
        const ofRectangle& t = cells[i].target;
        const bool middleColumn = i % 3 == 1;
        const bool middleRow = i / 3 == 1;
        EXPECT_FLOAT_EQ(t.width, middleColumn ? 0.0f : 30.0f) << i;
        EXPECT_FLOAT_EQ(t.height, middleRow ? 0.0f : 20.0f) << i;
    }
    EXPECT_RECT(cells[8].target, ofRectangle(30, 20, 30, 20));
    frame->unloadResources();
}

TEST_F(JImageScale9Test, AWidgetSmallerThanTwoCornersIsDrawnAsAPlainPicture) {
    struct Case {
        const char* xml;
        QuadDraw expected;
    };
    // One short side is enough: 50 is below 60 although the height would do, and 39 is below 40
    // although the width would. A mirrored source starts at its right edge, 90, with width -90.
    const Case cases[] = {
        {R"(<ImageScale9 width="50" height="100" image="/ui/f.png"/>)", {{0, 0, 50, 100}, {0, 0, 90, 60}}},
        {R"(<ImageScale9 width="300" height="39" image="/ui/f.png"/>)", {{0, 0, 300, 39}, {0, 0, 90, 60}}},
        // The plain drawing mirrors; the nine cells do not (below).
        {R"(<ImageScale9 width="50" height="100" image="/ui/f.png" flip_x="1"/>)",
         {{0, 0, 50, 100}, {90, 0, -90, 60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        auto frame = make<JImageScale9>(c.xml);
        expectQuads(drawn(*frame), {c.expected});
        frame->unloadResources();
    }
}

TEST_F(JImageScale9Test, NineCellsIgnoreTheFlipsAndSliceOnlyTheTextureRectangle) {
    auto frame = make<JImageScale9>(
        R"(<ImageScale9 width="300" height="100" image="/ui/sheet.png" tex_rect="90 0 90 60" flip_x="1" flip_y="1"/>)");
    const std::vector<QuadDraw> cells = drawn(*frame, 180, 60);
    ASSERT_EQ(cells.size(), 9u);
    // The thirds count from the rectangle's own corner: columns at 90, 120 and 150, rows at 0, 20
    // and 40.
    EXPECT_RECT(cells[0].source, ofRectangle(90, 0, 30, 20));
    EXPECT_RECT(cells[4].source, ofRectangle(120, 20, 30, 20));
    EXPECT_RECT(cells[8].source, ofRectangle(150, 40, 30, 20));
    // No cell may reach into the left half of the sheet, and a negative size would mean a mirrored
    // cell.
    for (const QuadDraw& cell : cells) {
        EXPECT_GE(cell.source.x, 90.0f);
        EXPECT_GT(cell.source.width, 0.0f);
        EXPECT_GT(cell.source.height, 0.0f);
    }
    frame->unloadResources();
}

TEST_F(JImageScale9Test, DrawsNothingWithoutAPictureOrWithAnEmptyTextureRectangle) {
    auto missing = make<JImageScale9>(R"(<ImageScale9 width="300" height="100" image="/ui/none.png"/>)");
    auto empty = make<JImageScale9>(R"(<ImageScale9 width="300" height="100" image="/ui/f.png"/>)");
    missing->refresh();
    empty->refresh();
    ASSERT_NE(empty->getImage(), nullptr);
    // The picture is loaded and only the height of its rectangle is 0, which keeps this case apart
    // from the missing picture.
    empty->setImageData(ImageFrame(empty->getImage(), ofRectangle(0, 0, 90, 0)));
    gl.reset();
    missing->draw();
    empty->draw();
    EXPECT_TRUE(gl.draws().empty());
    empty->unloadResources();
    missing->unloadResources();
}

}  // namespace
