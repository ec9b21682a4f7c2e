#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/IZentriGame.h"
#include "foundation/EventDispatcher.h"
#include "foundation/IReload.h"
#include "foundation/SchedulerTime.h"
#include "app/CheatCodes.h"
#include "ui/dialogs/Dialog.h"

class Config;
class JMessageBox;
class HiddenObjectUnlockOffer;

// What the title controller takes of the running program. The default one is the Application.
class TitleShell {
  public:
    virtual ~TitleShell() = default;
    virtual Config* config() = 0;
    // Whether a game is current and it is a main game.
    virtual bool isMainGameCurrent() = 0;
    // The number of opened main-game elements.
    virtual uint32_t openedMainElements() = 0;
    virtual SchedulerTime* timers() = 0;
    // The queue keeps the box and deletes it once it is done with it.
    virtual void postOwnedMessageBox(std::unique_ptr<JMessageBox> box) = 0;
    virtual void showMessageBoxFromLayout(const std::string& layout, DialogDelegate* delegate, DialogTag tag,
                                          const std::string& message, const std::string& first,
                                          const std::string& second) = 0;
    // Takes a text off the message board (empty when there is none).
    virtual std::string popMessage(const std::string& name) = 0;
    // The name of the current screen when a screen is loaded under it, else empty.
    virtual std::string currentLayoutName() = 0;
    // The debug codes' table; null when there is none.
    virtual CheatCodes* cheatCodes() { return nullptr; }
};

// The shell of the running Application (gApplication); its answers are "none" without one.
TitleShell& applicationTitleShell();

// Whether the list of "config_when_suggest_rate_and_review" names the count: a JSON list (the
// lenient reader takes "{20, 60, 120}" too) whose children count by their whole value, floats
// truncated toward zero, anything else as 0. A text that does not parse names nothing.
bool rateListNames(const std::string& list, uint32_t count);

// The title controller of this title: it wires the hidden-object and planet modes, their
// tutorials and missions into the program and suggests rating the game.
class ZentriAlto : public IZentriGame, public EventListener, public TimerListener, public IReload {
  public:
    static constexpr const char* kFirstHiddenGame = "hog_game_1";
    static constexpr const char* kRateListKey = "config_when_suggest_rate_and_review";
    static constexpr const char* kRateWantedKey = "config_should_suggest_rate_and_review";
    static constexpr const char* kFirstStartKey = "hog_first_start";
    static constexpr const char* kCongratulationLayout =
        "/message_box/message_box_mission_congratulation.xml";
    // The tag of the congratulation box.
    static constexpr DialogTag kMissionTag = 3;
    // The timer's interval: 1/30 s.
    static constexpr float kTimerSeconds = 1.0f / 30.0f;

    ZentriAlto();
    ~ZentriAlto() override;
    ZentriAlto(const ZentriAlto&) = delete;
    ZentriAlto& operator=(const ZentriAlto&) = delete;

    // Tests hand their own shell before init; not owned.
    void setShell(TitleShell* shell) { shell_ = shell; }

    void init() override;
    void shutdown() override;
    void onScheduleNotifications() override {}
    void onProfileActivated() override;
    bool hasPlanetNews() override;

    bool onEvent(Event* event) override;
    void onTimer(double* firedAt) override;
    void reload() override;

    uint32_t getLastRateCount() const { return lastRateCount_; }
    HiddenObjectUnlockOffer* getUnlockOffer() const { return hogUnlockOffer_.get(); }

    // The first-start missions of the first hidden-object game, and their completion handler.
    void startHiddenObjectMissions();
    void attachHiddenObjectMissions();
    // The completion handler of those missions; `first` is the controller.
    static void onHiddenObjectMissionDone(const std::string& missionId, void* first, void* second);

  private:
    void onElementReaction();
    void suggestRating();
    void missionDone(const std::string& missionId);

    TitleShell* shell_;
    uint32_t lastRateCount_ = 0;
    std::unique_ptr<HiddenObjectUnlockOffer> hogUnlockOffer_;
    bool shutDown_ = false;
};

// Answers the congratulation box of a mission: takes the mission's id off the message board
// ("mission_id"), removes that mission and saves the missions.
class HOGMissDelegate : public DialogDelegate {
  public:
    static HOGMissDelegate& instance();
    void onDialogShow(Dialog* dialog, DialogTag tag) override;
    void onDialogResult(Dialog* dialog, DialogTag tag) override;
    // The shell whose message board it reads.
    void setShell(TitleShell* shell) { shell_ = shell; }
    // Falls back to the Application's shell when that shell goes away.
    void forgetShell(const TitleShell* shell) {
        if (shell_ == shell) shell_ = nullptr;
    }

  private:
    TitleShell* shell_ = nullptr;
};
