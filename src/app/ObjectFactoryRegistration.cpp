// The object factory's six registration routines. Each hands its group to every subsystem's own
// registration function, from the lowest floor up, and then registers the names of this floor.
// A subsystem adds its names in its own registration file and its call here.

#include "app/ProfileController.h"
#include "foundation/ObjectFactory.h"
#include "game/GameRegistration.h"
#include "hog/HOGRegistration.h"
#include "menus/MenusRegistration.h"
#include "minigames/MinigamesRegistration.h"
#include "modes/ModesRegistration.h"
#include "online/CloudWidgets.h"
#include "online/Trialpay.h"
#include "planet/PlanetRegistration.h"
#include "screens/ScreensRegistration.h"
#include "shop/ShopRegistration.h"
#include "ui/factory/UiRegistration.h"

namespace {

void registerAppClasses(ObjectFactory::Group group) {
    if (group != ObjectFactory::Group::kWidgets) return;
    IM_REGISTER_CLASS("ProfileController", ProfileController);
    IM_REGISTER_CLASS("UserName", UserName);
}

void registerGroup(ObjectFactory::Group group) {
    registerUiClasses(group);
    registerGameClasses(group);
    registerScreenClasses(group);
    registerMenuClasses(group);
    registerModeClasses(group);
    registerMinigameClasses(group);
    registerHOGClasses(group);
    registerPlanetClasses(group);
    registerShopClasses(group);
    registerCloudClasses(group);
    registerOfferWallClasses(group);
    registerAppClasses(group);
}

}  // namespace

void ObjectFactory::registerWidgets() {
    registerGroup(Group::kWidgets);
}

void ObjectFactory::registerGames() {
    registerGroup(Group::kGames);
}

void ObjectFactory::registerLayouts() {
    registerGroup(Group::kLayouts);
}

void ObjectFactory::registerEffectors() {
    registerGroup(Group::kEffectors);
}

void ObjectFactory::registerCommodities() {
    registerGroup(Group::kCommodities);
}

void ObjectFactory::registerLayoutSwitchAnimations() {
    registerGroup(Group::kLayoutSwitchAnimations);
}
