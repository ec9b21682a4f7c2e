#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/Game.h"
#include "ui/effects/EffectorGroup.h"
#include "ui/layouts/Layout.h"

class JsonNode;

// The screen after a reaction: takes the reaction's description from the message board, keeps
// its results, sets up the share, article and promotion buttons, counts the new elements, flashes,
// plays the sounds, posts the events and answers the screen's commands. The aspects present the
// results and animate them.
//
// Children (whole subtree): "groups" and "elements" (without either the description is not read),
// Label "power", QuoteWidget "quote", "new_element", "new_elements", "share_container",
// "googleplus_button", "twitter_button", "facebook_button", "winshare_button", "promo_button", "wiki".
class LayoutReactionResult : public Layout {
  public:
    // A presented result: the game's element and the description's "new" flag.
    struct ResultElementEntry {
        Game::ElementInfo* element = nullptr;
        bool isNew = false;
    };

    static constexpr char kResultMessage[] = "REACTION_RESULT";
    static constexpr char kReturnLayout[] = "Groups";

    ~LayoutReactionResult() override;

    // Reads the description and shows it, each time the screen becomes current.
    void refresh() override;
    // The game's screen is where the game resumes.
    void onFocusLost() override;
    // Shows the next result first when the game asked for this screen again on leaving.
    void update(double& dt) override;
    // "share", "wiki", "promo" and "back".
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    // The widget tree with the effects drawn over the "background" child (first, when there is
    // none) and under the rest: the flash lights the screen behind the results, which stay readable
    // from the first frame.
    void draw() override;

    const std::string& getFirstResultName() const { return firstResultName_; }
    const std::map<std::string, bool>& getShownResults() const { return shownResults_; }
    const std::vector<ResultElementEntry>& getResults() const { return results_; }
    Game* getGame() const { return game_; }
    unsigned getNewCount() const { return newCount_; }
    bool isLeaving() const { return leaving_; }
    const EffectorGroup& getEffects() const { return effects_; }

  protected:
    // Lays the results out in the two containers; game may be null.
    virtual void presentResults(Game* game, Widget* groups, Widget* elements) = 0;
    virtual void setupButtons(const JsonNode& message);
    // Asks the Application for the game's screen with the same parameters; true.
    virtual bool close(const std::vector<std::string>& params);
    // A new element picture of the record; the caller adds it to a parent.
    virtual Widget* createElementPicture(const Game::ElementInfo* element) = 0;

    // Shows the screen anew when the game asked for it again as it was left; true when it did, and
    // the frame's update is then done.
    bool reshowIfAsked();
    // Shows or hides the named widget of the tree when there is one.
    void showChild(const std::string& name, bool visible);
    // Switches the "status_bar" panes to the game's type, when both exist.
    void switchStatusBar(Game* game);

    EffectorGroup effects_;

  private:
    void readResults(const JsonNode& message);
    void checkCrossPromotion(const Game::ElementInfo& element);
    void startFlashAndHeadings();
    void playResultSounds(bool anyNew);
    bool showShareBox(const std::vector<std::string>& params);
    void openArticle();
    void openPromotion();

    std::string firstResultName_;
    std::map<std::string, bool> shownResults_;
    std::vector<ResultElementEntry> results_;
    Game* game_ = nullptr;
    unsigned newCount_ = 0;
    bool leaving_ = false;
    // Back handed over to the screen's way to the planet, which ends with "close".
    bool planetPath_ = false;
    // The game asked for this screen again as it was left: shown anew at the next frame.
    bool reshow_ = false;
};

// The two characters after the first ":" at or after "promo" in the tags; empty when the tags hold
// no "promo" or no ":" after it.
std::string crossPromoCode(const std::string& tags);
