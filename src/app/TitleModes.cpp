/*
 * Keeps the process-wide pair of mode pointers and fills the gaps with do-nothing objects, so that
 * callers of titleModes need no null tests. One mutex guards the pair itself; calls on the modes
 * run outside it.
 */
#include "app/TitleModes.h"

#include <mutex>

#include "screens/tutorials/TurorialMng.h"

namespace {

class NoUnlockOffer : public HiddenObjectUnlockOffer {
  public:
    void start() override {}
};

class NoHiddenObjects : public HiddenObjectMode {
  public:
    void registerClasses() override {}
    void start() override {}
    void stopListening() override {}
    void saveGames() override {}
    void unlockReadyGames() override {}
    std::optional<std::vector<std::string>> requiredElements(const std::string&) override {
        // No value means there is no such game, which differs from an empty list, a game that
        // needs nothing.
        return std::nullopt;
    }
    bool isNewlyUnlocked(const std::string&) override { return false; }
    void takeNewlyUnlocked(const std::string&) override {}
    void fillGameInfo(Dialog*, const std::string&) override {}
    std::unique_ptr<HiddenObjectUnlockOffer> makeUnlockOffer() override {
        return std::make_unique<NoUnlockOffer>();
    }
};

class NoPlanet : public PlanetMode {
  public:
    bool hasPendingElement() override { return false; }
    bool hasActiveMission() override { return false; }
    void refreshElements(bool) override {}
    void countReaction() override {}
    void onGameReset(const void*) override {}
    void resetMissions() override {}
    void loadMissions() override {}
    void saveMissions() override {}
    void createMission(const std::string&, bool) override {}
    bool hasMission(const std::string&) override { return false; }
    void setMissionHandler(const std::string&, MissionHandler, void*, void*) override {}
    void removeMission(const std::string&) override {}
    const JsonDocument* missionInfo(const std::string&) override { return nullptr; }
};

std::mutex modesLock;
TitleModes plugged;

TitleModes withStandIns(TitleModes modes) {
    static NoHiddenObjects noHiddenObjects;
    static NoPlanet noPlanet;
    if (modes.hiddenObjects == nullptr) modes.hiddenObjects = &noHiddenObjects;
    if (modes.planet == nullptr) modes.planet = &noPlanet;
    return modes;
}

}  // namespace

// Defined here because the header only declares ATutorial, and make_unique needs the whole class.
std::unique_ptr<ATutorial> HiddenObjectMode::makeTutorial(const std::string& id, const std::string& screen) {
    return std::make_unique<ATutorial>(id, screen);
}

std::unique_ptr<ATutorial> PlanetMode::makeTutorial(const std::string& id, const std::string& screen) {
    return std::make_unique<ATutorial>(id, screen);
}

TitleModes titleModes() {
    std::lock_guard<std::mutex> lock(modesLock);
    return withStandIns(plugged);
}

TitleModes setTitleModes(TitleModes modes) {
    std::lock_guard<std::mutex> lock(modesLock);
    // The raw pair, nulls included: passing it back to setTitleModes restores exactly the earlier
    // state. The modes are not owned here, so whoever plugs one in must keep it alive while it is
    // in use.
    TitleModes previous = plugged;
    plugged = modes;
    return previous;
}

TitleModes pluggedTitleModes() {
    std::lock_guard<std::mutex> lock(modesLock);
    return plugged;
}
