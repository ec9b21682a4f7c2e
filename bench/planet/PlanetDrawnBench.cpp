// The planet screen of the real Application on the bundled data, drawn in a 1366 x 768 window on
// Mesa's software renderer: every layer of the bundled planet (its globe and one layer for each
// element of the main game), the three clouds, both parallax backdrops, and a presentation of the
// new elements under way (all of the main game's elements but its last are opened before the screen
// shows, and the presentation starts again whenever it ends). Counters: the main thread's processor
// time and the wall time per frame (update and draw), the longest frame, the draw calls per frame,
// the planet's layers and the appearances under way at the end. Goal: under 3 ms of main-thread
// processor time per frame.
// BM_PlanetSwitchFromGroups: the switch to the planet from the groups screen that preloads it.
// Run: scripts/with-xvfb build/release/bench/bench_planet
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "foundation/Config.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "game/LogicEpisode.h"
#include "planet/PlanetHost.h"
#include "planet/PlanetLayout.h"

#include "../support/ProgramSession.h"

namespace {

using namespace bench_program;

size_t layersOf(PlanetLayout& screen) {
    Widget* planet = screen.findChild("Planet", true);
    Widget* root = planet != nullptr ? planet->findChild("root", false) : nullptr;
    return root != nullptr ? root->getChildren().size() : 0;
}

void BM_PlanetDrawnFrameWithPresentation(benchmark::State& state) {
    if (getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs a display (scripts/with-xvfb)");
        return;
    }
    ProgramSession session("planet");
    Game* game = session.currentGame();
    if (!session.started || game == nullptr || game->episode == nullptr) {
        state.SkipWithError("the main game did not start");
        return;
    }
    // The intro has been seen: the screen opens on the presentation of the new elements.
    if (Config* config = planetHost().config()) config->setBool("showed_intro", true);
    const auto& table = game->episode->elements.elements;
    for (const auto& [name, info] : table) {
        if (game->openedMap.size() + 1 >= table.size()) break;
        game->openElement(name, 0, false);
    }
    game->updateFinalFlags();
    game->save();
    CommandDispatcher::instance()->send(Command("layout", {"Planet"}, ""));
    if (!session.reach("Planet")) {
        state.SkipWithError("the planet screen did not show");
        return;
    }
    auto* screen = dynamic_cast<PlanetLayout*>(session.app->getCurrentLayout());
    if (screen == nullptr) {
        state.SkipWithError("the current screen is no planet screen");
        return;
    }
    // Past the fog: the presentation is under way.
    session.frames(90);
    const auto presentAgain = [] {
        JEvent again(event_names::kEShowPlanetCinema, "", nullptr);
        EventDispatcher::instance()->dispatch(&again);
    };
    if (screen->getShower().runningCount() == 0) presentAgain();

    CountingGl counting;
    FrameTally tally;
    long presenting = 0;
    for (auto _ : state) {
        tally.add(session.frame());
        if (screen->getShower().runningCount() > 0) {
            ++presenting;
        } else {
            state.PauseTiming();
            presentAgain();
            state.ResumeTiming();
        }
    }
    state.counters["layers"] = static_cast<double>(layersOf(*screen));
    state.counters["opened"] = static_cast<double>(game->openedMap.size());
    state.counters["presenting_share"] = static_cast<double>(presenting) / static_cast<double>(tally.frames);
    tally.report(state, counting);
    state.counters["longest_frame_ms"] = tally.longestMs;
}
BENCHMARK(BM_PlanetDrawnFrameWithPresentation)->Iterations(600)->Unit(benchmark::kMillisecond);

// The switch from the groups screen to the planet and back, three times: the groups screen
// preloads the planet in slices (after the first showing and after each way back), then the switch
// runs until the planet shows and 30 frames more. Counters: the busiest frame of the switches to the
// planet (wall time, and the main thread's processor time), and the busiest frame of the ways back
// with the preloading that follows them (until the loading queue is empty and the pictures decoded
// have their textures), wall time. Goal: no frame over 33 ms.
void BM_PlanetSwitchFromGroups(benchmark::State& state) {
    if (getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs a display (scripts/with-xvfb)");
        return;
    }
    ProgramSession session("planet-switch");
    // Set (and saved) before the frames measured.
    if (Config* config = planetHost().config()) config->setBool("showed_intro", true);
    if (session.started && !session.reach("Groups")) CommandDispatcher::instance()->send(Command("layout", {"Groups"}, ""));
    if (!session.started || !session.reach("Groups")) {
        static std::string why;
        why = "the groups screen did not show (" + session.app->getNavigation().currentName() + ")";
        state.SkipWithError(why.c_str());
        return;
    }
    ChangeWidgetController& navigation = session.app->getNavigation();
    double switchLongest = 0.0;
    double switchLongestCpu = 0.0;
    double backLongest = 0.0;
    long backFrames = 0;
    // The frames until the groups screen shows at rest with nothing left to load.
    const auto settleOnGroups = [&] {
        for (int i = 0; i < 1200; ++i) {
            if (navigation.currentName() == "Groups" && !navigation.isBusy() && navigation.loadQueueSize() == 0 &&
                !navigation.isMakingTextures())
                return true;
            backLongest = std::max(backLongest, session.frame().wallMs);
            ++backFrames;
        }
        return false;
    };
    settleOnGroups();
    for (auto _ : state) {
        // A few frames at rest, so the image loader's work is done.
        session.frames(30);
        CommandDispatcher::instance()->send(Command("layout", {"Planet"}, ""));
        int frames = 0;
        const auto switchFrame = [&] {
            const FrameCost cost = session.frame();
            switchLongest = std::max(switchLongest, cost.wallMs);
            switchLongestCpu = std::max(switchLongestCpu, cost.cpuMs);
        };
        while (frames < 600 && (navigation.currentName() != "Planet" || navigation.isBusy())) {
            switchFrame();
            ++frames;
        }
        for (int i = 0; i < 30; ++i) switchFrame();
        CommandDispatcher::instance()->send(Command("layout", {"back"}, ""));
        if (!settleOnGroups()) {
            state.SkipWithError("the groups screen did not come back");
            return;
        }
    }
    state.counters["switch_longest_frame_ms"] = switchLongest;
    state.counters["switch_longest_frame_cpu_ms"] = switchLongestCpu;
    state.counters["back_and_preload_longest_frame_ms"] = backLongest;
    state.counters["back_and_preload_frames"] = static_cast<double>(backFrames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlanetSwitchFromGroups)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
