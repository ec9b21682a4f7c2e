#pragma once

#include <string>
#include <vector>

#include "datacheck/GameDataChecker.h"

// Checks the planet below a data root: "planet/planet.xml" and "planet/planet_meta.xml" are found
// in every image set (through the fallback chain) and read; every layer that names something names
// an element of the first package's progress group (the packages reached by "next" from the first
// one of "zentri_alto.xml"), in any case; and every layer picture resolves in every image set.
namespace datacheck {

std::vector<Problem> checkPlanetData(const std::string& root);

}  // namespace datacheck
