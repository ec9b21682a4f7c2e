#include "app/PlanetTitleMode.h"

#include "game/Game.h"
#include "game/LogicEpisode.h"
#include "planet/PlanetLogic.h"
#include "planet/PlanetRegistration.h"
#include "planet/PlanetTutorials.h"
#include "screens/tutorials/TurorialMng.h"

void PlanetTitleMode::registerClasses() {
    registerPlanetClasses(ObjectFactory::Group::kWidgets);
    registerPlanetClasses(ObjectFactory::Group::kLayouts);
}

bool PlanetTitleMode::hasPendingElement() {
    return planetModel().nextElementToPresent() != nullptr;
}

void PlanetTitleMode::refreshElements(bool allowSave) {
    planetModel().syncShownElements(allowSave);
}

void PlanetTitleMode::onGameReset(const void* game) {
    const auto* reset = static_cast<const Game*>(game);
    if (reset == nullptr) return;
    std::set<std::string> names;
    for (const auto& entry : reset->allElements) names.insert(entry.first);
    const std::string package = reset->episode != nullptr ? reset->episode->name : std::string();
    planetModel().onGameReset(package, names);
}

void PlanetTitleMode::saveElements() {
    planetModel().save();
}

std::unique_ptr<ATutorial> PlanetTitleMode::makeTutorial(const std::string& id, const std::string& screen) {
    if (id == "tut_planet_1") return std::make_unique<PlanetTutorial01>();
    if (id == "tut_planet_2") return std::make_unique<PlanetTutorial02>();
    if (id == "tut_planet_3") return std::make_unique<PlanetTutorial03>();
    return PlanetMode::makeTutorial(id, screen);
}

void plugPlanetMode() {
    static PlanetTitleMode mode;
    TitleModes modes = pluggedTitleModes();
    if (modes.planet == nullptr) {
        modes.planet = &mode;
        setTitleModes(modes);
    }
}
