/*
 * Grants free goods from a list of presents read from XML. The presenter widget subscribes to the
 * events the list names and passes each matching present to applyPresent(), which checks the
 * current game, updates a counter kept in the configuration and adds the goods. The functions and
 * pointers in presentServices() link all this to the program. A second widget shows a bonus pack
 * once, guarded by a configuration flag.
 */
#include "shop/Presents.h"

#include <algorithm>
#include <cstdint>

#include "foundation/Config.h"
#include "foundation/XmlValues.h"
#include "game/Game.h"
#include "game/ProgressServices.h"
#include <tinyxml.h>
#include "shop/BonusPack.h"
#include "shop/Commodities.h"

// The key holds neither the event nor infoID, so presents with the same rewards and the same
// gameID share one stored counter.
std::string PresentInfo::counterKey() const {
    std::string key = "reward_commodity_" + rewards;
    if (!gameID.empty()) key += "_for_game_" + gameID;
    return key;
}

PresentServices& presentServices() {
    static PresentServices services;
    return services;
}

// --- the list ------------------------------------------------------------------------------------

PresentManager& PresentManager::instance() {
    // The text is read once, on the first call, so readPresents has to be set before then;
    // otherwise the list stays empty until setPresents() fills it. The object is never deleted.
    static PresentManager* manager = [] {
        auto* made = new PresentManager();
        std::string text;
        const PresentServices& services = presentServices();
        if (services.readPresents && services.readPresents(text)) made->presents_ = parse(text);
        return made;
    }();
    return *manager;
}

std::vector<PresentInfo> PresentManager::parse(const std::string& text) {
    std::vector<PresentInfo> out;
    TiXmlDocument document;
    if (!parseXmlDocument(&document, text) || document.RootElement() == nullptr) return out;
    for (const TiXmlElement* element = document.RootElement()->FirstChildElement("present"); element != nullptr;
         element = element->NextSiblingElement("present")) {
        auto text = [element](const char* name) { return getXmlText(element->FirstChildElement(name)); };
        auto number = [element](const char* name, int fallback) {
            return getXmlTextInt(element->FirstChildElement(name), fallback);
        };
        PresentInfo present;
        present.infoID = text("infoID");
        present.gameType = text("gameType");
        present.enabled = number("enabled", 1);
        present.format = text("format");
        present.name = text("name");
        present.title = text("title");
        present.icon = text("icon");
        present.rewards = text("rewards");
        present.quantity = number("quantity", 0);
        present.event = text("event");
        present.openedNumber = number("openedNumber", 0);
        present.gameID = text("gameID");
        out.push_back(std::move(present));
    }
    return out;
}

// --- granting ------------------------------------------------------------------------------------

namespace {

void notifyPresent(const PresentInfo& present) {
    // An entry lacking any of these four texts is not logged; the goods are granted all the same.
    if (present.format.empty() || present.name.empty() || present.title.empty() || present.icon.empty()) return;
    if (presentServices().notify) presentServices().notify(present);
}

}  // namespace

void applyPresent(const PresentInfo& present) {
    const PresentServices& services = presentServices();
    GameFlowView* flow = gameFlowView();
    Game* game = flow != nullptr ? flow->currentGame() : nullptr;
    // An event that comes while another game, or none, is current is not counted towards the
    // present.
    if (game == nullptr || services.config == nullptr || game->getName() != present.gameType) return;
    Commodity* good = services.goods != nullptr ? services.goods->find(present.rewards) : nullptr;
    Config& config = *services.config;
    const std::string key = present.counterKey();
    // A quantity below 1 grants nothing (it would wrap as unsigned).
    const uint32_t quantity = present.quantity > 0 ? static_cast<uint32_t>(present.quantity) : 0;
    if (!present.gameID.empty()) {
        // For a present tied to a game the counter is a plain done flag. It is set only after the
        // goods are added, so a missing good or a quantity of 0 leaves the present open for a
        // later try.
        if (config.getUInt(key) != 0 || quantity == 0 || good == nullptr) return;
        if (flow->getCurrentGame(present.gameID) != game) return;
        good->add(quantity, false);
        notifyPresent(present);
        config.setUInt(key, 1);
        return;
    }
    const uint32_t kept = config.getUInt(key);
    uint32_t count = kept == UINT32_MAX ? kept : kept + 1;
    const uint32_t every = present.openedNumber > 0 ? static_cast<uint32_t>(present.openedNumber) : 0;
    // Due presents that could not be given stay in the count and are made up later: with
    // openedNumber 3 and 7 kept, this event makes 8, so 8 / 3 = 2 grants are paid and 8 % 3 = 2 is
    // stored. With a quantity of 5 that adds 10 goods. An openedNumber of 0 or below only counts.
    if (every != 0 && count >= every && good != nullptr && quantity != 0) {
        const uint64_t times = count / every;
        count %= every;
        // A grant past the counter's range is held at its end.
        good->add(static_cast<uint32_t>(std::min<uint64_t>(times * quantity, UINT32_MAX)), false);
        notifyPresent(present);
    }
    config.setUInt(key, count);
}

// --- the presenter -------------------------------------------------------------------------------

CommodityPresenter::~CommodityPresenter() {
    EventDispatcher::instance()->removeListenerFromAll(this);
}

CommodityPresenter* CommodityPresenter::create(Widget& parent) {
    if (auto* found = dynamic_cast<CommodityPresenter*>(parent.findChild(kName, true))) return found;
    auto* presenter = new CommodityPresenter();
    presenter->setName(kName);
    presenter->setOwned(true);
    parent.addChild(presenter, 0);
    return presenter;
}

void CommodityPresenter::refresh() {
    Widget::refresh();
    for (const PresentInfo& present : PresentManager::instance().presents()) {
        // The set admits each event name once, so several presents on one event, or a repeated
        // refresh, add a single listener; onEvent() then goes through all presents of that event
        // itself.
        if (present.enabled != 0 && !present.event.empty() && subscribed_.insert(present.event).second)
            EventDispatcher::instance()->addListener(present.event, this);
        // Presents tied to a game are also tried here, without waiting for an event; their stored
        // flag stops a second grant.
        if (!present.gameID.empty()) applyPresent(present);
    }
}

bool CommodityPresenter::onEvent(Event* event) {
    if (event == nullptr) return false;
    for (const PresentInfo& present : PresentManager::instance().presents())
        if (present.enabled != 0 && present.event == event->name) applyPresent(present);
    return false;
}

// --- the first-visit bonus -----------------------------------------------------------------------

void FirstVisitBonus::refresh() {
    Widget::refresh();
    const PresentServices& services = presentServices();
    if (services.config == nullptr || !hasProperty("cfg_id") || !hasProperty("pack_id")) return;
    const std::string flag = getProperty("cfg_id");
    if (flag.empty() || services.config->getBool(flag)) return;
    BonusPack pack;
    const BonusPack* found = services.goods != nullptr ? services.goods->findBonusPack(getProperty("pack_id")) : nullptr;
    if (found != nullptr) {
        pack = *found;
        // The default is filled in on a local copy, so the pack held by the goods list keeps its
        // empty stat.
        if (pack.stat.empty()) pack.stat = "first_visit_bonus";
    }
    const std::string text = hasProperty("desc") ? getProperty("desc") : std::string();
    if (services.rewardBox != nullptr) services.rewardBox->showBonus(pack, nullptr, text);
    services.config->setBool(flag, true);
}
