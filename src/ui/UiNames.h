#pragma once

#include <array>

// Text keys the interface framework shows by itself; the data checker holds them against the
// languages.
namespace ui_texts {
inline constexpr char kResetConfirm[] = "MESSAGEBOX_RESET_CONFIRM";
inline constexpr char kYes[] = "MESSAGEBOX_YES";
inline constexpr char kNo[] = "MESSAGEBOX_NO";

inline constexpr std::array<const char*, 3> kTextKeys = {kResetConfirm, kYes, kNo};
}  // namespace ui_texts
