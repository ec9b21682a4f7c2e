// The hidden-object mode's factory names.

#include "hog/HOGRegistration.h"

#include "hog/HOGBlinker.h"
#include "hog/HOGBoardController.h"
#include "hog/HOGFlyController.h"
#include "hog/HOGLayer.h"
#include "hog/HOGLevel.h"
#include "hog/HOGModeWidgets.h"
#include "hog/HOGObject.h"
#include "hog/HOGTaskWidget.h"
#include "hog/HOGWidget.h"

// Binds the strings for the mode's layers, objects, boards and other widgets to their C++ classes,
// so that the factory can build them by name. The whole set hangs on the widget group, level and
// objects included. The string is the key and need not match the class: "hogBaseLayer" stands for
// HOGLayer and "HOGWidget" for hogWidget, so renaming a class must leave its string alone.
void registerHOGClasses(ObjectFactory::Group group) {
    switch (group) {
        case ObjectFactory::Group::kWidgets:
            IM_REGISTER_CLASS("hogBaseLayer", HOGLayer);
            IM_REGISTER_CLASS("hogBaseLevel", HOGLevel);
            IM_REGISTER_CLASS("image_layer", HOGImageLayer);
            IM_REGISTER_CLASS("hog_object", HOGObject);
            IM_REGISTER_CLASS("hog_item", HOGItemObject);
            IM_REGISTER_CLASS("HOGWidget", hogWidget);
            IM_REGISTER_CLASS("HOGTaskWidget", HOGTaskWidget);
            IM_REGISTER_CLASS("HOGFlyController", HOGFlyController);
            IM_REGISTER_CLASS("HOGWorldBoard", HOGWorldBoard);
            IM_REGISTER_CLASS("HOGReactionBoard", HOGReactionBoard);
            IM_REGISTER_CLASS("HOGContoursBoard", HOGContoursBoard);
            IM_REGISTER_CLASS("HOGHintController", HOGHintController);
            IM_REGISTER_CLASS("HOGGameProgress", HOGGameProgress);
            IM_REGISTER_CLASS("HOGEpisodeControl", HOGEpisodeControl);
            IM_REGISTER_CLASS("HOGGameBadge", HOGGameBadge);
            IM_REGISTER_CLASS("HOGBlinker", HOGBlinker);
            break;
        // These groups get nothing from the mode. Without a default, a compiler that checks enum
        // switches can report a group added later.
        case ObjectFactory::Group::kGames:
        case ObjectFactory::Group::kLayouts:
        case ObjectFactory::Group::kEffectors:
        case ObjectFactory::Group::kCommodities:
        case ObjectFactory::Group::kLayoutSwitchAnimations:
            break;
    }
}
