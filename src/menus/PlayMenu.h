#pragma once

#include <string>
#include <vector>

#include "menus/LayoutCustomChangeWidget.h"
#include "ui/layouts/Layout.h"

class GameFlow;

// The packages the play menu offers: every unlocked one and every locked one offered for mana (its
// tile's "locked" button posts "quest_unlock"), the main games first in the order of their
// progress chains, then the others (quests, puzzles, mini-games) in chain order.
std::vector<std::string> playMenuPackages(const GameFlow& flow);
// Whether the package's episode is of the main game.
bool isMainGamePackage(const GameFlow& flow, const std::string& package);

// Makes the episode tiles of a play menu: one EpisodeButton per package, named by the package and
// loaded from the tile file, laid out in rows; its "play" button sends "play_episode" with the
// package and its "title" text shows "EPISODE_" and the package name in capitals.
class EpisodeTiles {
  public:
    // "episode_tile" (the tile's layout file), "tile_columns", "tile_width", "tile_height", "tile_gap".
    void load(const TiXmlElement* element);
    // Replaces the tiles of container by one for each package; a ScrollView container scrolls
    // the rows it cannot show.
    void fill(Widget* container, const std::vector<std::string>& packages) const;

    const std::string& getTileFile() const { return tileFile_; }

  private:
    std::string tileFile_;
    int columns_ = 3;
    float width_ = 300.0f;
    float height_ = 120.0f;
    float gap_ = 20.0f;
};

// The play menu of the portrait screens: the tiles of the main games in "episodes" and of the other
// packages in "modes" (all in "episodes" when there is no "modes").
class PlayMenu : public Layout {
  public:
    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;

  private:
    EpisodeTiles tiles_;
};

// The play menu of the landscape screens: a page "main" with the main games' tiles in "episodes"
// and a page "more" with the other packages' in "modes", switched by its own controller. The
// button "tab_<page>" of the page shown shows its child "mark"; the other tabs hide theirs.
class PlayMenuLandscape : public LayoutCustomChangeWidget {
  public:
    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;

  protected:
    void pageChanged(const std::string& name) override;

  private:
    void markTab(const std::string& page);

    EpisodeTiles tiles_;
};
