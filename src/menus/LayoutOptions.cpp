/*
 * Connects the option buttons to the configuration and passes their changes on to sound, language
 * and the kids-safe lock. The configuration is the single source of truth: refreshes and a change
 * of player read it back into the buttons, and a confirmed change is written to it. The functions
 * in the options namespace hold the rules for language, PIN and kids-safe, so that the PIN and
 * language screens share them with the options screen.
 */
#include "menus/LayoutOptions.h"

#include <cctype>
#include <cstdint>
#include <memory>

#include "foundation/Config.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/Localization.h"
#include "menus/MenuHost.h"
#include "sound/MusicManager.h"
#include "sound/SoundManager.h"
#include "ui/UiHost.h"
#include "ui/dialogs/WaitScreen.h"

namespace {

// A new switch needs an entry here and a matching pair in keyOf and buttonOf.
constexpr const char* kSwitches[] = {options::kSound, options::kMusic, options::kVoice, options::kKidsSafe};

// The configuration key of a switch button, or null.
const char* keyOf(const std::string& name) {
    if (name == "sound") return options::kSound;
    if (name == "music") return options::kMusic;
    if (name == "voice") return options::kVoice;
    if (name == "kids_safe") return options::kKidsSafe;
    return nullptr;
}

// Keys are compared by address, not by text. This works because callers pass the pointers held in
// kSwitches; a copy of the same text would fall through to "kids_safe".
const char* buttonOf(const char* key) {
    if (key == options::kSound) return "sound";
    if (key == options::kMusic) return "music";
    if (key == options::kVoice) return "voice";
    return "kids_safe";
}

std::string upper(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Sound, music and voices follow the configuration at once.
void applySound(Config& config) {
    if (SoundManager* sounds = uiHost().getSoundManager()) {
        sounds->soundOn = config.getBool(options::kSound);
        sounds->voiceOn = config.getBool(options::kVoice);
    }
    if (MusicManager* music = uiHost().getMusicManager()) music->appState() = config.getBool(options::kMusic);
}

// The child "mark" of each button "lang_<code>" shows whether that language is the one chosen (the
// one the texts are in while the choice is left to the system).
void markChosenLanguage(Widget& screen) {
    Config* config = uiHost().getConfigStore();
    std::string chosen = config != nullptr ? upper(config->getString(options::kLanguage)) : std::string();
    // An empty or "AUTO" choice falls back to the language in use. With "AUTO" stored and the
    // texts in "en", chosen becomes "EN" and the button "lang_en" gets the mark.
    if ((chosen.empty() || chosen == "AUTO") && gLocalization != nullptr)
        chosen = upper(gLocalization->getCurrentLanguage());
    for (Widget* child : screen.getChildren()) {
        const std::string& name = child->getName();
        // rfind from position 0 is a prefix test, and the 5 below is the length of "lang_".
        if (name.rfind("lang_", 0) != 0) continue;
        if (Widget* mark = child->findChild("mark", false)) mark->setVisible(upper(name.substr(5)) == chosen);
    }
}

}  // namespace

void options::setKidsSafe(bool on) {
    Config* config = uiHost().getConfigStore();
    if (config == nullptr || config->getBool(kKidsSafe) == on) return;
    config->setBool(kKidsSafe, on);
    // The payload pointer carries the number 1 or 0 itself, so a listener must convert it back and
    // not dereference it.
    EventDispatcher::instance()->sendEvent(event_names::kEventKidsSafeToggle, nullptr,
                                           reinterpret_cast<void*>(static_cast<intptr_t>(on ? 1 : 0)));
}

void options::switchLanguage(const std::string& code) {
    Config* config = uiHost().getConfigStore();
    // Case is ignored, so "en" does nothing when "EN" is stored.
    if (config == nullptr || code.empty() || upper(config->getString(kLanguage)) == upper(code)) return;
    config->setString(kLanguage, upper(code));
    std::string language = upper(code);
    EventDispatcher::instance()->post(event_names::kEventChangeLanguage, nullptr, &language);
    // The order matters: the new language is already stored for the reload to read, and the wait
    // screen must be current before the reload, which hides it at the end.
    WaitScreen::makeCurrent(std::make_unique<ChangeLangWaitScreen>());
    menuHost().reloadLanguage();
}

int32_t options::pinCode() {
    Config* config = uiHost().getConfigStore();
    return config != nullptr ? config->getInt(kPinCode) : -1;
}

bool options::hasPin() {
    // Checks the four bytes one by one as unsigned. 0x04030201 passes; -1 fails on its lowest
    // byte, 255, and 1 fails on its second byte, 0.
    const auto pin = static_cast<uint32_t>(pinCode());
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t key = (pin >> shift) & 0xFFu;
        if (key < 1 || key > 10) return false;
    }
    return true;
}

void LayoutOptions::refresh() {
    Layout::refresh();
    showSwitches();
    markChosenLanguage(*this);
    EventDispatcher* bus = EventDispatcher::instance();
    // Removed first so that repeated refreshes do not add the screen as a listener again and
    // again.
    bus->removeListener(event_names::kEChangeActiveUser, this);
    bus->addListener(event_names::kEChangeActiveUser, this);
}

bool LayoutOptions::onEvent(Event* event) {
    if (event != nullptr && event->name == event_names::kEChangeActiveUser) {
        showSwitches();
        markChosenLanguage(*this);
    }
    return false;
}

void LayoutOptions::showSwitches() {
    Config* config = uiHost().getConfigStore();
    for (const char* key : kSwitches) {
        auto* button = dynamic_cast<JCheckButton*>(findChild(buttonOf(key), true));
        // A screen may leave out some of the switches.
        if (button == nullptr) continue;
        button->setCheckDelegate(this);
        // A button still waiting for its own change to be confirmed is left alone.
        if (config != nullptr && !button->isPending()) button->confirmChange(config->getBool(key));
    }
}

bool LayoutOptions::handleCommand(const std::string& cmd, const std::vector<std::string>& params) {
    if (cmd == "users") {
        EventDispatcher::instance()->sendEvent(event_names::kEUsers, this, nullptr);
        return true;
    }
    if (cmd == "set_language" && !params.empty()) {
        options::switchLanguage(params[0]);
        markChosenLanguage(*this);
        return true;
    }
    if (cmd == "facebook_click" || cmd == "twitter_click") {
        EventDispatcher::instance()->sendEvent(
            cmd == "facebook_click" ? event_names::kEventFacebookClick : event_names::kEventTwitterClick, this, nullptr);
        return true;
    }
    return Layout::handleCommand(cmd, params);
}

// Calls confirm exactly once on each path: true lets the button change, false refuses it. A button
// without a known key, or a missing configuration, is refused.
void LayoutOptions::checkButtonChanging(JCheckButton* button, std::function<void(bool)> confirm) {
    Config* config = uiHost().getConfigStore();
    const char* key = keyOf(button->getName());
    if (config == nullptr || key == nullptr) {
        confirm(false);
        return;
    }
    const bool on = button->getCheckState() == JCheckButton::kOffPending;
    if (key == options::kKidsSafe) {
        // The parental PIN guards the switch: one is set to switch it on, and given to switch it off.
        // Without a PIN nothing guards it on the way off.
        const bool hasPin = options::hasPin();
        // Equal values need no PIN screen: switching on with a PIN already stored, or switching
        // off with none. The other two cases, on without a PIN and off with one, go to that
        // screen.
        if (on == hasPin) {
            confirm(true);
            options::setKidsSafe(on);
            return;
        }
        // The PIN screen sets the switch once the PIN is set or given.
        confirm(false);
        uiHost().changeLayout("PinCode", "");
        return;
    }
    confirm(true);
    // Stored before applySound, which reads the new value back from the configuration.
    config->setBool(key, on);
    applySound(*config);
}

void LayoutLanguage::refresh() {
    Layout::refresh();
    markChosenLanguage(*this);
}

bool LayoutLanguage::handleCommand(const std::string& cmd, const std::vector<std::string>& params) {
    if (cmd != "set_language" || params.empty()) return Layout::handleCommand(cmd, params);
    options::switchLanguage(params[0]);
    // Goes back even when the language picked was already the chosen one.
    uiHost().changeLayout("back", "");
    return true;
}
