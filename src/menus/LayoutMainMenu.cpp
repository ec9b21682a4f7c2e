/*
 * Makes the start-up offer and turns clicks on the social buttons into events. The offer flag is
 * static, so all instances of the menu share a single offer per run.
 */
#include "menus/LayoutMainMenu.h"

#include <memory>

#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "menus/MenuHost.h"
#include "ui/UiHost.h"
#include "ui/dialogs/MessageBoxShowInAppBonus.h"

void LayoutMainMenu::refresh() {
    Layout::refresh();
    // Each refresh asks for the server's reward; a lost answer is asked again so.
    menuHost().requestServerReward();
    if (offered_) return;
    // The check itself starts the low-mana offer, so the bonus box is considered only when that
    // offer was not due.
    if (!menuHost().checkLowManaOffer() && shouldShowInAppBonus())
        uiHost().postOwnedMessageBox(
            std::make_unique<MessageBoxShowInAppBonus>(MessageBoxShowInAppBonus::kLayout));
    // Set even when neither offer was shown: the first refresh uses up the run's chance.
    offered_ = true;
}

bool LayoutMainMenu::handleCommand(const std::string& cmd, const std::vector<std::string>& params) {
    const char* event = nullptr;
    if (cmd == "facebook_click") event = event_names::kEventFacebookClick;
    if (cmd == "twitter_click") event = event_names::kEventTwitterClick;
    if (cmd == "googleplus_click") event = event_names::kEventGoogleplusClick;
    if (event == nullptr) return Layout::handleCommand(cmd, params);
    EventDispatcher::instance()->sendEvent(event, this, nullptr);
    return true;
}
