// The bytes seed 1,000 gestures on the headless planet screen: drags, flings, wheel steps, double
// taps and pinches. The camera stays finite and within its zoom levels, and once it has come to
// rest the planet's centre lies inside its allowed circle.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "planet/PlanetLayout.h"
#include "planet/PlanetLogic.h"
#include "planet/PlanetRandom.h"
#include "support/PlanetFuzzHost.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

// Runs after each frame, so a bad value is caught in the step that produced it. A level that is
// not a number fails too, since both comparisons are then false.
void checkCamera(PlanetLayout& layout) {
    PlanetControl& control = layout.getControl();
    const ofPoint c = control.getMover()->centre();
    check(std::isfinite(c.x) && std::isfinite(c.y));
    const float level = control.getScaler()->level();
    check(level >= -1.0f && level <= 1.0f);
    check(std::isfinite(layout.getPlanet()->getTransform().getRotation()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlanetFuzzHost host;
    host.settings.setBool("showed_intro", true);
    setPlanetHost(&host);
    {
        // The inner block ends the model's life while the host is still set.
        PlanetLogic model;
        model.markAllPresented();
        setPlanetModel(&model);
        auto layout = std::make_unique<PlanetLayout>();
        auto* planet = new PlanetWidget();
        planet->setOwned(true);
        planet->setRect({383.0f, 84.0f, 600.0f, 600.0f});
        planet->buildLayers();
        layout->addChild(planet);
        layout->refresh();
        uint32_t seed = 1;
        // Folds the input into one seed, wrapping at 32 bits: bytes 1 and 2 give 32, then 994. An
        // empty input keeps seed 1.
        for (size_t i = 0; i < size; ++i) seed = seed * 31u + data[i];
        PlanetRandom random;
        random.seed(seed);
        // Maps a random number linearly onto low to high: half of kMax between -200 and 1566 gives
        // 683.
        const auto draw = [&](float low, float high) {
            return low + (high - low) * static_cast<float>(random.next()) / PlanetRandom::kMax;
        };
        const auto frame = [&](double ms) {
            double dt = ms;
            layout->update(dt);
            checkCamera(*layout);
        };
        for (int gesture = 0; gesture < 1000; ++gesture) {
            // The range is far wider than the planet's rectangle (x 383 to 983, y 84 to 684), so
            // gestures also begin outside it.
            const ofPoint at(draw(-200.0f, 1566.0f), draw(-200.0f, 968.0f));
            switch (random.next() % 5) {
                case 0:  // a drag with a few moves, released after a while
                // Both values run this same body; only the random tick steps make a stroke slow or
                // quick.
                case 1: {  // a quick flick
                    layout->touchDown(at);
                    ofPoint p = at;
                    const int moves = 1 + random.next() % 6;
                    for (int m = 0; m < moves; ++m) {
                        p = {p.x + draw(-300.0f, 300.0f), p.y + draw(-300.0f, 300.0f)};
                        // The host's clock moves by 0 to 59, apart from the 16 ms frame, so two
                        // moves can share one tick.
                        host.tick += static_cast<uint32_t>(random.next() % 60);
                        layout->touchMoved(p);
                        frame(16.0);
                    }
                    host.tick += static_cast<uint32_t>(random.next() % 80);
                    layout->touchUp(p);
                    break;
                }
                case 2:
                    layout->mouseWheel({at.x, draw(-640.0f, 640.0f), 0.0f});
                    break;
                case 3:
                    layout->touchDown(at);
                    layout->touchUp(at);
                    // Only update time passes between the taps; the host's tick stays the same.
                    frame(draw(0.0f, 400.0f));
                    layout->touchDown(at);
                    layout->touchUp(at);
                    break;
                default: {
                    Widget::TouchMap touches{{1, at}, {2, {at.x + draw(-200.0f, 200.0f), at.y + draw(-200.0f, 200.0f)}}};
                    layout->touchesBegan(touches);
                    for (int m = 0; m < 3; ++m) {
                        touches[2] = {touches[2].x + draw(-80.0f, 80.0f), touches[2].y + draw(-80.0f, 80.0f)};
                        // About one move in four puts both fingers on one point, a pinch with no
                        // span.
                        if (random.next() % 4 == 0) touches[1] = touches[2];
                        layout->touchesMoved(touches);
                        frame(16.0);
                    }
                    layout->touchesEnded(touches);
                    break;
                }
            }
            // With 0 to 19 frames, the next gesture can start while the last one's motion is still
            // running.
            const int frames = random.next() % 20;
            for (int f = 0; f < frames; ++f) frame(16.0);
        }
        // At rest: every move, zoom, fling and turn has ended, within a bounded time.
        for (int f = 0; f < 3000 && (layout->getControl().isBusy() || layout->getDragTracker().speed > 25.0f); ++f)
            frame(16.0);
        // The loop above can also end by its limit of 3000 frames, so rest has to be confirmed
        // here.
        check(!layout->getControl().isBusy());
        PlanetMover* mover = layout->getControl().getMover();
        const ofPoint c = mover->centre();
        const ofPoint o = mover->viewCentre();
        check(std::hypot(c.x - o.x, c.y - o.y) <= mover->maxOffset() + 0.5f);
        // The layout goes first, while the model is still set; the model itself lives until the
        // block ends.
        layout.reset();
        setPlanetModel(nullptr);
    }
    setPlanetHost(nullptr);
    return 0;
}
