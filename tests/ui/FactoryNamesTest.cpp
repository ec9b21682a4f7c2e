/*
 * Checks which class the object factory makes for a name. Most checks go through madeAs, which
 * creates the object under a chosen base class, reduces it to its dynamic type and destroys it, so
 * that tables of names can be compared with a type. The type of void stands for "no object". The
 * factory is a single instance filled once for the suite, so a test that replaces a registration
 * has to put it back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "foundation/ObjectFactory.h"
#include "game/Conditions.h"
#include "game/Game.h"
#include "game/LogicCondition.h"
#include "ui/UiTestSupport.h"
#include "ui/effects/Effector.h"
#include "ui/effects/JAniFrame.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/Widget.h"

namespace {

// These empty subclasses exist to have a typeid of their own: when a name yields one of them, the
// replacement is still registered.
class MarkerWidget : public Widget {};
class MarkerLayout : public Layout {};
class MarkerGame : public Game {};

class FactoryNamesTest : public ::testing::Test {
  protected:
    // Runs once, before the first test of the suite; registerAll stands apart so that a test can
    // run the same routines a second time.
    static void SetUpTestSuite() { registerAll(); }
    static void registerAll() {
        ObjectFactory::registerWidgets();
        ObjectFactory::registerGames();
        ObjectFactory::registerLayouts();
        ObjectFactory::registerEffectors();
        ObjectFactory::registerCommodities();
        ObjectFactory::registerLayoutSwitchAnimations();
    }
    static ObjectFactory& factory() { return *ObjectFactory::instance(); }

    // The dynamic type of what create<T> made of name; the type of void when it gave none.
    template <class T>
    static const std::type_info& madeAs(const std::string& name) {
        // The result is null also for a registered name whose class does not derive from T, so
        // void covers both an unknown name and the wrong kind.
        std::unique_ptr<T> made(factory().create<T>(name));
        // The pointer is dereferenced because typeid of the pointer would give the pointer's type.
        // The returned reference stays good after the object is destroyed, since type_info objects
        // last until the program ends.
        return made ? typeid(*made) : typeid(void);
    }

    // A default screen is expected to cover this size, (0, 0, 1024, 768).
    ScalerScope scaler{1024, 768};
};

TEST_F(FactoryNamesTest, RegisteredNamesMakeTheirClassesWhateverTheCase) {
    struct Case {
        const char* name;
        std::function<const std::type_info&(const std::string&)> make;
        // Held by reference because a type_info cannot be copied.
        const std::type_info& expected;
    };
    const Case cases[] = {
        {"Widget", madeAs<Widget>, typeid(Widget)},
        {"widget", madeAs<Widget>, typeid(Widget)},
        {"ClipWidget", madeAs<Widget>, typeid(Widget)},
        {"CLIPWIDGET", madeAs<Widget>, typeid(Widget)},
        {"Layout", madeAs<Layout>, typeid(Layout)},
        {"lAyOuT", madeAs<Layout>, typeid(Layout)},
        {"Layout", madeAs<Widget>, typeid(Layout)},  // a screen is a widget too
        {"Game", madeAs<Game>, typeid(Game)},
        {"main", madeAs<Game>, typeid(Game)},
        {"MAIN", madeAs<Game>, typeid(Game)},
        {"check_elements", madeAs<LogicCondition>, typeid(Conditions::CheckElements)},
        {"Count_Elements", madeAs<LogicCondition>, typeid(Conditions::CountElements)},
        {"all_elements", madeAs<LogicCondition>, typeid(Conditions::AllElements)},
        {"quest_elements", madeAs<LogicCondition>, typeid(Conditions::QuestElements)},
        {"any_element", madeAs<LogicCondition>, typeid(Conditions::AnyElement)},
        {"any_element_reaction", madeAs<LogicCondition>, typeid(Conditions::AnyElementReaction)},
        {"progress_percents", madeAs<LogicCondition>, typeid(Conditions::ProgressPercents)},
    };
    // Types are compared for equality, so a subclass of the expected class would fail. That is how
    // "ClipWidget" is shown to make a plain Widget.
    for (const Case& c : cases) EXPECT_EQ(c.make(c.name), c.expected) << c.name;

    // Only the base is checked here: the name has to give some LogicCondition, whatever its class.
    std::unique_ptr<LogicCondition> initial(factory().create<LogicCondition>("initial"));
    EXPECT_NE(initial, nullptr);
}

// Every moving part the layout files can name: images, bars, keyframes, actions, the controller
// and the screen-switch animations.
TEST_F(FactoryNamesTest, EveryAnimationNameMakesItsKind) {
    struct Case {
        const char* name;
        std::function<const std::type_info&(const std::string&)> make;
    };
    // Each of these fixes the base class under which a name is asked for. "Target" and "Anim" are
    // asked for under FactoryObject itself, not as widgets, effectors or keyframes.
    const auto widget = madeAs<Widget>;
    const auto effector = madeAs<Effector>;
    const auto keyframe = madeAs<JAniFrame>;
    const auto object = madeAs<im::FactoryObject>;
    const Case cases[] = {
        {"Animation", widget},      {"PeriodicAnimation", widget},       {"ProgressBarWidget", widget},
        {"RectWidget", widget},     {"RadialProgressBarWidget", widget}, {"AnimController", widget},
        {"AnimPlayer", widget},     {"ColorFrame", keyframe},            {"PositionFrame", keyframe},
        {"ScaleFrame", keyframe},   {"RotateFrame", keyframe},           {"EventFrame", keyframe},
        {"VisibleFrame", keyframe}, {"SkeletonFrame", keyframe},         {"Target", object},
        {"Anim", object},           {"ActionRepeat", effector},          {"ActionGroup", effector},
        {"ActionChain", effector},  {"EfxPopup", effector},              {"EfxAniImg", effector},
        {"EfxRotate", effector},    {"EfxWait", effector},               {"EfxScaleXY", effector},
        {"EfxButtonScaleXY", effector}, {"EfxSendCmd", effector},        {"EfxColor", effector},
        {"EfxSendEvent", effector}, {"EfxMoveSpline", effector},         {"EfxPlaySound", effector},
        {"EfxMarkedForDelete", effector}, {"crossfade_planet", effector},
    };
    // Passes for any class derived from the asked base; the exact class is not compared.
    for (const Case& c : cases) EXPECT_NE(c.make(c.name), typeid(void)) << c.name;
}

TEST_F(FactoryNamesTest, KnownNamesOfAnotherKindGiveNone) {
    struct Case {
        const char* name;
        std::function<const std::type_info&(const std::string&)> make;
    };
    // All these names are registered, so a missing object comes from the mismatch of kinds and not
    // from an unknown name. "Layout" is paired with Game and not with Widget, because a Layout is
    // a Widget and would be made.
    const Case cases[] = {
        {"Widget", madeAs<Layout>},         {"ClipWidget", madeAs<Layout>}, {"Game", madeAs<Widget>},
        {"main", madeAs<Layout>},           {"Layout", madeAs<Game>},       {"initial", madeAs<Widget>},
        {"check_elements", madeAs<Layout>}, {"Widget", madeAs<LogicCondition>},
    };
    for (const Case& c : cases) EXPECT_EQ(c.make(c.name), typeid(void)) << c.name;
}

TEST_F(FactoryNamesTest, ScreensOfUnknownOrForeignNamesArePlainLayouts) {
    // An unknown name, an empty one and names registered for another base all end in the default
    // class, so a caller gets a usable screen and not null.
    for (const char* name : {"NoSuchScreen", "", "Widget", "main", "LayoutAlphabetView"}) {
        std::unique_ptr<Layout> screen(factory().createOrDefault<Layout>(name));
        ASSERT_NE(screen, nullptr) << name;
        EXPECT_EQ(typeid(*screen), typeid(Layout)) << name;
        EXPECT_EQ(screen->getRect(), ofRectangle(0, 0, 1024, 768)) << name;
    }
    std::unique_ptr<Game> game(factory().createOrDefault<Game>("NoSuchGame"));
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(typeid(*game), typeid(Game));
}

TEST_F(FactoryNamesTest, RunningTheRoutinesAgainChangesNothing) {
    // Names replaced after the first run keep their replacements: a second run registers nothing.
    factory().registerClass<MarkerWidget>("ClipWidget");
    factory().registerClass<MarkerLayout>("Layout");
    factory().registerClass<MarkerGame>("main");
    // If this run registered the names again, the three marker classes would be replaced by the
    // plain ones and the checks below would fail.
    registerAll();
    EXPECT_EQ(madeAs<Widget>("ClipWidget"), typeid(MarkerWidget));
    EXPECT_EQ(madeAs<Layout>("Layout"), typeid(MarkerLayout));
    EXPECT_EQ(madeAs<Game>("main"), typeid(MarkerGame));
    // The others are as before.
    EXPECT_EQ(madeAs<Widget>("Widget"), typeid(Widget));
    EXPECT_EQ(madeAs<Game>("Game"), typeid(Game));
    EXPECT_EQ(madeAs<LogicCondition>("any_element"), typeid(Conditions::AnyElement));

    // Puts the plain classes back, since the factory outlives this test and other tests ask for
    // the same names. The checks above are EXPECT and not ASSERT, so a failing one still lets
    // these lines run.
    factory().registerClass<Widget>("ClipWidget");
    factory().registerClass<Layout>("Layout");
    factory().registerClass<Game>("main");
}

}  // namespace
