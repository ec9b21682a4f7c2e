/*
 * Runs each kind of widget effector with no target, with one deleted before the first update, and
 * with one deleted halfway. A table supplies a maker for each kind and says whether it should end
 * within the five steps. After those steps, finish, restart and one more update are called, so
 * that all of them are exercised without a widget.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "UiTestSupport.h"
#include "foundation/XmlValues.h"
#include "ui/effects/EffectorWidget.h"
#include "ui/effects/EffectorWidgetMove.h"

namespace {

template <class T>
std::function<std::unique_ptr<EffectorWidget>()> fromXml(const std::string& xml) {
    // The text is captured by value, because the maker is called long after the argument is gone.
    return [xml] {
        // The document dies when the maker returns, so an effector may not hold on to its element
        // after loading.
        TiXmlDocument document;
        EXPECT_TRUE(parseXmlDocument(&document, xml)) << xml;
        auto effector = std::make_unique<T>();
        effector->loadXml(document.RootElement());
        return std::unique_ptr<EffectorWidget>(std::move(effector));
    };
}

// Without a target, or once it is destroyed, an effector touches no widget and still runs its
// time: the ones that end finish when they would have, the endless ones run on.
TEST(EffectorWidgetTargetTest, WithoutATargetTheTimeRunsAndNoWidgetIsTouched) {
    const struct {
        const char* label;
        // Called anew for each way of losing the target, so no elapsed time carries over.
        std::function<std::unique_ptr<EffectorWidget>()> make;
        bool finishes;  // within five steps of 100 ms
    } cases[] = {
        {"visible", fromXml<EffectorWidgetSetVisible>(R"(<EfxVisible visible="0"/>)"), true},
        {"alpha", fromXml<EffectorWidgetAlpha>(R"(<EfxAlpha from="0" to="1" duration="0.4"/>)"), true},
        {"alpha wave", fromXml<EffectorWidgetAlphaAmp>(R"(<EfxAlphaAmp amp="0.5" duration="0.4"/>)"), true},
        {"rectangle", [] { return std::make_unique<EffectorWidgetRectangle>(); }, true},
        {"scale", fromXml<EffectorWidgetScale>(R"(<EfxScale from="1" to="2" duration="0.4"/>)"), true},
        {"scale wave", fromXml<EffectorWidgetScaleAmp>(R"(<EfxScaleAmp amp="0.5" duration="0.4"/>)"), true},
        {"move", fromXml<EffectorWidgetMove>(R"(<EfxMove mode="to" to_x="50" duration="0.4"/>)"), true},
        {"slide in", fromXml<EffectorWidgetMoveLeft>(R"(<move_left duration="0.4"/>)"), true},
        {"curve",
         [] {
             auto move = std::make_unique<EffectorWidgetSplineMove>();
             move->addControlPoint({0, 0});
             move->addControlPoint({100, 50});
             move->setDuration(400);
             return move;
         },
         true},
        {"sine move with a limit",
         [] {
             // With speed 4 and limit 1 the swing ends once seconds * 4 passes 1, which is at the
             // third step: 0.3 * 4 = 1.2.
             return std::make_unique<EffectorWidgetMoveSin>(ofPoint(4, 0), ofPoint(10, 0), ofPoint(1, 0),
                                                            nullptr);
         },
         true},
        {"sine move", fromXml<EffectorWidgetMoveSin>(R"(<EfxMoveSin speed_x="1" amp_x="10"/>)"), false},
        {"sine rotation", fromXml<EffectorWidgetRotateSin>(R"(<EfxRotateSin speed="1" amp="10"/>)"), false},
    };
    enum Loss { NeverBound, GoneBeforeTheFirstUpdate, GoneMidway };
    ScalerScope scaler(800, 600);
    for (const auto& c : cases) {
        for (Loss loss : {NeverBound, GoneBeforeTheFirstUpdate, GoneMidway}) {
            SCOPED_TRACE(std::string(c.label) + ", case " + std::to_string(loss));
            // Allocated by hand so that the loop can destroy it between two updates.
            auto* widget = new Widget();
            widget->setRect({200, 100, 80, 40});
            std::unique_ptr<EffectorWidget> effector = c.make();
            effector->setTarget(loss == NeverBound ? nullptr : widget);
            for (int i = 0; i < 5; ++i) {
                // Deletion comes before the update of that round: at i == 2 the effector has
                // already run 200 ms on a live widget and must notice the loss itself.
                if ((loss == GoneBeforeTheFirstUpdate && i == 0) || (loss == GoneMidway && i == 2)) {
                    delete widget;
                    // Cleared so that the check below applies from now on and the final delete has
                    // nothing to do.
                    widget = nullptr;
                }
                double dt = 100;
                effector->update(dt);
                if (widget == nullptr) {
                    // The effector must report null by itself, as nobody calls setTarget again
                    // after the deletion.
                    EXPECT_EQ(effector->getTarget(), nullptr);
                }
            }
            // Five steps make 500 ms, enough for the timed rows of 400 ms.
            EXPECT_EQ(effector->isFinished(), c.finishes);
            effector->finish();
            effector->restart();
            double dt = 100;
            effector->update(dt);
            delete widget;
        }
    }
}

}  // namespace
