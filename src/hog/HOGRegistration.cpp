// The hidden-object mode's factory names.

#include "hog/HOGRegistration.h"

#include "hog/HOGBlinker.h"
#include "hog/HOGLayer.h"
#include "hog/HOGLevel.h"
#include "hog/HOGObject.h"

void registerHOGClasses(ObjectFactory::Group group) {
    switch (group) {
        case ObjectFactory::Group::kWidgets:
            IM_REGISTER_CLASS("hogBaseLayer", HOGLayer);
            IM_REGISTER_CLASS("hogBaseLevel", HOGLevel);
            IM_REGISTER_CLASS("image_layer", HOGImageLayer);
            IM_REGISTER_CLASS("hog_object", HOGObject);
            IM_REGISTER_CLASS("hog_item", HOGItemObject);
            IM_REGISTER_CLASS("HOGBlinker", HOGBlinker);
            break;
        case ObjectFactory::Group::kGames:
        case ObjectFactory::Group::kLayouts:
        case ObjectFactory::Group::kEffectors:
        case ObjectFactory::Group::kCommodities:
        case ObjectFactory::Group::kLayoutSwitchAnimations:
            break;
    }
}
