#pragma once

#include <string>
#include <vector>

#include "datacheck/GameDataChecker.h"
#include "foundation/Localization.h"

// Checks the hidden-object games below a data root: every entry of "hog/hog.xml" reads with an id of
// its own; its layer and object files are found in every image set (through the fallback chain);
// every layer picture and mask resolves in every image set and every mask is a 32-bit picture with
// alpha; every object with a clicker has a layer of its name; every scenario names known tappable
// objects and shows no more than the game has; every required element is an element of the main
// game ("main_game_1"); and the game's texts exist in every language.
namespace datacheck {

std::vector<Problem> checkHOGData(const std::string& root, const LocalizationHost& host = {});

}  // namespace datacheck
