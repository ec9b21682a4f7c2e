// The goods on the game screens of the bundled data: the landscape hint button opens the hints,
// whose items spend a hint of their kind, and the status at the bottom follows the goods on the
// groups and the puzzle screens of every window shape.
#include <gtest/gtest.h>

#include <string>

#include "app/BundledPlayFixture.h"
#include "game/GameFlowServices.h"
#include "graphics/ScreenScaler.h"
#include "modes/artifacts/ArtHintItem.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/Label.h"

namespace {

struct Shape {
    int width, height;
};

std::string shapeName(const Shape& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

class GoodsOnScreensTest : public BundledPlayTest {
  protected:
    GoodsOnScreensTest() : BundledPlayTest("goods-screens") {}

    void startIn(const Shape& shape) {
        ScreenScaler::instance().screenWidth = shape.width;
        ScreenScaler::instance().screenHeight = shape.height;
        startOnBundledData();
    }
    Widget* toolbar() const {
        Layout* shown = app->getCurrentLayout();
        return shown != nullptr ? shown->findChild("toolbar", true) : nullptr;
    }
    JButton* toolbarButton(const std::string& name) const {
        Widget* bar = toolbar();
        return bar != nullptr ? dynamic_cast<JButton*>(bar->findChild(name, true)) : nullptr;
    }
    // The text of the "value" label of the status part of that name ("mana", "hint1_count", ...);
    // "-" when there is no such part or label.
    std::string statusText(const std::string& part) const {
        Widget* bar = toolbar();
        Widget* status = bar != nullptr ? bar->findChild("status", true) : nullptr;
        Widget* holder = status != nullptr ? status->findChild(part, true) : nullptr;
        auto* value = holder != nullptr ? dynamic_cast<Label*>(holder->findChild("value", true)) : nullptr;
        return value != nullptr ? value->getText() : "-";
    }
    uint32_t count(const std::string& good) const { return app->findCommodity(good)->count(); }
    // The mana as the mana widget writes it: the number inside its colour markup.
    static std::string manaShown(const std::string& text) {
        const size_t open = text.find("}}");
        const size_t close = text.find("{{/");
        return open == std::string::npos || close == std::string::npos ? text : text.substr(open + 2, close - open - 2);
    }
    // Every part of the status shows the player's count of its good.
    void expectStatusFollowsTheGoods() {
        EXPECT_EQ(manaShown(statusText("mana")), std::to_string(count("mana")));
        for (const char* hint : {"hint1", "hint2", "hint3"})
            EXPECT_EQ(statusText(std::string(hint) + "_count"), std::to_string(count(hint))) << hint;
    }
};

TEST_F(GoodsOnScreensTest, TheLandscapeHintButtonOpensTheHintsAndEachSpendsAHintOfItsKind) {
    for (const Shape shape : {Shape{1366, 768}, Shape{1024, 768}}) {
        for (int kind = 1; kind <= 3; ++kind) {
            SCOPED_TRACE(shapeName(shape) + " hint" + std::to_string(kind));
            startIn(shape);
            playEpisode();
            ASSERT_TRUE(showGameScreen()) << app->getNavigation().currentName();
            ASSERT_NE(field(), nullptr);
            const std::string good = "hint" + std::to_string(kind);
            // A player who spent this kind in an earlier round gets one back.
            if (count(good) == 0) app->findCommodity(good)->add(1, false);
            JButton* hintButton = toolbarButton("hint");
            ASSERT_NE(hintButton, nullptr);
            EventCounter opened("event_open_hint_dialog");

            // The button turns the right pane to the hints and, pressed again, back.
            tap(centre(rootRect(hintButton)));
            frames(40);
            EXPECT_EQ(field()->currentPage(1), "hints");
            EXPECT_EQ(opened.count, 1);
            tap(centre(rootRect(hintButton)));
            frames(40);
            EXPECT_EQ(field()->currentPage(1), "game");
            tap(centre(rootRect(hintButton)));
            frames(40);
            ASSERT_EQ(field()->currentPage(1), "hints");

            Widget* page = field()->pane(1)->getWidget("hints");
            ASSERT_NE(page, nullptr);
            auto* item = dynamic_cast<ArtHintItem*>(page->findChild("use_" + good, true));
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->getHint(), good);
            auto* held = dynamic_cast<Label*>(item->findChild("count", true));
            ASSERT_NE(held, nullptr);
            const uint32_t before = count(good);
            ASSERT_GT(before, 0u);
            EXPECT_EQ(held->getText(), std::to_string(before));
            expectStatusFollowsTheGoods();
            const uint32_t others = count("hint1") + count("hint2") + count("hint3") - before;

            EventCounter used("use_hint_" + std::to_string(kind));
            tap(centre(rootRect(item)));
            if (kind == 3) {
                // The reaction is made once its pair is revealed; the hint goes with the attempt.
                ASSERT_TRUE(reach("Reaction", 600)) << app->getNavigation().currentName();
                EXPECT_TRUE(reach("ReactionResult", 600));
            } else {
                frames(40);
                EXPECT_EQ(field()->currentPage(1), kind == 1 ? "hint1" : "game");
            }
            EXPECT_EQ(used.count, 1);
            EXPECT_EQ(count(good), before - 1);
            EXPECT_EQ(count("hint1") + count("hint2") + count("hint3") - count(good), others);
            if (kind != 3) expectStatusFollowsTheGoods();
        }
    }
}

TEST_F(GoodsOnScreensTest, WithNoneOfAKindLeftItsHintItemLeadsToTheShopAndSpendsNothing) {
    startIn({1366, 768});
    playEpisode();
    ASSERT_TRUE(showGameScreen()) << app->getNavigation().currentName();
    FlowCommodity* hint3 = app->findCommodity("hint3");
    hint3->use(hint3->count());
    ASSERT_EQ(hint3->count(), 0u);
    const uint32_t others = count("hint1") + count("hint2");
    tap(centre(rootRect(toolbarButton("hint"))));
    frames(40);
    ASSERT_EQ(field()->currentPage(1), "hints");
    Widget* item = field()->pane(1)->getWidget("hints")->findChild("use_hint3", true);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(dynamic_cast<Label*>(item->findChild("count", true))->getText(), "0");
    EventCounter used("use_hint_3");
    tap(centre(rootRect(item)));
    EXPECT_TRUE(reach("Shop")) << app->getNavigation().currentName();
    EXPECT_EQ(used.count, 0);
    EXPECT_EQ(count("hint3"), 0u);
    EXPECT_EQ(count("hint1") + count("hint2"), others);
}

TEST_F(GoodsOnScreensTest, ThePuzzleScreensShowTheStatusOfTheGoodsInEveryShape) {
    for (const Shape shape : {Shape{768, 1024}, Shape{1366, 768}, Shape{1024, 768}}) {
        SCOPED_TRACE(shapeName(shape));
        startIn(shape);
        playEpisode("puzzle_1");
        ASSERT_EQ(app->getGameFlowRef().getCurrentName(), "puzzle_1");
        ASSERT_TRUE(showGameScreen("puzzle", 600)) << app->getNavigation().currentName();
        ASSERT_NE(statusText("mana"), "-");
        expectStatusFollowsTheGoods();
        // Any change of a good shows at once, whichever part shows it.
        app->findCommodity("hint2")->add(7, false);
        app->findCommodity("mana")->use(25);
        frames(1);
        expectStatusFollowsTheGoods();
        app->findCommodity("hint3")->use(1);
        app->findCommodity("mana")->add(1000, true);
        frames(1);
        expectStatusFollowsTheGoods();
    }
}

}  // namespace
