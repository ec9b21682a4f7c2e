/*
 * Connects the menus to the Application and keeps the one host that the menus talk to. The calls
 * that need the Application or one of its services test for it first, and without it do nothing or
 * answer false or null.
 */
#include "menus/MenuHost.h"

#include "app/Application.h"

bool MenuHost::checkLowManaOffer() {
    if (gApplication == nullptr || gApplication->getServices().offers == nullptr) return false;
    return gApplication->getServices().offers->checkLowManaOffer();
}

void MenuHost::requestServerReward() {
    if (gApplication != nullptr && gApplication->getServices().server != nullptr)
        gApplication->getServices().server->requestReward();
}

void MenuHost::reloadLanguage() {
    if (gApplication != nullptr) gApplication->queueLanguageReload(true);
}

const CheatCodes* MenuHost::getCheatCodes() {
    return gApplication != nullptr ? &gApplication->getCheatCodes() : nullptr;
}

bool MenuHost::isPromoAfterReactionDue() {
    if (gApplication == nullptr || gApplication->getServices().promo == nullptr) return false;
    return gApplication->getServices().promo->isPromoAfterReactionDue();
}

void MenuHost::showPromoAfterReaction() {
    if (gApplication == nullptr || gApplication->getServices().promo == nullptr) return;
    gApplication->getServices().promo->showPromoAfterReaction();
}

namespace {

MenuHost& standIn() {
    // Made at the first use, so menuHost() has a host to return before any is installed.
    static MenuHost host;
    return host;
}

MenuHost* installed = nullptr;

}  // namespace

MenuHost& menuHost() {
    return installed != nullptr ? *installed : standIn();
}

MenuHost* setMenuHost(MenuHost* host) {
    MenuHost* previous = installed;
    installed = host;
    return previous;
}
