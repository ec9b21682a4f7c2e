#pragma once

#include <array>
#include <cctype>
#include <string>

// Sound names and text keys the game flow uses; the data checker holds them against the sound lists
// and the languages.
namespace game_names {
// Played when a hint is used.
inline constexpr char kHintSound[] = "hint";

inline constexpr char kEnoughMana[] = "ENOUGH_MANA";
inline constexpr char kShopNoMana[] = "SHOP_NO_MANA";
inline constexpr char kSwitchedToEpisode[] = "SWITCHED_TO_EPISODE";
inline constexpr char kYes[] = "MESSAGEBOX_YES";
inline constexpr char kCancel[] = "MESSAGEBOX_CANCEL";
inline constexpr char kContinue[] = "MESSAGEBOX_CONTINUE";

// Episode properties whose values are text keys: the episode's name and its unlock message.
inline constexpr char kGameNameProperty[] = "gameName";
inline constexpr char kUnlockMessageProperty[] = "unlockNotificationMsg";
inline constexpr std::array<const char*, 2> kTextKeyProperties = {kGameNameProperty, kUnlockMessageProperty};

inline constexpr std::array<const char*, 1> kSounds = {kHintSound};
inline constexpr std::array<const char*, 6> kTextKeys = {kEnoughMana, kShopNoMana, kSwitchedToEpisode,
                                                         kYes,        kCancel,     kContinue};

// The text key of a package's title where the menus name it: "EPISODE_" and the package name in
// capitals.
inline std::string episodeTitleKey(const std::string& package) {
    std::string key = "EPISODE_" + package;
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}
}  // namespace game_names
