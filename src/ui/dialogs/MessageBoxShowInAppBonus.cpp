/*
 * Picks the bonus bundle with the highest rank, decides whether it merits an offer, and fills the
 * box that presents it. The check and the box each call findBestInAppBundle afresh, so the box
 * shows the choice at its refresh, not the one the check saw.
 */
#include "ui/dialogs/MessageBoxShowInAppBonus.h"

#include <vector>

#include "foundation/CommandDispatcher.h"
#include "foundation/Config.h"
#include "foundation/SharedNames.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/Label.h"

namespace {

constexpr int kBundleNumbers = 20;
constexpr uint32_t kOpenedForOffer = 8;
constexpr uint32_t kOpenedForStarterKit = 15;

// N for "inapp" followed by N (0 to 19), else -1.
int bundleRank(const std::string& productId) {
    for (int n = kBundleNumbers - 1; n >= 0; --n) {
        // The whole id must match, so "inapp07" and "inapp20" both give -1.
        if (productId == "inapp" + std::to_string(n)) return n;
    }
    return -1;
}

void setPlainText(Widget& variant, const char* name, const std::string& text) {
    if (auto* label = dynamic_cast<Label*>(variant.findChild(name, true))) label->setText(false, text);
}

}  // namespace

std::optional<InAppBonusPack> findBestInAppBundle() {
    std::optional<InAppBonusPack> best;
    int bestRank = 0;
    for (InAppBonusPack& pack : uiHost().getInAppBonusPacks()) {
        const int rank = bundleRank(pack.productId);
        // The first pack is taken even at rank -1; after it only a strictly higher rank wins, so
        // of inapp3, inapp7 and another inapp7 the second is kept.
        if (best && rank <= bestRank) continue;
        best = std::move(pack);
        bestRank = rank;
    }
    return best;
}

bool shouldShowInAppBonus() {
    UiHost& host = uiHost();
    if (!Config::readBool(host.getConfigString("messagebox_inapp_bonus_show"))) return false;
    const uint32_t opened = host.countMainOpenedElements();
    if (opened < kOpenedForOffer) return false;
    const std::optional<InAppBonusPack> bundle = findBestInAppBundle();
    if (!bundle) return false;
    // Leaving out the first letter matches both "Starter" and "starter"; with 10 elements open
    // such a bundle is refused, with 15 it passes.
    if (bundle->name.find("tarter") != std::string::npos && opened < kOpenedForStarterKit) return false;
    return bundle->getAmount("mana") != 0 || bundle->getAmount("gray") != 0 ||
           bundle->getAmount("dotted") != 0;
}

MessageBoxShowInAppBonus::MessageBoxShowInAppBonus(const std::string& layoutFile) : JMessageBox(layoutFile) {}

void MessageBoxShowInAppBonus::refresh() {
    JMessageBox::refresh();
    if (isXmlLoaded()) {
        const std::optional<InAppBonusPack> bundle = findBestInAppBundle();
        const int mana = bundle ? bundle->getAmount("mana") : 0;
        const int gray = bundle ? bundle->getAmount("gray") : 0;
        const int dotted = bundle ? bundle->getAmount("dotted") : 0;
        // Dotted 0, gray 2 and mana 50 give "011"; without a bundle the name is "000".
        const std::string name{dotted != 0 ? '1' : '0', gray != 0 ? '1' : '0', mana != 0 ? '1' : '0'};
        if (Widget* variant = findChild(name, true)) {
            variant->setVisible(true);
            variant->setConditionVisible(true);
            setPlainText(*variant, "mana_amount", std::to_string(mana));
            setPlainText(*variant, "mana_amount_shadow", std::to_string(mana));
            setPlainText(*variant, "gray_time", std::to_string(gray) + "h");
            setPlainText(*variant, "dotted_time", std::to_string(dotted) + "h");
        }
    }
    setButtonDelegate(this, true);
}

void MessageBoxShowInAppBonus::buttonClicked(JButton* button) {
    // A second press while it closes answers nothing more.
    if (isClosing()) return;
    JMessageBox::buttonClicked(button);
    // The base call dismisses only for the box's own buttons; this closes it for the others too,
    // and does nothing if it is already closing.
    dismiss();
    // Buttons the base does not know leave the result at 0, so they lead to the shop as well.
    if (getResult() != kClose)
        CommandDispatcher::instance()->send(Command("layout", {screen_names::kShopMoney}, std::string()));
}
