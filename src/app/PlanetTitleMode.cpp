/*
 * Connects the title controller's planet calls to the planet's model and the mission manager, and
 * gives the missions their way back to the running Application. Element calls go to the global
 * planetModel(), mission calls go through missions(), and PlanetTitleMode itself holds nothing but
 * an optional manager pointer. ApplicationMissionHost serves the other direction: files, time, the
 * game's graph, bonus packs and message boxes. plugPlanetMode puts the host and the mode in place
 * and unplugPlanetMode takes them out, recognising its own objects by address.
 */
#include "app/PlanetTitleMode.h"

#include "app/Application.h"
#include "foundation/Localization.h"
#include "game/Game.h"
#include "game/GameFlow.h"
#include "game/LogicEpisode.h"
#include "planet/MissionHost.h"
#include "planet/PlanetLogic.h"
#include "planet/PlanetMissionMng.h"
#include "planet/PlanetRegistration.h"
#include "planet/PlanetShower.h"
#include "planet/PlanetTutorials.h"
#include "platform/Device.h"
#include "screens/tutorials/TurorialMng.h"
#include "shop/BonusPackWidgets.h"
#include "shop/Shop.h"

namespace {

// The game currentGraph switches to when none is current.
constexpr const char* kMainPackage = "main_game_1";

// Null without an application, without a shop, or when the shop's goods are not a Shop. The result
// still belongs to the shop, so callers fetch it anew for each operation and do not keep it.
Commodities* programGoods() {
    if (gApplication == nullptr || gApplication->getServices().shop == nullptr) return nullptr;
    auto* shop = dynamic_cast<Shop*>(gApplication->getServices().shop->goods());
    return shop != nullptr ? &shop->goods() : nullptr;
}

// The missions' host on the running Application.
class ApplicationMissionHost : public MissionHost {
  public:
    std::string userFilePath(const std::string& name) const override {
        return gApplication != nullptr ? gApplication->getUserFilePath(name) : std::string();
    }
    // Without an application the name comes back unchanged, whereas userFilePath gives an empty
    // string.
    std::string resourcePath(const std::string& name) const override {
        return gApplication != nullptr ? gApplication->getResourcePath(name) : name;
    }
    bool loadSave(const std::string& path, std::string& text) override {
        return gDevice != nullptr && gDevice->loadFile(path, text);
    }
    bool writeSave(const std::string& path, const std::string& text) override {
        return gDevice != nullptr && gDevice->saveFile(path, text);
    }
    std::string setAsideSave(const std::string& path) override {
        return gDevice != nullptr ? gDevice->setAsideSave(path) : std::string();
    }
    Config* config() override { return gApplication != nullptr ? gApplication->getConfig() : nullptr; }
    // Narrowed to 32 unsigned bits, while the planet host's now() keeps 64.
    uint32_t now() override {
        return gApplication != nullptr ? static_cast<uint32_t>(gApplication->getCurrentTime()) : 0;
    }
    std::string currentPackage() override {
        return gApplication != nullptr ? gApplication->getGameFlowRef().getCurrentName() : std::string();
    }
    std::set<std::string> openedElements() override {
        std::set<std::string> names;
        Game* game = gApplication != nullptr ? gApplication->getGameFlowRef().currentGame() : nullptr;
        if (game == nullptr) return names;
        for (const auto& [name, info] : game->getOpenedElements()) names.insert(name);
        return names;
    }
    // Takes a snapshot by name, so the missions hold no pointers into the game. This is more than
    // a query: with no current game it switches the flow to the main package. nullopt means there
    // is still no game after that, while a graph without reactions can also mean a game without an
    // episode.
    std::optional<MissionGraph> currentGraph() override {
        if (gApplication == nullptr) return std::nullopt;
        GameFlow& flow = gApplication->getGameFlowRef();
        if (flow.currentGame() == nullptr) flow.switchToGame(kMainPackage);
        // Read again after the switch, which may have left the flow without a game.
        Game* game = flow.currentGame();
        if (game == nullptr) return std::nullopt;
        MissionGraph graph;
        for (const auto& [name, info] : game->getAvailableElements()) graph.available.push_back(name);
        for (const auto& [name, info] : game->getOpenedElements()) graph.opened.insert(name);
        if (LogicEpisode* episode = game->getEpisode()) {
            graph.reactions.reserve(episode->reactions.size());
            for (const LogicReactionInfo& reaction : episode->reactions) {
                // The entry is added empty and filled in place. A reaction with sources a and b
                // and result c becomes sources {a, b}, results {c}, each in the order of the
                // episode's lists.
                MissionReaction& copy = graph.reactions.emplace_back();
                copy.sources.assign(reaction.sources.names.begin(), reaction.sources.names.end());
                copy.results.assign(reaction.results.names.begin(), reaction.results.names.end());
            }
        }
        return graph;
    }
    // The name is looked up as given, with no lowering done here, so the caller must pass it in
    // lower case.
    bool hasPlanetLayer(const std::string& lowerName) override {
        return planetModel().findElement(lowerName) != nullptr;
    }
    void addBonusPack(const std::string& json) override {
        if (Commodities* goods = programGoods()) goods->addBonusPackFromJson(json);
    }
    // False means nothing was granted: no shop, an empty name or an unknown pack. The name is
    // tested before the lookup, so an empty one never reaches the goods.
    bool grantBonusPack(const std::string& name) override {
        Commodities* goods = programGoods();
        const BonusPack* pack = goods != nullptr && !name.empty() ? goods->findBonusPack(name) : nullptr;
        if (pack == nullptr) return false;
        pack->grant(false);
        return true;
    }
    void showBonusPack(Widget* box, const std::string& name) override {
        Commodities* goods = programGoods();
        if (box == nullptr || goods == nullptr || name.empty()) return;
        fillBonusPackWidget(box, goods->findBonusPack(name), false);
    }
    void showMessageBox(const std::string& layout, DialogDelegate* delegate, DialogTag tag, const std::string& text,
                        const std::string& first, const std::string& second) override {
        if (gApplication != nullptr) gApplication->showMessageBoxFromLayout(layout, delegate, tag, text, first, second);
    }
    void setMessage(const std::string& name, const std::string& text) override {
        if (gApplication == nullptr) return;
        gApplication->getMessageBoard().clearMessages(name);
        gApplication->getMessageBoard().addMessage(name, text);
    }
    std::string popMessage(const std::string& name) override {
        return gApplication != nullptr ? gApplication->getMessageBoard().popMessage(name) : std::string();
    }
    std::string localizedText(const std::string& key) override {
        Localization* texts = gApplication != nullptr ? gApplication->getLocalization() : nullptr;
        return texts != nullptr ? texts->getText(key, true) : std::string();
    }
    // The leading :: selects the global flag; without it the name would mean this method.
    bool planetShowerBusy() override { return ::planetShowerBusy; }
};

// Built at the first call and the same object ever after, which the address comparison in
// unplugPlanetMode depends on.
ApplicationMissionHost& applicationMissionHost() {
    static ApplicationMissionHost host;
    return host;
}

}  // namespace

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

// The caller must pass a Game, since the cast checks nothing; null is ignored. The model receives
// the names of all the game's elements, not just the opened ones, and an empty package name when
// the game has no episode.
void PlanetTitleMode::onGameReset(const void* game) {
    const auto* reset = static_cast<const Game*>(game);
    if (reset == nullptr) return;
    std::set<std::string> names;
    for (const auto& entry : reset->allElements) names.insert(entry.first);
    const std::string package = reset->episode != nullptr ? reset->episode->name : std::string();
    planetModel().onGameReset(package, names);
}

void PlanetTitleMode::loadElements() {
    planetModel().rebuild();
}

void PlanetTitleMode::saveElements() {
    planetModel().save();
}

// The planet's own tutorials are built without the screen, which matters only to the base class.
std::unique_ptr<ATutorial> PlanetTitleMode::makeTutorial(const std::string& id, const std::string& screen) {
    if (id == "tut_planet_1") return std::make_unique<PlanetTutorial01>();
    if (id == "tut_planet_2") return std::make_unique<PlanetTutorial02>();
    if (id == "tut_planet_3") return std::make_unique<PlanetTutorial03>();
    return PlanetMode::makeTutorial(id, screen);
}

// A manager given to the constructor wins, and the shared instance is then not asked for. Neither
// is owned by the mode.
PlanetMissionMng& PlanetTitleMode::missions() {
    return missions_ != nullptr ? *missions_ : *PlanetMissionMng::instance();
}

bool PlanetTitleMode::hasActiveMission() {
    return missions().getActiveMission() != nullptr;
}

void PlanetTitleMode::countReaction() {
    missions().onMainGameReaction();
}

void PlanetTitleMode::resetMissions() {
    missions().reset();
}

void PlanetTitleMode::loadMissions() {
    missions().load();
}

void PlanetTitleMode::saveMissions() {
    missions().save();
}

void PlanetTitleMode::createMission(const std::string& element, bool countCreated) {
    missions().createMission(element, countCreated);
}

bool PlanetTitleMode::hasMission(const std::string& id) {
    return missions().getMission(id) != nullptr;
}

// Works on an existing mission only: for an unknown id the handler is dropped, not kept for a
// mission created later, so createMission has to come first. A null handler clears the one set
// before. Both pointers are handed back untouched and must stay valid while the mission holds the
// handler.
void PlanetTitleMode::setMissionHandler(const std::string& id, MissionHandler handler, void* first, void* second) {
    PlanetMission* mission = missions().getMission(id);
    if (mission == nullptr) return;
    if (handler == nullptr) {
        mission->congratulationHandler = nullptr;
        return;
    }
    mission->congratulationHandler = [handler, first, second](PlanetMission& done) {
        // The handler may remove the mission: it gets its own copy of the id.
        const std::string missionId = done.id;
        handler(missionId, first, second);
    };
}

void PlanetTitleMode::removeMission(const std::string& id) {
    missions().removeMission(id);
}

// An unknown id yields the manager's own document, so a result that is not null does not prove
// that the mission exists; hasMission tells that.
const JsonDocument* PlanetTitleMode::missionInfo(const std::string& id) {
    PlanetMission* mission = missions().getMission(id);
    return mission != nullptr ? mission->missionInfo : missions().getMissionInfo();
}

namespace {

PlanetTitleMode& programPlanetMode() {
    static PlanetTitleMode mode;
    return mode;
}

}  // namespace

void unplugPlanetMode() {
    if (&missionHost() == &applicationMissionHost()) setMissionHost(nullptr);
    // The set is copied, one field changed and the whole set put back, which leaves the other
    // modes plugged as they were.
    TitleModes modes = pluggedTitleModes();
    if (modes.planet == &programPlanetMode()) {
        modes.planet = nullptr;
        setTitleModes(modes);
    }
}

void plugPlanetMode() {
    PlanetTitleMode& mode = programPlanetMode();
    setMissionHost(&applicationMissionHost());
    TitleModes modes = pluggedTitleModes();
    // The slot is filled only when empty, so a planet mode plugged earlier stays and a second call
    // changes nothing.
    if (modes.planet == nullptr) {
        modes.planet = &mode;
        setTitleModes(modes);
    }
}
