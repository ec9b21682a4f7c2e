// The menus' factory names.

#include "menus/MenusRegistration.h"

#include "menus/CrossPromotion.h"
#include "menus/FeaturedBannerButton.h"
#include "menus/LayoutCustomChangeWidget.h"
#include "menus/LayoutMainMenu.h"
#include "menus/LayoutOptions.h"
#include "menus/LayoutPinCode.h"
#include "menus/LayoutTeaser.h"
#include "menus/PlayMenu.h"

// Registers the menu classes of one group per call, so a caller has to pass both the widget and
// the layout group to get them all. The strings are the names the factory knows the classes by, so
// renaming a class must leave its string alone.
void registerMenuClasses(ObjectFactory::Group group) {
    switch (group) {
        case ObjectFactory::Group::kWidgets:
            IM_REGISTER_CLASS("PromoWidget", PromoWidget);
            IM_REGISTER_CLASS("FeaturedBanner", FeaturedBannerButton);
            break;
        case ObjectFactory::Group::kLayouts:
            IM_REGISTER_CLASS("LayoutOptions", LayoutOptions);
            IM_REGISTER_CLASS("LayoutOptionsLandscape", LayoutOptionsLandscape);
            IM_REGISTER_CLASS("PlayMenu", PlayMenu);
            IM_REGISTER_CLASS("LayoutLanguage", LayoutLanguage);
            IM_REGISTER_CLASS("PlayMenuLandscape", PlayMenuLandscape);
            IM_REGISTER_CLASS("LayoutMainMenu", LayoutMainMenu);
            IM_REGISTER_CLASS("LayoutCustomChangeWidget", LayoutCustomChangeWidget);
            // This name and "PinCode" lack the "Layout" prefix of their classes.
            IM_REGISTER_CLASS("Teaser", LayoutTeaser);
            IM_REGISTER_CLASS("PinCode", LayoutPinCode);
            break;
        // Groups without menu classes are listed instead of using a default, so compilers that
        // check enum switches can point out a newly added group.
        case ObjectFactory::Group::kGames:
        case ObjectFactory::Group::kEffectors:
        case ObjectFactory::Group::kCommodities:
        case ObjectFactory::Group::kLayoutSwitchAnimations:
            break;
    }
}
