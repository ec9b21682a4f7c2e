#pragma once

#include <array>
#include <cstddef>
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

    static constexpr std::array<const char*, 10> kDecades = {"1900s", "1910s", "1920s", "1930s", "1940s",
                                                             "1950s", "1960s", "1970s", "1980s", "1990s"};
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

    // A character's widgets' base name and the present elements it waits for.
    struct Character {
        std::array<const char*, 5> presents;
        size_t count;
        const char* name;
    };
    static constexpr std::array<Character, 10> kCharacters = {{
        {{"Brains present"}, 1, "zombie"},
        {{"Gold present"}, 1, "dragon"},
        {{"Sunglasses present"}, 1, "drakula"},
        {{"Sacrifice present"}, 1, "cthulhu"},
        {{"Death star present"}, 1, "emperor"},
        {{"Rum present", "Absinthe present", "Beer present", "Tequila present", "Vodka present"}, 5, "robot"},
        {{"Philosophers stone present"}, 1, "pellar"},
        {{"Crystall ball present"}, 1, "quimby"},
        {{"Guitar present"}, 1, "torvin"},
        {{"Joker present"}, 1, "hero"},
    }};
};

// One marker "pos_NN" inside "progress" while the game runs; once it is finished one of the
// endings "complete_success", "complete_killed" (remembered element "Death") or
// "complete_torture" (remembered element "Torture").
class LayoutSurvivorProgress : public Layout {
  public:
    void refresh() override;

    // The remembered elements of the two endings other than success.
    static constexpr char kKilledElement[] = "Death";
    static constexpr char kTortureElement[] = "Torture";
    const std::vector<Widget*>& getMarkers() const { return markers_; }

  private:
    std::vector<Widget*> markers_;
};
