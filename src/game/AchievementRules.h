#pragma once

#include <array>
#include <cstddef>
#include <utility>

// The ids, packages and element names of the title's achievement rules, read by the checker of the
// game and by the data checker, which works out that the sample data can earn each of them.
namespace achievement_rules {

// Quests and the achievement their completion gives.
inline constexpr std::array<std::pair<const char*, const char*>, 5> kQuestAchievements{{
    {"quest_1", "740512"},
    {"quest_2", "605862"},
    {"quest_3", "844452"},
    {"quest_20th", "610000"},
    {"quest_lost", "610001"},
}};

// The main games in order, and the achievement the completion of each gives.
inline constexpr std::array<const char*, 4> kMainGames{"main_game_1", "main_game_2", "main_game_3",
                                                       "main_game_4"};
inline constexpr std::array<const char*, 4> kMainGameCompleted{"605772", "605782", "605792", "605802"};
// The first main game completed with fewer than kFewHints hints, and the fourth with fewer than
// kFewHintsInAll over all four.
inline constexpr char kFirstGameUnaided[] = "605822";
inline constexpr int kFewHints = 2;
inline constexpr char kAllGamesUnaided[] = "605942";
inline constexpr int kFewHintsInAll = 3;

inline constexpr char kReviewer[] = "Reviewer";
inline constexpr char kReview[] = "605992";
inline constexpr char kFanClubMember[] = "Fan Club Member";
inline constexpr char kFanClub[] = "605962";
// An element combined with itself.
inline constexpr char kSelfReaction[] = "605892";
// The first result of a reaction obtained for the kHatTrickCount-th time.
inline constexpr char kHatTrick[] = "605872";
inline constexpr int kHatTrickCount = 3;
// At least kFirstStepsCount elements, at least kWideShelvesCount groups open in the current game.
inline constexpr char kFirstSteps[] = "605732";
inline constexpr size_t kFirstStepsCount = 6;
inline constexpr char kWideShelves[] = "605742";
inline constexpr size_t kWideShelvesCount = 10;
// An element open in a main game, and the achievement it gives.
inline constexpr std::array<std::pair<const char*, const char*>, 3> kMainGameElements{{
    {"Life", "605752"},
    {"Human", "605762"},
    {"Games", "605812"},
}};
// Every one of these open at once in the current game.
inline constexpr char kBar[] = "605852";
inline constexpr std::array<const char*, 7> kBarDrinks{"White russian", "Tequila", "Rum",  "Absinthe",
                                                       "B52",           "Beer",    "Vodka"};
// Every one of these open at once in the package kDarkGame.
inline constexpr char kDark[] = "605832";
inline constexpr char kDarkGame[] = "main_game_4";
inline constexpr std::array<const char*, 3> kDarkElements{"Chaos", "Death", "Darkness"};
// kDiscoveriesInARow discoveries without a failed reaction between them.
inline constexpr char kDiscoverer[] = "701332";
inline constexpr unsigned kDiscoveriesInARow = 5;
// Stepping into a package completes this prefix and the package's name; these are announced every
// time they are completed.
inline constexpr char kStepPrefix[] = "go_to_";
inline constexpr std::array<const char*, 3> kRepeatable{"go_to_main_game_2", "go_to_main_game_3",
                                                        "go_to_main_game_4"};

}  // namespace achievement_rules
