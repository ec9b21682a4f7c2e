// Bonus packs: the XML and JSON forms, the configuration packs and their replacement by name, the
// weighted daily draw, the written form and the grant.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <map>
#include <string>
#include <vector>

#include "ShopTestSupport.h"
#include "foundation/JsonDocument.h"
#include "foundation/XmlValues.h"

namespace {

using shoptest::GoodsWorld;

// A pack's items as "good:amount:shown" texts.
std::vector<std::string> itemsOf(const BonusPack& pack) {
    std::vector<std::string> out;
    for (const BonusPackItem& item : pack.items)
        out.push_back(item.commodity->getName() + ":" + std::to_string(item.amount) + (item.showAmount ? ":shown" : ":hidden"));
    return out;
}

// Each test starts with its own loaded goods. A test that needs a table or configuration entries
// in place before the load builds a second GoodsWorld, since SetUp has already loaded this one.
class BonusPackTest : public ::testing::Test {
  protected:
    void SetUp() override { world.load(); }
    GoodsWorld world;
};

TEST_F(BonusPackTest, BothFormsReadTheSameFieldsWithTheirOwnDefaults) {
    struct Case {
        const char* label;
        std::string text;
        bool xml;
        std::string name;
        int day, chance;
        bool consumable, needApply;
        std::vector<std::string> items;
    };
    // In row b one of five items survives: the others have a name that is no good of the table, an
    // amount of 0, a negative amount and no name. In row c the flags 1 and "true" are present
    // without being the JSON value true, so they read as false, while leaving them out would give
    // true. Row d cuts 5.8 to 5 and 2.9 to 2.
    const Case cases[] = {
        {"xml defaults", R"(<BonusPack name="a"><Commodity name="hint1" amount="2"/></BonusPack>)", true, "a", 0, 0,
         true, true, {"hint1:2:shown"}},
        {"xml fields", R"(<BonusPack name="b" day="3" chance="4" consumable="0" needApply="0">
            <Commodity name="mana" amount="10" show_amount="0"/><Commodity name="nothing" amount="5"/>
            <Commodity name="hint2" amount="0"/><Commodity name="hint3" amount="-4"/><Commodity amount="3"/></BonusPack>)",
         true, "b", 3, 4, false, false, {"mana:10:hidden"}},
        {"json defaults", R"({"name":"day1_pack1", "day":1, "chance":1, "items": [ {"name" : "hint1", "amount":2} ] })",
         false, "day1_pack1", 1, 1, true, true, {"hint1:2:shown"}},
        {"json flags only when true", R"({"name":"c","consumable":1,"needApply":"true","items":[{"name":"key","amount":1,"showAmount":1}]})",
         false, "c", 0, 0, false, false, {"key:1:hidden"}},
        {"json numbers truncated, bad items dropped",
         R"({"name":"d","day":5.8,"items":[{"name":"mana","amount":2.9},{"name":"none","amount":5},{"name":"hint2","amount":0},{"name":"hint3","amount":-2}]})",
         false, "d", 5, 0, true, true, {"mana:2:shown"}},
        {"json that does not parse", "{not json", false, "", 0, 0, true, true, {}},
    };
    for (const Case& c : cases) {
        BonusPack pack;
        if (c.xml) {
            TiXmlDocument document;
            ASSERT_TRUE(parseXmlDocument(&document, c.text)) << c.label;
            pack.readXml(document.RootElement(), *world.goods);
        } else {
            // Text that does not parse is no failure here: the pack is expected to stay as
            // constructed, with an empty name, no items and both flags true.
            pack.readJson(c.text, *world.goods);
        }
        EXPECT_EQ(pack.name, c.name) << c.label;
        EXPECT_EQ(pack.day, c.day) << c.label;
        EXPECT_EQ(pack.chance, c.chance) << c.label;
        EXPECT_EQ(pack.consumable, c.consumable) << c.label;
        EXPECT_EQ(pack.needApply, c.needApply) << c.label;
        EXPECT_EQ(itemsOf(pack), c.items) << c.label;
    }
}

TEST_F(BonusPackTest, LaterDefinitionsReplaceEarlierOnesByName) {
    // Set after SetUp has loaded the world, so this entry is first read by the explicit
    // loadBonusPacks below. The entry of fromFile is set before its load, which reads the
    // configuration by itself.
    world.config.setString("bonus_pack_1", R"({"name":"day1_pack1","day":1,"chance":1,"items":[{"name":"hint1","amount":2}]})");
    GoodsWorld fromFile;
    fromFile.config.setString("bonus_pack_2", R"({"name":"shared","items":[{"name":"hint2","amount":9}]})");
    fromFile.load(R"(<Commodities><Commodity name="hint1"/><Commodity name="hint2"/>
      <BonusPack name="shared"><Commodity name="hint1" amount="1"/></BonusPack>
      <BonusPack name="twice"><Commodity name="hint1" amount="1"/></BonusPack>
      <BonusPack name="twice"><Commodity name="hint1" amount="3"/></BonusPack></Commodities>)");
    EXPECT_EQ(fromFile.goods->findBonusPack("shared")->getAmount("hint2"), 9) << "the configuration comes last";
    EXPECT_EQ(fromFile.goods->findBonusPack("twice")->getAmount("hint1"), 3);

    world.goods->loadBonusPacks();
    ASSERT_NE(world.goods->findBonusPack("day1_pack1"), nullptr);
    world.config.setString("bonus_pack_1", R"({"name":"day1_pack1","items":[{"name":"hint1","amount":5}]})");
    // The number jumps from 1 to 7, so loading must not stop at the first absent number.
    world.config.setString("bonus_pack_7", R"({"name":"other","items":[{"name":"key","amount":1}]})");
    world.goods->loadBonusPacks();
    EXPECT_EQ(world.goods->findBonusPack("day1_pack1")->getAmount("hint1"), 5);
    EXPECT_NE(world.goods->findBonusPack("other"), nullptr);
    // Replacement is keyed on the pack's name, not on the number of its configuration entry, so
    // reusing entry 7 under a new name overwrites nothing.
    world.config.setString("bonus_pack_7", R"({"name":"renamed","items":[]})");
    world.goods->loadBonusPacks();
    EXPECT_NE(world.goods->findBonusPack("other"), nullptr) << "a pack named differently stays beside the new one";
    world.goods->removeBonusPack("other");
    EXPECT_EQ(world.goods->findBonusPack("other"), nullptr);
    EXPECT_EQ(world.goods->findBonusPack("nothing"), nullptr);
}

TEST_F(BonusPackTest, TheDrawWeighsThePacksOfTheDayAndDayFiveStandsForLaterDays) {
    world.goods->addBonusPackFromJson(R"({"name":"A","day":5,"chance":1,"items":[]})");
    world.goods->addBonusPackFromJson(R"({"name":"B","day":7,"chance":3,"items":[]})");
    // C_mana has no items, so leaving out mana packs goes by the name here.
    world.goods->addBonusPackFromJson(R"({"name":"C_mana","day":5,"chance":10,"items":[]})");
    world.goods->addBonusPackFromJson(R"({"name":"D","day":2,"chance":0,"items":[]})");
    struct Case {
        int day;
        bool excludeMana;
        float draw;
        const char* expected;  // null: none
    };
    // On day 7, A (1) and B (3) add up to 4: 0.24 gives 0.96, still inside A's share, and 0.25
    // gives 1, where B's begins. On day 5 with mana allowed the sum is 11: 0.05 gives 0.55 for A
    // and 0.5 gives 5.5 for C_mana. Day 6 has no pack of its own and falls back to A, without B.
    // Day 2 has just a pack of chance 0 and day 1 has none, so both give null.
    const Case cases[] = {
        {5, true, 0.0f, "A"},       {5, true, 0.99f, "A"},       {7, true, 0.24f, "A"},
        {7, true, 0.25f, "B"},      {7, true, 0.99f, "B"},       {5, false, 0.05f, "A"},
        {5, false, 0.5f, "C_mana"}, {6, true, 0.7f, "A"},        {2, true, 0.5f, nullptr},
        {1, true, 0.5f, nullptr},
    };
    for (const Case& c : cases) {
        world.draw = c.draw;
        const BonusPack* pack = world.goods->pickRandomBonusPack(c.day, c.excludeMana);
        if (c.expected == nullptr) {
            EXPECT_EQ(pack, nullptr) << c.day;
        } else {
            ASSERT_NE(pack, nullptr) << c.day << " " << c.draw;
            EXPECT_EQ(pack->name, c.expected) << c.day << " " << c.draw;
        }
    }
    world.draw = 0.3f;
    // The name bonuspack asks for a draw instead of a lookup. With C_mana in the sum, 0.3 would
    // give 3.3 of 11 and pick it, so A shows that mana packs are left out.
    EXPECT_EQ(world.goods->findBonusPack("bonuspack")->name, "A");

    GoodsWorld empty;
    empty.load();
    EXPECT_EQ(empty.goods->findBonusPack("bonuspack"), nullptr);
}

TEST_F(BonusPackTest, TheWrittenFormHoldsEverythingButConsumableAndReadsBack) {
    BonusPack pack;
    pack.readJson(R"({"name":"p","stat":"S","header":"H","day":2,"chance":3,"consumable":false,"needApply":false,
        "text":"T","items":[{"name":"mana","amount":100},{"name":"hint2","amount":1,"showAmount":false}]})",
                  *world.goods);
    const std::string json = pack.toJson();
    // A reader of this text takes the default for the flag, true, although this pack had false;
    // the comparison below leaves consumable out.
    EXPECT_EQ(json.find("consumable"), std::string::npos);
    JsonDocument written(json);
    const char* order[] = {"name", "stat", "header", "day", "chance", "needApply", "text", "items"};
    // Starting at 0 works for the first member too, because the opening brace puts its quote at 1
    // or later. npos must be ruled out before the comparison, being the largest size_t and so
    // greater than a real position.
    size_t last = 0;
    for (const char* member : order) {
        const size_t at = json.find(std::string("\"") + member + "\"");
        ASSERT_NE(at, std::string::npos) << member;
        EXPECT_GT(at, last) << member;
        last = at;
    }
    BonusPack again;
    again.readJson(json, *world.goods);
    EXPECT_EQ(again.name, "p");
    EXPECT_EQ(again.stat, "S");
    EXPECT_EQ(again.text, "T");
    EXPECT_EQ(again.day, 2);
    EXPECT_FALSE(again.needApply);
    EXPECT_EQ(itemsOf(again), itemsOf(pack));
    EXPECT_EQ(pack.getAmount("mana"), 100);
    EXPECT_EQ(pack.getAmount("key"), 0);
}

TEST_F(BonusPackTest, AGrantAddsEachItemToTheFreeOrTheBoughtCounters) {
    const BonusPack* pack = world.goods->addBonusPackFromJson(
        R"({"name":"g","items":[{"name":"mana","amount":30},{"name":"hint1","amount":2},{"name":"mana","amount":5}]})");
    pack->grant(false);
    pack->grant(true);
    // Both mana items count in a grant: 30 + 5 = 35 in each counter, once for the free grant and
    // once for the bought one, whose key ends in _buy.
    EXPECT_EQ(world.value("initgame_params_mana"), 35u);
    EXPECT_EQ(world.value("initgame_params_mana_buy"), 35u);
    EXPECT_EQ(world.value("initgame_params_hint1_buy"), 2u);
    EXPECT_EQ(pack->getAmount("mana"), 30) << "the first item of the good";
}

}  // namespace
