// The planet mode's factory names.

#include "planet/PlanetRegistration.h"

#include "planet/PlanetLayout.h"
#include "planet/PlanetMissionWidget.h"
#include "planet/PlanetWidget.h"

// Handles one group per call, so the widgets and the layout each need a call with their own group.
// The mission panel and its badge are registered through creator functions, the other two through
// the macro.
void registerPlanetClasses(ObjectFactory::Group group) {
    switch (group) {
        case ObjectFactory::Group::kWidgets:
            IM_REGISTER_CLASS("PlanetWidget", PlanetWidget);
            ObjectFactory::instance()->registerCreator("PlanetMissionWidget", &createPlanetMissionWidget);
            ObjectFactory::instance()->registerCreator("PlanetNewMissionBadge", &createPlanetNewMissionBadge);
            break;
        case ObjectFactory::Group::kLayouts:
            IM_REGISTER_CLASS("PlanetLayout", PlanetLayout);
            break;
        // Listed without a default, so a compiler that checks switches can point out a newly added
        // group.
        case ObjectFactory::Group::kGames:
        case ObjectFactory::Group::kEffectors:
        case ObjectFactory::Group::kCommodities:
        case ObjectFactory::Group::kLayoutSwitchAnimations:
            break;
    }
}
