#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/CommandDispatcher.h"
#include "foundation/EventDispatcher.h"
#include "ui/widgets/Widget.h"

class Game;
class JsonDocument;
class Label;

// The whole percentage of done out of total; 0 when total is 0 (no progress, never a division).
uint32_t progressPercent(uint32_t done, uint32_t total);

// The completion percentage of one named game in its child Label "value"; hidden while that game
// is locked and, with "hide" (default 1), once it is completed.
// XML: "game" (package name), "hide".
class GameProgressWidget : public Widget {
  public:
    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;

    const std::string& getGameName() const { return gameName_; }
    bool hidesWhenComplete() const { return hideWhenComplete_; }

  private:
    void show();

    Label* valueLabel_ = nullptr;
    Game* game_ = nullptr;
    std::string gameName_;
    bool hideWhenComplete_ = true;
};

// Moves the player on from the current game: shows the child named by the property "base"
// (default "hints") while the game is under way and the one named by "next" (default
// "next_episide") once it is completed. The command "next" to the handler "next_episode", or the
// event "e_next_episode", plays the next package, or at the end of the chain leaves: to "GameOver"
// after the main game, back from the current screen after any other.
class NextEpisodeWidget : public Widget, public CommandHandler, public EventListener {
  public:
    ~NextEpisodeWidget() override;

    void refresh() override;
    void unloadResources() override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    bool onEvent(Event* event) override;

  private:
    void updatePanels();
    void goOn();
};

// One or two numbers from the JSON event "catch" ({"value": [a, b], "playAni": ...}) in its child
// Label "value", through the format "alias" (a text or a text key; default "%d/%d" with "two",
// else "%d"); posts "send" with the text list ["play"] when the numbers arrive with playAni true,
// absent or null.
class ScoreWidget : public Widget, public EventListener {
  public:
    ~ScoreWidget() override;

    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    void unloadResources() override;
    bool onEvent(Event* event) override;

    const std::string& getFormat() const { return format_; }

  private:
    void apply(const JsonDocument* document);

    std::string catchEvent_;
    std::string sendEvent_;
    std::string format_;
    Label* valueLabel_ = nullptr;
};
