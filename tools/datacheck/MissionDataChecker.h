#pragma once

#include <string>
#include <vector>

#include "datacheck/GameDataChecker.h"
#include "foundation/Localization.h"

// Checks the planet missions' data below a data root: the mission info "planet_mission_info.json"
// reads as a JSON object of objects, each named after an element of the main game ("main_game_1");
// every text key it names ("msg", the "btn" values) and every key the missions show is in every
// language; the box file of each entry (its "file", or the congratulation box) and the two mission
// boxes exist in every aspect, the mission boxes with the children the code looks for.
namespace datacheck {

std::vector<Problem> checkMissionData(const std::string& root, const LocalizationHost& host = {});

}  // namespace datacheck
