#pragma once

#include <utility>
#include <vector>

#include "ui/effects/EffectorGroup.h"
#include "ui/layouts/Layout.h"

class Game;

// The screens that show how far the player has come in the current game of a quest. All their
// work happens when they are shown: they read the current game and set the widgets their layout
// file names. "objectives" is shown while the game is under way and "complete" once it is done.
// A game with a total of 0 counts as one without progress.

// One button "pos_00" to "pos_09" inside "progress" per decade group "1900s" to "1990s", in the
// state "complete" once every available element of the group is opened.
class Layout20thProgress : public Layout {
  public:
    void refresh() override;
};

// The JImage "arrow" turned from -45 degrees (no progress) to 45 (done), swinging gently while the
// game is under way.
class LayoutAltoVsBrioProgress : public Layout {
  public:
    void refresh() override;
    void update(double& dt) override;
    const EffectorGroup& getEffects() const { return effects_; }

  private:
    EffectorGroup effects_;
};

// Pairs "cross_NN_1" (plain) and "cross_NN_2" (crossed), crossed from the first one in proportion
// to the progress; the first is crossed from the start.
class LayoutPrincessProgress : public Layout {
  public:
    void refresh() override;
    const std::vector<std::pair<Widget*, Widget*>>& getCrosses() const { return crosses_; }

  private:
    std::vector<std::pair<Widget*, Widget*>> crosses_;
};

// The JImages "angel" and "demon" raised above "start_point" by the scores of the Labels
// "number_1" and "number_2" times the step of "count_text", both wobbling.
class LayoutQADProgress : public Layout {
  public:
    void refresh() override;
    void update(double& dt) override;
    const EffectorGroup& getEffects() const { return effects_; }

  private:
    EffectorGroup effects_;
};

// Ten characters, each shown as "<name>_01" until its present elements are all ready and as
// "<name>_02" after; "robot" is hidden while adult content is.
class LayoutSantaProgress : public Layout {
  public:
    void refresh() override;
};

// One marker "pos_NN" inside "progress" while the game runs; once it is finished one of the
// endings "complete_success", "complete_killed" (remembered element "Death") or
// "complete_torture" (remembered element "Torture").
class LayoutSurvivorProgress : public Layout {
  public:
    void refresh() override;
    const std::vector<Widget*>& getMarkers() const { return markers_; }

  private:
    std::vector<Widget*> markers_;
};
