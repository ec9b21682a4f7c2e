// Any bytes as the missions' save: read by the manager, three reactions of the main game made,
// saved, and read by a second manager, whose save must equal the first; every reward pack parses.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/JsonDocument.h"
#include "planet/PlanetMissionMng.h"
#include "support/MissionFuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MissionFuzzHost host;
    setMissionHost(&host);
    host.files["/user/mission_save.xml"] = std::string(reinterpret_cast<const char*>(data), size);
    {
        PlanetMissionMng missions(&host);
        for (int i = 0; i < 3; ++i) missions.onMainGameReaction();
        for (const auto& mission : missions.missions()) {
            const PlanetBonus bonus = planetBonusFor(mission->reactionNumber, mission->id);
            if (JsonDocument(bonus.json).root() == nullptr) {
                std::fprintf(stderr, "mission_save: the pack does not parse: %s\n", bonus.json.c_str());
                std::abort();
            }
        }
        const std::string first = missions.saveText();
        host.files["/user/mission_save.xml"] = first;
        PlanetMissionMng copy(&host);
        const std::string second = copy.saveText();
        if (second != first) {
            std::fprintf(stderr, "mission_save: the save read back differs\n--- first\n%s\n--- second\n%s\n",
                         first.c_str(), second.c_str());
            std::abort();
        }
    }
    setMissionHost(nullptr);
    return 0;
}
