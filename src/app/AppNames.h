#pragma once

#include <array>

// Text keys the application, its commands and the profile screens show; the data checker holds
// them against the languages.
namespace app_texts {
inline constexpr char kSettingsNotSaved[] = "MESSAGEBOX_SETTINGS_NOT_SAVED";
inline constexpr char kProgressNotKept[] = "MESSAGEBOX_PROGRESS_NOT_KEPT";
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

inline constexpr std::array<const char*, 17> kTextKeys = {kSettingsNotSaved,
                                                          kProgressNotKept,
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
                                                          kHelloUser};
}  // namespace app_texts
