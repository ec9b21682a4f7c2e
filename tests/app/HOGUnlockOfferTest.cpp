/*
 * Checks the box that answers a tap on a locked game, from the event to the saved unlock. Each
 * test writes a game "park" into the test data, then builds the manager and the offer widget over
 * it. A request reaches the widget as a dispatched event or through the manager's startGame, and
 * the play host records the box that results. The tests read that record and answer the box
 * through the host. The data must be written before the manager is made, and the widget started
 * before a request is sent.
 */
#include <memory>
#include <string>

#include "app/HOGUnlockGameWidget.h"
#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "hog/HOGGame.h"
#include "hog/HOGGameMng.h"
#include "hog/HOGPlayFixtures.h"
#include "screens/widgets/ElementImage.h"
#include "shop/ShopTestSupport.h"
#include "ui/widgets/JImage.h"

namespace {

// The play host with the shop's real goods.
class OfferHost : public hogtest::PlayHost {
  public:
    // Finds nothing until SetUp has handed over the goods, so a lookup during the base class's
    // SetUp gets null.
    FlowCommodity* findCommodity(const std::string& name) const override {
        return goods != nullptr ? goods->find(name) : nullptr;
    }
    // Borrowed from the test's world, which owns the goods.
    Commodities* goods = nullptr;
};

class HOGUnlockOfferTest : public hogtest::HOGTest {
  protected:
    void SetUp() override {
        HOGTest::SetUp();
        world.load();
        // Taken after load(), so that the host looks into the loaded goods.
        ui.goods = world.goods.get();
        host.opened = {"Water"};
    }

    // A locked game "park" needing Fire, Water and Earth, with the unlock parameters and picture.
    void addPark(const std::string& sellModes, const std::string& picture) {
        // The JSON is the text of an XML element, hence the escaped quotes. sellModes goes in as
        // it stands: an empty string gives an empty list, and "PAID" has to bring its own quotes.
        const std::string params = "{&quot;game&quot;: &quot;park&quot;, &quot;unlockMsg&quot;: &quot;PARK_LOCKED&quot;, "
                                   "&quot;sellMode&quot;: [" + sellModes + "]}";
        std::string properties = "<Properties><Property key=\"unlock_params\">" + params + "</Property>";
        // Without a picture the property is left out altogether, not written empty.
        if (!picture.empty()) properties += "<Property key=\"info_bkg\">" + picture + "</Property>";
        properties += "</Properties>";
        addGame("park", "id=\"park\"",
                "<Unlocked>0</Unlocked><UnlockedElements>Fire, Water, Earth</UnlockedElements>" + properties +
                    "<Scenario id=\"s\" objects=\"1\"/>",
                "", items(1, 0, 0, nullptr));
        setList({"park"});
        manager = std::make_unique<HOGGameMng>();
        offer = std::make_unique<HOGUnlockGameWidget>(manager.get());
        offer->start();
    }
    static void tapLocked(const std::string& json) {
        JEvent event(event_names::kEBuyHogGame, json, nullptr);
        EventDispatcher::instance()->dispatch(&event);
    }
    // The row of element pictures inside the box, or null when the box has no container or the
    // container no row. The name's spelling is part of the lookup and must stay as it is.
    Widget* center(const hogtest::PlayHost::Box& box) {
        Widget* container = box.box->findChild("elements_containter", true);
        return container != nullptr ? container->findChild("center", false) : nullptr;
    }

    // Members are destroyed from the last to the first: the offer goes before the manager it
    // points to, and the host before the goods it borrows.
    shoptest::GoodsWorld world;
    OfferHost ui;
    std::unique_ptr<HOGGameMng> manager;
    std::unique_ptr<HOGUnlockGameWidget> offer;
};

TEST_F(HOGUnlockOfferTest, TheBoxListsTheElementsStillToMake) {
    addPark("", "hog/park/info.png");
    tapLocked("{\"game\": \"park\"}");
    ASSERT_EQ(ui.boxes.size(), 1u);
    const auto& box = ui.boxes[0];
    EXPECT_EQ(box.layout, "/message_box/message_box_hog_need_to_create.xml");
    EXPECT_EQ(box.message, "PARK_LOCKED");
    EXPECT_EQ(box.first, "MESSAGEBOX_CONTINUE");
    EXPECT_EQ(box.second, "");
    EXPECT_EQ(getString(*offer, "game_id", ""), "park");
    Widget* row = center(box);
    ASSERT_NE(row, nullptr);
    // Water is open in the main game: Fire and Earth are left, in their order, a tenth apart.
    ASSERT_EQ(row->getChildren().size(), 2u);
    auto* fire = dynamic_cast<ElementImage*>(row->getChildren()[0]);
    auto* earth = dynamic_cast<ElementImage*>(row->getChildren()[1]);
    ASSERT_NE(fire, nullptr);
    ASSERT_NE(earth, nullptr);
    EXPECT_EQ(fire->getElementName(), "Fire");
    EXPECT_EQ(earth->getElementName(), "Earth");
    // With pictures 100 wide, Earth starts at 110, which leaves a gap of 10. A row 210 wide would
    // then start at (400 - 210) * 0.5 = 95, centred in a width of 400.
    EXPECT_FLOAT_EQ(earth->getPosition().x, 1.1f * fire->getBounds().width);
    EXPECT_FLOAT_EQ(row->getPosition().x, (400.0f - row->getBounds().width) * 0.5f);
    auto* picture = dynamic_cast<JImage*>(box.box->findChild("level_picture", true));
    EXPECT_EQ(picture->getImageName(), "hog/park/info.png");
    // Filled again (a pooled box shown once more): one row, made anew.
    offer->fillBox("park", box.box);
    Widget* container = box.box->findChild("elements_containter", true);
    int rows = 0;
    // Counts by name because center() returns one row at most and would not reveal a second one
    // left from the first filling.
    for (Widget* child : container->getChildren()) rows += child->getName() == "center" ? 1 : 0;
    EXPECT_EQ(rows, 1);
    ASSERT_NE(center(box), nullptr);
    EXPECT_EQ(center(box)->getChildren().size(), 2u);
    // Nothing is sold: the button only closes the box.
    ui.answer(JMessageBox::kMiddle);
    EXPECT_FALSE(manager->getGame("park")->isUnlocked());
}

TEST_F(HOGUnlockOfferTest, WithoutAPictureTheBoxKeepsItsOwn) {
    addPark("", "");
    tapLocked("{\"game\": \"park\"}");
    ASSERT_EQ(ui.boxes.size(), 1u);
    // With no picture given by the game, the one already in the box's layout remains.
    EXPECT_EQ(dynamic_cast<JImage*>(ui.boxes[0].box->findChild("level_picture", true))->getImageName(), "hog/old.png");
}

TEST_F(HOGUnlockOfferTest, NoBoxForOpenGamesOrParametersWithoutAGame) {
    addPark("", "");
    struct Case {
        const char* json;
    } cases[] = {{"{}"}, {"{\"game\": \"nowhere\"}"}, {"{\"other\": 1}"}};
    // In turn: no parameters at all, a game that is not in the list, and parameters that name no
    // game.
    for (const Case& c : cases) tapLocked(c.json);
    EXPECT_TRUE(ui.boxes.empty());
    manager->getGame("park")->setUnlocked(true);
    tapLocked("{\"game\": \"park\"}");
    EXPECT_TRUE(ui.boxes.empty());
    // The mode answers its own event only.
    manager->getGame("park")->setUnlocked(false);
    // The park is locked again and the parameters are valid, so only the event's name can keep the
    // box away.
    JEvent other("quest_unlock", "{\"game\": \"park\"}", nullptr);
    EventDispatcher::instance()->dispatch(&other);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(offer->getGameKind("park"), "hog");
    // An unknown name is answered with false and an empty string, so callers need not check that
    // the game exists first.
    EXPECT_FALSE(offer->isGameUnlocked("nowhere"));
    EXPECT_EQ(offer->getUnlockParams("nowhere"), "");
}

TEST_F(HOGUnlockOfferTest, WhereTheGameIsSoldTheBoxSellsItForMana) {
    addPark("\"PAID\"", "");
    // Makes sure the price of 50 is covered; the count is read after this, so the gift does not
    // blur the difference checked below.
    world.good("mana").add(200, false);
    const uint32_t before = world.good("mana").count();
    // Starting a locked game through the manager must lead to the same box as the tap event.
    manager->startGame("park");
    ASSERT_EQ(ui.boxes.size(), 1u);
    const auto& box = ui.boxes[0];
    EXPECT_EQ(box.layout, "/message_box/message_box_hog_need_to_create.xml");
    // The game's own line, then the offer's question.
    EXPECT_EQ(box.message, "PARK_LOCKED\nUNLOCK_PUZZLE_BY_MANA");
    EXPECT_EQ(box.first, "MESSAGEBOX_YES");
    EXPECT_EQ(box.second, "MESSAGEBOX_NO");
    EXPECT_EQ(box.box->getPriceText(), "50");
    ASSERT_NE(center(box), nullptr);
    // Selling does not replace the list: Fire and Earth are still shown beside the price.
    EXPECT_EQ(center(box)->getChildren().size(), 2u);
    ui.answer(JMessageBox::kLeft);
    EXPECT_TRUE(manager->getGame("park")->isUnlocked());
    EXPECT_EQ(world.good("mana").count(), before - 50);
    // The unlock was saved.
    auto again = readGame("/root/data/hog/park/game.xml");
    again->load();
    EXPECT_TRUE(again->isUnlocked());
}

}  // namespace
