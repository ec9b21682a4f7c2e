// Any bytes as the mission info: read by the manager, handed to a new mission, and each entry read
// as the title controller reads it (its box file, text and buttons).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/JsonDocument.h"
#include "planet/PlanetMissionMng.h"
#include "support/MissionFuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MissionFuzzHost host;
    setMissionHost(&host);
    host.files["/data/data/planet_mission_info.json"] = std::string(reinterpret_cast<const char*>(data), size);
    {
        PlanetMissionMng missions(&host);
        const JsonDocument* info = missions.getMissionInfo();
        PlanetMission* mission = missions.createMission("Fire", true);
        if (mission == nullptr || mission->missionInfo != info) std::abort();
        if (info != nullptr) {
            size_t seen = 0;
            for (const JsonNodeData* entry = info->root()->firstChild; entry != nullptr && seen < 1000;
                 entry = entry->next, ++seen) {
                const JsonNode node(const_cast<JsonNodeData*>(entry), const_cast<JsonDocument*>(info));
                std::string text = node.find("file").asString() + node.find("msg").asString();
                const JsonNode buttons = node.find("btn");
                if (!buttons.isNull() && buttons.node()->kind == JsonKind::Array)
                    text += buttons.at(0).asString() + buttons.at(1).asString();
                if (text.size() > size * 4 + 64) std::abort();
            }
        }
    }
    setMissionHost(nullptr);
    return 0;
}
