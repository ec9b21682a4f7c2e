// The commands that name no handler: screens, games, links, the shop, social networks, statistics
// and music.

#include <cstdio>

#include "app/Application.h"
#include "game/GameFlowServices.h"
#include "app/AppNames.h"
#include "foundation/Config.h"
#include "foundation/EventNames.h"
#include "foundation/JsonDocument.h"
#include "foundation/Localization.h"
#include "foundation/SharedNames.h"
#include "foundation/StringUtils.h"
#include "menus/CrossPromotion.h"
#include "platform/Device.h"
#include "sound/MusicManager.h"
#include "ui/layouts/Layout.h"

namespace {

// Limit on the symbols replaced in one invite mail; it keeps the loop in commandInvite finite.
constexpr int kMaxInviteSymbols = 1000;

std::vector<std::string> splitNames(const std::string& text) {
    std::vector<std::string> names;
    splitString(names, text, ",;", true);
    return names;
}

// A missing second parameter reads as an empty string, so callers need not check the count.
std::string second(const std::vector<std::string>& params) {
    return params.size() > 1 ? params[1] : std::string();
}

// The link words of the "url" command and the device's link of each.
std::string linkOfWord(Device& device, const std::string& word) {
    // The table holds pointers to member functions, so only the getter of the matching word is
    // called.
    struct Word {
        const char* word;
        std::string (Device::*link)();
    };
    static const Word kWords[] = {
        {"zaFreeLink", &Device::getZAFreeLink}, {"zbFreeLink", &Device::getZBFreeLink},
        {"zcFreeLink", &Device::getZCFreeLink}, {"zlFreeLink", &Device::getZLFreeLink},
        {"zmFreeLink", &Device::getZMFreeLink}, {"zaLink", &Device::getZALink},
        {"zbLink", &Device::getZBLink},         {"zcLink", &Device::getZCLink},
        {"zlLink", &Device::getZLLink},         {"zmLink", &Device::getZMLink},
    };
    for (const Word& w : kWords)
        if (word == w.word) return (device.*w.link)();
    // A word outside the table comes back unchanged, which lets a plain address, or a word such as
    // "review", go on to the device as it is.
    return word;
}

// The callers below pass pointers to their own locals, so a payload must not be kept beyond the
// function that sends it.
template <typename T>
void sendEvent(const char* name, const void* sender, T* payload) {
    EventDispatcher::instance()->post(name, sender, payload);
}

}  // namespace

// Compares the command with each word in turn. The result does not tell whether the command was
// known: an unknown word gives false, but so do many handled ones, such as "preload". Parameters
// may be missing, so hasP0 guards the uses of params[0], and second() covers the next one.
bool Application::handleCommand(const std::string& cmd, const std::vector<std::string>& params) {
    const bool hasP0 = !params.empty();
    if (cmd == "layout") {
        if (!hasP0) return false;
        gotoLayout(params[0], second(params));
        return true;
    }
    if (cmd == "back_to_layout") {
        if (hasP0) navigation_.backTo(splitNames(params[0]), second(params));
        return false;
    }
    if (cmd == "layout_pop_to") {
        if (hasP0 && !params[0].empty()) navigation_.popTo(splitNames(params[0]));
        return false;
    }
    if (cmd == "preload") {
        if (hasP0) navigation_.preload(params[0]);
        return false;
    }
    if (cmd == "url") return commandLink(params);
    if (cmd == "msg_box") {
        if (!hasP0) return false;
        showMessageBox(nullptr, 0, params[0], app_texts::kDismiss);
        return true;
    }
    if (cmd == "play_episode") return commandPlayEpisode(params);
    if (cmd == "select_episode") return commandSelectEpisode(params);
    if (cmd == "game_layout") return runGameLayout(gameFlow_, params);
    if (cmd == "exit") {
        confirmExit();
        return true;
    }
    if (cmd == "force_exit") {
        if (gDevice != nullptr) gDevice->quit();
        return true;
    }
    if (cmd == "add_message") {
        if (hasP0 && !params[0].empty()) messageBoard_.addMessage(params[0], second(params));
        return false;
    }
    if (cmd == "clear_message") {
        if (hasP0 && !params[0].empty()) messageBoard_.clearMessages(params[0]);
        return false;
    }
    if (cmd == "buy_energy") return commandBuy(params);
    if (cmd == "restore_inapps") {
        // This only asks. The answer comes back to this object under kRestorePurchasesTag.
        showMessageBox(this, kRestorePurchasesTag, app_texts::kRestorePurchases,
                       app_texts::kRestorePurchasesOk, app_texts::kRestorePurchasesCancel);
        return false;
    }
    if (cmd == "send_banner_stat" || cmd == "send_univers_banner_stat") {
        if (!hasP0) return false;
        // The event carries a pointer to a copy, so a listener cannot change the command's
        // parameters through it.
        std::string banner = params[0];
        sendEvent(cmd == "send_banner_stat" ? event_names::kEventBannerClick
                                            : event_names::kEventUniverseBannerClick,
                  nullptr, &banner);
        return false;
    }
    if (cmd == "music_set_pl") {
        if (MusicManager* music = getMusicManager(); hasP0 && music) music->setPlayList(params[0]);
        return true;
    }
    if (cmd == "show_bank") {
        // The device's own bank screen takes precedence over the shop layout. If that layout is
        // missing too, a warning is logged and the change of screen is still requested.
        if (gDevice != nullptr && gDevice->hasBankScreen()) {
            gDevice->showBankScreen();
        } else {
            if (!hasScreen(screen_names::kShopMoney))
                ofLog(OF_LOG_WARNING, "show_bank: the screens of this window shape have no bank (%s)",
                      screen_names::kShopMoney);
            gotoLayout(screen_names::kShopMoney, hasP0 ? params[0] : std::string());
        }
        return false;
    }
    if (cmd == "social_connect") {
        if (hasP0 && services_.social != nullptr) services_.social->connect(params[0]);
        return false;
    }
    if (cmd == "show_game_progress") return commandShowGameProgress(params);
    if (cmd == "invite") {
        commandInvite();
        return false;
    }
    if (cmd == "setup_remote_notifications") {
        // remoteNotificationsMade_ stands guard for services_.notifications, so it may be true
        // only while that pointer is set. Any first parameter other than "on" means off.
        if (hasP0 && remoteNotificationsMade_)
            services_.notifications->confirmSetBonuses(params[0] == "on", second(params));
        return false;
    }
    if (cmd == "rate_game") {
        commandRateGame();
        return false;
    }
    if (cmd == "show_promo_box") {
        commandShowPromoBox();
        return false;
    }
    if (cmd == "main_menu_play") return commandMainMenuPlay();
    if (cmd == "goto_layout") {
        // Does the same as "layout" but reports false even when the inner call returns true.
        handleCommand("layout", params);
        return false;
    }
    return false;
}

bool Application::commandLink(const std::vector<std::string>& params) {
    if (params.empty()) return false;
    std::string url = params[0];
    if (gDevice != nullptr) {
        // From here on url holds the translated link, and the comparisons below see that. "review"
        // and "full_market_link" must therefore stay out of the word table, or their branches
        // would no longer be reached by those words.
        url = linkOfWord(*gDevice, url);
        gDevice->openURL(url);
    }
    if (url == "review") {
        std::string achievement = "Reviewer";
        sendEvent(event_names::kEventCheckAchievement, this, &achievement);
    } else if (url == "full_market_link" && config_) {
        uint32_t clicks = config_->getUInt("full_market_link_click_counter") + 1;
        // Stored before the event goes out, so a listener finds the same count in the config and
        // in the payload: a stored 4 becomes 5 in both.
        config_->setUInt("full_market_link_click_counter", clicks);
        sendEvent(event_names::kEventFullMarketLinkClicked, nullptr, &clicks);
    }
    return true;
}

bool Application::commandBuy(const std::vector<std::string>& params) {
    if (params.empty()) return false;
    std::string id;
    // The parameter is tried first as a config key whose JSON value may name the product. With
    // "pack" set to {"id":"gold"}, "gold" is bought; with no value, or no "id" in it, "pack"
    // itself is the product id.
    const std::string value = config_ ? config_->getString(params[0]) : std::string();
    if (!value.empty()) {
        JsonDocument document(value);
        const JsonNode found = document.rootNode().find("id");
        if (!found.isNull()) id = found.asString();
    }
    if (id.empty()) id = params[0];
    // Sent before the shop is looked at, so the click is reported even when there is no shop.
    sendEvent(event_names::kEventInappClick, this, &id);
    if (services_.shop != nullptr) services_.shop->buy(id);
    return false;
}

bool Application::commandSelectEpisode(const std::vector<std::string>& params) {
    if (params.empty()) return false;
    // "main_game" is an alias for the progress group's name; other names are used as given.
    const std::string name = params[0] == "main_game" ? gameFlow_.getProgressGroupName() : params[0];
    gameFlow_.switchToGame(name);
    return true;
}

bool Application::commandPlayEpisode(const std::vector<std::string>& params) {
    // The selection has to come first, because the unlock goes to whichever game is current
    // afterwards. Without parameters nothing is selected, unlocked or opened.
    if (!commandSelectEpisode(params)) return false;
    if (Game* game = gameFlow_.currentGame()) game->unlock();
    return runGameLayout(gameFlow_, params);
}

bool Application::commandShowGameProgress(const std::vector<std::string>& params) {
    Game* game = gameFlow_.currentGame();
    if (game == nullptr || params.empty()) return false;
    const auto [done, total] = game->getProgress(false, false);
    // The product is formed in 64 bits because done * 100 would overflow 32 bits from 42,949,673
    // upwards. The division drops the fraction, so 2 of 3 gives 66, and a total of zero gives 0
    // instead of dividing by zero.
    const uint32_t percent =
        total == 0 ? 0u : static_cast<uint32_t>(static_cast<uint64_t>(done) * 100u / total);
    // Written before the layout command, so the screen being opened can already read the new
    // percentage.
    game->setProperty("last_viewed_progress", std::to_string(percent));
    handleCommand("layout", params);
    return false;
}

bool Application::commandMainMenuPlay() {
    // Once the intro has been shown, play leads to the PlayMenu screen. Before that it starts the
    // progress group's game directly, and does nothing if that game is missing or locked.
    if (config_ && config_->getBool("showed_intro")) {
        CommandDispatcher::instance()->send(Command("layout", {"PlayMenu"}, ""));
        return false;
    }
    const std::string name = gameFlow_.getProgressGroupName();
    Game* game = gameFlow_.getCurrentGame(name);
    if (game != nullptr && game->isUnlocked()) {
        // The message is put on the board before the episode opens. The game is looked up by name
        // because commandPlayEpisode has not yet switched to it.
        updateFirstShowPlanet(name);
        commandPlayEpisode({name, "crossfade"});
    }
    return false;
}

void Application::updateFirstShowPlanet(const std::string& package) {
    Game* game = gameFlow_.getCurrentGame(package);
    // Only an episode that has the property changes the board; otherwise an earlier message stays
    // as it was.
    if (game == nullptr || game->getEpisode() == nullptr ||
        !game->getEpisode()->hasProperty("firstShowPlanet"))
        return;
    // Cleared first, so that repeated starts do not pile up messages under this name.
    messageBoard_.clearMessages("firstShowPlanet");
    messageBoard_.addMessage("firstShowPlanet", "1");
}

void Application::commandInvite() {
    if (gDevice == nullptr) return;
    // Without HTML mail the device is given the word "invite" to open, and no mail is built.
    if (!gDevice->canSendHTMLMail()) {
        gDevice->openURL("invite");
        return;
    }
    // Without localization the text key itself serves as the subject, and the path has no language
    // folder in front.
    const std::string subject =
        localization_ ? localization_->getText(app_texts::kShareInvite) : app_texts::kShareInvite;
    const std::string path =
        (localization_ ? localization_->currentLanguageFolder() : std::string()) + "/invite.html";
    std::string body;
    gDevice->readFile(path, body);
    WidgetXmlSymbolResolver resolver;
    size_t pos = 0;
    // A value that brings its own symbol back would be replaced for ever.
    for (int replaced = 0; replaced < kMaxInviteSymbols; ++replaced) {
        const size_t open = body.find('{', pos);
        if (open == std::string::npos) break;
        const size_t close = body.find('}', open);
        // An opening brace without its partner ends the replacing, but the mail is still sent with
        // the rest of the text as it stands.
        if (close == std::string::npos) {
            ofLog(OF_LOG_ERROR, "error parsing file %s", path.c_str());
            break;
        }
        // Both braces go along with the name. In "Hi {NAME}!" open is 3 and close is 8, so 6
        // characters are replaced and the 4 from index 4, "NAME", are resolved.
        body.replace(open, close - open + 1, resolver.resolve(body.substr(open + 1, close - open - 1)));
        // The search resumes at the start of the inserted value, not after it, so symbols inside a
        // value are resolved as well.
        pos = open;
    }
    gDevice->sendMail("", subject, body);
}

void Application::commandRateGame() {
    if (gDevice != nullptr) gDevice->rateGame();
    Dialog* shown = dialogManager_.getCurrentDialog();
    // The name is checked so that a rating started elsewhere does not close an unrelated dialog.
    if (shown != nullptr && shown->getName() == "RateAndReviewDialog") shown->dismiss();
    // Turned off on each rating request, even when there is no device to carry it out.
    if (config_) config_->setBool("config_should_suggest_rate_and_review", false);
}

void Application::commandShowPromoBox() {
    Layout* layout = getCurrentLayout();
    if (layout == nullptr) return;
    // dynamic_cast passes null through, so the one test below covers both a missing widget and one
    // of another type.
    auto* promo = dynamic_cast<PromoLinkSource*>(layout->findChild("promo_widget", true));
    if (promo == nullptr) return;
    if (services_.promo != nullptr)
        services_.promo->reportCrossPromoStat("STAT_CROSS_PROMO_CLICK", promo->getSiblingTitleIndex());
    if (gDevice != nullptr) gDevice->openURL(promo->getStoreLink());
}

// Gives null when there is no shop or the shop has no goods, so callers must test the result.
FlowCommodity* Application::findCommodity(const std::string& name) const {
    FlowGoods* goods = services_.shop != nullptr ? services_.shop->goods() : nullptr;
    return goods != nullptr ? goods->find(name) : nullptr;
}

bool Application::getShowCrossPromo() const {
    // The leading :: selects the free function. Without it the name would find this member, which
    // would call itself without end.
    return ::getShowCrossPromo();
}

void Application::openWikipedia(const std::string& key) {
    std::string link = localization_ ? localization_->getLink(key) : std::string();
    // An empty link, which is also what a missing localization gives, opens nothing and sends no
    // event.
    if (link.empty()) return;
    if (gDevice != nullptr) gDevice->openLink(link);
    sendEvent(event_names::kEventWikipediaClick, nullptr, &link);
}
