// The shop's factory names.

#include "shop/ShopRegistration.h"

#include "shop/ActionNotification.h"
#include "shop/BonusPackWidgets.h"
#include "shop/BonusScrollList.h"
#include "shop/Commodity.h"
#include "shop/CommodityHint.h"
#include "shop/CommodityWidgets.h"
#include "shop/InAppWidgets.h"
#include "shop/Presents.h"
#include "shop/LayoutShop.h"
#include "shop/MiniShop.h"
#include "shop/PriceTag.h"
#include "shop/ShopItem.h"

namespace {

// The subscription bonus is a shop bonus handler, not a good: the goods' registry drops it. Its
// behaviour comes with the shop bonuses.
class BonusHandlerSubscribe : public im::FactoryObject {};

// The string is the name the factory knows a class by and need not match the class: "BonusList"
// makes a BonusScrollList and "ShowStarterKit" a StarterKitControl. Renaming a class is harmless
// as long as its string stays.
void registerWidgetNames() {
    IM_REGISTER_CLASS("PriceTag", PriceTag);
    IM_REGISTER_CLASS("ManaWidget", ManaWidget);
    IM_REGISTER_CLASS("CommodityQuantity", CommodityQuantity);
    IM_REGISTER_CLASS("FrameItemTimer", FrameItemTimer);
    IM_REGISTER_CLASS("RewardCommodity", RewardCommodity);
    IM_REGISTER_CLASS("ProductID", ProductID);
    IM_REGISTER_CLASS("CommodityWidget", CommodityWidget);
    IM_REGISTER_CLASS("BonusPackWidget", BonusPackWidget);
    IM_REGISTER_CLASS("InAppWidget", InAppWidget);
    IM_REGISTER_CLASS("ShowStarterKit", StarterKitControl);
    IM_REGISTER_CLASS("StarterKitTimer", StarterKitTimer);
    IM_REGISTER_CLASS("InappTimer", InappTimer);
    IM_REGISTER_CLASS("BonusList", BonusScrollList);
    IM_REGISTER_CLASS("ActionNotification", ActionNotification);
    IM_REGISTER_CLASS("CommodityPresenter", CommodityPresenter);
    IM_REGISTER_CLASS("FirstVisitBonus", FirstVisitBonus);
    IM_REGISTER_CLASS("ShopItem", ShopItem);
    // The double l belongs to the registered name; changing the spelling would break lookups that
    // use it.
    IM_REGISTER_CLASS("AdditionalControll", AdditionalControll);
    IM_REGISTER_CLASS("MiniShop", MiniShop);
}

// The strings here are the goods' own names: "mana" is the one that ShopItem and UnlockGameWidget
// pass to findGood, so a changed string must be changed there too.
void registerGoodNames() {
    IM_REGISTER_CLASS("mana", CommodityMana);
    IM_REGISTER_CLASS("hint1", CommodityHint1);
    IM_REGISTER_CLASS("hint2", CommodityHint2);
    IM_REGISTER_CLASS("hint3", CommodityHint3);
    IM_REGISTER_CLASS("dotted", CommodityFrameDotted);
    IM_REGISTER_CLASS("gray", CommodityFrameGray);
    IM_REGISTER_CLASS("disable_repetitions", CommodityDisableRepetitions);
    IM_REGISTER_CLASS("undo1", CommodityUndo);
    IM_REGISTER_CLASS("ha_fifty_fifty", CommodityArtHint1);
    IM_REGISTER_CLASS("ha_show_group", CommodityArtHint2);
    IM_REGISTER_CLASS("ha_show_ele", CommodityArtHint3);
    IM_REGISTER_CLASS("bonuspack", CommodityBonuspack);
    IM_REGISTER_CLASS("key", CommodityKey);
    IM_REGISTER_CLASS("luck", CommodityLuck);
    IM_REGISTER_CLASS("hog_hint", HOGCommodityHint);
    // This name yields an object with no behaviour beyond its FactoryObject base.
    IM_REGISTER_CLASS("bonus_subscribe", BonusHandlerSubscribe);
}

}  // namespace

// Handles one group per call, so a complete registration takes a call for each of the three groups
// that have shop classes.
void registerShopClasses(ObjectFactory::Group group) {
    switch (group) {
        case ObjectFactory::Group::kWidgets:
            registerWidgetNames();
            break;
        case ObjectFactory::Group::kCommodities:
            registerGoodNames();
            break;
        case ObjectFactory::Group::kLayouts:
            IM_REGISTER_CLASS("LayoutShop", LayoutShop);
            break;
        // The groups without shop classes are listed instead of using a default, so that a
        // compiler can warn when a new group is added and not handled here.
        case ObjectFactory::Group::kGames:
        case ObjectFactory::Group::kEffectors:
        case ObjectFactory::Group::kLayoutSwitchAnimations:
            break;
    }
}
