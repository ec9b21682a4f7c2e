/*
 * Sells locked games for mana, on request or through a promotion. Both start as bus events in
 * onEvent: a request leads to offerUnlock, a promotion first shows its own box. The answers return
 * to onDialogResult, where the tag tells which box was closed, and completeUnlock takes the mana
 * and unlocks the game. If the mana falls short, the bank is offered and completeUnlock is tried
 * again once the bank reports that it has finished. gameName_, price_ and promoMode_ carry the
 * deal between these steps, so the widget follows one deal at a time.
 */
#include "shop/UnlockGameWidget.h"

#include <algorithm>
#include <cctype>

#include "foundation/CommandDispatcher.h"
#include "foundation/Config.h"
#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "foundation/Localization.h"
#include "foundation/TextTemplate.h"
#include "game/Game.h"
#include "game/GameFlow.h"
#include "game/LogicEpisode.h"
#include "kit/ofUtils.h"
#include "platform/Device.h"
#include "shop/Commodity.h"
#include "shop/CommodityWidgets.h"
#include "shop/Prices.h"
#include "ui/UiHost.h"
#include "ui/dialogs/JMessageBox.h"

namespace {

constexpr char kQuestUnlock[] = "quest_unlock";
constexpr char kUnlockParams[] = "unlock_params";
constexpr char kDefaultPromoLayout[] = "message_box/message_box_quests_advert.xml";
constexpr char kFirstHiddenGame[] = "hog_game_1";
constexpr char kPromoShownPrefix[] = "quest_promo_last_show_";

class NoHiddenGames : public HiddenObjectGames {
  public:
    // Answering false means "nothing known", which lets onPromoteGame skip its condition on the
    // first hidden-object game.
    bool readGame(const std::string&, bool&, int32_t&) override { return false; }
};

HiddenObjectGames* gHiddenGames = nullptr;

std::string localised(const std::string& key) {
    return gLocalization != nullptr ? gLocalization->getText(key) : key;
}

std::string member(const JsonDocument& document, const char* name) {
    return document.find(name).asString();
}

Game* findGame(const std::string& name) {
    GameFlow* flow = uiHost().getGameFlow();
    return flow != nullptr && !name.empty() ? flow->getCurrentGame(name) : nullptr;
}

// The running edition as the upper-case word and its code.
std::string editionName() {
    // An empty answer from the device counts as "PAID", so price keys and sale modes have an
    // edition to compare with.
    const std::string name = uiHost().queryDevice("getGameType");
    return name.empty() ? std::string("PAID") : name;
}

void postStatistic(const char* name, const std::string& value) {
    EventDispatcher::instance()->post(event_names::kEventCommonSendStatCstring, name,
                                           const_cast<char*>(value.c_str()));
}

}  // namespace

// The pointer is only borrowed: the object must live until it is replaced or set to null. With
// null, hiddenObjectGames falls back to the empty implementation, so its callers need no null
// test.
void setHiddenObjectGames(HiddenObjectGames* games) {
    gHiddenGames = games;
}

bool isHiddenObjectGamesPlugged() {
    return gHiddenGames != nullptr;
}

HiddenObjectGames& hiddenObjectGames() {
    static NoHiddenGames none;
    return gHiddenGames != nullptr ? *gHiddenGames : none;
}

UnlockGameWidget::UnlockGameWidget() : mana_(findGood("mana")) {
    EventDispatcher* bus = EventDispatcher::instance();
    bus->addListener(kQuestUnlock, this);
    bus->addListener(event_names::kPromoteGame, this);
}

UnlockGameWidget::~UnlockGameWidget() {
    // At program end the bus can be destroyed before this widget; the flag keeps the destructor
    // from using it then. The call also covers the bank listener, which may still be registered.
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
}

// The good may not have existed when the constructor looked for it, so the search is repeated
// until it succeeds. Callers still have to handle null.
Commodity* UnlockGameWidget::mana() {
    if (mana_ == nullptr) mana_ = findGood("mana");
    return mana_;
}

// --- the game's side ----------------------------------------------------------------------------------

std::string UnlockGameWidget::getUnlockParams(const std::string& name) {
    Game* game = findGame(name);
    if (game == nullptr || game->episode == nullptr) return std::string();
    const std::string* params = game->episode->findProperty(kUnlockParams);
    return params != nullptr ? *params : std::string();
}

bool UnlockGameWidget::isGameUnlocked(const std::string& name) {
    // Unlocked by play or a purchase, or declared so in the package list.
    Game* game = findGame(name);
    return game != nullptr && (game->unlocked || (game->episode != nullptr && game->episode->unlockedAtStart));
}

std::string UnlockGameWidget::getGameKind(const std::string& name) {
    Game* game = findGame(name);
    return game != nullptr && game->episode != nullptr ? game->episode->gameType : std::string();
}

void UnlockGameWidget::unlockGame(const std::string& name) {
    GameFlow* flow = uiHost().getGameFlow();
    // Without a game flow the event below still goes out, with a null game.
    Game* game = flow != nullptr ? flow->sendUnlockNotification(name, true) : nullptr;
    EventDispatcher::instance()->sendEvent(event_names::kEGameUnlockedForMana, game, nullptr);
}

bool UnlockGameWidget::isAdultLocked(const JsonDocument& record) {
    GameFlow* flow = uiHost().getGameFlow();
    return flow != nullptr && flow->isAdultEpisode(member(record, "game"));
}

// True when the "sellMode" array names the running edition: ["PAID"] matches when the device
// reports no edition, as editionName then gives "PAID". A missing or non-array "sellMode" means
// the game is not for sale; empty words are passed over.
bool UnlockGameWidget::isSoldInThisEdition(const JsonDocument& record) const {
    const JsonNode modes = record.find("sellMode");
    if (modes.isNull() || modes.node()->kind != JsonKind::Array) return false;
    const GameType running = parseGameType(editionName());
    for (JsonNodeData* entry = modes.node()->firstChild; entry != nullptr; entry = entry->next) {
        const std::string word = JsonNode(entry, const_cast<JsonDocument*>(&record)).asString();
        if (!word.empty() && parseGameType(word) == running) return true;
    }
    return false;
}

uint32_t UnlockGameWidget::getUnlockPrice(const std::string& name) {
    if (name.empty()) return 0;
    Config* store = uiHost().getConfigStore();
    if (store == nullptr) return kDefaultPrice;
    const std::string kind = getGameKind(name);
    const std::string edition = editionName();
    // Keys run from the most specific to the most general. For game "g2" of kind "hog" in edition
    // "PAID" they are price_unlock_game_g2_PAID, price_unlock_game_g2, price_unlock_hog_PAID,
    // price_unlock_hog, price_unlock_def_PAID and price_unlock_def.
    const std::string keys[] = {"price_unlock_game_" + name + "_" + edition, "price_unlock_game_" + name,
                                "price_unlock_" + kind + "_" + edition,      "price_unlock_" + kind,
                                "price_unlock_def_" + edition,               "price_unlock_def"};
    for (const std::string& key : keys) {
        if (!store->hasKey(key)) continue;
        const uint32_t price = readPriceSetting(*store, key);
        // The first key present decides. If it reads 0, the built-in default applies and the more
        // general keys are not tried.
        return price != 0 ? price : kDefaultPrice;
    }
    return kDefaultPrice;
}

// --- the offer --------------------------------------------------------------------------------------

void UnlockGameWidget::onQuestUnlock(const JsonDocument& request) {
    gameName_ = member(request, "game");
    const std::string params = getUnlockParams(gameName_);
    // A game that is unknown or has no unlock parameters ends the request without a box.
    if (params.empty()) return;
    const JsonDocument record(params);
    // The adult check comes before the sale check, so an adult-locked game shows the pin code
    // message even in an edition that sells it.
    if (isAdultLocked(record)) {
        uiHost().showMessageBox(nullptr, 0, "PINCODE_TITLE", "MESSAGEBOX_CONTINUE");
        return;
    }
    if (isSoldInThisEdition(record)) {
        offerUnlock(record);
        return;
    }
    showLockedBox(record);
}

void UnlockGameWidget::showLockedBox(const JsonDocument& record) {
    uiHost().showMessageBox(nullptr, 0, member(record, "unlockMsg"), "MESSAGEBOX_CONTINUE");
}

JMessageBox* UnlockGameWidget::showOfferBox(const std::string& text) {
    return uiHost().showMessageBox(this, kOfferTag, text, "MESSAGEBOX_YES", "MESSAGEBOX_NO");
}

// Opens the offer and stores what the later steps need. promoMode_ must be set before the call,
// because it chooses between the "promoMsg" and "unlockMsg" texts.
void UnlockGameWidget::offerUnlock(const JsonDocument& record) {
    const std::string name = member(record, "game");
    if (mana() == nullptr || isGameUnlocked(name)) return;
    gameName_ = name;
    // The price is fixed here and kept, so completeUnlock charges what the box showed even if the
    // configuration changes meanwhile.
    price_ = getUnlockPrice(name);
    const std::string first = localised(member(record, promoMode_ ? "promoMsg" : "unlockMsg"));
    bankText_ = member(record, "bankMsg");
    const std::string second = localised(record.find("buyMsg").isNull() ? buyText_ : member(record, "buyMsg"));
    JMessageBox* box = showOfferBox(first + "\n" + second);
    if (box != nullptr) box->setPrice(std::to_string(price_));
}

// Returns false, with nothing spent or unlocked, when the mana is short: price 50 against 30 held.
// promoMode_ then stays set, so a second try after the bank still starts the promoted game. With
// unlimited mana no payment is made.
bool UnlockGameWidget::completeUnlock() {
    Commodity* good = mana();
    Config* store = uiHost().getConfigStore();
    const bool unlimited = store != nullptr && store->getBool("mana_unlimited_purchased");
    if (!unlimited) {
        if (good == nullptr || price_ > good->count()) return false;
        good->use(price_);
    }
    unlockGame(gameName_);
    if (promoMode_) {
        CommandDispatcher::instance()->send(Command("play_episode", {gameName_}, ""));
        promoMode_ = false;
    }
    return true;
}

void UnlockGameWidget::onDialogResult(Dialog* dialog, DialogTag tag) {
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    if (box == nullptr) return;
    // Any other answer ends the deal. Clearing promoShown_ matters, because onPromoteGame shows
    // nothing while it is set.
    if (box->getResult() != JMessageBox::kLeft) {
        promoMode_ = false;
        promoShown_ = false;
        return;
    }
    if (tag == kOfferTag) {
        if (mana() == nullptr || completeUnlock()) return;
        if (uiHost().queryDevice("hasInAppSupport") == "true") {
            const std::string text = localised(bankText_.empty() ? noManaText_ : bankText_);
            // completeUnlock has just failed with the mana good present, so the price exceeds the
            // count: 50 - 30 asks for 20. The signed 64-bit difference can't wrap as an unsigned
            // one could.
            const int64_t missing = static_cast<int64_t>(price_) - static_cast<int64_t>(mana()->count());
            const std::string message = text.empty() ? std::string() : formatTemplate(text, {missing});
            uiHost().showMessageBox(this, kBankTag, message, "MESSAGEBOX_YES", "MESSAGEBOX_NO");
        } else {
            uiHost().showMessageBox(this, kNoBankTag, "SHOP_NO_MANA", "MESSAGEBOX_CANCEL");
        }
    } else if (tag == kBankTag) {
        // The flag and the listener are in place before the command is sent, so a bank that
        // finishes at once is still noticed.
        waitingForBank_ = true;
        EventDispatcher::instance()->addListener(event_names::kEventBankFinished, this);
        ofLog(OF_LOG_NOTICE, "unlock of %s waits for the bank", gameName_.c_str());
        CommandDispatcher::instance()->send(Command("show_bank", {}, ""));
    } else if (tag == kPromoTag) {
        promoShown_ = false;
        if (isGameUnlocked(gameName_)) return;
        const std::string params = getUnlockParams(gameName_);
        // Set before offerUnlock, which reads it for the text, and used again by completeUnlock to
        // start the game after the unlock.
        promoMode_ = true;
        if (params.empty()) return;
        offerUnlock(JsonDocument(params));
        postStatistic("STAT_GAME_PROMO_CONFIRMED", gameName_);
    }
}

// --- promotion --------------------------------------------------------------------------------------

void UnlockGameWidget::onPromoteGame(const std::string& name) {
    bool unlocked = false;
    int32_t visited = 0;
    // When the first hidden-object game is known, it must be both unlocked and visited before
    // another is promoted; unlocked with 0 visits still returns here.
    if (hiddenObjectGames().readGame(kFirstHiddenGame, unlocked, visited) && !(unlocked && visited > 0)) return;
    if (isGameUnlocked(name)) return;
    const std::string params = getUnlockParams(name);
    if (params.empty()) return;
    const JsonDocument record(params);
    if (!isSoldInThisEdition(record)) return;
    gameName_ = name;
    std::string layout = member(record, "promoDialog");
    if (layout.empty()) layout = kDefaultPromoLayout;
    Config* store = uiHost().getConfigStore();
    // Limits a game's promotion by session. With a session begun at 1000, a showing at 1200 blocks
    // another; in a session begun at 5000 the stored 1200 no longer does. Without a store both
    // values are 0 and only promoShown_ holds a second box back.
    const uint32_t runBegin = store != nullptr ? store->getUInt("social_net_session_begin") : 0;
    const std::string shownKey = kPromoShownPrefix + name;
    const uint32_t lastShown = store != nullptr ? store->getUInt(shownKey) : 0;
    std::string text;
    // The file is read only to learn whether the layout exists; its text is not used. When it is
    // missing, no statistic is sent and no showing is recorded.
    if (!uiHost().readDataFile(uiHost().getAspectPath(layout), text) || promoShown_ || lastShown > runBegin) return;
    promoShown_ = true;
    postStatistic("STAT_GAME_PROMO_SHOWN", name);
    uiHost().showMessageBoxFromLayout(layout, this, kPromoTag, " ", " ", " ");
    if (store != nullptr) store->setUInt(shownKey, static_cast<uint32_t>(uiHost().getCurrentTime()));
}

bool UnlockGameWidget::onEvent(Event* event) {
    if (event == nullptr) return false;
    if (event->name == kQuestUnlock) {
        const auto* request = dynamic_cast<const JEvent*>(event);
        if (request != nullptr && request->document() != nullptr && !request->document()->isEmpty())
            onQuestUnlock(*request->document());
    } else if (event->name == event_names::kPromoteGame) {
        if (const auto* name = event->payloadAs<const std::string>()) onPromoteGame(*name);
    } else if (event->name == event_names::kEventBankFinished) {
        // The bank is listened to for one visit only; onDialogResult registers again for the next.
        EventDispatcher::instance()->removeListener(event_names::kEventBankFinished, this);
        if (waitingForBank_) {
            waitingForBank_ = false;
            completeUnlock();
        }
        // Cleared only after completeUnlock has read it, and also when the mana is still short, so
        // a later ordinary offer doesn't use the promotion's text.
        promoMode_ = false;
    }
    return false;
}
