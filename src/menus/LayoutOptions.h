#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/JCheckButton.h"

// The switches of the options, written to the configuration as they change.
namespace options {
inline constexpr char kSound[] = "options_sound";
inline constexpr char kMusic[] = "options_music";
inline constexpr char kVoice[] = "options_voice";
inline constexpr char kKidsSafe[] = "options_kids_safe";
inline constexpr char kPinCode[] = "options_pin_code";
inline constexpr char kLanguage[] = "options_language";

// Stores the kids-safe switch and posts "event_kids_safe_toggle" with the new state as the payload
// word; nothing without a configuration or when it is already so.
void setKidsSafe(bool on);
// Stores the language, posts "event_change_language" with its code, makes a language wait screen
// current and shows it, and has the texts loaded again; nothing for the language already chosen.
void switchLanguage(const std::string& code);
// The stored parental PIN (-1 when none was set).
int32_t pinCode();
// Whether a PIN is set: the stored value is one an entry of four keys gives. Neither -1 nor the
// first-start value 1 is one.
bool hasPin();
}  // namespace options

// The options of the portrait screens: check buttons "sound", "music", "voice" and "kids_safe"
// showing and changing their switches, "language" leading to the language screen and "users"
// opening the profile screens ("e_users"). Switching kids-safe on first has a PIN set when there is
// none; switching it off asks for the PIN: both on the "PinCode" screen.
class LayoutOptions : public Layout, public JCheckButtonDelegate, public EventListener {
  public:
    // Marks the chosen language on the buttons "lang_<code>" (their child "mark") too.
    void refresh() override;
    // A change of player shows the new player's switches and language.
    bool onEvent(Event* event) override;
    // "users"; "set_language" with a language code.
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    void checkButtonChanging(JCheckButton* button, std::function<void(bool)> confirm) override;

  protected:
    // Shows each switch as the configuration holds it.
    void showSwitches();
};

// The options of the landscape screens: the same, and the language chosen on the screen itself
// ("set_language"), with the language wait screen while the texts load.
class LayoutOptionsLandscape : public LayoutOptions {};

// The language screen: its buttons send "set_language" with a code; the child "mark" of a button
// "lang_<code>" shows which language is chosen. Choosing one returns to the screen before.
class LayoutLanguage : public Layout {
  public:
    void refresh() override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
};
