// The shop's factory names.

#include "shop/ShopRegistration.h"

#include "shop/PriceTag.h"

void registerShopClasses(ObjectFactory::Group group) {
    switch (group) {
        case ObjectFactory::Group::kWidgets:
            IM_REGISTER_CLASS("PriceTag", PriceTag);
            break;
        case ObjectFactory::Group::kGames:
        case ObjectFactory::Group::kLayouts:
        case ObjectFactory::Group::kEffectors:
        case ObjectFactory::Group::kCommodities:
        case ObjectFactory::Group::kLayoutSwitchAnimations:
            break;
    }
}
