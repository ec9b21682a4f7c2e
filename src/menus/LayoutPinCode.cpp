/*
 * Collects key presses into entries of four and runs a small state machine over them. Key presses
 * arrive through handleCommand, and the fourth one hands the entry to finishEntry, which moves to
 * another step, asks again or leaves. Each refresh starts afresh, and the stored PIN decides which
 * step comes first.
 */
#include "menus/LayoutPinCode.h"

#include "foundation/Config.h"
#include "foundation/SharedNames.h"
#include "foundation/StringUtils.h"
#include "menus/CheatCodeTable.h"
#include "menus/LayoutOptions.h"
#include "menus/MenuHost.h"
#include "ui/UiHost.h"
#include "ui/widgets/Label.h"

int32_t LayoutPinCode::pinOf(const std::vector<int>& entry) {
    return static_cast<int32_t>(packCheatCode(entry));
}

void LayoutPinCode::refresh() {
    Layout::refresh();
    entry_.clear();
    first_.clear();
    step_ = options::hasPin() ? Step::EnterPin : Step::NewPin;
    prompt_ = step_ == Step::EnterPin ? "PIN_CODE_ENTER" : "PIN_CODE_NEW";
    showEntry();
}

bool LayoutPinCode::handleCommand(const std::string& cmd, const std::vector<std::string>& params) {
    if (cmd == "pin_clear") {
        entry_.clear();
        showEntry();
        return true;
    }
    if (cmd != "pin_key" || params.empty()) return Layout::handleCommand(cmd, params);
    bool ok = false;
    const int32_t index = parseInt(params[0], ok);
    // A parameter that is not a number is ignored, yet the command still counts as handled.
    if (ok) pressKey(index);
    return true;
}

void LayoutPinCode::pressKey(int index) {
    if (index < 0 || index >= static_cast<int>(shared_names::kPinCodeKeys.size())) return;
    entry_.push_back(index);
    if (entry_.size() >= kEntryLength) {
        finishEntry();
        return;
    }
    showEntry();
}

void LayoutPinCode::finishEntry() {
    Config* config = uiHost().getConfigStore();
    // Copied before the clearing, so the next entry starts empty and the dots go out.
    const std::vector<int> entry = entry_;
    entry_.clear();
    switch (step_) {
        case Step::NewPin:
            first_ = entry;
            step_ = Step::RepeatPin;
            prompt_ = "PIN_CODE_REPEAT";
            break;
        case Step::RepeatPin:
            if (entry == first_) {
                // The PIN is stored before kids-safe goes on, so the switch already has its guard.
                if (config != nullptr) config->setInt(options::kPinCode, pinOf(entry));
                options::setKidsSafe(true);
                leave();
                return;
            }
            // A confirmation that differs may be a debug code's trigger.
            if (const CheatCodes* codes = menuHost().getCheatCodes()) checkCheatCode(*codes, first_, entry);
            first_.clear();
            // Both entries are dropped, and the player chooses a PIN from the start.
            step_ = Step::NewPin;
            prompt_ = "PIN_CODE_MISMATCH";
            break;
        case Step::EnterPin:
            if (pinOf(entry) == options::pinCode()) {
                // The PIN itself stays stored, so kids-safe can later be switched on without this
                // screen.
                options::setKidsSafe(false);
                leave();
                return;
            }
            prompt_ = "PIN_CODE_WRONG";
            break;
    }
    showEntry();
}

void LayoutPinCode::showEntry() {
    if (auto* prompt = dynamic_cast<Label*>(findChild("prompt", true))) prompt->setText(true, prompt_);
    for (size_t i = 0; i < kEntryLength; ++i) {
        // After two keys, "dot_0" and "dot_1" are visible and the other two hidden.
        if (Widget* dot = findChild("dot_" + std::to_string(i), true)) dot->setVisible(i < entry_.size());
    }
}

void LayoutPinCode::leave() {
    uiHost().changeLayout("back", "");
}
