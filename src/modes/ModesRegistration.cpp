// The modes' factory names: artifacts and puzzles.

#include "modes/ModesRegistration.h"

#include "modes/artifacts/ArtHintItem.h"
#include "modes/artifacts/ArtifactsDesc.h"
#include "modes/artifacts/LayoutArtifact.h"
#include "modes/artifacts/LayoutArtifactsMenu.h"
#include "modes/puzzles/PuzzleGame.h"
#include "modes/puzzles/PuzzleLayout.h"
#include "modes/puzzles/PuzzlePortraitLayout.h"

// Ties factory name strings to classes, one group per call. A class can stand under several names:
// PuzzleGame is also "puzzle", and the landscape and portrait artifact screens share
// LayoutArtifact. Whatever asks the factory for a class must use exactly these strings, so
// changing one here means changing its users too.
void registerModeClasses(ObjectFactory::Group group) {
    switch (group) {
        case ObjectFactory::Group::kWidgets:
            IM_REGISTER_CLASS("ArtHintItem", ArtHintItem);
            break;
        case ObjectFactory::Group::kGames:
            IM_REGISTER_CLASS("PuzzleGame", PuzzleGame);
            IM_REGISTER_CLASS("puzzle", PuzzleGame);
            break;
        case ObjectFactory::Group::kLayouts:
            IM_REGISTER_CLASS("PuzzleLayout", PuzzleLayout);
            IM_REGISTER_CLASS("PuzzlePortraitLayout", PuzzlePortraitLayout);
            IM_REGISTER_CLASS("ArtifactsLandscapeLayout", LayoutArtifact);
            IM_REGISTER_CLASS("ArtifactsPortraitLayout", LayoutArtifact);
            IM_REGISTER_CLASS("ArtifactsDesc", ArtifactsDesc);
            IM_REGISTER_CLASS("ArtifactsMenu", LayoutArtifactsMenu);
            break;
        // The groups without names are listed in place of a default, so a compiler that checks
        // switches can point out a newly added group.
        case ObjectFactory::Group::kEffectors:
        case ObjectFactory::Group::kCommodities:
        case ObjectFactory::Group::kLayoutSwitchAnimations:
            break;
    }
}
