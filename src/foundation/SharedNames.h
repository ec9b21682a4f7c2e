#pragma once

#include <array>
#include <string>

// Texts that several modules must spell alike, and timing constants shared between screens.
// They are fixed for the life of the process; event names and configuration keys live with the
// event bus and the configuration store. The texts reach stored files, layouts and peers, so they
// stay exactly as spelled here, misspellings included.

// Element and attribute names of the game save document, in document order. Both the writer and
// the reader of game saves use these.
namespace save_names {
inline constexpr char kSave[] = "Save";
inline constexpr char kElementList[] = "ElementList";
inline constexpr char kAllReactions[] = "AllReactions";
inline constexpr char kLastReactions[] = "LastReactions";
inline constexpr char kActions[] = "Actions";
inline constexpr char kElement[] = "Element";
inline constexpr char kElementName[] = "name";
inline constexpr char kElementGhostTime[] = "ghost_time";
inline constexpr char kElementCount[] = "count";
inline constexpr char kElementInitial[] = "initial";
inline constexpr char kReaction[] = "Reaction";
inline constexpr char kSource[] = "Source";
inline constexpr char kResult[] = "Result";
inline constexpr char kTime[] = "Time";
inline constexpr char kReactionCount[] = "count";
inline constexpr char kRememeber[] = "Rememeber";  // spelled so in every save
inline constexpr char kUnlocked[] = "Unlocked";
inline constexpr char kUnlockedValue[] = "value";
inline constexpr char kCanOpened[] = "CanOpened";
inline constexpr char kCanOpenedValue[] = "value";
}  // namespace save_names

// The "GameType" texts of episodes.
namespace game_types {
inline constexpr char kMain[] = "main";  // also the default
inline constexpr char kQuest[] = "quest";
inline constexpr char kPuzzle[] = "puzzle";
inline constexpr char kBejoined[] = "bejoined";
inline constexpr char kMatchtrix[] = "matchtrix";
}  // namespace game_types

// Names of layouts in the layout registry that code asks for.
namespace screen_names {
inline constexpr char kMainMenu[] = "MainMenu";
inline constexpr char kGroups[] = "Groups";
inline constexpr char kReaction[] = "Reaction";
inline constexpr char kReactionResult[] = "ReactionResult";
inline constexpr char kOptions[] = "Options";
inline constexpr char kPlayMenu[] = "PlayMenu";
inline constexpr char kQuestsMenu[] = "QuestsMenu";
inline constexpr char kPinCode[] = "PinCode";
inline constexpr char kHint1[] = "Hint1";
inline constexpr char kShop[] = "Shop";
inline constexpr char kShopMoney[] = "ShopMoney";
inline constexpr char kArtifactsMenu[] = "ArtifactsMenu";
inline constexpr char kArtifact[] = "Artifact";
inline constexpr char kArtifactDesc[] = "ArtifactDesc";
}  // namespace screen_names

namespace shared_names {
// The radio buttons' event is event_names::kEventRadioButtonChange.
// Posted with the commodity whenever its counters change.
inline constexpr char kCommodityChanged[] = "commodity_cgf_changed";
// Configuration key read by the game flow.
inline constexpr char kInitGameParamsEpisodeName[] = "initgame_params_episode_name";
// Prefix of the configuration keys of the promotion buttons.
inline constexpr char kPromoUniverseEndTimePrefix[] = "promo_universe_end_time_";
inline constexpr char kHintUsed[] = "HINT_USED";
inline constexpr char kArtifactId[] = "artifactID";
// Owner key of the application's music state.
inline constexpr char kMusicOwnerApp[] = "app";
// Default sound of a button.
inline constexpr char kDefaultClickSound[] = "click";
// Name prefix used by the landscape game field.
inline constexpr char kWrongPrefix[] = "wrong_";
// Image name prefix of the keys of the PIN screen.
inline constexpr char kElementImagePrefix[] = "element_";
// Flag answers of the device's queries.
inline constexpr char kTrue[] = "true";
inline constexpr char kFalse[] = "false";
// Results of in-app purchases.
inline constexpr char kInappUserCancelled[] = "inapp_user_cancelled";
inline constexpr char kInappPending[] = "inapp_pending";
inline constexpr char kMana200[] = "mana200";
// Kind and state names of remote notifications.
inline constexpr char kRemoteNotificationBonus[] = "remote_notification_bonus";
inline constexpr char kLaunched[] = "launched";
// Keys of the puzzle mode.
inline constexpr char kFilteredReactions[] = "filteredReactions";
inline constexpr char kMinimumReactions[] = "minimumReactions";
inline constexpr char kDeadEndProgress[] = "deadEndProgress";
// File name of a downloaded cloud-save archive.
inline constexpr char kSaveDownloadedZip[] = "save_downloaded.zip";
inline constexpr char kPricesFile[] = "/prices.xml";
inline constexpr char kLockAchievementPicture[] = "/achievements/lock_achievement.png";
// Message-box layouts of the social-network boxes.
inline constexpr char kMessageBoxConnectFacebook[] = "message_box/message_box_connect_facebook.xml";
inline constexpr char kMessageBoxShareReaction[] = "message_box/message_box_share_reaction.xml";
// Reserved screen name of the navigation controller: returns to the previous screen.
inline constexpr char kCwcBack[] = "CWC_BACK";
// Property of the current game that keeps the picture of the "set_reaction_background" action.
inline constexpr char kReactionBackgroundFilename[] = "REACTION_BACKGROUND_FILENAME";
// Package list, read through the Application's resource path.
inline constexpr char kPackageListFile[] = "data/zentri_alto.xml";
// Resource folder of the languages, and the file of language-code substitutions in it.
inline constexpr char kLocalizationFolder[] = "localization";
inline constexpr char kSubstFile[] = "subst.xml";
// Resource folders of the image sets and of the design sizes.
inline constexpr char kResolutionFolder[] = "resolution";
inline constexpr char kAspectFolder[] = "aspect";
// Group pictures and element frames.
inline constexpr char kGroupsFile[] = "groups/groups.xml";
inline constexpr char kElementsFile[] = "elements/elements.xml";
// The player's copy of the featured-banner list, and the list among the resources.
inline constexpr char kFeatureFile[] = "feature.xml";
inline constexpr char kFeaturedFeatureFile[] = "featured/feature.xml";
inline constexpr char kSoundsFile[] = "sounds/sounds.xml";
inline constexpr char kMusicFile[] = "sounds/music.xml";
inline constexpr char kCommoditiesFile[] = "shop/commodities.xml";

// Keys of the PIN screen.
inline constexpr std::array<const char*, 10> kPinCodeKeys = {"Human", "Air",  "Earth", "Fire", "Life",
                                                             "Metal", "Tree", "Water", "Fish", "Book"};
// Decades shown by the twentieth-century progress screen.
inline constexpr std::array<const char*, 10> kDecades = {"1900s", "1910s", "1920s", "1930s", "1940s",
                                                         "1950s", "1960s", "1970s", "1980s", "1990s"};
// Text keys of the social-network share templates.
inline constexpr std::array<const char*, 5> kSocialTemplates = {
    "SOCIAL_TEMPLATE_0", "SOCIAL_TEMPLATE_1", "SOCIAL_TEMPLATE_2", "SOCIAL_TEMPLATE_3", "SOCIAL_TEMPLATE_4"};

inline constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Paths of the network endpoints; the hosts come from the settings of the online services.
inline constexpr char kServerCommandPath[] = "/zentrialto/stats.php";
inline constexpr char kSocialAppPagePath[] = "/zentri-alto";
}  // namespace shared_names

// Times in milliseconds (double unless noted), grouped by the module that uses them. Where the
// using module derives a time from a single-precision figure, the constant keeps that rounding.
namespace shared_times {
// Toolbar button: highlight time after a release.
inline constexpr double kToolbarButtonTapTime = 300;
// Animated image: default frame duration.
inline constexpr double kAnimatedImageFrameTime = 100;
// Scroll view and encyclopedia screen: ln(0.03), the speed falling to 3 % per second.
inline constexpr float kScrollSpeedDecayLog = -3.5065579f;
// Scroll view: time the slider shows after a scroll; time scale of the arrow's blinking.
inline constexpr double kScrollSliderTime = 500;
inline constexpr double kScrollArrowBlinkScale = 200;
// Groups screens: the shake; the group transitions (0.2 s in single precision).
inline constexpr double kGroupsShakeTime = 500;
inline constexpr double kGroupsTransitionTime = static_cast<double>(0.2f) * 1000;
// Element hint screen "Hint1": its time, and the glow's turn per frame in degrees, in [0, 360).
inline constexpr double kHint1Time = 300;
inline constexpr double kHint1GlowStep = 0.72;
// Landscape game field: 0.2 s and 0.7 s in single precision.
inline constexpr double kLandscapeFieldShortTime = static_cast<double>(0.2f) * 1000;
inline constexpr double kLandscapeFieldLongTime = static_cast<double>(0.7f) * 1000;
// Reaction screen: flight time at full power, and the part that falls away with the power.
inline constexpr double kReactionFlightBaseTime = 1000;
inline constexpr double kReactionFlightPowerTime = 2000;
// Reaction-result screen: the flash.
inline constexpr double kReactionResultFlashTime = 500;
// Landscape reaction-result screen: rainbow fade, light fade, group drop delay and duration.
inline constexpr double kResultLandscapeRainbowTime = 1500;
inline constexpr double kResultLandscapeLightTime = 1000;
inline constexpr double kResultLandscapeDropDelay = 300;
inline constexpr double kResultLandscapeDropTime = 300;
// Portrait reaction-result screen, in the order listed for it; the rays' turn per frame.
inline constexpr std::array<double, 3> kResultPortraitTimes = {1000, 0, 200};
inline constexpr double kResultPortraitRayStep = 0.72;
// Dialog: appear and dismiss animations.
inline constexpr double kDialogAppearTime = 200;
inline constexpr double kDialogDismissTime = 150;
// Undo screen of the puzzles, in the order listed for it.
inline constexpr std::array<double, 3> kPuzzleUndoTimes = {2500, 1000, 1000};
// Quote widget, in the order listed for it.
inline constexpr std::array<double, 4> kQuoteTimes = {500, 500, 600, 500};
// Statistics manager, in the order listed for it.
inline constexpr std::array<double, 2> kStatisticsTimes = {300, 15000};
// Featured banner picture: the waits of three of its phases, each with its animation's duration.
inline constexpr double kFeaturedFirstWait = 2000;
inline constexpr double kFeaturedFirstAnimationTime = 1000;
inline constexpr double kFeaturedSecondWait = 3000;
inline constexpr double kFeaturedSecondAnimationTime = 1000;
inline constexpr double kFeaturedThirdWait = 7000;
inline constexpr double kFeaturedThirdAnimationTime = 1000;
}  // namespace shared_times
