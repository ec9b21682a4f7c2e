/*
 * Creates widget effectors by name through the ObjectFactory, loads them from XML and checks their
 * class, their attributes and their effect on a widget. The fixture registers the names first, and
 * its create() takes the root tag as the name and hands the same element to the new effector.
 * Construction defaults and load defaults are tested apart because they differ. The last test runs
 * the whole path from XML to widget from one table, reading the widget back after each update.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "UiTestSupport.h"
#include "foundation/ObjectFactory.h"
#include "foundation/Random.h"
#include "foundation/XmlValues.h"
#include "ui/effects/EffectorWidget.h"
#include "ui/effects/EffectorWidgetMove.h"

namespace {

class EffectorWidgetFactoryTest : public ::testing::Test {
  protected:
    // Runs before each test, as creation by name depends on it; registering the same names again
    // must therefore do no harm.
    void SetUp() override { ObjectFactory::registerEffectors(); }

    // The effector named by the element's name, loaded from the element.
    std::unique_ptr<EffectorWidget> create(const std::string& xml) {
        EXPECT_TRUE(parseXmlDocument(&document_, xml)) << xml;
        TiXmlElement* element = document_.RootElement();
        // The tag itself selects the class, so <EfxAlpha .../> yields an EffectorWidgetAlpha. The
        // caller owns the result.
        std::unique_ptr<EffectorWidget> effector(
            ObjectFactory::instance()->create<EffectorWidget>(element->Value()));
        // A name that yields nothing comes back as null, for the caller to assert on, and is not
        // loaded.
        if (effector != nullptr) effector->loadXml(element);
        return effector;
    }

    TiXmlDocument document_;
};

TEST_F(EffectorWidgetFactoryTest, EachNameMakesItsClass) {
    // Names need not match in case, as the last two rows show. move_up makes the Bottom class: the
    // name tells the direction of travel, the class the edge it starts from.
    const struct {
        const char* name;
        // A reference, since type_info cannot be copied; the objects behind typeid live until the
        // program ends.
        const std::type_info& type;
    } cases[] = {
        {"move_up", typeid(EffectorWidgetMoveBottom)},    {"move_left", typeid(EffectorWidgetMoveLeft)},
        {"EfxAlpha", typeid(EffectorWidgetAlpha)},        {"EfxMove", typeid(EffectorWidgetMove)},
        {"EfxMoveSin", typeid(EffectorWidgetMoveSin)},    {"EfxRotateSin", typeid(EffectorWidgetRotateSin)},
        {"EfxVisible", typeid(EffectorWidgetSetVisible)}, {"EfxScale", typeid(EffectorWidgetScale)},
        {"EfxAlphaAmp", typeid(EffectorWidgetAlphaAmp)},  {"EfxScaleAmp", typeid(EffectorWidgetScaleAmp)},
        {"EFXALPHA", typeid(EffectorWidgetAlpha)},        {"Move_Up", typeid(EffectorWidgetMoveBottom)},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Effector> made(ObjectFactory::instance()->create<Effector>(c.name));
        // Has to end the test on null, because the next line dereferences the pointer.
        ASSERT_NE(made, nullptr) << c.name;
        // typeid compares the exact dynamic class. A dynamic_cast would also accept a derived one,
        // such as a ScaleAmp where a Scale is wanted.
        EXPECT_EQ(typeid(*made), c.type) << c.name;
    }
}

TEST_F(EffectorWidgetFactoryTest, MadeButNotLoadedTheyKeepTheirConstructionDefaults) {
    std::unique_ptr<EffectorWidgetAlpha> alpha(
        ObjectFactory::instance()->create<EffectorWidgetAlpha>("EfxAlpha"));
    // Construction starts the fade at 0, while loading an element without "from" sets it to 1, as
    // the next test shows.
    EXPECT_EQ(alpha->getFrom(), 0.0f);
    EXPECT_EQ(alpha->getTo(), 1.0f);
    std::unique_ptr<EffectorWidgetMove> move(
        ObjectFactory::instance()->create<EffectorWidgetMove>("move_left"));
    // The 250 ms lasts only until a load: an element without a duration sets it to 0.
    EXPECT_DOUBLE_EQ(move->getDuration(), 250.0);
    EXPECT_EQ(move->getMode(), "ft");
    // The wave is asked for through EffectorWidgetScale, so the factory must hand out a derived
    // object under its base type.
    std::unique_ptr<EffectorWidgetScale> scale(
        ObjectFactory::instance()->create<EffectorWidgetScale>("EfxScaleAmp"));
    EXPECT_DOUBLE_EQ(scale->getDuration(), 250.0);
}

TEST_F(EffectorWidgetFactoryTest, LoadingReadsTheAttributesOrTheirDefaults) {
    // Each check receives the base type and casts it to the class it expects. A dynamic_cast to a
    // reference throws on the wrong class, which fails the test instead of reading foreign fields.
    const struct {
        const char* xml;
        std::function<void(EffectorWidget&)> check;
    } cases[] = {
        {R"(<EfxVisible visible="0" widget="pane" name="hide" delay="0.5" duration="1" modifier="FullArc"/>)",
         [](EffectorWidget& e) {
             EXPECT_FALSE(dynamic_cast<EffectorWidgetSetVisible&>(e).getVisible());
             EXPECT_EQ(e.getTargetName(), "pane");
             EXPECT_EQ(e.getName(), "hide");
             // Times are written in seconds and kept in milliseconds.
             EXPECT_DOUBLE_EQ(e.getDelay(), 500.0);
             EXPECT_DOUBLE_EQ(e.getDuration(), 1000.0);
             EXPECT_EQ(e.getEasing(), &easingFullArc);
         }},
        {R"(<EfxVisible visible="7"/>)",
         [](EffectorWidget& e) {
             // Any nonzero number tested here counts as visible, and so does a missing attribute
             // in the next row but one.
             EXPECT_TRUE(dynamic_cast<EffectorWidgetSetVisible&>(e).getVisible());
             EXPECT_EQ(e.getTargetName(), "");
         }},
        {R"(<EfxVisible/>)",
         [](EffectorWidget& e) { EXPECT_TRUE(dynamic_cast<EffectorWidgetSetVisible&>(e).getVisible()); }},
        {R"(<EfxAlpha from="0.2" to="0.7"/>)",
         [](EffectorWidget& e) {
             auto& alpha = dynamic_cast<EffectorWidgetAlpha&>(e);
             EXPECT_FLOAT_EQ(alpha.getFrom(), 0.2f);
             EXPECT_FLOAT_EQ(alpha.getTo(), 0.7f);
         }},
        {R"(<EfxAlpha/>)",
         [](EffectorWidget& e) {
             auto& alpha = dynamic_cast<EffectorWidgetAlpha&>(e);
             // Without "from" and "to" both ends are 1, so such a fade holds the widget opaque.
             EXPECT_EQ(alpha.getFrom(), 1.0f);
             EXPECT_EQ(alpha.getTo(), 1.0f);
         }},
        {R"(<EfxAlphaAmp from="0.9" to="0.3" amp="0.4"/>)",
         [](EffectorWidget& e) {
             auto& wave = dynamic_cast<EffectorWidgetAlphaAmp&>(e);
             EXPECT_FLOAT_EQ(wave.getFrom(), 0.9f);
             EXPECT_FLOAT_EQ(wave.getTo(), 0.3f);
             EXPECT_FLOAT_EQ(wave.getAmp(), 0.4f);
         }},
        {R"(<EfxMove from_x="1" from_y="2" to_x="3" to_y="4" mode="OX"/>)",
         [](EffectorWidget& e) {
             auto& move = dynamic_cast<EffectorWidgetMove&>(e);
             EXPECT_EQ(move.getFrom(), ofPoint(1, 2));
             EXPECT_EQ(move.getTo(), ofPoint(3, 4));
             // The mode is stored in lower case, which lets the letters be compared in one form
             // later.
             EXPECT_EQ(move.getMode(), "ox");
             EXPECT_EQ(move.getDuration(), 0.0);  // the load replaces the 250 ms of construction
         }},
        {R"(<EfxMove from_x="5"/>)",
         [](EffectorWidget& e) {
             auto& move = dynamic_cast<EffectorWidgetMove&>(e);
             // Coordinates default one by one: from_x is given, and the other three become 0.
             EXPECT_EQ(move.getFrom(), ofPoint(5, 0));
             EXPECT_EQ(move.getTo(), ofPoint(0, 0));
             EXPECT_EQ(move.getMode(), "ft");
         }},
        {R"(<EfxMoveSin speed_x="1" speed_y="2" amp_x="3" amp_y="4"/>)",
         [](EffectorWidget& e) {
             auto& swing = dynamic_cast<EffectorWidgetMoveSin&>(e);
             EXPECT_EQ(swing.getSpeed(), ofPoint(1, 2));
             EXPECT_EQ(swing.getAmp(), ofPoint(3, 4));
             // A limit left at zero means no end, so a swing loaded like this one keeps running.
             EXPECT_EQ(swing.getLimit(), ofPoint(0, 0));
         }},
        {R"(<EfxRotateSin speed="1.5" amp="20" original="45" phase="0.25"/>)",
         [](EffectorWidget& e) {
             auto& rock = dynamic_cast<EffectorWidgetRotateSin&>(e);
             EXPECT_FLOAT_EQ(rock.getSpeed(), 1.5f);
             EXPECT_FLOAT_EQ(rock.getAmp(), 20.0f);
             // The attribute "original" supplies the base angle that the swing is added to.
             EXPECT_FLOAT_EQ(rock.getBaseAngle(), 45.0f);
             EXPECT_FLOAT_EQ(rock.getPhase(), 0.25f);
         }},
        {R"(<EfxScale from="0.5" to="2"/>)",
         [](EffectorWidget& e) {
             auto& scale = dynamic_cast<EffectorWidgetScale&>(e);
             EXPECT_FLOAT_EQ(scale.getFrom(), 0.5f);
             EXPECT_FLOAT_EQ(scale.getTo(), 2.0f);
         }},
        {R"(<EfxScaleAmp from="2" to="3" amp="0.3"/>)",
         [](EffectorWidget& e) {
             auto& wave = dynamic_cast<EffectorWidgetScaleAmp&>(e);
             EXPECT_EQ(wave.getFrom(), 1.0f);  // only "amp" is read
             EXPECT_EQ(wave.getTo(), 1.0f);
             EXPECT_FLOAT_EQ(wave.getAmp(), 0.3f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        std::unique_ptr<EffectorWidget> effector = create(c.xml);
        ASSERT_NE(effector, nullptr);
        c.check(*effector);
    }
}

TEST_F(EffectorWidgetFactoryTest, ADurationRangeIsDrawnOnceFromTheProjectGenerator) {
    for (unsigned seed : {1u, 99u, 31337u}) {
        SCOPED_TRACE(seed);
        zentriSeed(seed);
        // Uses up one draw to learn the number the load will get; the generator is then seeded
        // again. The width of the range is 1 second, so the draw is only scaled to 0..1.
        const double expected = (0.5 + static_cast<double>(zentriRand()) / 32768.0) * 1000.0;
        zentriSeed(seed);
        std::unique_ptr<EffectorWidget> fade = create(R"(<EfxAlpha from="0" to="1" duration="0.5, 1.5"/>)");
        EXPECT_NEAR(fade->getDuration(), expected, 0.01);

        Widget widget;
        fade->setTarget(&widget);
        // Stops 1 ms short of the drawn duration, so the two updates pin down the finish from both
        // sides.
        double dt = fade->getDuration() - 1.0;
        fade->update(dt);
        EXPECT_FALSE(fade->isFinished());
        dt = 1.0;
        fade->update(dt);
        EXPECT_TRUE(fade->isFinished());
        EXPECT_FLOAT_EQ(widget.getAlpha(), 1.0f);
    }
}

// This and the next four functions turn one aspect of a widget into a list of floats, so that a
// single table can compare fades, moves, turns, scales and visibility.
std::vector<float> alphaOf(const Widget& w) {
    return {w.getAlpha()};
}
std::vector<float> positionOf(const Widget& w) {
    return {w.getPosition().x, w.getPosition().y};
}
std::vector<float> rotationOf(const Widget& w) {
    return {w.getTransform().getRotation()};
}
std::vector<float> scaleOf(const Widget& w) {
    return {w.getTransform().getScale().x, w.getTransform().getScale().y};
}
std::vector<float> visibilityOf(const Widget& w) {
    // Visibility becomes 1 or 0 to fit the same comparison.
    return {w.isVisible() ? 1.0f : 0.0f};
}

// Loaded by name, bound to a widget and stepped: what the widget shows after each step.
TEST_F(EffectorWidgetFactoryTest, RunsFromXml) {
    constexpr int kNever = -1;
    // The wave rows follow a half sine over the duration: the scale wave at a quarter of its time
    // is 1 - 0.5 * sin(45 degrees) = 0.6464466, at half time 0.5, and at the end 1 again. With a
    // negative amp the scale stays at 1.
    const struct {
        const char* label;
        const char* xml;
        // Gives the resting place that moves refer to: move_left starts at -80, minus the width,
        // and is halfway to 200 at 60.
        ofRectangle rect;
        // Milliseconds added by each update, not points in time: {0, 100, 100} looks at 0, 100 and
        // 200. A leading 0 shows the start position.
        std::vector<double> steps;
        std::vector<float> (*probe)(const Widget&);
        // Angles are read in 0..360, so a swing to -10 appears as 350, and the phase row, 10 *
        // sin(-0.5235988) = -5, as 355. In the sine move the final step of 100000 ms is 50 whole
        // periods of two seconds, so x stays at 40.
        std::vector<std::vector<float>> expected;
        int finishedAt;  // the first step after which it is finished
    } cases[] = {
        // clang-format off
        {"alpha in quarters", R"(<EfxAlpha from="0" to="1" duration="0.4"/>)", {10, 20, 100, 50},
         {100, 100, 100, 100}, alphaOf, {{0.25f}, {0.5f}, {0.75f}, {1.0f}}, 3},
        {"alpha wave", R"(<EfxAlphaAmp from="1" amp="0.5" duration="0.4"/>)", {10, 20, 100, 50}, {200, 200},
         alphaOf, {{0.5f}, {1.0f}}, 1},
        {"hidden after the delay", R"(<EfxVisible visible="0" delay="0.1"/>)", {10, 20, 100, 50}, {50, 50},
         visibilityOf, {{1}, {0}}, 1},
        {"mode ftx: only x moves", R"(<EfxMove mode="ftx" to_x="100" to_y="500" duration="0.2"/>)",
         {30, 40, 80, 40}, {0, 100, 100}, positionOf, {{0, 40}, {50, 40}, {100, 40}}, 2},
        {"mode x: stays", R"(<EfxMove mode="x" from_y="-70" to_x="100" to_y="500" duration="0.2"/>)",
         {30, 40, 80, 40}, {100, 100}, positionOf, {{30, 40}, {30, 40}}, 1},
        {"mode fto: to is an offset",
         R"(<EfxMove mode="fto" from_x="10" from_y="20" to_x="100" to_y="0" duration="0.2"/>)",
         {30, 40, 80, 40}, {0, 200}, positionOf, {{10, 20}, {110, 20}}, 1},
        {"move_left", R"(<move_left duration="0.2"/>)", {200, 100, 80, 40}, {0, 100, 100}, positionOf,
         {{-80, 100}, {60, 100}, {200, 100}}, 2},
        {"move_up", R"(<move_up duration="0.2"/>)", {200, 100, 80, 40}, {0, 200}, positionOf,
         {{200, 600}, {200, 100}}, 1},
        {"sine move", R"(<EfxMoveSin speed_x="1" amp_x="10"/>)", {50, 60, 10, 10}, {500, 500, 500, 100000},
         positionOf, {{60, 60}, {50, 60}, {40, 60}, {40, 60}}, kNever},
        {"sine rotation", R"(<EfxRotateSin speed="1" amp="10" original="0"/>)", {0, 0, 10, 10},
         {500, 1000, 1000}, rotationOf, {{10}, {350}, {10}}, kNever},
        {"sine rotation below 0", R"(<EfxRotateSin amp="10" phase="-0.5235988"/>)", {0, 0, 10, 10}, {0, 5000},
         rotationOf, {{355}, {355}}, kNever},
        {"scale wave", R"(<EfxScaleAmp amp="0.5" duration="0.4"/>)", {0, 0, 10, 10}, {100, 100, 100, 100},
         scaleOf, {{0.6464466f, 0.6464466f}, {0.5f, 0.5f}, {0.6464466f, 0.6464466f}, {1, 1}}, 3},
        {"scale wave, negative amp", R"(<EfxScaleAmp amp="-0.2" duration="0.4"/>)", {0, 0, 10, 10},
         {100, 100, 100, 100}, scaleOf, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, 3},
        // clang-format on
    };
    // Must be in place while the effectors run, since the slide-ins take their start from the
    // window: move_up begins at y = 600, its height.
    ScalerScope scaler(800, 600);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Declared before the effector, so the effector is destroyed while its target still
        // exists.
        Widget widget;
        widget.setRect(c.rect);
        std::unique_ptr<EffectorWidget> effector = create(c.xml);
        ASSERT_NE(effector, nullptr);
        effector->setTarget(&widget);
        // The loop below indexes both lists with one counter.
        ASSERT_EQ(c.steps.size(), c.expected.size());
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            double dt = c.steps[i];
            effector->update(dt);
            const std::vector<float> seen = c.probe(widget);
            ASSERT_EQ(seen.size(), c.expected[i].size());
            for (std::size_t k = 0; k < seen.size(); ++k)
                EXPECT_NEAR(seen[k], c.expected[i][k], 0.005f) << "step " << i << ", value " << k;
            // kNever is tested first; being -1, it would otherwise count as reached at step 0.
            EXPECT_EQ(effector->isFinished(), c.finishedAt != kNever && static_cast<int>(i) >= c.finishedAt)
                << "step " << i;
        }
    }
}

}  // namespace
