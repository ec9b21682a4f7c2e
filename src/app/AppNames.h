/*
 * Gives each text key a named constant and gathers them all in kTextKeys, so that a checker can
 * walk the keys without knowing their names. The constants hold keys, not the words on the screen,
 * so their spelling has to match the language data exactly. A new key takes two edits: the
 * constant itself and its entry in the array, with the array's size raised to match.
 */
#pragma once

#include <array>

// Text keys the application, its commands and the profile screens show; the data checker holds
// them against the languages.
namespace app_texts {
// Shown by Application::saveConfigIfChanged when a row of failed saves reaches its limit, and only
// if the game has started; before that the log and stderr alone tell of it.
inline constexpr char kSettingsNotSaved[] = "MESSAGEBOX_SETTINGS_NOT_SAVED";
// Shown once by Application::update, after warnProgressNotKept was given a folder name that is not
// empty. The key is passed as it stands, with no folder filled in.
inline constexpr char kProgressNotKept[] = "MESSAGEBOX_PROGRESS_NOT_KEPT";
// "%s": the folder the progress cannot be saved to.
inline constexpr char kProgressNotSaved[] = "MESSAGEBOX_PROGRESS_NOT_SAVED";
// Also the first of its numbered variants, of which one is picked at random.
inline constexpr char kExitGame[] = "MESSAGEBOX_EXIT_GAME";
// Passed as the only button text it lands on the middle button, since fillMessageBox chooses that
// form when the second text is empty.
inline constexpr char kOk[] = "MESSAGEBOX_OK";
// The exit question passes this key first, which makes it the left button, and JMessageBox::kLeft
// is the result that quits the game. The order of the two in that call matters.
inline constexpr char kYes[] = "MESSAGEBOX_YES";
inline constexpr char kNo[] = "MESSAGEBOX_NO";
inline constexpr char kApply[] = "MESSAGEBOX_APPLY";
inline constexpr char kContinue[] = "MESSAGEBOX_CONTINUE";
// Has no MESSAGEBOX_ at its start, so a search by that prefix passes it by.
inline constexpr char kDismiss[] = "DISMISS";
// This key is itself the beginning of the next two, so the three have to be compared whole and not
// by prefix.
inline constexpr char kRestorePurchases[] = "MESSAGEBOX_RESTORE_INAPPS";
inline constexpr char kRestorePurchasesOk[] = "MESSAGEBOX_RESTORE_INAPPS_OK";
inline constexpr char kRestorePurchasesCancel[] = "MESSAGEBOX_RESTORE_INAPPS_CANCEL";
inline constexpr char kShareInvite[] = "W8_SHARE_INVITE_DESCRIPTION";
// This key and the next begin with MSGBOX_, not with the MESSAGEBOX_ of the keys above.
inline constexpr char kConfirmDeleteUser[] = "MSGBOX_CONFIRM_DEL_USER";
inline constexpr char kUserExists[] = "MSGBOX_USER_ALREADY_EXISTS";
inline constexpr char kDefaultUserName[] = "USER_DEF_NAME";
inline constexpr char kHelloUser[] = "HELLO_USERNAME";
// A save that could not be read and was moved aside: what starts afresh ("%s" the episode's title
// in the first, the scene's name in the hidden-object one), then where the damaged copy lies
// ("%s" its path).
inline constexpr char kDamagedEpisode[] = "MESSAGEBOX_DAMAGED_EPISODE";
inline constexpr char kDamagedPlayers[] = "MESSAGEBOX_DAMAGED_PLAYERS";
inline constexpr char kDamagedSettings[] = "MESSAGEBOX_DAMAGED_SETTINGS";
// The settings' box: "%s" is what went back to its start values, the parts below joined by
// commas and, before the last, by the word of kLostAnd; "%s" in the hints' and the goods' part
// names them.
inline constexpr char kDamagedSettingsCut[] = "MESSAGEBOX_DAMAGED_SETTINGS_CUT";
// With mana, hints and options lost, for example, the list is kLostMana, a comma, kLostHints, the
// word of kLostAnd, kLostOptions. A single lost part needs neither the comma nor the word.
inline constexpr char kLostMana[] = "SETTINGS_LOST_MANA";
inline constexpr char kLostBoughtMana[] = "SETTINGS_LOST_BOUGHT_MANA";
inline constexpr char kLostHints[] = "SETTINGS_LOST_HINTS";
inline constexpr char kLostGoods[] = "SETTINGS_LOST_GOODS";
inline constexpr char kLostTutorials[] = "SETTINGS_LOST_TUTORIALS";
inline constexpr char kLostOptions[] = "SETTINGS_LOST_OPTIONS";
inline constexpr char kLostOther[] = "SETTINGS_LOST_OTHER";
// The joining word and not a lost part, though it shares their prefix: code that goes through the
// parts has to leave it out.
inline constexpr char kLostAnd[] = "SETTINGS_LOST_AND";
inline constexpr char kDamagedAchievements[] = "MESSAGEBOX_DAMAGED_ACHIEVEMENTS";
inline constexpr char kDamagedArtifacts[] = "MESSAGEBOX_DAMAGED_ARTIFACTS";
inline constexpr char kDamagedTutorials[] = "MESSAGEBOX_DAMAGED_TUTORIALS";
inline constexpr char kDamagedFound[] = "MESSAGEBOX_DAMAGED_FOUND";
// The constant and its key differ in wording here. The languages know the string only, so renaming
// the constant leaves them untouched, while changing the string does not.
inline constexpr char kDamagedHiddenObject[] = "MESSAGEBOX_DAMAGED_HOG";
inline constexpr char kDamagedPlanet[] = "MESSAGEBOX_DAMAGED_PLANET";
inline constexpr char kDamagedMissions[] = "MESSAGEBOX_DAMAGED_MISSIONS";
inline constexpr char kDamagedNotifications[] = "MESSAGEBOX_DAMAGED_NOTIFICATIONS";
inline constexpr char kDamagedPurchases[] = "MESSAGEBOX_DAMAGED_PURCHASES";
inline constexpr char kDamagedOffers[] = "MESSAGEBOX_DAMAGED_OFFERS";
inline constexpr char kDamagedStatistics[] = "MESSAGEBOX_DAMAGED_STATISTICS";
inline constexpr char kDamagedFeatured[] = "MESSAGEBOX_DAMAGED_FEATURED";
inline constexpr char kDamagedOther[] = "MESSAGEBOX_DAMAGED_OTHER";
inline constexpr char kDamagedKept[] = "MESSAGEBOX_DAMAGED_KEPT";
inline constexpr char kDamagedNotMoved[] = "MESSAGEBOX_DAMAGED_NOT_MOVED";

// The size is checked one way only: a 46th entry fails to compile, but with an entry taken out and
// the 45 left as it is, the last element becomes a null pointer. The entries follow the order of
// the declarations above, which makes a gap easy to find.
inline constexpr std::array<const char*, 45> kTextKeys = {kSettingsNotSaved,
                                                          kProgressNotKept,
                                                          kProgressNotSaved,
                                                          kExitGame,
                                                          kOk,
                                                          kYes,
                                                          kNo,
                                                          kApply,
                                                          kContinue,
                                                          kDismiss,
                                                          kRestorePurchases,
                                                          kRestorePurchasesOk,
                                                          kRestorePurchasesCancel,
                                                          kShareInvite,
                                                          kConfirmDeleteUser,
                                                          kUserExists,
                                                          kDefaultUserName,
                                                          kHelloUser,
                                                          kDamagedEpisode,
                                                          kDamagedPlayers,
                                                          kDamagedSettings,
                                                          kDamagedSettingsCut,
                                                          kLostMana,
                                                          kLostBoughtMana,
                                                          kLostHints,
                                                          kLostGoods,
                                                          kLostTutorials,
                                                          kLostOptions,
                                                          kLostOther,
                                                          kLostAnd,
                                                          kDamagedAchievements,
                                                          kDamagedArtifacts,
                                                          kDamagedTutorials,
                                                          kDamagedFound,
                                                          kDamagedHiddenObject,
                                                          kDamagedPlanet,
                                                          kDamagedMissions,
                                                          kDamagedNotifications,
                                                          kDamagedPurchases,
                                                          kDamagedOffers,
                                                          kDamagedStatistics,
                                                          kDamagedFeatured,
                                                          kDamagedOther,
                                                          kDamagedKept,
                                                          kDamagedNotMoved};
}  // namespace app_texts
