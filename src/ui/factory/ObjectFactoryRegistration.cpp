// The factory names of the interface, the games, the screens, the effectors, the goods and the
// screen-switch animations, in the order the routines enter them.

#include "app/ProfileController.h"
#include "foundation/ObjectFactory.h"
#include "game/Conditions.h"
#include "game/Game.h"
#include "graphics/SWFAnim.h"
#include "menus/CrossPromotion.h"
#include "menus/LayoutCustomChangeWidget.h"
#include "menus/LayoutMainMenu.h"
#include "menus/LayoutOptions.h"
#include "menus/LayoutPinCode.h"
#include "menus/LayoutTeaser.h"
#include "menus/PlayMenu.h"
#include "minigames/common/ElementWidget.h"
#include "screens/groups/LayoutGroups.h"
#include "screens/groups/LayoutHint1.h"
#include "screens/landscape/GroupLandscapeGameWidget.h"
#include "screens/landscape/GroupLandscapeWidgetElements.h"
#include "screens/landscape/GroupLandscapeWidgetGroups.h"
#include "screens/landscape/LayoutGroupsLandscape.h"
#include "screens/landscape/PaneControllerWidget.h"
#include "screens/reaction/LayoutReaction.h"
#include "screens/reaction/LayoutReactionResultLandscape.h"
#include "screens/reaction/LayoutReactionResultPortrait.h"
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
#include "shop/PriceTag.h"
#include "ui/dialogs/Dialog.h"
#include "ui/effects/Action.h"
#include "ui/effects/ActionLeaves.h"
#include "ui/effects/AnimationController.h"
#include "ui/effects/EffectorWidget.h"
#include "ui/effects/EffectorWidgetMove.h"
#include "ui/effects/JAniFrame.h"
#include "ui/effects/JAnimPlayer.h"
#include "ui/effects/LayoutSwitchAnimation.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/AnimatedImage.h"
#include "ui/widgets/BkgImage.h"
#include "ui/widgets/ConditionCheckerWidget.h"
#include "ui/widgets/DragResetWidget.h"
#include "ui/widgets/DynamicImage.h"
#include "ui/widgets/EditWidget.h"
#include "ui/widgets/EventSwitchWidget.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/JCheckButton.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/JImageScale9.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/PageController.h"
#include "ui/widgets/ParticleWidget.h"
#include "ui/widgets/ProgressBar.h"
#include "ui/widgets/ScrollView.h"
#include "ui/widgets/SkeletonWidget.h"
#include "ui/widgets/TabWidget.h"
#include "ui/widgets/Widget.h"
#include "ui/widgets/WidgetArrange.h"
// Ties each name to the class that create() makes for it. The string is the contract with the XML:
// a class can be renamed freely, but a changed string no longer matches existing elements. The
// animation loader skips an element for which it gets no object, without logging, so a missing
// entry shows up only as absent content.
void ObjectFactory::registerWidgets() {
    // Kinds that other parts of the game register from here.
    Conditions::registerFactories();

    IM_REGISTER_CLASS("ProfileController", ProfileController);
    IM_REGISTER_CLASS("UserName", UserName);
    IM_REGISTER_CLASS("SWFAnim", SWFAnim);
    IM_REGISTER_CLASS("SkeletonWidget", SkeletonWidget);
    // The names need not match the classes: this one has no "Widget" suffix. Search for the
    // string, not the class, when tracing an element.
    IM_REGISTER_CLASS("Particles", ParticleWidget);
    IM_REGISTER_CLASS("BkgImage", BkgImage);
    IM_REGISTER_CLASS("ScrollView", ScrollView);
    IM_REGISTER_CLASS("Widget", Widget);
    // Makes a plain Widget, just as "Widget" does, so the type of the finished object does not
    // tell which of the two names was used.
    IM_REGISTER_CLASS("ClipWidget", Widget);
    IM_REGISTER_CLASS("RectWidget", RectWidget);
    IM_REGISTER_CLASS("Dialog", Dialog);
    IM_REGISTER_CLASS("PageController", PageController);
    IM_REGISTER_CLASS("DragResetWidget", DragResetWidget);
    IM_REGISTER_CLASS("ProgressBarWidget", ProgressBarWidget);
    IM_REGISTER_CLASS("RadialProgressBarWidget", RadialProgressBarWidget);
    IM_REGISTER_CLASS("TabWidget", TabWidget);
    IM_REGISTER_CLASS("VersionWidget", VersionWidget);
    IM_REGISTER_CLASS("EventSwitchWidget", EventSwitchWidget);
    IM_REGISTER_CLASS("ConditionCheckerWidget", ConditionCheckerWidget);
    IM_REGISTER_CLASS("DynamicImage", DynamicImage);
    IM_REGISTER_CLASS("WidgetArrange", WidgetArrange);
    IM_REGISTER_CLASS("EditWidget", EditWidget);
    // Makes an image widget class, not a keyframe animation; those are registered as "Anim"
    // further down.
    IM_REGISTER_CLASS("Animation", AnimatedImage);
    IM_REGISTER_CLASS("PeriodicAnimation", PeriodicAnimatedImage);
    IM_REGISTER_CLASS("Button", JButton);
    IM_REGISTER_CLASS("CheckButton", JCheckButton);
    IM_REGISTER_CLASS("RadioButton", JRadioButton);
    IM_REGISTER_CLASS("Image", JImage);
    // Text elements are made as Label; no class called Text is registered here.
    IM_REGISTER_CLASS("Text", Label);
    IM_REGISTER_CLASS("ImageScale9", JImageScale9);
    // LayoutSwitchAnimationCrossFadePlanet casts the child "show_scene" to AnimationController. If
    // this name made an unrelated class, the cast would give null and the scene would not be
    // started.
    IM_REGISTER_CLASS("AnimController", AnimationController);
    IM_REGISTER_CLASS("PropertyText", PropertyLabel);
    // The seven key kinds that JTarget::load accepts, as all of them derive from JAniFrame. That
    // base is abstract and has no entry of its own. A new kind needs a line here as well as its
    // class, or its elements are dropped while the target loads.
    IM_REGISTER_CLASS("ColorFrame", JColorFrame);
    IM_REGISTER_CLASS("PositionFrame", JPositionFrame);
    IM_REGISTER_CLASS("ScaleFrame", JScaleFrame);
    IM_REGISTER_CLASS("RotateFrame", JRotateFrame);
    // This kind and the next two act once and then wait for reset(), which JAnim::reset passes on
    // through its targets when an animation starts.
    IM_REGISTER_CLASS("EventFrame", JEventFrame);
    IM_REGISTER_CLASS("VisibleFrame", JVisibleFrame);
    IM_REGISTER_CLASS("SkeletonFrame", JSkeletonFrame);
    // Accepted only as a child of an animation, because JAnim::load asks the factory for JTarget
    // objects.
    IM_REGISTER_CLASS("Target", JTarget);
    // Accepted only as a child of a player. A "Target" placed directly under "AnimPlayer" is not a
    // JAnim, so it is discarded with its keys.
    IM_REGISTER_CLASS("Anim", JAnim);
    // The root of the keyframe elements and the only one of them that is a Widget, which gives it
    // activation and updates; targets, animations and keys work only through it.
    IM_REGISTER_CLASS("AnimPlayer", JAnimPlayer);
    IM_REGISTER_CLASS("AlphabetLine", AlphabetLine);
    IM_REGISTER_CLASS("AlphabetWidget", AlphabetWidget);
    IM_REGISTER_CLASS("EpisodeButton", EpisodeButton);
    // A second name for the class above; code that has to tell the two apart cannot do so by type.
    IM_REGISTER_CLASS("EpisodeControl", EpisodeButton);
    IM_REGISTER_CLASS("ToolbarButton", ToolbarButton);
    IM_REGISTER_CLASS("ReactionLogWidget", ReactionLogWidget);
    IM_REGISTER_CLASS("ReactionLogItem", ReactionLogItem);
    IM_REGISTER_CLASS("GroupImage", GroupImage);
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
    // The element name is shorter than the class, as with "PaneController" below.
    IM_REGISTER_CLASS("Quote", QuoteWidget);
    IM_REGISTER_CLASS("PaneController", PaneControllerWidget);
    // This string has no "e" before "Widget", unlike the class name. Elements must use exactly
    // this spelling to match the entry.
    IM_REGISTER_CLASS("NextEpisodWidget", NextEpisodeWidget);
    IM_REGISTER_CLASS("PromoWidget", PromoWidget);
    IM_REGISTER_CLASS("ElementWidget", ElementWidget);
    IM_REGISTER_CLASS("PriceTag", PriceTag);
    IM_REGISTER_CLASS("EpisodeBadge", EpisodeBadge);
    IM_REGISTER_CLASS("PercentPentagram", PercentPentagram);
}

void ObjectFactory::registerGames() {
    IM_REGISTER_CLASS("Game", Game);
    // Both names make the same Game class, so choosing one or the other does not change the type
    // of the object.
    IM_REGISTER_CLASS("main", Game);
}

// Enters the screen classes by name. Portrait and landscape variants are entered side by side
// whatever the device's orientation; the choice between them lies with whoever supplies the name.
void ObjectFactory::registerLayouts() {
    IM_REGISTER_CLASS("Layout", Layout);
    // Not the string that LayoutSwitchAnimationCrossFadePlanet looks for: it compares a screen's
    // name and registry name with "Groups" exactly, and "LayoutGroups" does not equal that.
    IM_REGISTER_CLASS("LayoutGroups", LayoutGroups);
    IM_REGISTER_CLASS("LayoutGroupsLandscape", LayoutGroupsLandscape);
    IM_REGISTER_CLASS("LayoutReaction", LayoutReaction);
    IM_REGISTER_CLASS("LayoutReactionResultPortrait", LayoutReactionResultPortrait);
    IM_REGISTER_CLASS("LayoutReactionResultLandscape", LayoutReactionResultLandscape);
    IM_REGISTER_CLASS("LayoutHint1", LayoutHint1);
    IM_REGISTER_CLASS("LayoutSantaProgress", LayoutSantaProgress);
    IM_REGISTER_CLASS("LayoutPrincessProgress", LayoutPrincessProgress);
    IM_REGISTER_CLASS("LayoutAltoVsBrioProgress", LayoutAltoVsBrioProgress);
    IM_REGISTER_CLASS("LayoutQADProgress", LayoutQADProgress);
    IM_REGISTER_CLASS("LayoutSurvivorProgress", LayoutSurvivorProgress);
    IM_REGISTER_CLASS("Layout20thProgress", Layout20thProgress);
    IM_REGISTER_CLASS("LayoutOptions", LayoutOptions);
    IM_REGISTER_CLASS("LayoutOptionsLandscape", LayoutOptionsLandscape);
    IM_REGISTER_CLASS("PlayMenu", PlayMenu);
    IM_REGISTER_CLASS("LayoutLanguage", LayoutLanguage);
    IM_REGISTER_CLASS("PlayMenuLandscape", PlayMenuLandscape);
    IM_REGISTER_CLASS("LayoutMainMenu", LayoutMainMenu);
    IM_REGISTER_CLASS("LayoutCustomChangeWidget", LayoutCustomChangeWidget);
    // This name and "PinCode" leave out the "Layout" prefix that their classes carry.
    IM_REGISTER_CLASS("Teaser", LayoutTeaser);
    IM_REGISTER_CLASS("PinCode", LayoutPinCode);
}

// Enters the effects by name. The "Efx" prefix does not tell the class family: some of these names
// make EffectorWidget classes and others Action classes, so check the right-hand side before
// relying on a particular base.
void ObjectFactory::registerEffectors() {
    IM_REGISTER_CLASS("ActionRepeat", ActionRepeat);
    IM_REGISTER_CLASS("ActionGroup", ActionGroup);
    IM_REGISTER_CLASS("ActionChain", ActionChain);
    // The direction in the string and the one in the class name differ. Data selects the effect by
    // the string, so changing either side to match the other would affect what "move_up" elements
    // get.
    IM_REGISTER_CLASS("move_up", EffectorWidgetMoveBottom);
    IM_REGISTER_CLASS("move_left", EffectorWidgetMoveLeft);
    IM_REGISTER_CLASS("EfxPopup", EffectorWidgetPopup);
    IM_REGISTER_CLASS("EfxAlpha", EffectorWidgetAlpha);
    IM_REGISTER_CLASS("EfxMove", EffectorWidgetMove);
    IM_REGISTER_CLASS("EfxMoveSin", EffectorWidgetMoveSin);
    IM_REGISTER_CLASS("EfxRotateSin", EffectorWidgetRotateSin);
    IM_REGISTER_CLASS("EfxAniImg", ActionAniImage);
    IM_REGISTER_CLASS("EfxRotate", ActionRotate);
    IM_REGISTER_CLASS("EfxWait", ActionWait);
    IM_REGISTER_CLASS("EfxVisible", EffectorWidgetSetVisible);
    IM_REGISTER_CLASS("EfxScale", EffectorWidgetScale);
    // Not an alias of "EfxScale": the two names make different classes, so they cannot be swapped
    // without checking both.
    IM_REGISTER_CLASS("EfxScaleXY", ActionScale);
    IM_REGISTER_CLASS("EfxButtonScaleXY", ActionButtonScale);
    IM_REGISTER_CLASS("EfxSendCmd", ActionSendCmd);
    IM_REGISTER_CLASS("EfxColor", ActionColor);
    IM_REGISTER_CLASS("EfxSendEvent", ActionSendEvent);
    IM_REGISTER_CLASS("EfxMoveSpline", ActionMoveSpline);
    IM_REGISTER_CLASS("EfxPlaySound", ActionPlaySound);
    IM_REGISTER_CLASS("EfxAlphaAmp", EffectorWidgetAlphaAmp);
    IM_REGISTER_CLASS("EfxScaleAmp", EffectorWidgetScaleAmp);
    IM_REGISTER_CLASS("EfxMarkedForDelete", ActionMarkedForDelete);
}

// Enters no names, so calling it leaves the factory as it was.
void ObjectFactory::registerCommodities() {}

// Enters the animations that are made by name for a screen switch. The duration comes from the
// constructor of the class, so the name alone fixes it: 500 ms for both plain crossfades and 100
// ms for the planet one.
void ObjectFactory::registerLayoutSwitchAnimations() {
    // Already finished when constructed, so it does not depend on a step to end the switch.
    IM_REGISTER_CLASS("none", LayoutSwitchAnimationInstant);
    IM_REGISTER_CLASS("crossfade", LayoutSwitchAnimationCrossFade);
    IM_REGISTER_CLASS("crossfade2", LayoutSwitchAnimationCrossFade2);
    // Inherits the 500 ms of the plain crossfade and then overwrites it in its own constructor
    // body, so a changed base duration does not reach it.
    IM_REGISTER_CLASS("crossfade_planet", LayoutSwitchAnimationCrossFadePlanet);
}
