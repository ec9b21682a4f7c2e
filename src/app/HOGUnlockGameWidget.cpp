/*
 * Answers a tap on a locked hidden-object game with a box that lists the elements the player still
 * has to open and shows the game's picture. The buy event's record goes from onEvent to the base
 * class, and the overrides here look its game up by id in the manager. Both the sale and the
 * refusal go through showBox, which leaves the id in the "game_id" property. onDialogShow reads it
 * back to fill the box, so the property must be set before the box opens.
 */
#include "app/HOGUnlockGameWidget.h"

#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "foundation/Localization.h"
#include "hog/HOGGame.h"
#include "hog/HOGGameMng.h"
#include "hog/HOGHost.h"
#include "hog/HOGTaskItem.h"
#include "ui/UiHost.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/widgets/JImage.h"

namespace {

// Without a localization object the key itself is shown, so the box still has a text.
std::string localised(const std::string& key) {
    return gLocalization != nullptr ? gLocalization->getText(key) : key;
}

}  // namespace

HOGUnlockGameWidget::HOGUnlockGameWidget(HOGGameMng* manager) : manager_(manager) {
    // The shared offer listens for the main game's names; this one hears only the mode's.
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
}

HOGGameMng& HOGUnlockGameWidget::manager() {
    return manager_ != nullptr ? *manager_ : *HOGGameMng::instance();
}

void HOGUnlockGameWidget::subscribe() {
    buyEventName_ = event_names::kEBuyHogGame;
    promoEventName_ = event_names::kEPromoHogGame;
    EventDispatcher* bus = EventDispatcher::instance();
    for (const std::string& name : {buyEventName_, promoEventName_}) {
        // Removing first keeps a second call of subscribe from registering this listener twice
        // under the same name.
        bus->removeListener(name, this);
        bus->addListener(name, this);
    }
}

bool HOGUnlockGameWidget::onEvent(Event* event) {
    if (event == nullptr) return false;
    if (event->name == event_names::kEBuyHogGame) {
        const auto* request = dynamic_cast<const JEvent*>(event);
        // A buy event of another type, or one without a filled document, is dropped.
        if (request != nullptr && request->document() != nullptr && !request->document()->isEmpty())
            onQuestUnlock(*request->document());
    } else if (event->name == event_names::kEventBankFinished) {
        UnlockGameWidget::onEvent(event);
    }
    return false;
}

// An unknown game and a game without the property both give an empty string.
std::string HOGUnlockGameWidget::getUnlockParams(const std::string& name) {
    HOGGame* game = manager().getGame(name);
    return game != nullptr ? getString(*game, "unlock_params", "") : std::string();
}

bool HOGUnlockGameWidget::isGameUnlocked(const std::string& name) {
    HOGGame* game = manager().getGame(name);
    return game != nullptr && game->isUnlocked();
}

void HOGUnlockGameWidget::unlockGame(const std::string& name) {
    HOGGame* game = manager().getGame(name);
    if (game == nullptr) return;
    game->setUnlocked(true);
    // Saved at once, so the unlock does not depend on a later save of all games.
    game->save();
}

bool HOGUnlockGameWidget::isAdultLocked(const JsonDocument& record) {
    if (record.isEmpty()) return false;
    HOGGame* game = manager().getGame(record.find("game").asString());
    return game != nullptr && game->isAdult();
}

// An id the manager does not know passes, because isGameUnlocked answers false for it; fillBox
// then returns before touching the box.
bool HOGUnlockGameWidget::showBox(const JsonDocument& record) {
    if (record.isEmpty()) return false;
    const std::string id = record.find("game").asString();
    if (id.empty() || isGameUnlocked(id)) return false;
    setProperty("game_id", id);
    return true;
}

void HOGUnlockGameWidget::offerUnlock(const JsonDocument& record) {
    if (!showBox(record)) return;
    UnlockGameWidget::offerUnlock(record);
}

JMessageBox* HOGUnlockGameWidget::showOfferBox(const std::string& text) {
    return uiHost().showMessageBoxFromLayout(kBoxLayout, this, kOfferTag, text, "MESSAGEBOX_YES", "MESSAGEBOX_NO");
}

void HOGUnlockGameWidget::showLockedBox(const JsonDocument& record) {
    if (!showBox(record)) return;
    const std::string text = localised(record.find(isPromoMode() ? "promoMsg" : "unlockMsg").asString());
    uiHost().showMessageBoxFromLayout(kBoxLayout, this, kNeedToCreateTag, text, "MESSAGEBOX_CONTINUE", "");
}

void HOGUnlockGameWidget::onDialogShow(Dialog* dialog, DialogTag tag) {
    // The dialog and its tag say nothing about the game, so the id comes from the property that
    // showBox set.
    if (tag == kNeedToCreateTag || tag == kOfferTag) fillBox(getString(*this, "game_id", ""), dialog);
}

void HOGUnlockGameWidget::fillBox(const std::string& id, Dialog* box) {
    HOGGame* game = manager().getGame(id);
    Widget* container = box != nullptr ? box->findChild("elements_containter", true) : nullptr;
    if (game == nullptr || container == nullptr) return;
    if (Widget* old = container->findChild("center", false)) {
        // Removing deletes a row the container owns; one it does not own is deleted here.
        const bool owned = old->isOwned() || old->isMarkedForDelete();
        container->removeChild(old);
        if (!owned) delete old;
    }
    auto* center = new Widget("center");
    center->setOwned(true);
    float x = 0.0f;
    for (const std::string& name : game->getRequiredElements()) {
        // Elements already opened are skipped, so the row lists just what is missing.
        if (hogHost().isMainElementOpened(name)) continue;
        Widget* picture = createElementPicture(name);
        // An element without a picture leaves no gap, since x moves on only after a picture is
        // placed.
        if (picture == nullptr) continue;
        picture->setPosition({x, 0.0f, 0.0f});
        center->addChild(picture, 0, true);
        // The step leaves a gap of a tenth of the width: pictures 100 wide stand at 0, 110 and
        // 220.
        x += 1.1f * picture->getBounds().width;
    }
    center->refresh();
    center->activate();
    container->addChild(center, 0, true);
    // Centres the row: 320 wide in a container of 500 it starts at 90. A row wider than the
    // container gets a negative x and sticks out equally on both sides.
    center->setPosition({(container->getBounds().width - center->getBounds().width) * 0.5f, 0.0f, 0.0f});
    auto* picture = dynamic_cast<JImage*>(box->findChild("level_picture", true));
    const std::string background = getString(*game, "info_bkg", "");
    // The row is already in place here; without a picture widget or an "info_bkg" the layout's own
    // picture stays.
    if (picture == nullptr || background.empty()) return;
    picture->setImageName(background);
    picture->deactivate();
    // The old image's resources are let go before the refresh, and the picture is activated again
    // only under its new name.
    picture->unloadResources();
    picture->refresh();
    picture->activate();
}
