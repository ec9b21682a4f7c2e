// The falling-blocks game's reaction, blast and drop effects, the points text and the head-up
// events after a level-up box.
#include <algorithm>
#include <cmath>

#include "MatchTrixFixtures.h"
#include "graphics/scene/Graphic.h"
#include "minigames/common/ElementWidget.h"

namespace mttest {
namespace {

class TrixEffects : public TrixTest {
  protected:
    void SetUp() override {
        TrixTest::SetUp();
        previousWidth = ScreenScaler::instance().designWidth;
        ScreenScaler::instance().designWidth = 1366;
    }
    void TearDown() override {
        ScreenScaler::instance().designWidth = previousWidth;
        TrixTest::TearDown();
    }

    graphic::StupidText* pointsText() {
        for (graphic::Graphic* g : trix.transientA)
            if (auto* text = dynamic_cast<graphic::StupidText*>(g)) return text;
        return nullptr;
    }

    bool inTransientA(const graphic::Graphic* g) const {
        return std::find(trix.transientA.begin(), trix.transientA.end(), g) != trix.transientA.end();
    }

    uint32_t previousWidth = 0;
};

TEST_F(TrixEffects, ALandingBumpsIntoItsPartnerTheResultFadesInAndThePointsRise) {
    prepare();
    EventLog log;
    RenderedFallingElement* water = place(6, 2, "Water");
    RenderedFallingElement* fire = place(5, 2, "Fire");
    const ofPoint partner = trix.cellCenter(6, 2);
    trix.reactAt({5, 2});

    RenderedFallingElement* steam = trix.board.at(6, 2).occupant;
    ASSERT_NE(steam, nullptr);
    EXPECT_EQ(steam->name(), "Steam");
    EXPECT_EQ(trix.board.at(5, 2).occupant, nullptr);
    EXPECT_TRUE(inTransientA(fire));
    EXPECT_TRUE(inTransientA(water));
    EXPECT_EQ(steam->getAlpha(), 0.0f);
    graphic::StupidText* text = pointsText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getText(), "+10");
    EXPECT_EQ(text->getCenter().y, partner.y);
    EXPECT_EQ(trix.score.pending, 0);
    ASSERT_EQ(log.named("e_mt_changed_score").size(), 1u);
    JsonDocument changed(log.named("e_mt_changed_score")[0]);
    EXPECT_EQ(changed.find("value").at(0).asInt(), 10);
    EXPECT_TRUE(changed.find("playAni").asBool());

    // Half way: the landed element has moved onto its partner short by 12 units, the partner 12
    // units on; both squashed along the approach.
    frames(0.5f);
    EXPECT_NEAR(fire->getCenter().y, partner.y - 12.0f, 1.0f);
    EXPECT_NEAR(water->getCenter().y, partner.y + 12.0f, 1.0f);
    EXPECT_NEAR(fire->getScaleY(), 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(fire->getScaleX(), 1.0f);
    EXPECT_GT(fire->getAlpha(), 200.0f);

    // Past the merge time: both faded out and gone, the result half transparent, the points on
    // their way up.
    frames(0.55f);
    EXPECT_LT(steam->getAlpha(), 128.0f);
    EXPECT_GT(steam->getAlpha(), 120.0f);
    EXPECT_FALSE(inTransientA(fire));
    EXPECT_FALSE(inTransientA(water));
    ASSERT_EQ(pointsText(), text);
    EXPECT_NEAR(text->getCenter().y, partner.y - 80.0f * 1.05f / 3.0f, 2.0f);
    EXPECT_FLOAT_EQ(text->getAlpha(), 255.0f);

    // The text has risen 80 units and faded by 3 s, and is gone.
    frames(2.0f);
    EXPECT_EQ(pointsText(), nullptr);
}

TEST_F(TrixEffects, ADropLeavesATraceDownToTheLandingCellsBottomEdge) {
    prepare();
    place(6, 3, "Rock");
    RenderedFallingElement* f = fall(1, 3, "Fire");
    const float top = f->getCenter().y;
    ASSERT_TRUE(trix.press(100, 100));
    ASSERT_TRUE(trix.moveTouch(100, 160));
    ASSERT_EQ(trix.transientB.size(), 1u);
    graphic::Graphic* trace = trix.transientB[0];
    const float bottom = trix.cellCenter(5, 3).y + 32.0f;
    EXPECT_FLOAT_EQ(trace->getCenter().y, (top + bottom) / 2.0f);
    EXPECT_FLOAT_EQ(trace->getCenter().x, trix.cellCenter(5, 3).x);
    EXPECT_EQ(trace->getAlpha(), 0.0f);
    for (int i = 0; i < 4; ++i) {
        double ms = 1000.0 / 60.0;
        trix.update(ms);
    }
    ASSERT_EQ(trix.transientB.size(), 1u);
    EXPECT_GT(trace->getAlpha(), 200.0f);
    frames(0.3f);
    EXPECT_TRUE(trix.transientB.empty());
}

TEST_F(TrixEffects, BlastedElementsFlyOffToTheirSideAndWobbleBack) {
    prepare();
    // Fire lands at (5, 2) between two partners, its only steady neighbours: a blast of row 5.
    place(6, 0, "Rock");
    place(6, 1, "Rock");
    place(6, 2, "Rock");
    place(6, 3, "Rock");
    place(6, 4, "Rock");
    place(6, 5, "Rock");
    RenderedFallingElement* far = place(5, 0, "Rock");
    place(5, 1, "Water");
    place(5, 2, "Fire");
    place(5, 3, "Earth");
    RenderedFallingElement* right = place(5, 5, "Rock");
    trix.board.at(6, 2).occupant->busyTime = 5.0f;  // Rock below Fire does not count as steady
    const float farX = far->getCenter().x;
    const float rightX = right->getCenter().x;
    ASSERT_EQ(trix.reactAt({5, 2}), 1);
    for (int c = 0; c < 6; ++c) EXPECT_EQ(nameAt(5, c), "") << c;
    frames(1.0f);
    ASSERT_TRUE(inTransientA(far));
    ASSERT_TRUE(inTransientA(right));
    const float distance = 64.0f + 1366.0f;
    EXPECT_NEAR(far->getCenter().x, farX - distance, 1.0f);
    EXPECT_NEAR(right->getCenter().x, rightX + distance, 1.0f);
    // Turned by 1.2 s, still wobbling until 1.7 s.
    frames(0.25f);
    ASSERT_TRUE(inTransientA(far));
    // Angles are kept within one turn: compared modulo 2 pi.
    EXPECT_NEAR(std::remainder(far->getAngle() - 1.58f, 2.0f * 3.14159265f), 0.0f, 0.01f);
    EXPECT_NEAR(std::remainder(right->getAngle() + 1.58f, 2.0f * 3.14159265f), 0.0f, 0.01f);
    EXPECT_NE(far->getOffset().y, 0.0f);
    frames(0.6f);
    EXPECT_FALSE(inTransientA(far));
    EXPECT_FALSE(inTransientA(right));
}

// The sprites a chain makes of one element are drawn with one picture; a sprite whose picture is
// changed gets one of its own first, and the others keep theirs as it was.
TEST_F(TrixEffects, AChainsSpritesShareAPictureUntilOneOfThemIsChanged) {
    prepare();
    placeChain();
    ASSERT_EQ(trix.reactAt({6, 2}), 2);
    std::vector<const RenderedFallingElement*> turned;
    for (auto [r, c] : kChainTurns) turned.push_back(trix.board.at(r, c).occupant);
    const ElementWidget* shared = turned.front()->getPicture();
    ASSERT_NE(shared, nullptr);
    for (const RenderedFallingElement* s : turned) {
        ASSERT_EQ(s->name(), "Steam");
        EXPECT_EQ(s->getPicture(), shared);
    }
    EXPECT_EQ(shared->getElementName(), "Steam");
    const ofRectangle bounds = shared->getBounds();
    // The landed element's split copies share a picture of their own.
    int copies = 0;
    const ElementWidget* copied = nullptr;
    for (graphic::Graphic* g : trix.transientA) {
        const auto* s = dynamic_cast<const RenderedFallingElement*>(g);
        if (s == nullptr || !s->sharesPicture()) continue;
        ++copies;
        if (copied == nullptr) copied = s->getPicture();
        EXPECT_EQ(s->getPicture(), copied);
    }
    EXPECT_EQ(copies, 4);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getElementName(), "Fire");

    RenderedFallingElement* changed = trix.board.at(6, 3).occupant;
    ElementWidget* own = changed->getPicture();
    ASSERT_NE(own, shared);
    own->setShowName(false);
    own->setRect(ofRectangle(0, 0, 48, 48));
    EXPECT_FALSE(changed->sharesPicture());
    for (const RenderedFallingElement* s : turned) {
        if (s == changed) continue;
        EXPECT_EQ(s->getPicture(), shared);
        EXPECT_TRUE(shared->getShowName());
        EXPECT_EQ(shared->getBounds(), bounds);
    }
    EXPECT_EQ(own->getElementName(), "Steam");
    EXPECT_EQ(own->getState(), shared->getState());
    EXPECT_EQ(changed->getWidth(), 48);
}

TEST_F(TrixEffects, AnsweringTheLevelUpBoxSendsTheCountersAnimated) {
    prepare();
    trix.foundCount = 10;
    frames(0.05f);
    ASSERT_EQ(trix.boxState, 1);
    EventLog log;
    trix.onBoxAnswered(MatchTrixGame::kGameEndBox);  // not the open box: nothing
    EXPECT_EQ(trix.boxState, 1);
    EXPECT_TRUE(log.entries.empty());
    trix.onBoxAnswered(MatchTrixGame::kLevelUpBox);
    EXPECT_EQ(trix.boxState, 0);
    ASSERT_EQ(log.named("e_mt_changed_score").size(), 1u);
    ASSERT_EQ(log.named("e_mt_open_element").size(), 1u);
    JsonDocument found(log.named("e_mt_open_element")[0]);
    EXPECT_EQ(found.find("value").at(0).asInt(), 10);
    EXPECT_EQ(found.find("value").at(1).asInt(), 40);
    EXPECT_TRUE(found.find("playAni").asBool());
    EXPECT_TRUE(JsonDocument(log.named("e_mt_changed_score")[0]).find("playAni").asBool());
}

}  // namespace
}  // namespace mttest
