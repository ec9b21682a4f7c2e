// The mini-games' factory names.

#include "minigames/MinigamesRegistration.h"

#include "minigames/bejoined/Bejoined.h"
#include "minigames/bejoined/HudCounterLabel.h"
#include "minigames/common/ElementWidget.h"
#include "minigames/matchtrix/MatchTrix.h"

// All four names belong to the widgets' group; a call for another group registers nothing.
void registerMinigameClasses(ObjectFactory::Group group) {
    switch (group) {
        case ObjectFactory::Group::kWidgets:
            IM_REGISTER_CLASS("ElementWidget", ElementWidget);
            IM_REGISTER_CLASS("Bejoined", Bejoined);
            IM_REGISTER_CLASS("HudCounterLabel", HudCounterLabel);
            IM_REGISTER_CLASS("MatchTrix", MatchTrix);
            break;
        // The other groups are listed instead of covered by a default, so a compiler that checks
        // switches over enums can report a group added later.
        case ObjectFactory::Group::kGames:
        case ObjectFactory::Group::kLayouts:
        case ObjectFactory::Group::kEffectors:
        case ObjectFactory::Group::kCommodities:
        case ObjectFactory::Group::kLayoutSwitchAnimations:
            break;
    }
}
