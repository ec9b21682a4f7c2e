// The main game's factory names: its widgets, the tutorial kinds and its screens, the achievements
// screen among them.

#include "screens/ScreensRegistration.h"

#include "screens/achievements/AchievementsLayout.h"
#include "screens/encyclopedia/LayoutAlphabetView.h"
#include "screens/encyclopedia/LayoutEncyclopedia.h"
#include "screens/groups/LayoutGroups.h"
#include "screens/groups/LayoutHint1.h"
#include "screens/hints/HintDialog.h"
#include "screens/landscape/GroupLandscapeGameWidget.h"
#include "screens/landscape/GroupLandscapeWidgetElements.h"
#include "screens/landscape/GroupLandscapeWidgetGroups.h"
#include "screens/landscape/LayoutGroupsLandscape.h"
#include "screens/landscape/PaneControllerWidget.h"
#include "screens/reaction/LayoutReaction.h"
#include "screens/reaction/LayoutReactionResultLandscape.h"
#include "screens/reaction/LayoutReactionResultPortrait.h"
#include "screens/tutorials/MainGameTutorials.h"
#include "screens/tutorials/TutorialHand.h"
#include "screens/tutorials/TutorialPopup.h"
#include "screens/widgets/AlphabetWidget.h"
#include "screens/widgets/Badge.h"
#include "screens/widgets/ElementSlot.h"
#include "screens/widgets/EpisodeButton.h"
#include "screens/widgets/GameProgressWidget.h"
#include "screens/widgets/GroupImage.h"
#include "screens/widgets/GroupPortraitWidgetGroups.h"
#include "screens/widgets/LayoutQuestProgress.h"
#include "screens/widgets/PercentPentagram.h"
#include "screens/widgets/QuoteWidget.h"
#include "screens/widgets/ReactionLogWidget.h"
#include "screens/widgets/ResetControl.h"
#include "screens/widgets/StatusBarControl.h"
#include "screens/widgets/StatusBarCounters.h"
#include "screens/widgets/StatusBarWidgets.h"
#include "screens/widgets/ToolbarButton.h"

namespace {

// Ties each name to the class that is made for it. The name is a string of its own, so renaming a
// class leaves it unchanged, while changing the string breaks whatever asks for the old one. The
// macro is given the class itself, so its header has to be included above.
void registerWidgetNames() {
    // The tutorial conditions come with the widgets group; registering the layouts alone does not
    // bring them in.
    registerTutorialConditions();
    IM_REGISTER_CLASS("AlphabetLine", AlphabetLine);
    IM_REGISTER_CLASS("AlphabetWidget", AlphabetWidget);
    IM_REGISTER_CLASS("EpisodeButton", EpisodeButton);
    // A second name for the same class: both "EpisodeButton" and "EpisodeControl" give an
    // EpisodeButton, so a change to that class shows under both names.
    IM_REGISTER_CLASS("EpisodeControl", EpisodeButton);
    IM_REGISTER_CLASS("ToolbarButton", ToolbarButton);
    IM_REGISTER_CLASS("TutorialArrow", TutorialArrow);
    IM_REGISTER_CLASS("HintDialog", HintDialog);
    IM_REGISTER_CLASS("ReactionLogWidget", ReactionLogWidget);
    IM_REGISTER_CLASS("ReactionLogItem", ReactionLogItem);
    IM_REGISTER_CLASS("GroupImage", GroupImage);
    IM_REGISTER_CLASS("TutorialHand", TutorialHand);
    IM_REGISTER_CLASS("GroupLandscapeWidgetElements", GroupLandscapeWidgetElements);
    IM_REGISTER_CLASS("GroupLandscapeWidgetGroups", GroupLandscapeWidgetGroups);
    IM_REGISTER_CLASS("GroupLandscapeGameWidget", GroupLandscapeGameWidget);
    IM_REGISTER_CLASS("ResetControl", ResetControl);
    IM_REGISTER_CLASS("ElementSlot", ElementSlot);
    IM_REGISTER_CLASS("Badge", Badge);
    IM_REGISTER_CLASS("ArtifactsBadge", ArtifactsBadge);
    IM_REGISTER_CLASS("QuestProgressBadge", QuestProgressBadge);
    IM_REGISTER_CLASS("GameProgressWidget", GameProgressWidget);
    IM_REGISTER_CLASS("SynergyWidget", SynergyWidget);
    IM_REGISTER_CLASS("StaticHintItem", StaticHintItem);
    IM_REGISTER_CLASS("GroupPortraitWidgetGroups", GroupPortraitWidgetGroups);
    IM_REGISTER_CLASS("StatusBarElements", StatusBarElements);
    IM_REGISTER_CLASS("StatusBarGroups", StatusBarGroups);
    IM_REGISTER_CLASS("StatusBarProgress", StatusBarProgress);
    IM_REGISTER_CLASS("StatusBarItem", StatusBarItem);
    IM_REGISTER_CLASS("StatusBarActionBox", StatusBarActionBox);
    IM_REGISTER_CLASS("StatusBarGoal", StatusBarGoal);
    IM_REGISTER_CLASS("StatusBarArtDescHeader", StatusBarArtDescHeader);
    IM_REGISTER_CLASS("StatusBarQuestEndMsg", StatusBarQuestEndMsg);
    IM_REGISTER_CLASS("StatusBarControl", StatusBarControl);
    IM_REGISTER_CLASS("ScoreWidget", ScoreWidget);
    // Name and class differ here: "Quote" gives a QuoteWidget, and a request for "QuoteWidget"
    // finds nothing registered by this function.
    IM_REGISTER_CLASS("Quote", QuoteWidget);
    // Also shorter than its class: the name carries no "Widget" at the end.
    IM_REGISTER_CLASS("PaneController", PaneControllerWidget);
    // The name is spelled without the "e" that the class has. Lookups go by the string, so
    // whatever asks for this widget has to use exactly this spelling.
    IM_REGISTER_CLASS("NextEpisodWidget", NextEpisodeWidget);
    IM_REGISTER_CLASS("EpisodeBadge", EpisodeBadge);
    IM_REGISTER_CLASS("PercentPentagram", PercentPentagram);
    IM_REGISTER_CLASS("SocialCheck", SocialCheck);
    IM_REGISTER_CLASS("SocialSelector", SocialSelector);
}

// Screens are registered apart from the widgets, because registerScreenClasses is called for one
// group at a time. A new screen needs its line here, and a widget added here would be missing when
// just the widgets group is registered.
void registerLayoutNames() {
    IM_REGISTER_CLASS("LayoutGroups", LayoutGroups);
    IM_REGISTER_CLASS("LayoutGroupsLandscape", LayoutGroupsLandscape);
    IM_REGISTER_CLASS("LayoutReaction", LayoutReaction);
    // The portrait and landscape results are separate classes under separate names, so whoever
    // asks for one picks the orientation by name; nothing here chooses between them.
    IM_REGISTER_CLASS("LayoutReactionResultPortrait", LayoutReactionResultPortrait);
    IM_REGISTER_CLASS("LayoutReactionResultLandscape", LayoutReactionResultLandscape);
    IM_REGISTER_CLASS("LayoutHint1", LayoutHint1);
    IM_REGISTER_CLASS("LayoutEncyclopedia", LayoutEncyclopedia);
    IM_REGISTER_CLASS("LayoutAlphabetView", LayoutAlphabetView);
    IM_REGISTER_CLASS("LayoutAlphabetViewPortrait", LayoutAlphabetViewPortrait);
    // The six progress screens from here on have a class and a name each; another one needs its
    // own line, as no shared name covers them.
    IM_REGISTER_CLASS("LayoutSantaProgress", LayoutSantaProgress);
    IM_REGISTER_CLASS("LayoutPrincessProgress", LayoutPrincessProgress);
    IM_REGISTER_CLASS("LayoutAltoVsBrioProgress", LayoutAltoVsBrioProgress);
    IM_REGISTER_CLASS("LayoutQADProgress", LayoutQADProgress);
    IM_REGISTER_CLASS("LayoutSurvivorProgress", LayoutSurvivorProgress);
    IM_REGISTER_CLASS("Layout20thProgress", Layout20thProgress);
    // The words are swapped between name and class: "LayoutAchievements" follows the pattern of
    // the other screen names, while the class is AchievementsLayout.
    IM_REGISTER_CLASS("LayoutAchievements", AchievementsLayout);
}

}  // namespace

// Registers the names of the one group asked for and nothing of the others, so a caller that needs
// both widgets and screens calls it twice, once with kWidgets and once with kLayouts.
void registerScreenClasses(ObjectFactory::Group group) {
    switch (group) {
        case ObjectFactory::Group::kWidgets:
            registerWidgetNames();
            break;
        case ObjectFactory::Group::kLayouts:
            registerLayoutNames();
            break;
        // These groups get no names from the main game's screens. They are listed instead of being
        // caught by a default, so that a compiler which checks switches over enums can warn when a
        // new group is added and not handled here.
        case ObjectFactory::Group::kGames:
        case ObjectFactory::Group::kEffectors:
        case ObjectFactory::Group::kCommodities:
        case ObjectFactory::Group::kLayoutSwitchAnimations:
            break;
    }
}
