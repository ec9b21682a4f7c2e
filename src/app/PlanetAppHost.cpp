// The planet's host on the running Application.

#include "app/Application.h"
#include "app/ApplicationFilesHost.h"
#include "game/Game.h"
#include "game/GameFlow.h"
#include "game/GamePackageList.h"
#include "game/LogicEpisode.h"
#include "graphics/ImageLoaderThread.h"
#include "graphics/ImageManager.h"
#include "graphics/ScreenScaler.h"
#include "hog/HOGGameMng.h"
#include "kit/ofUtils.h"
#include "planet/PlanetHost.h"
#include "platform/Device.h"
#include "screens/tutorials/TurorialMng.h"
#include "ui/layouts/ChangeWidgetController.h"

namespace {

// Keeps no state: each method asks the live globals at the moment of the call. Methods that go
// through gApplication return an empty or zero value, or do nothing, while it is null, so callers
// must accept an empty answer as normal.
class ApplicationPlanetHost : public ApplicationFilesHost<PlanetHost> {
  public:
    // False means either that there is no device or that the device reported failure; the caller
    // cannot tell which.
    bool deleteFile(const std::string& path) override { return gDevice != nullptr && gDevice->deleteFile(path); }
    int64_t now() override { return gApplication != nullptr ? gApplication->getCurrentTime() : 0; }
    uint32_t tickMs() override { return ofGetElapsedTimeMillis(); }
    // Package names come from the package list, their state from the flow's Game of the same name.
    // A package without a Game is skipped, so the result can be shorter than the group. Elements
    // are copied by name only, so nothing in the result points into a Game.
    std::vector<PlanetGameInfo> progressGroup() override {
        std::vector<PlanetGameInfo> games;
        if (gApplication == nullptr) return games;
        GameFlow& flow = gApplication->getGameFlowRef();
        const GamePackageList& packages = flow.getPackageList();
        for (const std::string& package : packages.getProgressGroup(packages.getFirstPackage(), true)) {
            Game* game = flow.getCurrentGame(package);
            if (game == nullptr) continue;
            PlanetGameInfo info;
            info.package = package;
            info.unlocked = game->isUnlocked();
            for (const auto& entry : game->allElements) info.allElements.insert(entry.first);
            for (const auto& entry : game->getOpenedElements()) info.openedElements.insert(entry.first);
            games.push_back(std::move(info));
        }
        return games;
    }
    std::string currentGame() override {
        return gApplication != nullptr ? gApplication->getGameFlowRef().getCurrentName() : std::string();
    }
    // Reads the episode of the first package, whichever game is current, and returns a copy of its
    // names.
    std::set<std::string> startElements() override {
        if (gApplication == nullptr) return {};
        const GamePackageList& packages = gApplication->getGameFlowRef().getPackageList();
        LogicEpisode* episode = packages.findEpisode(packages.getFirstPackage());
        return episode != nullptr ? episode->startNames : std::set<std::string>();
    }
    std::string currentScreen() override {
        return gApplication != nullptr ? gApplication->getNavigation().currentName() : std::string();
    }
    std::string tutorialsSavePath() override { return TurorialMng::instance()->getSavePath(); }
    ofPoint designSize() override {
        const ScreenScaler& scaler = ScreenScaler::instance();
        return {static_cast<float>(scaler.designWidth), static_cast<float>(scaler.designHeight), 0.0f};
    }
    float contentScale() override { return ScreenScaler::instance().contentScale; }
    std::string popMessage(const std::string& name) override {
        return gApplication != nullptr ? gApplication->getMessageBoard().popMessage(name) : std::string();
    }
    // Clearing before adding makes the new text replace what was posted under the name instead of
    // joining it.
    void setMessage(const std::string& name, const std::string& text) override {
        if (gApplication == nullptr) return;
        gApplication->getMessageBoard().clearMessages(name);
        gApplication->getMessageBoard().addMessage(name, text);
    }
    // The names are copied out, so the caller can edit the list and hand it to replaceHistory
    // without touching the navigation's own entries meanwhile.
    std::vector<std::string> history() override {
        if (gApplication == nullptr) return {};
        const auto& entries = gApplication->getNavigation().history();
        return {entries.begin(), entries.end()};
    }
    void replaceHistory(const std::vector<std::string>& names) override {
        if (gApplication != nullptr) gApplication->getNavigation().replaceHistory(names);
    }
    void command(const std::vector<std::string>& params) override {
        if (gApplication != nullptr) gApplication->handleCommand("layout", params);
    }
    std::vector<std::string> hiddenObjectGames() override {
        std::vector<std::string> ids;
        for (const auto& entry : HOGGameMng::instance()->getGames()) ids.push_back(entry.first);
        return ids;
    }
    void startHiddenObjectGame(const std::string& id) override { HOGGameMng::instance()->startGame(id); }
    void updateGameFlow(double& dt) override {
        if (gApplication != nullptr) gApplication->getGameFlowRef().update(dt);
    }
    void notifyEpisodeSwitched() override {
        if (gApplication != nullptr) gApplication->getGameFlowRef().notifyEpisodeSwitched();
    }
    // The application, its image manager or the loader may each be missing; the request is then
    // dropped and the caller gets no sign of it.
    void requestImage(const std::string& name, int priority) override {
        ImageManager* images = gApplication != nullptr ? gApplication->getImageManager() : nullptr;
        if (images == nullptr) return;
        if (ImageLoaderThread* loader = images->getLoader()) loader->requestLoad(name, priority);
    }
};

// Overrides the application's host while not null. It is not owned and is never deleted here.
PlanetHost* gPlugged = nullptr;

}  // namespace

// The choice is made at each call, so a reference kept across setPlanetHost still names the
// earlier host.
PlanetHost& planetHost() {
    static ApplicationPlanetHost application;
    return gPlugged != nullptr ? *gPlugged : application;
}

// The host must stay alive for as long as it is plugged; null brings the application's own host
// back.
void setPlanetHost(PlanetHost* host) {
    gPlugged = host;
}
