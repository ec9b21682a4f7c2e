#include "app/TitleModes.h"

#include <mutex>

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

class NoTutorials : public TutorialRegistry {
  public:
    void add(const std::string&, const std::string&) override {}
    void load() override {}
    void save() override {}
    void clear() override {}
    void onLayoutChanged(const std::string&) override {}
    void onTimer(double*) override {}
};

std::mutex modesLock;
TitleModes plugged;

TitleModes withStandIns(TitleModes modes) {
    static NoHiddenObjects noHiddenObjects;
    static NoPlanet noPlanet;
    static NoTutorials noTutorials;
    if (modes.hiddenObjects == nullptr) modes.hiddenObjects = &noHiddenObjects;
    if (modes.planet == nullptr) modes.planet = &noPlanet;
    if (modes.tutorials == nullptr) modes.tutorials = &noTutorials;
    return modes;
}

}  // namespace

TitleModes titleModes() {
    std::lock_guard<std::mutex> lock(modesLock);
    return withStandIns(plugged);
}

TitleModes setTitleModes(TitleModes modes) {
    std::lock_guard<std::mutex> lock(modesLock);
    TitleModes previous = plugged;
    plugged = modes;
    return previous;
}
