#pragma once

#include <array>

// Sound and voice names and text keys the game screens use; the data checker holds them against the
// sound lists and the languages.
namespace screen_sounds {
inline constexpr char kGroupOpen[] = "group_open";
inline constexpr char kGroupClose[] = "group_close";
inline constexpr char kElementClick[] = "element_click";
inline constexpr char kWrongClick[] = "wrong_click";
inline constexpr char kFlight[] = "flight";
inline constexpr char kNewElement[] = "new_element";  // a sound and a voice
inline constexpr char kOldElement[] = "old_element";
// Nothing to hint.
inline constexpr char kNo[] = "no";
inline constexpr char kAlphabetTab[] = "select_alphabetical_tab";
// Followed by "0" or "1".
inline constexpr char kAlphabetSlidePrefix[] = "encyclopedia_sorting_slide_";
inline constexpr char kAlphabetSlide0[] = "encyclopedia_sorting_slide_0";
inline constexpr char kAlphabetSlide1[] = "encyclopedia_sorting_slide_1";

// Voices.
inline constexpr char kMissVoice[] = "miss";
inline constexpr char kThanksVoice[] = "alto_thanks";

inline constexpr std::array<const char*, 11> kSounds = {
    kGroupOpen,  kGroupClose, kElementClick, kWrongClick,     kFlight,        kNewElement,
    kOldElement, kNo,         kAlphabetTab,  kAlphabetSlide0, kAlphabetSlide1};
inline constexpr std::array<const char*, 3> kVoices = {kMissVoice, kNewElement, kThanksVoice};
}  // namespace screen_sounds

namespace screen_texts {
// The name under a locked element.
inline constexpr char kLocked[] = "LOCKED";
// Filled with the reaction's power.
inline constexpr char kReactionPower[] = "REACTION_POWER";
// Filled with the element's name.
inline constexpr char kGhostElementBuy[] = "MESSAGEBOX_GHOST_ELEMENT_BUY";
// No hint to give, in a puzzle and elsewhere.
inline constexpr char kHintPuzzleDeadEnd[] = "HINT_PUZZLE_DEADEND";
inline constexpr char kHintNoElements[] = "HINT_NO_ELEMENTS_CANT_DO";
// The status bar's text of a puzzle's target, filled with the target's name.
inline constexpr char kPuzzleTarget[] = "PUZ_TARGET_MSG";
inline constexpr char kYes[] = "MESSAGEBOX_YES";
inline constexpr char kNo[] = "MESSAGEBOX_NO";
inline constexpr char kDismiss[] = "DISMISS";

inline constexpr std::array<const char*, 9> kTextKeys = {kLocked,         kReactionPower, kGhostElementBuy,
                                                         kHintPuzzleDeadEnd, kHintNoElements, kPuzzleTarget,
                                                         kYes,            kNo,            kDismiss};
}  // namespace screen_texts

// Texts of the artifacts menu and the artifact screen.
namespace artifact_texts {
inline constexpr char kCount[] = "ARTIFACTS_COUNT";  // filled with the assembled and the available
inline constexpr char kStateLocked[] = "ARTIFACTS_STATE_LOCKED";  // filled with the game's name
inline constexpr char kStateAvailable[] = "ARTIFACTS_STATE_AVAILABLE";
inline constexpr char kStateOpened[] = "ARTIFACTS_STATE_OPENED";
inline constexpr char kAssembled[] = "ARTIFACT_ASSEMBLED";
inline constexpr char kWrong[] = "ARTIFACT_WRONG";
inline constexpr char kHintNothing[] = "ARTIFACT_HINT_NOTHING";
inline constexpr char kHintsInShop[] = "ARTIFACT_HINTS_IN_SHOP";
inline constexpr char kOk[] = "MESSAGEBOX_OK";

inline constexpr std::array<const char*, 9> kTextKeys = {
    kCount, kStateLocked, kStateAvailable, kStateOpened, kAssembled, kWrong, kHintNothing, kHintsInShop, kOk};
}  // namespace artifact_texts
