// The landscape game of the real Application on the bundled data, drawn in a 1366 x 768 window on
// Mesa's software renderer:
// - BM_LandscapeGroups: the groups screen with the current game's elements opened before it shows
//   (up to 140; the sample game holds fewer, and its last element stays closed, else the game would
//   end) and its two largest groups open in the panes: main-thread CPU and wall time per frame
//   (update and draw), draw calls per frame, resident memory;
// - BM_ReactionDropToResult: the first pair of the game dragged from the left pane onto the right
//   one, from the drop to the first frame of the result screen: the frames on the way, the longest
//   of them (update and draw) and the drop's own frame; drop_frame_with_1000_save_ms is that frame
//   with the small game's save replaced by the save of a game of 1,000 opened elements;
// - BM_ShopScreen: the shop screen of the bundled data, each of its items choosing its state button
//   every frame: main-thread CPU and wall time per frame (update and draw), draw calls per frame;
// - BM_GameSave: the main thread's cost of a save of a game of 1,000 opened elements through the
//   program's device, and the part of it that makes the save's text;
// - BM_GroupsBannerFrame: the groups screen's frame while the notification banner shows (below).
// Run: scripts/with-xvfb build/release/bench/bench_screens
#include <GL/glew.h>
// GLEW must come before the other OpenGL headers.
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/LinuxZAApp.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/EventDispatcher.h"
#include "game/Game.h"
#include "game/GameFlow.h"
#include "game/GameServices.h"
#include "game/LogicEpisode.h"
#include "game/ProgressServices.h"
#include "graphics/ScreenScaler.h"
#include "kit/GlBackend.h"
#include "kit/QuadBatch.h"
#include "kit/ofGraphics.h"
#include "platform/Device.h"
#include "platform/FileAccess.h"
#include "screens/landscape/GroupLandscapeGameWidget.h"
#include "screens/landscape/GroupLandscapeWidgetElements.h"
#include "screens/landscape/LayoutGroupsLandscape.h"
#include "screens/widgets/ElementImage.h"
#include "shop/ShopItem.h"

#include "../support/ProgramSession.h"

namespace fs = std::filesystem;

namespace {

using namespace bench_program;

constexpr size_t kOpenedOnScreen = 140;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// The program playing the main game, with the way into its groups screen.
class Session : public ProgramSession {
  public:
    using ProgramSession::ProgramSession;

    // Into the game's groups screen; screens the game's actions put first are closed on the way.
    bool showGroups() {
        CommandDispatcher::instance()->send(Command("game_layout", {}, ""));
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (reach("Groups", 120)) return screen() != nullptr;
            CommandDispatcher::instance()->send(Command("back", {}, "cur_layout"));
        }
        return false;
    }
    LayoutGroupsLandscape* screen() const {
        return dynamic_cast<LayoutGroupsLandscape*>(app->getCurrentLayout());
    }
    void openGroup(const std::string& group, const std::string& side) {
        std::vector<std::string> texts{group, side};
        Event open("e_open_group", nullptr, &texts);
        EventDispatcher::instance()->dispatch(&open);
        frames(40);
    }
    ofPoint centreOf(int side, const std::string& element) const {
        BaseGroupLandscapeGameWidget* field = screen() != nullptr ? screen()->getGameWidget() : nullptr;
        BaseGroupLandscapeWidgetElements* pane = field != nullptr ? field->elementsPane(side) : nullptr;
        const BaseElementImage* image = pane != nullptr ? pane->findElementButton(element) : nullptr;
        if (image == nullptr) return {-1, -1};
        ofPoint p(image->getBounds().width / 2, image->getBounds().height / 2);
        for (const Widget* w = image; w != nullptr; w = w->getParent())
            p += ofPoint(w->getRect().x, w->getRect().y);
        return p;
    }
};

void BM_LandscapeGroups(benchmark::State& state) {
    Session session("groups");
    Game* game = session.currentGame();
    if (!session.started || game == nullptr || game->episode == nullptr) {
        state.SkipWithError("the main game did not start");
        return;
    }
    // Opened through the game as reactions open them; the last element stays closed, else the
    // game would end.
    const auto& table = game->episode->elements.elements;
    const size_t target = std::min(kOpenedOnScreen, table.size() - 1);
    std::map<std::string, int> perGroup;
    for (const auto& [name, info] : table) {
        if (game->openedMap.size() >= target) break;
        game->openElement(name, 0, false);
    }
    for (const auto& [name, element] : game->openedMap) ++perGroup[element->group];
    game->updateFinalFlags();
    game->save();
    if (!session.showGroups()) {
        state.SkipWithError("the groups screen did not show");
        return;
    }
    // The two largest groups, one in each pane.
    std::vector<std::pair<int, std::string>> groups;
    for (const auto& [group, count] : perGroup) groups.emplace_back(-count, group);
    std::sort(groups.begin(), groups.end());
    session.openGroup(groups.at(0).second, "left");
    session.openGroup(groups.size() > 1 ? groups[1].second : groups[0].second, "right");
    session.frames(60);

    CountingGl counting;
    FrameTally tally;
    for (auto _ : state) tally.add(session.frame());
    state.counters["opened"] = static_cast<double>(game->openedMap.size());
    tally.report(state, counting);
    state.counters["longest_frame_ms"] = tally.longestMs;
    state.counters["rss_mb"] = statusMb("VmRSS");
    state.counters["peak_rss_mb"] = statusMb("VmHWM");
}
BENCHMARK(BM_LandscapeGroups)->Iterations(600)->Unit(benchmark::kMillisecond);

// The groups screen's frame while the notification banner shows and fades (from "show_achi" to
// "event_achievement_animation_end") against the same screen's frame without it; goal: the banner
// adds less than 0.3 ms. Each iteration is one banner of a fresh log entry.
class BannerEvents : public EventListener {
  public:
    BannerEvents() {
        EventDispatcher::instance()->addListener("show_achi", this);
        EventDispatcher::instance()->addListener("event_achievement_animation_end", this);
    }
    ~BannerEvents() override { EventDispatcher::instance()->removeListenerFromAll(this); }
    bool onEvent(Event* event) override {
        if (event->name == "show_achi") ++shown;
        else ++ended;
        return false;
    }
    int shown = 0;
    int ended = 0;
};

void BM_GroupsBannerFrame(benchmark::State& state) {
    Session session("banner");
    NotificationLog* log = notificationLog();
    if (!session.started || log == nullptr || !session.showGroups()) {
        state.SkipWithError("the groups screen of the main game did not show");
        return;
    }
    session.frames(120);
    BannerEvents events;
    double stillCpu = 0.0;
    double bannerCpu = 0.0;
    auto average = [&session, &stillCpu](int n) {
        double wall = 0.0;
        for (int i = 0; i < n; ++i) {
            const FrameCost cost = session.frame();
            wall += cost.wallMs;
            stillCpu += cost.cpuMs / n;
        }
        return wall / n;
    };
    double still = 0.0;
    double banner = 0.0;
    long bannerFrames = 0;
    int runs = 0;
    for (auto _ : state) {
        still += average(120);
        ++runs;
        NotificationInfo info("ACH_FIRST_STEPS", "/achievements/chapter_one.png", "layout", "Achievements");
        info.setTime(int64_t{1'700'000'000} + runs);
        log->addNotification(info);
        const int ended = events.ended;
        for (int i = 0; i < 600 && events.ended == ended; ++i) {
            const FrameCost cost = session.frame();
            if (events.shown >= runs) {
                banner += cost.wallMs;
                bannerCpu += cost.cpuMs;
                ++bannerFrames;
            }
        }
        if (events.ended == ended) {
            state.SkipWithError("the banner did not show and end");
            return;
        }
    }
    const double stillMs = still / runs;
    const double bannerMs = bannerFrames > 0 ? banner / static_cast<double>(bannerFrames) : 0.0;
    state.counters["still_ms_per_frame"] = stillMs;
    state.counters["banner_ms_per_frame"] = bannerMs;
    state.counters["banner_adds_ms"] = bannerMs - stillMs;
    // The main thread's own work; the software renderer draws on threads of its own.
    const double stillCpuMs = stillCpu / runs;
    const double bannerCpuMs = bannerFrames > 0 ? bannerCpu / static_cast<double>(bannerFrames) : 0.0;
    state.counters["still_main_cpu_ms"] = stillCpuMs;
    state.counters["banner_main_cpu_ms"] = bannerCpuMs;
    state.counters["banner_adds_main_cpu_ms"] = bannerCpuMs - stillCpuMs;
    state.counters["banner_frames"] = static_cast<double>(bannerFrames) / runs;
}
BENCHMARK(BM_GroupsBannerFrame)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShopScreen(benchmark::State& state) {
    Session session("shop");
    if (!session.started) {
        state.SkipWithError("the main game did not start");
        return;
    }
    CommandDispatcher::instance()->send(Command("layout", {"Shop"}, ""));
    if (!session.reach("Shop")) {
        state.SkipWithError("the shop did not show");
        return;
    }
    session.frames(60);
    CountingGl counting;
    FrameTally tally;
    for (auto _ : state) tally.add(session.frame());
    long items = 0;
    std::vector<const Widget*> open{session.app->getCurrentLayout()};
    while (!open.empty()) {
        const Widget* w = open.back();
        open.pop_back();
        if (dynamic_cast<const ShopItem*>(w) != nullptr) ++items;
        for (const Widget* child : w->getChildren()) open.push_back(child);
    }
    state.counters["items"] = static_cast<double>(items);
    tally.report(state, counting);
}
BENCHMARK(BM_ShopScreen)->Iterations(600)->Unit(benchmark::kMillisecond);

// A game of 1,000 opened elements of a generated episode, saved to disk on the main thread.
struct BigGame {
    fs::path folder;
    std::unique_ptr<LogicEpisode> episode;
    std::unique_ptr<Game> game;
    DeviceSaveFileStore disk;

    BigGame() {
        folder = fs::temp_directory_path() / ("zentri-bench-save-" + std::to_string(getpid()));
        fs::create_directories(folder);
        std::string elements = "<Elements>\n";
        for (int i = 0; i < 1200; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "e%05d", i);
            elements += "<Element group=\"g" + std::to_string(i % 40) + "\">" + name + "</Element>\n";
        }
        elements += "</Elements>\n";
        std::string reactions = "<Reactions>\n";
        for (int i = 0; i + 2 < 1200; i += 3) {
            char a[16], b[16], r[16];
            std::snprintf(a, sizeof a, "e%05d", i);
            std::snprintf(b, sizeof b, "e%05d", i + 1);
            std::snprintf(r, sizeof r, "e%05d", i + 2);
            reactions += std::string("<Reaction e0=\"") + a + "\" e1=\"" + b + "\" r0=\"" + r + "\"/>\n";
        }
        reactions += "</Reactions>\n";
        fileaccess::replaceWhole((folder / "elements.xml").string(), elements);
        fileaccess::replaceWhole((folder / "reactions.xml").string(), reactions);
        fileaccess::replaceWhole((folder / "episode.xml").string(),
                                 "<Episode version=\"1\"><Elements>elements.xml</Elements><Reactions>"
                                 "reactions.xml</Reactions><Save>save.xml</Save><Start><Element>e00000"
                                 "</Element></Start></Episode>");
        episode = std::make_unique<LogicEpisode>("bench", [](const std::string& path, std::string& text) {
            return fileaccess::readWhole(path, text);
        });
        episode->load((folder / "episode.xml").string());
        game = std::make_unique<Game>();
        GameServices services;
        services.files = &disk;
        game->setServices(services);
        game->init(episode.get());
        game->saveFileName = (folder / "save.xml").string();
        game->reset(0);
        for (int i = 0; game->openedMap.size() < 1000 && i < 1200; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "e%05d", i);
            game->openElement(name, 0, false);
        }
    }
    ~BigGame() {
        game.reset();
        std::error_code error;
        fs::remove_all(folder, error);
    }
};

// Each run is a fresh program at the start of the main game: the first pair of it dragged from
// the left pane onto the right one; the drop and every frame until the result screen has drawn
// its first are timed.
void BM_ReactionDropToResult(benchmark::State& state) {
    double longest = 0.0;
    double longestCpu = 0.0;
    double over = 0.0;
    double frames = 0.0;
    double total = 0.0;
    double dropFrame = 0.0;
    double dropFrameCpu = 0.0;
    double sampleSave = 0.0;
    double bigSave = 0.0;
    int longestAt = 0;
    double longestUpdate = 0.0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Session session("reaction" + std::to_string(runs));
        if (!session.started || !session.showGroups()) {
            state.SkipWithError("the groups screen did not show");
            return;
        }
        session.frames(30);
        session.openGroup("Primal", "left");
        session.openGroup("Primal", "right");
        const ofPoint earth = session.centreOf(0, "Earth");
        const ofPoint fire = session.centreOf(1, "Fire");
        if (earth.x < 0 || fire.x < 0) {
            state.SkipWithError("the pair is not on screen");
            return;
        }
        session.app->touchDown(earth);
        session.frames(2);
        for (int step = 1; step <= 8; ++step) {
            session.app->touchMove(earth + (fire - earth) * (static_cast<float>(step) / 8.0f));
            session.frames(1);
        }
        state.ResumeTiming();
        const double start = nowMs();
        int count = 0;
        bool shown = false;
        for (; count < 2000 && !shown; ++count) {
            const double wall = nowMs();
            const double cpu = threadCpuMs();
            if (count == 0) session.app->touchUp(fire);
            double dt = 16.0;
            session.app->update(dt);
            const double updated = nowMs();
            // The result screen's first frame is the one drawn once it is the current screen.
            shown = session.app->getNavigation().currentName() == "ReactionResult";
            session.draw();
            const double frameMs = nowMs() - wall;
            if (frameMs > longest) {
                longestAt = count;
                longestUpdate = updated - wall;
            }
            longest = std::max(longest, frameMs);
            if (count == 0) {
                dropFrame += frameMs;
                dropFrameCpu += threadCpuMs() - cpu;
            }
            longestCpu = std::max(longestCpu, threadCpuMs() - cpu);
            if (frameMs > kFrameBudgetMs) ++over;
        }
        total += nowMs() - start;
        state.PauseTiming();
        if (!shown) {
            state.SkipWithError("the result screen did not show");
            return;
        }
        frames += count;
        ++runs;
        if (runs == 1) {
            BigGame big;
            const double bigStart = nowMs();
            for (int i = 0; i < 20; ++i) big.game->save();
            bigSave = (nowMs() - bigStart) / 20.0;
        }
        // The drop's frame holds a save of this small game; the figure below puts in its place
        // the save of a game of 1,000 opened elements.
        const double saveStart = nowMs();
        session.currentGame()->save();
        sampleSave += nowMs() - saveStart;
        state.ResumeTiming();
    }
    if (runs == 0) return;
    state.counters["frames"] = frames / runs;
    state.counters["reaction_ms"] = total / runs;
    state.counters["longest_frame_ms"] = longest;
    state.counters["drop_frame_ms"] = dropFrame / runs;
    state.counters["drop_frame_main_cpu_ms"] = dropFrameCpu / runs;
    state.counters["sample_save_ms"] = sampleSave / runs;
    state.counters["drop_frame_with_1000_save_ms"] = dropFrame / runs - sampleSave / runs + bigSave;
    state.counters["longest_frame_index"] = longestAt;
    state.counters["longest_frame_update_ms"] = longestUpdate;
    state.counters["longest_frame_main_cpu_ms"] = longestCpu;
    state.counters["frames_over_16.7ms"] = over;
}
BENCHMARK(BM_ReactionDropToResult)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GameSave(benchmark::State& state) {
    // The program's device enciphers and writes the save, as in the game.
    Session session("save");
    BigGame big;
    double cpu = 0.0;
    long saves = 0;
    for (auto _ : state) {
        const double start = threadCpuMs();
        if (!big.game->save()) state.SkipWithError("the save was not written");
        cpu += threadCpuMs() - start;
        ++saves;
    }
    state.counters["opened"] = static_cast<double>(big.game->openedMap.size());
    state.counters["save_bytes"] = static_cast<double>(big.game->saveText().size());
    state.counters["main_thread_cpu_ms"] = cpu / static_cast<double>(saves);
    // The part of it that makes the save's text.
    const double start = threadCpuMs();
    for (int i = 0; i < 20; ++i) benchmark::DoNotOptimize(big.game->saveText().size());
    state.counters["save_text_cpu_ms"] = (threadCpuMs() - start) / 20.0;
}
BENCHMARK(BM_GameSave)
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
