#pragma once

#include <array>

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
}  // namespace game_names
