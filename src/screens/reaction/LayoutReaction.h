#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "ui/effects/EffectorGroup.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/Widget.h"

class Effector;
class JsonDocument;
class Label;

// One result of the reaction being shown.
struct ReactionResultEntry {
    std::string name;
    bool isNew = false;
};

// The "power" label of the reaction screen and the numbers it has shown.
struct PowerLabelState {
    Label* label = nullptr;
    std::string format;
    unsigned cost = 0;
    double flightTime = 0.0;
    unsigned shownValue = 255;
    int startValue = 0;
};

// The short animation between a successful reaction and its result. It takes the reaction text
// from the message board ("REACTION_ELEMENTS"), runs its effects for the flight time (and the
// spread of several results), and then, or at once on a touch release, the back key or "skip",
// hands the same text on under "REACTION_RESULT" and switches to "ReactionResult", exactly once
// per showing. Subclasses supply the flight of the pictures.
class BaseLayoutReaction : public Layout {
  public:
    BaseLayoutReaction();
    ~BaseLayoutReaction() override;

    // Starts the showing: reads the board, starts every effect, sets up the labels.
    void refresh() override;
    // Deletes the pictures made for this showing and every effect.
    void unloadResources() override;
    // Any release ends the screen.
    void touchUp(const ofPoint& p) override;
    void onFocusLost() override;
    void onBackKey() override;
    void update(double& dt) override;
    // "initialize" leaves for "Groups", "skip" ends the screen; always false.
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;

    virtual void setupPowerLabel();
    virtual void playReactionAnimation(const JsonDocument& document) = 0;
    virtual void startCenterEffects();
    virtual void updatePentagramPicture();
    virtual std::string getGameName() const { return gameName_; }
    virtual double getFlightTime() const { return flightTime_; }
    virtual void addPicture(Widget* picture);
    virtual void addTaggedEffect(const std::string& tag, Effector* effect, bool owned);
    virtual void addEffect(Effector* effect, bool owned);
    virtual const std::vector<ReactionResultEntry>& getResults() const { return results_; }

    // Posts the reaction text under "REACTION_RESULT" and asks for "ReactionResult", unless that
    // was done already for this showing.
    void finishReaction();

    // The screen shown after a focus loss.
    static std::string getReturnLayoutName();

    double getElapsed() const { return elapsed_; }
    uint8_t getCost() const { return cost_; }
    bool isFinished() const { return finished_; }
    const std::string& getReactionText() const { return reactionText_; }
    const EffectorGroup& getEffects() const { return effects_; }
    const PowerLabelState& getPowerLabel() const { return powerLabel_; }

  protected:
    // The position of "center"; the origin without it.
    ofPoint centerPoint();

  private:
    void showPower(unsigned value);
    void followPicture(const char* particles, const char* picture);

    double elapsed_ = 0.0;
    double flightTime_ = 0.0;
    std::vector<ReactionResultEntry> results_;
    std::vector<WidgetRef> pictures_;
    uint8_t cost_ = 0;
    EffectorGroup effects_;
    std::string reactionText_;
    std::mutex finishLock_;
    bool finished_ = false;
    std::string gameName_;
    PowerLabelState powerLabel_;
};

// The reaction screen: the source pictures fly along curves from their places on the previous
// screen into the centre, where the result pictures then appear.
class LayoutReaction : public BaseLayoutReaction {
  public:
    void playReactionAnimation(const JsonDocument& document) override;
};
