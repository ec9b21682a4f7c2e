/*
 * Checks two picture widgets: one that takes its picture from a property of the current game or
 * else from its layout, and one that covers the window. The tests register pictures of known
 * sizes, build a widget from an XML string, call refresh to load and place it, and then compare
 * its name, rectangle, reference counts or recorded draws. Games reach the widgets through
 * host.gameFlow, and window sizes through the shared ScreenScaler. Loaded pictures are given back
 * with unloadResources, so tests that count references can expect zero afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "game/FlowFixtures.h"
#include "ui/ImageWidgetSupport.h"
#include "ui/widgets/BkgImage.h"
#include "ui/widgets/DynamicImage.h"

namespace {

using flowtest::FlowWorld;
using flowtest::PackageSpec;

class BackgroundImageTest : public ImageWidgetTest {
  protected:
    // A game flow with the one package "A" loaded; with current, "A" is the current game.
    std::unique_ptr<FlowWorld> world(bool current) {
        auto made = std::make_unique<FlowWorld>(std::vector<PackageSpec>{PackageSpec("A")});
        made->flow.load();
        if (current) made->flow.switchToGame("A");
        return made;
    }

    // Returns the dispatcher's result, which stays false as long as no listener consumes the
    // event.
    static bool sendResize() {
        return EventDispatcher::instance()->sendEvent(event_names::kEventScreenResized, nullptr, nullptr);
    }
};

TEST_F(BackgroundImageTest, FactoryNamesMakeTheDynamicAndTheBackgroundImage) {
    struct Case {
        const char* name;
        const std::type_info& expected;
    };
    // The same class is expected for differently cased names, so the lookup has to ignore case.
    const Case cases[] = {{"DynamicImage", typeid(DynamicImage)},
                          {"dynamicimage", typeid(DynamicImage)},
                          {"BkgImage", typeid(BkgImage)},
                          {"BKGIMAGE", typeid(BkgImage)}};
    for (const Case& c : cases) {
        std::unique_ptr<Widget> made(ObjectFactory::instance()->create<Widget>(c.name));
        ASSERT_NE(made, nullptr) << c.name;
        // typeid of the dereferenced pointer gives the exact dynamic type, so a class derived from
        // the expected one would fail here.
        EXPECT_EQ(typeid(*made), c.expected) << c.name;
    }
}

TEST_F(BackgroundImageTest, TheCurrentGamesPropertyNamesThePictureElseTheLayoutsIs) {
    // The two widths differ, so the rectangle's width shows which picture was really loaded, not
    // just named.
    picture("screens/bg/default.png", 40, 30);
    picture("quests/forest.png", 80, 50);
    enum class Flow { None, NoCurrentGame, CurrentGame };
    struct Case {
        const char* label;
        const char* property;  // the "property" attribute; none when null
        Flow flow;
        // A missing value and an empty one differ: without a value the layout's picture is used,
        // while "" is taken as the name and leaves no image.
        std::optional<std::string> value;  // the game's property "bkg", when it has one
        const char* expectedName;
        float expectedWidth;  // of the picture shown; 0 for none
    };
    const Case cases[] = {
        {"no property", nullptr, Flow::CurrentGame, "quests/forest.png", "screens/bg/default.png", 40},
        {"taken as it is", "bkg", Flow::CurrentGame, "quests/forest.png", "quests/forest.png", 80},
        {"the game lacks the property", "bkg", Flow::CurrentGame, std::nullopt, "screens/bg/default.png", 40},
        {"no current game", "bkg", Flow::NoCurrentGame, std::nullopt, "screens/bg/default.png", 40},
        {"no game flow", "bkg", Flow::None, std::nullopt, "screens/bg/default.png", 40},
        {"an empty value shows nothing", "bkg", Flow::CurrentGame, "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<FlowWorld> games;
        if (c.flow != Flow::None) {
            games = world(c.flow == Flow::CurrentGame);
            if (c.value) games->game("A")->setProperty("bkg", *c.value);
            // The host holds a bare pointer into games. It is cleared at the end of the pass,
            // before games is destroyed, which also gives the "no game flow" case its null.
            host.gameFlow = &games->flow;
        }
        const std::string xml = std::string(R"(<DynamicImage image="bg/default.png")") +
                                (c.property ? std::string(" property=\"") + c.property + "\"" : "") + "/>";
        // The second argument is the layout's path: "bg/default.png" resolves beside it to
        // "screens/bg/default.png", while the property's value gets no such prefix.
        auto image = make<DynamicImage>(xml, "screens/main.xml");
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getDefaultImageName(), "screens/bg/default.png");
        image->refresh();
        EXPECT_EQ(image->getImageName(), c.expectedName);
        if (c.expectedWidth == 0.0f) {
            EXPECT_EQ(image->getImage(), nullptr);
        } else {
            ASSERT_NE(image->getImage(), nullptr);
            EXPECT_FLOAT_EQ(image->getRect().width, c.expectedWidth);
        }
        image->unloadResources();
        host.gameFlow = nullptr;
    }
    // Checked after all the cases, so a reference leaked by any one of them shows up here.
    EXPECT_EQ(refs("screens/bg/default.png"), 0u);
    EXPECT_EQ(refs("quests/forest.png"), 0u);
}

TEST_F(BackgroundImageTest, ThePictureIsChosenAgainAtEveryLoad) {
    picture("quests/forest.png", 80, 50);
    picture("quests/cave.png", 60, 50);
    auto games = world(true);
    host.gameFlow = &games->flow;
    games->game("A")->setProperty("bkg", "quests/forest.png");
    // There is no image attribute, so the property is the only source of a name.
    auto image = make<DynamicImage>(R"(<DynamicImage width="100" height="50" property="bkg"/>)");
    image->refresh();
    EXPECT_EQ(refs("quests/forest.png"), 1u);

    image->unloadResources();
    // Changed while nothing is loaded; the following refresh has to read the property again
    // instead of reusing the forest name.
    games->game("A")->setProperty("bkg", "quests/cave.png");
    image->refresh();
    EXPECT_EQ(image->getImageName(), "quests/cave.png");
    EXPECT_EQ(refs("quests/forest.png"), 0u);
    EXPECT_EQ(refs("quests/cave.png"), 1u);
    image->unloadResources();
    EXPECT_EQ(refs("quests/cave.png"), 0u);
    host.gameFlow = nullptr;
}

TEST_F(BackgroundImageTest, EachFreeAxisCoversTheWindowAndIsCentredOnIt) {
    struct Case {
        const char* label;
        uint32_t designWidth, designHeight, screenWidth, screenHeight;
        int pictureWidth, pictureHeight;
        const char* size;  // size attributes of the element
        ofRectangle expected;
    };
    // A free axis gets the larger of window and picture, centred on the design area: width
    // max(1366, 2000) = 2000 gives x = (1366 - 2000) / 2 = -317. Windows are measured in design
    // units, so 2732 at scale 2 counts as 1366. An axis with a size attribute takes the picture's
    // size and starts at 0; the value 10 itself is not used.
    const Case cases[] = {
        {"smaller picture", 1366, 768, 1366, 768, 1024, 768, "", {0, 0, 1366, 768}},
        {"wider picture overflows equally", 1366, 768, 1366, 768, 2000, 768, "", {-317, 0, 2000, 768}},
        {"side bars of the window", 1024, 768, 1366, 768, 1024, 768, "", {-171, 0, 1366, 768}},
        {"bars above and below", 1024, 768, 1024, 1000, 1024, 768, "", {0, -116, 1024, 1000}},
        {"window at twice the design", 1366, 768, 2732, 1536, 1024, 768, "", {0, 0, 1366, 768}},
        {"height given", 1366, 768, 1366, 768, 2000, 1000, R"(height="10")", {-317, 0, 2000, 1000}},
        {"width given", 1366, 768, 1366, 768, 1024, 600, R"(width="10")", {0, 0, 1024, 768}},
        {"both given", 1366, 768, 1366, 768, 1024, 600, R"(width="10" height="10")", {0, 0, 1024, 600}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScalerScope scaler(c.designWidth, c.designHeight, c.screenWidth, c.screenHeight);
        // A new name per case keeps pictures of different sizes from sharing one.
        const std::string name = "bg/back" + std::to_string(index++) + ".png";
        picture(name, c.pictureWidth, c.pictureHeight);
        // x and y are set to show that they have no effect: no expected rectangle contains 50 or
        // 60.
        auto background =
            make<BkgImage>(std::string(R"(<BkgImage x="50" y="60" image="/)") + name + "\" " + c.size + "/>");
        ASSERT_NE(background, nullptr);
        background->refresh();
        EXPECT_RECT(background->getRect(), c.expected);

        // Drops the calls recorded so far, so that only this draw is counted.
        gl.reset();
        background->draw();
        const std::vector<QuadDraw> drawn =
            quads(static_cast<float>(c.pictureWidth), static_cast<float>(c.pictureHeight));
        ASSERT_EQ(drawn.size(), 1u);
        // The target is relative to the widget, so it starts at 0, 0 even where the rectangle
        // starts at -317.
        EXPECT_RECT(drawn[0].target, ofRectangle(0, 0, c.expected.width, c.expected.height));
        EXPECT_RECT(drawn[0].source, ofRectangle(0, 0, c.pictureWidth, c.pictureHeight));
        background->unloadResources();
    }
}

TEST_F(BackgroundImageTest, WithoutAPictureTheFreeAxesStillCoverTheWindow) {
    ScalerScope scaler(1024, 768, 1366, 768);
    auto free = make<BkgImage>(R"(<BkgImage image="/bg/none.png"/>)");
    auto sized = make<BkgImage>(R"(<BkgImage width="10" image="/bg/none.png"/>)");
    free->refresh();
    sized->refresh();
    EXPECT_RECT(free->getRect(), ofRectangle(-171, 0, 1366, 768));
    // The given width takes the picture's, which is 0 here, while the free height still covers the
    // window's 768.
    EXPECT_RECT(sized->getRect(), ofRectangle(0, 0, 0, 768));
    gl.reset();
    free->draw();
    sized->draw();
    EXPECT_TRUE(gl.draws().empty());
    free->unloadResources();
    sized->unloadResources();
}

TEST_F(BackgroundImageTest, RefitsOnWindowResizesFromItsRefreshUntilItsUnload) {
    ScalerScope scaler(1366, 768, 1366, 768);
    picture("bg/back.png", 1024, 768);
    auto background = make<BkgImage>(R"(<BkgImage image="/bg/back.png"/>)");
    ScreenScaler& screen = ScreenScaler::instance();
    // Changes only the scaler. Widgets hear of it through sendResize, so the tests can look at the
    // two steps separately.
    auto resize = [&screen](uint32_t width, uint32_t height) {
        screen.screenWidth = width;
        screen.screenHeight = height;
        screen.update();
    };

    resize(1366, 1000);
    EXPECT_FALSE(sendResize());
    EXPECT_RECT(background->getRect(), ofRectangle()) << "not listening before its refresh";

    background->refresh();
    // The refresh itself fits the window as it is now, without an event: y = (768 - 1000) / 2 =
    // -116.
    EXPECT_RECT(background->getRect(), ofRectangle(0, -116, 1366, 1000));
    resize(1366, 768);
    EXPECT_FALSE(sendResize()) << "the event is never consumed";
    EXPECT_RECT(background->getRect(), ofRectangle(0, 0, 1366, 768));

    background->unloadResources();
    resize(1366, 1000);
    sendResize();
    // The window is 1000 high by now, so the old height of 768 proves that the event did not reach
    // the widget.
    EXPECT_RECT(background->getRect(), ofRectangle(0, 0, 1366, 768)) << "not listening after its unload";

    background->refresh();
    resize(2000, 768);  // fit 1: bars of 317 on either side
    sendResize();
    EXPECT_RECT(background->getRect(), ofRectangle(-317, 0, 2000, 768));

    // A background destroyed while listening is no longer called.
    background->unloadOwnResources();
    // Destroyed without unloadResources, so the destructor has to end the listening; otherwise the
    // next event would call a deleted object.
    background.reset();
    EXPECT_FALSE(sendResize());
}

}  // namespace
