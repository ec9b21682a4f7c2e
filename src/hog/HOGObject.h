#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "foundation/ObjectFactory.h"
#include "hog/HOGSerialize.h"

class HOGGame;
class HOGLayer;
class JImage;

// The states of an object. 5 is read from saves like any number and counts as found.
enum HOGObjectState : int32_t { kHOGIdle = 1, kHOGTarget = 2, kHOGFound = 3 };

inline bool isHOGFoundState(int32_t state) {
    return state == kHOGFound || state == 5;
}

// A named thing of a scene with its layers; with a "Clicker" it can be tapped.
class HOGObject : public im::FactoryObject, public IHOGSerialize {
  public:
    HOGObject() = default;
    ~HOGObject() override = default;

    virtual void load(HOGGame* game, const TiXmlElement* element);
    virtual void onAction(int /*value*/) {}
    // Attribute "id" = name, child "State".
    void saveState(TiXmlElement* element) override;
    void loadState(TiXmlElement* element) override;

    // The flight picture, refreshed and activated; null without a fly file. The caller owns it.
    JImage* createFlyImage() const;

    const std::string& getName() const { return name_; }
    bool hasClicker() const { return clicker_; }
    HOGGame* getGame() const { return game_; }
    const std::vector<HOGLayer*>& getLayers() const { return layers_; }
    int32_t getState() const { return state_; }
    void setState(int32_t state) { state_ = state; }
    bool isFound() const { return isHOGFoundState(state_); }
    const std::string& getFlyFile() const { return flyFile_; }

  private:
    std::string name_;
    bool clicker_ = false;
    HOGGame* game_ = nullptr;
    std::vector<HOGLayer*> layers_;
    int32_t state_ = kHOGIdle;
    std::string flyFile_;
};

// A tappable object with what the task board shows of it: a word, a silhouette or a reaction.
class HOGItemObject : public HOGObject {
  public:
    void load(HOGGame* game, const TiXmlElement* element) override;
    // As the object, then "OnBoard".
    void saveState(TiXmlElement* element) override;
    void loadState(TiXmlElement* element) override;

    const std::string& getContoursFile() const { return contoursFile_; }
    const std::string& getWorldText() const { return worldText_; }
    const std::vector<std::string>& getReaction() const { return reaction_; }
    bool hasNoContours() const { return contoursFile_.empty(); }
    bool hasNoReaction() const { return reaction_.empty(); }
    bool isOnBoard() const { return onBoard_; }
    void setOnBoard(bool onBoard) { onBoard_ = onBoard; }

  private:
    std::string contoursFile_;
    std::string worldText_;
    std::vector<std::string> reaction_;
    bool onBoard_ = false;
};

// How a hunt's targets are chosen: how many among how many shown, in which board mode, how often.
class HOGScenario : public IHOGSerialize {
  public:
    static constexpr int32_t kWordMode = 1;
    static constexpr int32_t kContoursMode = 2;
    static constexpr int32_t kReactionMode = 4;
    static constexpr int32_t kAnyMode = 7;

    // Null for a null element.
    static HOGScenario* create(HOGGame* game, const TiXmlElement* element);

    // Attribute "id", child "Complet".
    void saveState(TiXmlElement* element) override;
    void loadState(TiXmlElement* element) override;

    int32_t targetCount() const;
    int32_t shownCount() const;
    // The mode; 7 becomes 1, 2 or 4 (5/12, 5/12, 1/6) drawn from the program's generator.
    int32_t pickMode() const;

    const std::string& getId() const { return id_; }
    bool isComplete() const { return complete_; }
    void setComplete(bool complete) { complete_ = complete; }
    int32_t getObjects() const { return objects_; }
    int32_t getOf() const { return of_; }
    const std::vector<std::string>& getObjectNames() const { return objectNames_; }
    int32_t getMode() const { return mode_; }
    const std::string& getNext() const { return next_; }
    int32_t getRepeat() const { return repeat_; }

  private:
    std::string id_;
    bool complete_ = false;
    int32_t objects_ = -1;
    int32_t of_ = -1;
    HOGGame* game_ = nullptr;
    std::vector<std::string> objectNames_;
    int32_t mode_ = 0;
    std::string next_;
    int32_t repeat_ = 1;
};

// The hunts of one game: the scenario played, its targets and decorations, found and total.
class HOGTask : public EventListener, public IHOGSerialize {
  public:
    explicit HOGTask(HOGGame* game) : game_(game) {}
    ~HOGTask() override = default;

    bool onEvent(Event* /*event*/) override { return false; }
    void saveState(TiXmlElement* element) override;
    void loadState(TiXmlElement* element) override;

    // Starts a hunt when none runs.
    void start();
    void markFound(HOGItemObject* object);
    bool allFound() const;
    void complete();
    void reset();
    void resetStates();

    // The scenario of the next hunt; null without scenarios.
    HOGScenario* chooseScenario();
    std::vector<HOGItemObject*> collectItemObjects() const;
    std::vector<HOGItemObject*> pickTargets(const std::vector<HOGItemObject*>& all, int32_t count) const;

    bool isActive() const { return active_; }
    int32_t getMode() const { return mode_; }
    const std::vector<HOGItemObject*>& getTargets() const { return targets_; }
    const std::vector<HOGItemObject*>& getDecorations() const { return decorations_; }
    const std::vector<HOGItemObject*>& getAll() const { return all_; }
    int32_t getFound() const { return found_; }
    int32_t getTotal() const { return total_; }
    HOGScenario* getScenario() const { return scenario_; }
    const std::string& getScenarioId() const { return scenarioId_; }
    int32_t getHuntsDone() const { return huntsDone_; }

  private:
    void chooseTargets();
    std::vector<HOGItemObject*> loadItems(const TiXmlElement* list) const;

    HOGScenario* scenario_ = nullptr;
    std::string scenarioId_;
    int32_t huntsDone_ = 0;
    std::vector<HOGItemObject*> all_;
    std::vector<HOGItemObject*> targets_;
    std::vector<HOGItemObject*> decorations_;
    int32_t found_ = 0;
    int32_t total_ = 0;
    int32_t mode_ = 0;
    HOGGame* game_ = nullptr;
    bool active_ = false;
};

// Fisher-Yates with the program's 15-bit generator (widened for longer lists).
template <class T>
void shuffleHOG(std::vector<T>& items);
int hogRandomBelow(size_t bound);

template <class T>
void shuffleHOG(std::vector<T>& items) {
    for (size_t i = 1; i < items.size(); ++i) {
        const size_t j = static_cast<size_t>(hogRandomBelow(i + 1));
        std::swap(items[i], items[j]);
    }
}
