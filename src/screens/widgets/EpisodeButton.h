#pragma once

#include <string>

#include "foundation/EventDispatcher.h"
#include "ui/widgets/Widget.h"

class Game;

// The tile of one game package (named like the widget) in the menus that list them. It takes no
// touches itself; it shows and hides its children by the package's state: locked or unlocked,
// completed or not, the adult flag against the kids-safe option, and the click-me animation on the
// first unlocked, unfinished episode of the main progress line. Follows "e_game_unlocked" from its
// refresh until it is deactivated.
//
// XML: "hide_progress" (1): a completed package hides "unloced_progress".
class EpisodeButton : public Widget, public EventListener {
  public:
    EpisodeButton() = default;
    ~EpisodeButton() override;

    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    void deactivate() override;
    bool onEvent(Event* event) override;

    // Shows and hides the children by the state of the package's game; nothing without a game.
    void updateState();
    // Whether the click-me animation is to point at this package.
    bool shouldClickMe(Game* game) const;

    bool hidesProgress() const { return hideProgress_; }

  private:
    void unsubscribe();

    bool hideProgress_ = true;
};
