#pragma once

// Doubles of the game flow, the notification log and the achievement stories.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GameFixtures.h"
#include "game/Game.h"
#include "game/ProgressServices.h"

namespace gametest {

class FakeGameFlow : public GameFlowView {
  public:
    // An empty name gives null even if the map has an entry for it.
    Game* getCurrentGame(const std::string& name) override {
        auto it = games.find(name);
        return name.empty() || it == games.end() ? nullptr : it->second;
    }
    std::string getCurrentName() override { return current; }
    std::pair<uint32_t, uint32_t> countOpenedElements(const std::string& upTo, bool countStart) override {
        // Keeps the arguments of the latest call as one text, such as "m2:start", while the answer
        // is whatever the test put in counted.
        countedWith = upTo + (countStart ? ":start" : ":nostart");
        return counted;
    }

    std::map<std::string, Game*> games;
    std::string current;
    std::pair<uint32_t, uint32_t> counted{0, 0};
    std::string countedWith;
};

// Makes flow the process-wide game flow while it lives.
class ScopedGameFlow {
  public:
    explicit ScopedGameFlow(GameFlowView* flow) { setGameFlowView(flow); }
    // Leaves no flow at all instead of restoring an earlier one, so these objects must not be
    // nested.
    ~ScopedGameFlow() { setGameFlowView(nullptr); }
    // A copy would clear the process-wide flow when it died, while the original was still in use.
    ScopedGameFlow(const ScopedGameFlow&) = delete;
    ScopedGameFlow& operator=(const ScopedGameFlow&) = delete;
};

class RecordingNotifications : public NotificationLog {
  public:
    void addNotification(const NotificationInfo& info) override { entries.push_back(info); }
    std::vector<NotificationInfo> entries;
};

class RecordingAchievementStories : public AchievementStories {
  public:
    void postOpenGraphAchievement(const std::string& id) override { ids.push_back(id); }
    std::vector<std::string> ids;
};

// A game of its own nature episode (start: air, earth, fire, water), unlocked, with doubles for every
// service.
struct StandaloneGame {
    explicit StandaloneGame(const std::string& name = "nature", const std::string& type = "main") {
        buildNature(episode);
        episode.name = name;
        episode.gameType = type;
        episode.unlockedAtStart = true;
        // The game receives pointers to the members of this struct, so the struct must stay where
        // it was constructed.
        services.files = &files;
        services.host = &host;
        services.settings = &settings;
        services.stories = &stories;
        game = std::make_unique<Game>();
        game->setServices(services);
        game->init(&episode);
        game->saveFileName = "/saves/" + name + ".xml";
        // Comes after init, which supplies the episode, and before saveVersion is set, so that
        // value stands whatever reset does.
        game->reset(0);
        game->saveVersion = 2;
    }

    LogicEpisode episode{"nature"};
    FakeFiles files;
    FakeHost host;
    MemoryGameSettings settings;
    RecordingStories stories;
    GameServices services;
    // Declared last and so destroyed first, while the episode and the services it points to are
    // still alive.
    std::unique_ptr<Game> game;
};

}  // namespace gametest
