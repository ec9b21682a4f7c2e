/*
 * Binds cheat codes to small free functions that act on the running game through the global
 * application pointer. registerCheats hands the functions to the code table; they take no
 * arguments, so each tests gApplication itself and does nothing when it is null. Their outcome
 * shows as a message box or a posted dialog.
 */
#include <memory>

#include "app/Application.h"
#include "app/AppNames.h"
#include "app/CheatCodes.h"
#include "foundation/Config.h"
#include "game/GameFlowServices.h"
#include "ui/dialogs/MessageBoxDebugCheat.h"
#include "ui/dialogs/MessageBoxRateNew.h"

namespace {

constexpr const char* kAdvancedConfigKey = "internal_advanced_configuration";
constexpr uint32_t kManaGrant = 10000;

void cheatAddMana() {
    if (gApplication == nullptr) return;
    if (FlowGoods* goods = gApplication->getGameFlowRef().getGoods()) {
        if (FlowCommodity* mana = goods->find("mana")) mana->add(kManaGrant, false);
    }
    // The text is a literal, so a change of kManaGrant has to be repeated here.
    gApplication->showMessageBox(nullptr, 0, "+10000", app_texts::kDismiss);
}

void showPromoAfterReaction() {
    if (gApplication == nullptr) return;
    if (PromoService* promo = gApplication->getServices().promo) promo->showPromoAfterReaction();
}

void cheatShowRateBox() {
    if (gApplication == nullptr) return;
    gApplication->postOwnedMessageBox(std::make_unique<MessageBoxRateNew>(MessageBoxRateNew::kLayout));
}

void cheatToggleAdvancedConfig() {
    if (gApplication == nullptr || gApplication->getConfig() == nullptr) return;
    Config* config = gApplication->getConfig();
    const bool enabled = !config->getBool(kAdvancedConfigKey);
    config->setBool(kAdvancedConfigKey, enabled);
    gApplication->showMessageBox(nullptr, 0, enabled ? "enabled" : "disabled", app_texts::kDismiss);
    // Asked for after the new value is stored, so the config already holds the toggled flag when
    // the request goes out.
    if (GameServerClient* server = gApplication->getServices().server) server->requestConfig();
}

void cheatShowDebugBox() {
    if (gApplication == nullptr) return;
    gApplication->postOwnedMessageBox(std::make_unique<MessageBoxDebugCheat>(MessageBoxDebugCheat::kLayout));
}

}  // namespace

// cheatCodes_ is dereferenced for each entry, so it must exist before this call.
void Application::registerCheats() {
    registerCheatCode(*cheatCodes_, kCheatAddMana, &cheatAddMana);
    registerCheatCode(*cheatCodes_, kCheatPromoBox, &showPromoAfterReaction);
    registerCheatCode(*cheatCodes_, kCheatRateBox, &cheatShowRateBox);
    registerCheatCode(*cheatCodes_, kCheatToggleAdvanced, &cheatToggleAdvancedConfig);
    registerCheatCode(*cheatCodes_, kCheatDebugBox, &cheatShowDebugBox);
}
