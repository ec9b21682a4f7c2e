/*
 * Grants the packs first and only then shows the text, so the goods don't depend on how the box is
 * closed.
 */
#include "shop/ShopServices.h"

#include "shop/BonusPack.h"
#include "ui/UiHost.h"

void ShopRewardBoxStandIn::showBonus(const BonusPack& freePack, const BonusPack* boughtPack,
                                     const std::string& textKey) {
    if (freePack.needApply) freePack.grant(false);
    if (boughtPack != nullptr) boughtPack->grant(true);
    ++shown;
    uiHost().showMessageBox(nullptr, 0, textKey, "MESSAGEBOX_CONTINUE");
}
