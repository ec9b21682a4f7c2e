#pragma once

#include <array>

// Text keys the application, its commands and the profile screens show; the data checker holds
// them against the languages.
namespace app_texts {
inline constexpr char kSettingsNotSaved[] = "MESSAGEBOX_SETTINGS_NOT_SAVED";
inline constexpr char kProgressNotKept[] = "MESSAGEBOX_PROGRESS_NOT_KEPT";
// "%s": the folder the progress cannot be saved to.
inline constexpr char kProgressNotSaved[] = "MESSAGEBOX_PROGRESS_NOT_SAVED";
// Also the first of its numbered variants, of which one is picked at random.
inline constexpr char kExitGame[] = "MESSAGEBOX_EXIT_GAME";
inline constexpr char kOk[] = "MESSAGEBOX_OK";
inline constexpr char kYes[] = "MESSAGEBOX_YES";
inline constexpr char kNo[] = "MESSAGEBOX_NO";
inline constexpr char kApply[] = "MESSAGEBOX_APPLY";
inline constexpr char kContinue[] = "MESSAGEBOX_CONTINUE";
inline constexpr char kDismiss[] = "DISMISS";
inline constexpr char kRestorePurchases[] = "MESSAGEBOX_RESTORE_INAPPS";
inline constexpr char kRestorePurchasesOk[] = "MESSAGEBOX_RESTORE_INAPPS_OK";
inline constexpr char kRestorePurchasesCancel[] = "MESSAGEBOX_RESTORE_INAPPS_CANCEL";
inline constexpr char kShareInvite[] = "W8_SHARE_INVITE_DESCRIPTION";
inline constexpr char kConfirmDeleteUser[] = "MSGBOX_CONFIRM_DEL_USER";
inline constexpr char kUserExists[] = "MSGBOX_USER_ALREADY_EXISTS";
inline constexpr char kDefaultUserName[] = "USER_DEF_NAME";
inline constexpr char kHelloUser[] = "HELLO_USERNAME";
// A save that could not be read and was moved aside: what starts afresh ("%s" the episode's title
// in the first), then where the damaged copy lies ("%s" its path).
inline constexpr char kDamagedEpisode[] = "MESSAGEBOX_DAMAGED_EPISODE";
inline constexpr char kDamagedPlayers[] = "MESSAGEBOX_DAMAGED_PLAYERS";
inline constexpr char kDamagedSettings[] = "MESSAGEBOX_DAMAGED_SETTINGS";
inline constexpr char kDamagedAchievements[] = "MESSAGEBOX_DAMAGED_ACHIEVEMENTS";
inline constexpr char kDamagedArtifacts[] = "MESSAGEBOX_DAMAGED_ARTIFACTS";
inline constexpr char kDamagedTutorials[] = "MESSAGEBOX_DAMAGED_TUTORIALS";
inline constexpr char kDamagedFound[] = "MESSAGEBOX_DAMAGED_FOUND";
inline constexpr char kDamagedOther[] = "MESSAGEBOX_DAMAGED_OTHER";
inline constexpr char kDamagedKept[] = "MESSAGEBOX_DAMAGED_KEPT";
inline constexpr char kDamagedNotMoved[] = "MESSAGEBOX_DAMAGED_NOT_MOVED";

inline constexpr std::array<const char*, 28> kTextKeys = {kSettingsNotSaved,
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
                                                          kDamagedAchievements,
                                                          kDamagedArtifacts,
                                                          kDamagedTutorials,
                                                          kDamagedFound,
                                                          kDamagedOther,
                                                          kDamagedKept,
                                                          kDamagedNotMoved};
}  // namespace app_texts
