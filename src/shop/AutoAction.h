#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Commodities;
class Config;
class InAppManager;
class JsonDocument;

// What the actions take of the running program. Missing parts do nothing.
struct AutoActionServices {
    Config* config = nullptr;
    Commodities* goods = nullptr;
    // The run's purchase manager; null while there is none.
    std::function<InAppManager*()> inApp;
    // Calendar seconds of the running frame.
    std::function<int64_t()> clock;
    std::function<bool(const std::string& path, std::string& text)> readSave;
    std::function<bool(const std::string& path, const std::string& text)> writeSave;
    // Posts "e_update_inapp_widget" with the actions as sender.
    std::function<void()> postChanged;
};

// Follows a purchase with a timed offer: another product (from the "auto_action_info" table, or by
// default the next mana pack of the product list) carries the extra mana pack "<id>_auto" for
// "auto_action_timeout" seconds. The actions live in "auto_action.xml"; each registers its pack in
// the goods registry while its window holds. Main thread only: the purchase manager reports
// purchases from its update.
class AutoAction {
  public:
    static constexpr char kSaveFile[] = "auto_action.xml";

    class ActionData {
      public:
        virtual ~ActionData() = default;
        int64_t StartTime = 0;
        std::string id;
        std::string infoID;
        std::string Bonus;
        int64_t getEndTime(const Config* config) const;
        std::string getBonusPackName() const { return id + "_auto"; }
    };

    explicit AutoAction(AutoActionServices services);
    virtual ~AutoAction();
    AutoAction(const AutoAction&) = delete;
    AutoAction& operator=(const AutoAction&) = delete;

    // Per frame: drops the actions whose window is over, with their packs.
    void update();
    void onProductPurchased(const std::string& storeId);
    const ActionData* findAction(const std::string& storeId) const;
    // The store id that gets the action after that purchase; empty for none.
    std::string actionProductFor(const std::string& storeId) const;
    void startAction(const std::string& storeId);

    // Seconds until the earliest end of a product's bonus (the actions' packs among them), else of
    // "social_net_action_ends_at_time" while it lies ahead; 0 when there is neither.
    static int64_t getActionTimeLeft(const InAppManager* manager, const Config* config, int64_t now);
    int64_t getActionTimeLeft() const;

    void save();
    void load();
    const std::vector<std::unique_ptr<ActionData>>& actions() const { return actions_; }
    uint64_t getEarliestEnd() const { return earliestEnd_; }

    static std::string writeSave(const std::vector<std::unique_ptr<ActionData>>& actions);
    static void readSave(const std::string& text, std::vector<std::unique_ptr<ActionData>>& actions);

  private:
    // Fills the action's configuration key and bonus by the rule for its store id.
    void applyRule(ActionData& action) const;
    bool enabled() const;
    int64_t now() const;
    int64_t timeout() const;
    bool holds(const ActionData& action, int64_t t) const;
    void recomputeEarliestEnd();
    void changed();

    AutoActionServices services_;
    std::vector<std::unique_ptr<ActionData>> actions_;
    std::unique_ptr<JsonDocument> actionMap_;
    uint64_t earliestEnd_ = 0;
};
