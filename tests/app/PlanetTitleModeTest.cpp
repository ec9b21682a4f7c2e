/*
 * Checks that the title mode hands mission calls on to the mission manager, by comparing its
 * answers with the manager's own. A fake host supplies the mission file, and a handler that
 * removes its own mission covers the delicate case of a mission vanishing during its callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PlanetTitleMode.h"
#include "planet/MissionFixtures.h"
#include "planet/PlanetMissionMng.h"

namespace {

struct Seen {
    PlanetMode* mode = nullptr;
    std::vector<std::string> ids;
};

// Records the mission and removes it, as the title controller's handler does.
void recordAndRemove(const std::string& missionId, void* first, void* second) {
    auto* seen = static_cast<Seen*>(first);
    // A plus sign would mark a second argument that is not null; the test passes null and expects
    // the bare id.
    seen->ids.push_back(missionId + (second == nullptr ? "" : "+"));
    seen->mode->removeMission(missionId);
    seen->ids.push_back(missionId);
}

TEST(PlanetTitleMode, PassesTheTitleControllersMissionCallsToTheManager) {
    missiontest::FakeMissionHost host;
    host.files["/data/data/planet_mission_info.json"] = R"({"Fern": {"msg": "M"}})";
    // The host is registered before the manager exists and cleared only after the inner block has
    // destroyed it.
    setMissionHost(&host);
    {
        PlanetMissionMng missions(&host);
        PlanetTitleMode mode(&missions);
        Seen seen{&mode, {}};
        mode.createMission("Fern", true);
        EXPECT_TRUE(mode.hasMission("Fern"));
        EXPECT_FALSE(mode.hasMission("Moss"));
        EXPECT_EQ(missions.getMissionCreatedNumber(), 1);
        EXPECT_EQ(mode.missionInfo("Fern"), missions.getMissionInfo());
        EXPECT_FALSE(mode.hasActiveMission());
        PlanetMission* fern = missions.getMission("Fern");
        fern->complete = true;
        EXPECT_TRUE(mode.hasActiveMission());

        // No mission has this id, so the call must leave Fern's handler alone.
        mode.setMissionHandler("Moss", &recordAndRemove, &seen, nullptr);
        mode.setMissionHandler("Fern", &recordAndRemove, &seen, nullptr);
        ASSERT_TRUE(fern->congratulationHandler);
        // Called through a copy, because the handler removes the mission that holds the original.
        PlanetMission::Handler handler = fern->congratulationHandler;
        handler(*fern);
        // The id stays readable after the mission is gone.
        EXPECT_EQ(seen.ids, (std::vector<std::string>{"Fern", "Fern"}));
        EXPECT_FALSE(mode.hasMission("Fern"));

        // Two reactions make a counted reaction; reset and load go to the manager.
        mode.countReaction();
        EXPECT_EQ(missions.getReactionCount(), 1);
        // Saved before the reset, so that loading has the count of 1 to bring back.
        mode.saveMissions();
        mode.resetMissions();
        EXPECT_EQ(missions.getReactionCount(), 0);
        mode.loadMissions();
        EXPECT_EQ(missions.getReactionCount(), 1);
    }
    setMissionHost(nullptr);
}

}  // namespace
