#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "foundation/IReload.h"
#include "foundation/Singleton.h"
#include "planet/MissionNames.h"
#include "planet/PlanetTargetSearchEngine.h"
#include "ui/dialogs/Dialog.h"

class JsonDocument;
class MissionHost;
class TiXmlElement;

// A mission's reward pack: its name and its JSON text.
struct PlanetBonus {
    std::string name;
    std::string json;
};

// The reward of a mission made at reaction number n (n > 0): 10 + 2k mana with k = n / 6, and two
// "hint1" more when k is a positive multiple of 5 (an "extra" pack).
PlanetBonus planetBonusFor(uint32_t reactionNumber, const std::string& id);
// Registers that pack with the host and answers its name.
std::string makePlanetBonusJson(uint32_t reactionNumber, const std::string& id);

// One mission: make the element `id` in the main game.
class PlanetMission {
  public:
    using Handler = std::function<void(PlanetMission&)>;
    using BoxHandler = std::function<void(Dialog*, DialogTag, PlanetMission&)>;

    PlanetMission(const std::string& missionId, uint32_t number, const JsonDocument* info);
    virtual ~PlanetMission();
    // Attributes "id", "complete", "reaction_number" and the child "LastShowTime".
    virtual void save(TiXmlElement* element) const;
    virtual void load(const TiXmlElement* element);
    // Names and registers the reward pack when the reaction number is above 0.
    void updateBonus();

    std::string id;
    bool complete = false;
    std::string bonusName;
    uint32_t reactionNumber = 0;
    // 0: never shown in a slot.
    uint32_t lastShowTime = 0;
    const JsonDocument* missionInfo = nullptr;
    Handler congratulationHandler;
    BoxHandler openHandler;
    BoxHandler resultHandler;
};

// The missions: made while the player reacts in the main game (after the second reaction, at most
// one per block of six counted reactions while some are open, at most four open), completed when
// their element opens, kept in "mission_save.xml". Main thread. Saves only when asked or when the
// missions change; the destructor writes nothing.
class PlanetMissionMng : public Singleton<PlanetMissionMng>, public IReload {
  public:
    using Missions = std::list<std::unique_ptr<PlanetMission>>;
    static constexpr const char* kSaveFile = "mission_save.xml";
    static constexpr const char* kInfoFile = mission_names::kInfoFile;

    // Null: the plugged host. Reads the mission info, then the save.
    explicit PlanetMissionMng(MissionHost* host = nullptr);
    virtual ~PlanetMissionMng();
    void reload() override {}

    void onMainGameReaction();
    void checkCompletions();
    bool canCreateMission() const;
    void createMissions();
    // Null for an empty name.
    PlanetMission* createMission(const std::string& name, bool counted);
    PlanetMission* getMission(const std::string& id) const;
    void removeMission(const std::string& id);
    // The first complete mission, the next one to congratulate.
    PlanetMission* getActiveMission() const;
    int countNewMissions() const;
    int countIncomplete() const;

    void reset();
    void save();
    void load();

    std::string saveText() const;
    // False, changing nothing, when the text is no missions' save.
    bool loadText(const std::string& text);

    const Missions& missions() const { return missions_; }
    int getMissionCreatedNumber() const { return missionCreatedNumber_; }
    int getMissionCount() const { return missionCount_; }
    int getReactionCount() const { return reactionCount_; }
    bool isEnabled() const { return enabled_; }
    const JsonDocument* getMissionInfo() const { return missionInfo_.get(); }
    PlanetTargetSearchEngine& searchEngine() { return searchEngine_; }
    MissionHost& host() const { return host_; }

    static constexpr int kReactionsPerBlock = 6;
    static constexpr int kMaxOpenMissions = 4;

  private:
    MissionHost& host_;
    Missions missions_;
    int missionCreatedNumber_ = 0;
    int missionCount_ = 0;
    bool enabled_ = false;
    PlanetTargetSearchEngine searchEngine_;
    int reactionCount_ = 0;
    std::unique_ptr<JsonDocument> missionInfo_;
};
