/*
 * Follows an image widget from its XML through fetching, sizing and drawing a picture to giving
 * the reference back. Loading the XML leaves the widget without a picture; refresh takes it and
 * sizes the widget, draw shows it and unloadResources returns the reference, so the tests call
 * them in that order. The fixture registers test pictures, refs counts the references held on one,
 * and gl records the draws, which tests reset before a draw they inspect. Looped cases share one
 * picture and its count, so a case that fetches gives its reference back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <typeinfo>

#include "ui/ImageWidgetSupport.h"
#include "ui/widgets/JImage.h"

namespace {

class JImageTest : public ImageWidgetTest {
  protected:
    // True once the loader thread asked for the name, within two seconds.
    bool loaderAskedFor(const std::string& name) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < deadline) {
            // The names asked for are read afresh on each pass, because the loader adds them from
            // another thread while this one polls.
            for (const std::string& asked : paths.asked())
                if (asked == name) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
};

TEST_F(JImageTest, FactoryNameMakesAnImageWhateverTheCase) {
    for (const char* name : {"Image", "IMAGE"}) {
        std::unique_ptr<Widget> made(ObjectFactory::instance()->create<Widget>(name));
        ASSERT_NE(made, nullptr) << name;
        // typeid of the dereferenced pointer gives the class of the object itself, so a subclass
        // of JImage would fail here where a dynamic_cast would let it pass.
        EXPECT_EQ(typeid(*made), typeid(JImage)) << name;
    }
}

TEST_F(JImageTest, ReadsItsAttributes) {
    struct Case {
        const char* xml;
        const char* file;
        const char* imageName;
        ofRectangle texRect;
        bool autoSize;
        bool flipX;
        bool flipY;
    };
    // Picture paths are resolved against the folder of the XML file: "ui/p.png" read from
    // "s/main.xml" becomes "s/ui/p.png", "../ui/p.png" climbs back out to "ui/p.png", and a
    // leading slash skips the folder. A width in the XML turns autoSize off. A tex_rect with too
    // few numbers is filled with zeros, so "5,6;7" gives 5, 6, 7, 0, and it is dropped altogether
    // when no image is named. For the flips 0 is false and 1 or 2 is true.
    const Case cases[] = {
        {R"(<Image image="ui/p.png"/>)", "s/main.xml", "s/ui/p.png", {}, true, false, false},
        {R"(<Image image="/ui/p.png"/>)", "s/main.xml", "ui/p.png", {}, true, false, false},
        {R"(<Image image="../ui/p.png"/>)", "s/main.xml", "ui/p.png", {}, true, false, false},
        {R"(<Image image="p.png" width="10"/>)", "main.xml", "p.png", {}, false, false, false},
        {R"(<Image image="p.png" tex_rect="1 2 3 4"/>)", "m.xml", "p.png", {1, 2, 3, 4}, true, false, false},
        {R"(<Image image="p.png" tex_rect="5,6;7"/>)", "m.xml", "p.png", {5, 6, 7, 0}, true, false, false},
        {R"(<Image tex_rect="1 2 3 4"/>)", "main.xml", "", {}, true, false, false},
        {R"(<Image image="p.png" flip_x="1"/>)", "main.xml", "p.png", {}, true, true, false},
        {R"(<Image image="p.png" flip_x="0" flip_y="2"/>)", "main.xml", "p.png", {}, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        auto image = make<JImage>(c.xml, c.file);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getImageName(), c.imageName);
        EXPECT_RECT(image->getTexRect(), c.texRect);
        EXPECT_EQ(image->isAutoSize(), c.autoSize);
        EXPECT_EQ(image->isFlipX(), c.flipX);
        EXPECT_EQ(image->isFlipY(), c.flipY);
        EXPECT_EQ(image->getImage(), nullptr) << "loading XML fetches no picture";
    }
}

TEST_F(JImageTest, RefreshFetchesThePictureAndSizesAWidgetWithoutSize) {
    picture("p.png", 90, 60);
    struct Case {
        const char* xml;
        ofRectangle rect;
        ofRectangle texRect;
    };
    // A widget without a size takes that of its texture rectangle: 30 x 15 for "10 20 30 15", or
    // the picture's 90 x 60 when there is no usable rectangle. A size of its own, 200 x 100,
    // stays, and so does the position 5, 7.
    const Case cases[] = {
        {R"(<Image x="5" y="7" image="/p.png"/>)", {5, 7, 90, 60}, {0, 0, 90, 60}},
        {R"(<Image x="5" y="7" image="/p.png" tex_rect="10 20 30 15"/>)", {5, 7, 30, 15}, {10, 20, 30, 15}},
        // A texture rectangle without area counts as none: the whole picture.
        {R"(<Image x="5" y="7" image="/p.png" tex_rect="10 20 0 15"/>)", {5, 7, 90, 60}, {0, 0, 90, 60}},
        {R"(<Image x="5" y="7" width="200" height="100" image="/p.png"/>)", {5, 7, 200, 100}, {0, 0, 90, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        auto image = make<JImage>(c.xml);
        ASSERT_NE(image, nullptr);
        image->refresh();
        ASSERT_NE(image->getImage(), nullptr);
        EXPECT_RECT(image->getRect(), c.rect);
        EXPECT_RECT(image->getTexRect(), c.texRect);
        EXPECT_EQ(refs("p.png"), 1u);
        // Returns the reference before the next case, which expects a count of exactly 1 for the
        // same picture.
        image->unloadResources();
    }
}

TEST_F(JImageTest, DrawsItsTextureRectangleStretchedAndMirroredInTheWidgetColour) {
    picture("ui/sheet.png", 90, 60);
    struct Case {
        const char* flips;
        ofRectangle source;
    };
    // Mirroring moves the source's start to its far edge and negates the extent: flip_x turns x
    // 10, width 30 into x 10 + 30 = 40, width -30, and flip_y turns y 20, height 15 into y 35,
    // height -15.
    const Case cases[] = {
        {"", {10, 20, 30, 15}},
        {R"(flip_x="1")", {40, 20, -30, 15}},
        {R"(flip_y="1")", {10, 35, 30, -15}},
        {R"(flip_x="1" flip_y="1")", {40, 35, -30, -15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flips);
        auto image =
            make<JImage>(std::string(R"(<Image x="3" y="4" width="200" height="100" color="80FF0000" )") +
                         R"(image="/ui/sheet.png" tex_rect="10 20 30 15" )" + c.flips + "/>");
        ASSERT_NE(image, nullptr);
        image->refresh();
        // Starts from a fully transparent current colour, so the colour found at the draw must
        // have been set by draw itself.
        ofSetColor(0, 0, 0, 0);
        gl.reset();
        image->draw();
        const std::vector<QuadDraw> drawn = quads(90, 60);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_RECT(drawn[0].target, ofRectangle(0, 0, 200, 100));
        EXPECT_RECT(drawn[0].source, c.source);
        // Opaque white under the widget's colour: the colour tints the picture.
        const std::vector<double> colour = colourAtFirstDraw();
        ASSERT_EQ(colour.size(), 4u);
        EXPECT_NEAR(colour[0], 1.0, 1e-6);
        EXPECT_NEAR(colour[1], 0.0, 1e-6);
        EXPECT_NEAR(colour[2], 0.0, 1e-6);
        // The first byte of 80FF0000 is the alpha, 0x80 = 128, followed by red, green and blue.
        EXPECT_NEAR(colour[3], 128.0 / 255.0, 1e-6);
        image->unloadResources();
    }
}

TEST_F(JImageTest, DrawsNothingWithoutAPictureOrAnArea) {
    picture("ui/panel.png", 90, 60);

    auto missing = make<JImage>(R"(<Image width="200" height="100" image="/ui/none.png"/>)");
    missing->refresh();
    EXPECT_EQ(missing->getImage(), nullptr);
    EXPECT_RECT(missing->getRect(), ofRectangle(0, 0, 200, 100));

    // A width of 0 still counts as a given size, so the picture is fetched but does not widen the
    // widget, and with no area there is nothing to draw.
    auto flat = make<JImage>(R"(<Image width="0" height="50" image="/ui/panel.png"/>)");
    flat->refresh();
    EXPECT_NE(flat->getImage(), nullptr);
    EXPECT_RECT(flat->getRect(), ofRectangle(0, 0, 0, 50));

    gl.reset();
    missing->draw();
    flat->draw();
    EXPECT_TRUE(gl.draws().empty());
    flat->unloadResources();
    missing->unloadResources();

    // Without an image manager nothing is fetched, drawn or released.
    host.imageManager = nullptr;
    auto orphan = make<JImage>(R"(<Image width="200" height="100" image="/ui/panel.png"/>)");
    orphan->refresh();
    EXPECT_EQ(orphan->getImage(), nullptr);
    orphan->draw();
    orphan->unloadResources();
    EXPECT_TRUE(gl.draws().empty());
    // The manager comes back before the count is read; 0 then shows that flat returned its
    // reference and orphan took none.
    host.imageManager = manager.get();
    EXPECT_EQ(refs("ui/panel.png"), 0u);
}

TEST_F(JImageTest, BackgroundLoadingOnlyQueuesARequestAndTheRefreshTakesThePicture) {
    picture("ui/panel.png", 90, 60);
    auto image = make<JImage>(R"(<Image image="/ui/panel.png" prior="3"/>)");
    Widget::WidgetQueue queue;
    image->loadPendingXml(queue, true);
    EXPECT_EQ(image->getImage(), nullptr);
    EXPECT_RECT(image->getRect(), ofRectangle());
    // Waits until the request has reached the loader, since a count of 0 read earlier would prove
    // nothing about it.
    EXPECT_TRUE(loaderAskedFor("ui/panel.png"));
    EXPECT_EQ(refs("ui/panel.png"), 0u) << "a request takes no reference";

    image->refresh();
    ASSERT_NE(image->getImage(), nullptr);
    EXPECT_RECT(image->getRect(), ofRectangle(0, 0, 90, 60));
    EXPECT_EQ(refs("ui/panel.png"), 1u);
    image->unloadResources();
    EXPECT_EQ(refs("ui/panel.png"), 0u);
}

TEST_F(JImageTest, UnloadGivesTheReferenceBackAndAReloadShowsTheSameRegion) {
    picture("ui/sheet.png", 90, 60);
    auto image = make<JImage>(R"(<Image image="/ui/sheet.png" tex_rect="10 20 30 15"/>)");
    image->refresh();
    ASSERT_EQ(refs("ui/sheet.png"), 1u);

    image->unloadResources();
    EXPECT_EQ(image->getImage(), nullptr);
    EXPECT_EQ(refs("ui/sheet.png"), 0u);
    // The region and the size outlive the picture, so the second refresh can show the same part
    // again.
    EXPECT_RECT(image->getTexRect(), ofRectangle(10, 20, 30, 15));
    EXPECT_RECT(image->getRect(), ofRectangle(0, 0, 30, 15));
    gl.reset();
    image->draw();
    EXPECT_TRUE(gl.draws().empty());

    image->refresh();
    EXPECT_EQ(refs("ui/sheet.png"), 1u);
    gl.reset();
    image->draw();
    const std::vector<QuadDraw> drawn = quads(90, 60);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_RECT(drawn[0].source, ofRectangle(10, 20, 30, 15));

    // A second fetch without an unload between keeps one reference, not two.
    image->loadOwnResources(false);
    EXPECT_EQ(refs("ui/sheet.png"), 1u);
    image->unloadResources();
    EXPECT_EQ(refs("ui/sheet.png"), 0u);
}

TEST_F(JImageTest, UpdateSizeFollowsAutoSizeAndForce) {
    picture("ui/panel.png", 90, 60);
    auto image = make<JImage>(R"(<Image x="5" y="7" width="200" height="100" image="/ui/panel.png"/>)");
    image->refresh();

    image->setRect(ofRectangle(1, 2, 3, 4));
    image->updateSize(false);
    EXPECT_RECT(image->getRect(), ofRectangle(1, 2, 3, 4)) << "neither autoSize nor force";

    image->setAutoSize(true);
    image->updateSize(false);
    EXPECT_RECT(image->getRect(), ofRectangle(5, 7, 200, 100)) << "back to the rectangle read from XML";

    // With force the size comes from the picture, 90 x 60, and the position from the widget's
    // present place, 8, 9, not from the 5, 7 of the XML.
    image->setPositionXY(8, 9);
    image->updateSize(true);
    EXPECT_RECT(image->getRect(), ofRectangle(8, 9, 90, 60));

    image->setRect(ofRectangle(8, 9, 1, 1));
    EXPECT_TRUE(image->fitToContent(false));
    EXPECT_RECT(image->getRect(), ofRectangle(8, 9, 90, 60));

    // Without a picture nothing is sized and nothing drawn; the size stays.
    image->clearImage();
    EXPECT_EQ(image->getImage(), nullptr);
    EXPECT_RECT(image->getTexRect(), ofRectangle());
    image->setRect(ofRectangle(8, 9, 50, 50));
    image->updateSize(true);
    EXPECT_RECT(image->getRect(), ofRectangle(8, 9, 50, 50));
    gl.reset();
    image->draw();
    EXPECT_TRUE(gl.draws().empty());

    image->unloadResources();
    EXPECT_EQ(refs("ui/panel.png"), 0u) << "the reference of the fetch goes back even after clearImage";
}

}  // namespace
