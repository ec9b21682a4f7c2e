// The interface framework's own factory names: widgets, the plain screen, effectors and actions,
// screen-switch animations.

#include "ui/factory/UiRegistration.h"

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
#include "ui/widgets/SWFAnim.h"
#include "ui/widgets/ScrollView.h"
#include "ui/widgets/SkeletonWidget.h"
#include "ui/widgets/TabWidget.h"
#include "ui/widgets/Widget.h"
#include "ui/widgets/WidgetArrange.h"

namespace {

void registerWidgetNames() {
    // The quoted string is the lookup name and the second argument the class it stands for. The
    // two are independent, so a class can be renamed without touching the string, while a changed
    // string breaks whoever still asks for the old one.
    IM_REGISTER_CLASS("SWFAnim", SWFAnim);
    IM_REGISTER_CLASS("SkeletonWidget", SkeletonWidget);
    IM_REGISTER_CLASS("Particles", ParticleWidget);
    IM_REGISTER_CLASS("BkgImage", BkgImage);
    IM_REGISTER_CLASS("ScrollView", ScrollView);
    IM_REGISTER_CLASS("Widget", Widget);
    // Same class as "Widget" above: objects made under the two names have the same C++ type, so a
    // dynamic_cast cannot tell them apart.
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
    // From here on, many strings differ from their class: "Animation" makes an AnimatedImage,
    // "Text" a Label. To trace a name to its code, look for the string in this table first.
    IM_REGISTER_CLASS("Animation", AnimatedImage);
    IM_REGISTER_CLASS("PeriodicAnimation", PeriodicAnimatedImage);
    IM_REGISTER_CLASS("Button", JButton);
    IM_REGISTER_CLASS("CheckButton", JCheckButton);
    IM_REGISTER_CLASS("RadioButton", JRadioButton);
    IM_REGISTER_CLASS("Image", JImage);
    IM_REGISTER_CLASS("Text", Label);
    IM_REGISTER_CLASS("ImageScale9", JImageScale9);
    IM_REGISTER_CLASS("AnimController", AnimationController);
    IM_REGISTER_CLASS("PropertyText", PropertyLabel);
    // The frame, target and animation classes belong to the widget group too. A caller that asks
    // for kEffectors alone does not get them from here.
    IM_REGISTER_CLASS("ColorFrame", JColorFrame);
    IM_REGISTER_CLASS("PositionFrame", JPositionFrame);
    IM_REGISTER_CLASS("ScaleFrame", JScaleFrame);
    IM_REGISTER_CLASS("RotateFrame", JRotateFrame);
    IM_REGISTER_CLASS("EventFrame", JEventFrame);
    IM_REGISTER_CLASS("VisibleFrame", JVisibleFrame);
    IM_REGISTER_CLASS("SkeletonFrame", JSkeletonFrame);
    IM_REGISTER_CLASS("Target", JTarget);
    IM_REGISTER_CLASS("Anim", JAnim);
    IM_REGISTER_CLASS("AnimPlayer", JAnimPlayer);
}

// The names follow no single pattern: a string may repeat its class name, be lower case, or start
// with "Efx". The "Efx" prefix does not show the kind of class behind it, as it covers both
// EffectorWidget and Action classes.
void registerEffectorNames() {
    IM_REGISTER_CLASS("ActionRepeat", ActionRepeat);
    IM_REGISTER_CLASS("ActionGroup", ActionGroup);
    IM_REGISTER_CLASS("ActionChain", ActionChain);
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
    // "EfxScale" and "EfxScaleXY" are backed by unrelated-looking classes, EffectorWidgetScale and
    // ActionScale, so one string cannot simply be swapped for the other.
    IM_REGISTER_CLASS("EfxScale", EffectorWidgetScale);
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

// These are the strings passed as the animation argument of ChangeWidgetController::changeWidget.
// Its stateSwitch creates the object as a LayoutSwitchAnimation and calls setFrom and setTo on it,
// so a class added here has to be usable as that type.
void registerSwitchAnimationNames() {
    // "none" still creates an animation object that joins the switch. An empty animation name is a
    // different case: stateSwitch then creates no object at all.
    IM_REGISTER_CLASS("none", LayoutSwitchAnimationInstant);
    IM_REGISTER_CLASS("crossfade", LayoutSwitchAnimationCrossFade);
    IM_REGISTER_CLASS("crossfade2", LayoutSwitchAnimationCrossFade2);
    IM_REGISTER_CLASS("crossfade_planet", LayoutSwitchAnimationCrossFadePlanet);
}

}  // namespace

// Each call registers one group, so a caller that needs widgets and effectors has to call twice.
void registerUiClasses(ObjectFactory::Group group) {
    switch (group) {
        case ObjectFactory::Group::kWidgets:
            registerWidgetNames();
            break;
        case ObjectFactory::Group::kLayouts:
            IM_REGISTER_CLASS("Layout", Layout);
            break;
        case ObjectFactory::Group::kEffectors:
            registerEffectorNames();
            break;
        case ObjectFactory::Group::kLayoutSwitchAnimations:
            registerSwitchAnimationNames();
            break;
        // These groups have no names here and are listed on purpose to do nothing. As the switch
        // has no default label, a compiler with switch warnings on can point out a group added to
        // the enum but not handled here.
        case ObjectFactory::Group::kGames:
        case ObjectFactory::Group::kCommodities:
            break;
    }
}
