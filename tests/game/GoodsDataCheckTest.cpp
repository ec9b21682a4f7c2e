// The goods' part of the data checker: the bundled data passes, and each fault of a small folder of
// its own is reported.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DataCheckTestSupport.h"
#include "datacheck/GoodsDataChecker.h"
#include "platform/DeviceLocalization.h"
#include "platform/desktop/SteamDevice.h"

namespace {

// Comparing with an empty list instead of asking whether the result is empty makes a failure print
// each reported message. The localization host built for the desktop device is a second argument
// that the fault test below leaves out.
TEST(GoodsDataCheck, TheBundledGoodsPacksAndPricesHaveNoProblem) {
    SteamDevice desktop;
    EXPECT_EQ(messages(datacheck::checkGoodsData(ZENTRI_DATA_DIR, localizationHostFor(desktop))),
              std::vector<std::string>());
}

// One folder carries faulty entries beside correct ones, so a single run shows both that a fault
// is found and that its correct neighbour is left alone. A new rule of the checker needs its
// faulty entry here, its message in the list below and, where a near miss exists, a line among the
// negative checks.
TEST(GoodsDataCheck, EachFaultOfTheGoodsIsReported) {
    // Keys are paths below the temporary root, values the file contents. Several entries depend on
    // each other: pack "x2_mana200" is what lets offer "fine" on inapp1 pass, while inapp2 asks
    // for "x2_mana450", which no pack here has. In pack "sale", -120 for hint1 falls outside -100
    // to -1; -10 for mana lies inside, yet is reported because mana's price key is no setting.
    // Shop item "d" sits inside a nested widget, so finding it takes a search below the top level.
    const std::map<std::string, std::string> files = {
        {"shop/commodities.xml", R"(<Commodities>
  <Commodity name="mana" icon="a.png" icon_big="a.png" title="T" short_desc="T" long_desc="T" price="no_such_price"/>
  <Commodity name="hint1" icon="missing.png" icon_big="a.png" title="T" short_desc="T" long_desc="ONLY_EN"/>
  <Commodity name="bonus_subscribe"/>
  <BonusPack name="p"><Commodity name="gold" amount="3"/><Commodity name="mana" amount="-2"/></BonusPack>
  <BonusPack name="sale"><Commodity name="hint1" amount="-120"/><Commodity name="mana" amount="-10"/></BonusPack>
  <BonusPack name="x2_mana200"><Commodity name="mana" amount="400"/></BonusPack>
</Commodities>)"},
        {"auto_offers_presets.xml", R"(<P><Offer id="sale" period="10" bonus_type="discount"/>
  <Offer id="packless" period="10" bonus_type="discount"/>
  <Offer id="fine" period="10" bonus_type="inapp_mana_x2" inapp_info_id="inapp1"/>
  <Offer id="no_product" period="10" bonus_type="inapp_mana_x2" inapp_info_id="inapp99"/>
  <Offer id="no_double" period="10" bonus_type="inapp_mana_x2" inapp_info_id="inapp2"/>
  <Offer id="odd" period="10" bonus_type="gift"/><Offer id="endless" bonus_type="discount"/></P>)"},
        {"inapp.xml", R"(<InApp><inapp1><icon>a.png</icon></inapp1><inapp2><icon>gone.png</icon></inapp2>
  <inapp3/><nothing><icon>a.png</icon></nothing></InApp>)"},
        {"localization/en/interface.xml", R"(<Localization><String name="T">t</String><String name="ONLY_EN">o</String></Localization>)"},
        {"localization/de/interface.xml", R"(<Localization><String name="T">t</String></Localization>)"},
        {"resolution/100x100/a.png", "png"},
        {"price_localization/prices.xml", R"(<Regions default="xx"><Region code="en" folder="usd"/></Regions>)"},
        {"present.xml", R"(<presents>
  <present><infoID>ok</infoID><rewards>mana</rewards><quantity>2</quantity><gameID>g</gameID><icon>a.png</icon></present>
  <present><infoID>p1</infoID><rewards>gold</rewards><quantity>0</quantity><event>e</event></present>
  <present><infoID>p2</infoID><rewards>mana</rewards><quantity>1</quantity><format>ONLY_EN</format><icon>no.png</icon></present>
</presents>)"},
        {"aspect/a/videoads/videoads.json", R"({"Shown": {"layout": "shown.xml", "files": ["v.ogv"]},
  "Lost": {"layout": "lost.xml", "files": ["v.ogv"]}, "NoFiles": {"layout": "none.xml", "files": []}})"},
        {"aspect/a/videoads/shown.xml", "<Widget/>"},
        {"aspect/b/videoads/videoads.json", "[1]"},
        {"aspect/100x100/shop.xml", R"(<Widget name="Shop">
  <ShopItem name="a" commodity="gold"/>
  <ShopItem name="b" commodity="hint1"/>
  <ShopItem name="c" commodity="hint1" price="price_shop_hint1"/>
  <Widget name="row"><ShopItem name="d" commodity="mana" price="no_price_either"/></Widget>
</Widget>)"},
    };
    // The lambda passes the root alone, so this run goes without the localization host that the
    // bundled-data test supplies.
    const std::vector<std::string> found = messages(checkFolder(
        "zentri_goods_", files, [](const std::string& root) { return datacheck::checkGoodsData(root); }));
    // Each message is looked up on its own, so neither the order here nor further reports matter.
    // Some faults are absences: good "dotted" is reported because commodities.xml has no such
    // entry, and product "inapp3" because its element has no icon.
    const char* expected[] = {
        "the price key \"no_such_price\" of good \"mana\" is no setting",
        "the picture \"missing.png\" of good \"hint1\" is missing in the image set 100x100",
        "the text \"ONLY_EN\" of good \"hint1\" is missing in DE",
        "\"bonus_subscribe\" is no good of the shop",
        "good \"dotted\" is missing",
        "bonus pack \"p\" gives the unknown good \"gold\"",
        "bonus pack \"p\" gives \"mana\" no positive amount",
        "the discount of \"hint1\" in offer pack \"sale\" is not between -100 and -1",
        "offer pack \"sale\" lowers \"mana\", which has no price",
        "discount offer \"packless\" has no bonus pack of its name",
        "offer \"no_product\" names no product of the configuration",
        "offer \"no_double\" has no doubled pack \"x2_mana450\"",
        "offer \"odd\" has the unknown bonus type \"gift\"",
        "offer \"endless\" has no period",
        "the picture \"gone.png\" of product \"inapp2\" is missing in the image set 100x100",
        "product \"inapp3\" has no picture",
        "\"nothing\" is no product of the configuration",
        "the prices of region \"en\" are missing",
        "the default region \"xx\" is not listed",
        "present \"p1\" gives the unknown good \"gold\"",
        "present \"p1\" gives no positive quantity",
        "present \"p1\" has neither a game nor an event with a count above 0",
        "present \"p2\" has neither a game nor an event",
        "the text \"ONLY_EN\" of present \"p2\" is missing in DE",
        "the icon \"no.png\" of present \"p2\" is missing in the image set 100x100",
        "the layout \"videoads/lost.xml\" of advert \"Lost\" is missing",
        "the advert list is no JSON object",
        "the shop item \"gold\" sells no good of the shop",
        "the shop item \"hint1\" has no price setting",
        "the shop item \"mana\" has no price setting",
    };
    // The whole list of reports is printed with a missing message, since a changed wording is
    // easiest to spot beside what was really reported.
    for (const char* message : expected) EXPECT_TRUE(holds(found, message)) << message << "\nfound: " << ::testing::PrintToString(found);
    // The good mana has a bad price key but is defined, so it must not also count as absent.
    EXPECT_FALSE(holds(found, "good \"mana\" is missing"));
    // Offer "fine" and product "inapp1" are complete. The third fragment guards the split between
    // pack kinds: pack "p" is reported for giving -2 mana, but "sale" is the pack of a discount
    // offer, where negative amounts are the rule and must not draw that message.
    for (const char* fine : {"offer \"fine\"", "product \"inapp1\"", "\"sale\" gives"})
        EXPECT_FALSE(holds(found, fine)) << fine;
    // This present has a known good, a quantity of 2, a game and an existing icon, which is the
    // full set that p1 and p2 each break in part.
    EXPECT_FALSE(holds(found, "present \"ok\""));
    // The layout shown.xml lies beside the advert list that names it, in the same videoads folder.
    EXPECT_FALSE(holds(found, "advert \"Shown\""));
    // Its layout none.xml does not exist either, but its list of files is empty, and such an
    // advert is to pass without a report.
    EXPECT_FALSE(holds(found, "advert \"NoFiles\""));
    // The item with a price setting of its own passes: hint1 is reported once, for the item without.
    size_t hint1 = 0;
    // Items "b" and "c" both sell hint1. Item "b" has no price attribute and adds 1; "c" names
    // price_shop_hint1 and adds 0, so the sum is 1. A checker that ignored the item's own price
    // would give 2.
    for (const std::string& line : found) hint1 += line.find("shop item \"hint1\"") != std::string::npos ? 1 : 0;
    // A plain search for the message could not tell one report from two, hence the exact count.
    EXPECT_EQ(hint1, 1u);
}

}  // namespace
