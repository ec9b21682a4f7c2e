/*
 * Runs one AchievementsMng from two threads at once: a worker builds it and fires checker and
 * discovery events while the main thread drives the SchedulerTime it was given. The main thread
 * touches the keeper only after the join, so the final table, the discovery counter and the save
 * file can be compared with exact values.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "GameFixtures.h"
#include "GameTestSupport.h"
#include "foundation/Config.h"
#include "foundation/SchedulerTime.h"
#include "game/AchievementsMng.h"

using namespace gametest;

// The keeper is made during the game's start, which may run on the splash's worker thread while the
// main thread already advances the timers.
TEST(AchievementsConcurrency, WorkerEventsWhileTheMainThreadRunsTheTimer) {
    MemoryFiles resources;
    resources.files["achievements.xml"] =
        "<A><Achievement openfeintid='605892' name='SELF'/><Achievement openfeintid='605992' name='REVIEW'/>"
        "<Achievement openfeintid='701332' name='ROLL'/></A>";
    FakeFiles files;
    Config config;
    SchedulerTime scheduler;
    ProgressServices services;
    services.files = &files;
    services.readResource = resources.reader();
    services.config = &config;
    services.scheduler = &scheduler;

    std::unique_ptr<AchievementsMng> keeper;
    std::thread worker([&] {
        keeper = std::make_unique<AchievementsMng>(services);
        std::string review = "Reviewer";
        std::string self = "Fire,Fire,Steam,\n";
        for (int i = 0; i < 300; ++i) {
            EventDispatcher::instance()->post(event_names::kEventCheckAchievement, nullptr, &review);
            EventDispatcher::instance()->post(event_names::kEventCheckAchievement, nullptr, &self);
            EventDispatcher::instance()->sendEvent(event_names::kEventElementDiscovered, nullptr, nullptr);
        }
    });
    double tick = 30000;
    for (int i = 0; i < 300; ++i) scheduler.update(&tick);
    worker.join();

    // With the worker gone, one more tick lets up to 70 seconds of a remaining wait run out before
    // the records are checked.
    tick = 70000;
    scheduler.update(&tick);
    ASSERT_NE(keeper, nullptr);
    EXPECT_TRUE(keeper->findAchievement("605892")->done);
    EXPECT_TRUE(keeper->findAchievement("605992")->done);
    EXPECT_TRUE(keeper->findAchievement("701332")->done);
    // No failed reaction is posted, so the count is never reset and must equal the loop's 300
    // rounds; a smaller value means a lost increment.
    EXPECT_EQ(config.getUInt(AchievementsMng::kDiscoveriesKey), 300u);
    EXPECT_EQ(files.files["achievements_save.xml"], keeper->saveText());
    keeper.reset();
}
