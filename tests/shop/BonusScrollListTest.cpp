/*
 * Checks the list of bonuses on a shop screen: which configuration entries become items, what a
 * press does and which icon is drawn. Tests write numbered shop_bonus entries, build the screen
 * from XML and let the list fill its items. The list reaches the clock, the network, the browser
 * and the dialogs through shared service functions, which the fixture replaces with ones that read
 * its fields or append to a log, so the order of effects can be compared. The icon tests add an
 * image manager and check that its references are given back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ShopTestSupport.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/ImageManager.h"
#include "graphics/ImageManagerSupport.h"
#include "graphics/RecordingGlBackend.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "shop/BonusChecker.h"
#include "shop/BonusPack.h"
#include "online/social/SocialNetworks.h"
#include "shop/BonusScrollList.h"
#include "ui/WidgetFromXml.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Label.h"

using namespace shoptest;

namespace {

// The index goes into the name, free0 and so on, by which the tests find the item again, and into
// y, so items of height 90 stand 100 apart. The children have the same names in each item, so they
// must be looked up under their item, not from the root.
std::string item(int i) {
    const std::string n = std::to_string(i);
    return R"(<Widget name="free)" + n + R"(" x="0" y=")" + std::to_string(i * 100) + R"(" width="300" height="90">
      <BonusPackWidget name="box" x="0" y="0" width="100" height="90"/>
      <Text name="price" x="100" y="0" width="100" height="40"/>
      <Text name="desc" x="100" y="40" width="100" height="40"/>
      <Button name="btn" x="200" y="0" width="100" height="90"/>
    </Widget>)";
}

// The list is a sibling of the widget it fills and names it through its container attribute; the
// stub picture stands in that container beside the items.
std::string listXml(int items) {
    std::string xml = R"(<Widget name="shop" x="0" y="0" width="400" height="600">
  <BonusList name="list" container="items" x="0" y="0" width="1" height="1"/>
  <Widget name="items" x="0" y="0" width="400" height="500">
    <Image name="stub_image" x="0" y="0" width="10" height="10"/>)";
    for (int i = 0; i < items; ++i) xml += item(i);
    return xml + "</Widget></Widget>";
}

class BonusListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        prepareInterface(1366, 768);
        world.goods->loadText(R"(<Commodities><Commodity name="mana" amount="100"/>
            <BonusPack name="like_pack"><Commodity name="mana" amount="10"/></BonusPack>
            <BonusPack name="timed_pack"><Commodity name="mana" amount="5"/></BonusPack>
            <BonusPack name="once_pack" stat="own"><Commodity name="mana" amount="7"/></BonusPack></Commodities>)");
        host.goods = world.goods.get();
        host.config = &world.config;
        BonusListServices& s = bonusListServices();
        s.config = &world.config;
        s.goods = world.goods.get();
        // Read at call time, so a test moves the clock by changing now, without touching the
        // services again.
        s.clock = [this] { return now; };
        s.canSendMail = [this] { return mail; };
        s.isConnected = [this](const std::string& network) { return network == connected; };
        s.connect = [this](const std::string& network) { log.push_back("connect " + network); };
        s.openUri = [this](const std::string& uri) { log.push_back("open " + uri); };
        s.startChecker = [this] { log.push_back("check"); };
        s.reopenLayout = [this] { log.push_back("reopen"); };
        // The stat is logged as the pack carries it at the call, which shows what the list filled
        // in, and a null pack is written as none instead of being dereferenced.
        s.showBonus = [this](const BonusPack* pack, const std::string& key) {
            log.push_back("grant " + (pack != nullptr ? pack->name + "/" + pack->stat : std::string("none")) + " " + key);
        };
        s.showConnectError = [this](const std::string& key, DialogDelegate*, DialogTag tag) {
            log.push_back("error " + key + " " + std::to_string(tag));
        };
    }
    // Assigning a fresh object drops the lambdas, which capture this; left in place they would
    // reach into a destroyed fixture when a later test calls them.
    void TearDown() override { bonusListServices() = BonusListServices(); }

    // Leaving out the state still writes one, so defining a number anew also clears what an
    // earlier press stored there.
    void bonus(int n, const std::string& json, const std::string& state = "") {
        world.config.setString("shop_bonus_" + std::to_string(n), json);
        world.config.setString("shop_bonus_" + std::to_string(n) + "_state", state);
    }
    // list points into the returned tree and dies with it, so a test has to keep the root for as
    // long as it uses list or press. The refresh comes before the tests look at the items or at
    // shownKeys.
    std::unique_ptr<Widget> screen(int items = 4) {
        auto made = widgetFromXml<Widget>(listXml(items), "screen.xml");
        list = dynamic_cast<BonusScrollList*>(made->findChild("list", true));
        list->refresh();
        return made;
    }
    static bool shown(Widget& root, const std::string& name) {
        Widget* child = root.findChild(name, true);
        return child != nullptr && child->isVisible();
    }
    void press(Widget& root, int index) {
        list->buttonClicked(dynamic_cast<JButton*>(root.findChild("free" + std::to_string(index), true)->findChild("btn", true)));
    }

    GoodsWorld world;
    ShopHost host;
    BonusScrollList* list = nullptr;
    int64_t now = 1700000000;
    bool mail = false;
    std::string connected;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(BonusListTest, WithoutBonusesTheStubShowsAndEveryItemHides) {
    auto root = screen();
    EXPECT_TRUE(list->shownKeys().empty());
    EXPECT_TRUE(shown(*root, "stub_image"));
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(shown(*root, "free" + std::to_string(i))) << i;
}

// Entry 2 does not parse, 3 needs mail, 5 was completed 100 seconds ago and waits out 86400, 6 is
// used up and 8 is an empty object, so 1, 4 and 7 remain. A refused entry does not end the scan.
// Entry 4 is among the keys but gets no widget, which is why three keys go with two visible items.
TEST_F(BonusListTest, ListsTheBonusesItCanAndFillsTheirItems) {
    bonus(1, R"({"type":"facebook","action":"checked","uri":"facebook","id":"like_pack"})");
    bonus(2, "not json");
    bonus(3, R"({"type":"custom","class":"bonus_subscribe","id":"like_pack"})");  // no mail here
    bonus(4, R"({"type":"custom","class":"no_such_class"})");
    bonus(5, R"({"type":"timed","action":"timed","uri":"https://x.example","id":"timed_pack","timeout":86400})",
          "completed");
    world.config.setUInt("shop_bonus_5_last_use", static_cast<uint32_t>(now - 100));
    bonus(6, R"({"type":"onetime","action":"onetime","uri":"https://y.example","id":"once_pack"})", "completed");
    bonus(7, R"({"type":"server","action":"server","uri":"https://z.example","id":"x"})");
    bonus(8, "{}");
    auto root = screen();
    EXPECT_EQ(list->shownKeys(), std::vector<std::string>({"shop_bonus_1", "shop_bonus_4", "shop_bonus_7"}));
    // The unknown custom class takes no item: the server bonus fills the second.
    EXPECT_TRUE(shown(*root, "free0"));
    EXPECT_TRUE(shown(*root, "free1"));
    EXPECT_FALSE(shown(*root, "free2"));
    EXPECT_FALSE(shown(*root, "stub_image"));
    auto* price = dynamic_cast<Label*>(root->findChild("free0", true)->findChild("price", true));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->getText(), "SHOP_BONUS_BTN_FACEBOOK");
    auto* second = dynamic_cast<Label*>(root->findChild("free1", true)->findChild("desc", true));
    EXPECT_EQ(second->getText(), "SHOP_BONUS_DESC_SERVER");
}

// The press opens the page, reopens the layout and then grants the pack, and the logged order is
// compared exactly. timed_pack was loaded without a stat, so the grant carries shop_bonus_timed.
TEST_F(BonusListTest, ATimedBonusReturnsAfterItsTimeOut) {
    bonus(1, R"({"type":"timed","action":"timed","uri":"https://x.example","id":"timed_pack","timeout":86400})");
    auto root = screen();
    press(*root, 0);
    EXPECT_EQ(log, std::vector<std::string>({"open https://x.example", "reopen",
                                             "grant timed_pack/shop_bonus_timed SHOP_BONUS_MESSAGEBOX_TIMED"}));
    list->rebuild();
    EXPECT_TRUE(list->shownKeys().empty());
    // With a time out of 86400 the bonus is still hidden 86399 seconds after the press and is back
    // at 86400 exactly.
    now += 86399;
    list->rebuild();
    EXPECT_TRUE(list->shownKeys().empty());
    now += 1;
    list->rebuild();
    EXPECT_EQ(list->shownKeys(), std::vector<std::string>({"shop_bonus_1"}));
    EXPECT_EQ(world.config.getString("shop_bonus_1_state"), "");
}

TEST_F(BonusListTest, AOneTimeBonusWithATimeOutCannotBePressedAgainAtOnce) {
    bonus(1, R"({"type":"onetime","action":"onetime","uri":"https://y.example","id":"once_pack","timeout":3600})");
    bonus(2, R"({"type":"server","action":"server","uri":"https://z.example","id":"x","timeout":60})");
    auto root = screen();
    // The server bonus hides after its press as well but hands out no pack here, so two presses
    // lead to one grant.
    press(*root, 0);
    press(*root, 1);
    EXPECT_EQ(world.config.getUInt("shop_bonus_1_last_use"), static_cast<uint32_t>(now));
    list->rebuild();
    EXPECT_TRUE(list->shownKeys().empty());
    const size_t grants = std::count_if(log.begin(), log.end(), [](const std::string& line) { return line.rfind("grant", 0) == 0; });
    EXPECT_EQ(grants, 1u);
    EXPECT_NE(std::find(log.begin(), log.end(), "grant once_pack/own SHOP_BONUS_MESSAGEBOX_ONETIME"), log.end());
}

// Follows one bonus through a connection that fails, one that succeeds and a network already
// connected. The first press stores check as the state and asks for the connection; opening the
// page and starting the checker wait for the success event.
TEST_F(BonusListTest, ACheckedNetworkBonusConnectsFirstThenOpensAndChecks) {
    bonus(1, R"({"type":"facebook","action":"checked","uri":"facebook","id":"like_pack"})");
    auto root = screen();
    std::vector<std::string> offers;
    struct Offers : EventListener {
        std::vector<std::string>* seen;
        bool onEvent(Event* event) override {
            seen->push_back(*static_cast<const std::string*>(event->userData));
            return false;
        }
    } listener;
    // seen has no initial value, so it is set before the listener is registered and can be called.
    listener.seen = &offers;
    EventDispatcher::instance()->addListener(event_names::kEventInappOfferClick, &listener);
    press(*root, 0);
    EXPECT_EQ(offers, std::vector<std::string>({"facebook"}));
    EXPECT_EQ(world.config.getString("shop_bonus_1_state"), "check");
    EXPECT_EQ(log, std::vector<std::string>({"connect facebook"}));
    EXPECT_TRUE(list->isWaitingForConnection());
    // Posted as the social networks post their answers.
    dispatchSocialEvent(event_names::kEventSocialNetConnectionFail, "facebook");
    EXPECT_FALSE(list->isWaitingForConnection());
    EXPECT_EQ(log.back(), "error MESSAGEBOX_FACEBOOK_CONNECT_ERROR 1");
    // A box closed without YES starts nothing.
    JMessageBox box("");
    list->onDialogResult(&box, 1);
    list->onDialogResult(nullptr, 1);
    // Still the connect and the error lines: neither the unanswered box nor a null one adds a
    // retry.
    EXPECT_EQ(log.size(), 2u);
    // A connection that succeeds opens the page and starts the checker.
    log.clear();
    press(*root, 0);
    dispatchSocialEvent(event_names::kEventSocialNetConnectionSuccess, "facebook");
    EXPECT_EQ(log, std::vector<std::string>({"connect facebook", "open facebook", "check"}));
    // Already connected: opened and checked at once.
    connected = "facebook";
    log.clear();
    press(*root, 0);
    EXPECT_EQ(log, std::vector<std::string>({"open facebook", "check"}));
}

namespace {

// The list with an image manager: a drawn like icon, and the fallback sign.
class BonusListIcons : public BonusListTest {
  protected:
    // The manager gets the address of paths first and paths then gets the manager, since each
    // refers to the other. The resolution is named A to match the folder the two pictures are
    // written to; icons/not_drawn.png is not written, so that asking for it fails.
    void SetUp() override {
        BonusListTest::SetUp();
        resetDrawingLayer();
        manager = std::make_unique<ImageManager>(&paths);
        paths.manager = manager.get();
        manager->setResolutionInfo(0, {"A", 1.0f});
        host.imageManager = manager.get();
        writeSolidPng("resolution/A/icons/like.png", 20, 20);
        writeSolidPng(std::string("resolution/A/") + BonusScrollList::kIconFallback, 24, 24);
    }
    void TearDown() override {
        host.imageManager = nullptr;
        manager.reset();
        resetDrawingLayer();
        BonusListTest::TearDown();
    }
    std::unique_ptr<Widget> iconScreen() {
        std::string xml = R"(<Widget name="shop" x="0" y="0" width="400" height="600">
  <BonusList name="list" container="items" x="0" y="0" width="1" height="1">
    <Properties><Property key="ICON_FACEBOOK">icons/like.png</Property>
      <Property key="ICON_TIMED">icons/not_drawn.png</Property></Properties>
  </BonusList>
  <Widget name="items" x="0" y="0" width="400" height="500">)";
        for (int i = 0; i < 3; ++i) {
            std::string one = item(i);
            // The last closing tag of an item is its own, because its children close themselves,
            // so the picture lands inside the item.
            one.insert(one.rfind("</Widget>"), R"(<Image name="free_icon" x="0" y="0" width="20" height="20"/>)");
            xml += one;
        }
        auto made = widgetFromXml<Widget>(xml + "</Widget></Widget>", "screen.xml");
        list = dynamic_cast<BonusScrollList*>(made->findChild("list", true));
        list->refresh();
        return made;
    }
    static JImage* image(Widget& root, int index) {
        return dynamic_cast<JImage*>(root.findChild("free" + std::to_string(index), true)->findChild("free_icon", true));
    }
    std::string icon(Widget& root, int index) {
        JImage* shown = image(root, index);
        return shown != nullptr ? shown->getImageName() : std::string("(none)");
    }

    ScratchDir dir;
    RecordingGlBackend gl;
    TestResolutionPaths paths;
    std::unique_ptr<ImageManager> manager;
};

}  // namespace

TEST_F(BonusListIcons, EachKindShowsItsPictureOrTheSignWhenItCannotBeHad) {
    bonus(1, R"({"type":"facebook","action":"checked","uri":"facebook","id":"like_pack"})");
    bonus(2, R"({"type":"timed","action":"timed","uri":"https://x.example","id":"timed_pack"})");
    // Entry 3 differs from entry 1 in its uri but has the same type, and the picture follows the
    // type.
    bonus(3, R"({"type":"facebook","action":"checked","uri":"https://page.example","id":"like_pack"})");
    auto root = iconScreen();
    // A named picture, a named picture that is missing, and the first kind again from the cache.
    EXPECT_EQ(icon(*root, 0), "icons/like.png");
    EXPECT_EQ(icon(*root, 1), BonusScrollList::kIconFallback);
    EXPECT_EQ(icon(*root, 2), "icons/like.png");
    // The cache holds one reference per kind until the list is unloaded.
    const std::string like = manager->cacheKeyOf("icons/like.png", false, 0);
    // The order matters: the list gives back the references its cache holds, destroying the tree
    // drops what its pictures hold, and then the purge finds nothing in use.
    list->unloadResources();
    root.reset();
    EXPECT_TRUE(manager->purgeUnused());
    EXPECT_EQ(manager->decodingOf("icons/like.png"), ImageManager::Decoding::kAbsent) << like;
}

TEST_F(BonusListIcons, ARebuildDrawsTheNewKindsPictureWhereAnotherWasDrawn) {
    bonus(1, R"({"type":"timed","action":"timed","uri":"https://x.example","id":"timed_pack"})");
    auto root = iconScreen();
    root->refresh();
    // These two calls take references that the releaseImage calls further down have to match;
    // otherwise the purge at the end would keep both pictures.
    ScalingImage* sign = manager->getImage(BonusScrollList::kIconFallback);
    ScalingImage* like = manager->getImage("icons/like.png");
    ASSERT_NE(sign, nullptr);
    ASSERT_NE(like, nullptr);
    EXPECT_EQ(image(*root, 0)->getImage(), sign);
    // The first slot now holds a like bonus: its drawn picture follows.
    bonus(1, R"({"type":"facebook","action":"checked","uri":"facebook","id":"like_pack"})");
    // No refresh of the root follows, so the rebuild itself must exchange the loaded picture;
    // checking the name alone would miss an image that still draws the old one.
    list->rebuild();
    EXPECT_EQ(icon(*root, 0), "icons/like.png");
    EXPECT_EQ(image(*root, 0)->getImage(), like);
    manager->releaseImage(BonusScrollList::kIconFallback);
    manager->releaseImage("icons/like.png");
    // Nothing is kept of either picture once all is unloaded.
    list->unloadResources();
    root->unloadResources();
    root.reset();
    EXPECT_TRUE(manager->purgeUnused());
    EXPECT_EQ(manager->decodingOf("icons/like.png"), ImageManager::Decoding::kAbsent);
    EXPECT_EQ(manager->decodingOf(BonusScrollList::kIconFallback), ImageManager::Decoding::kAbsent);
}
