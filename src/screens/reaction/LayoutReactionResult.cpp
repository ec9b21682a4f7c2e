/*
 * Drives one visit to the reaction result screen, from the posted description to the way out.
 * refresh pops the message, finds the game, sets up the buttons, reads the results and lets the
 * subclass present them; the flash, headings, sounds and events follow, since they depend on the
 * count of new results. Leaving goes through handleCommand and close. A request to show the screen
 * again is only noted in close and is carried out by a later update.
 */
#include "screens/reaction/LayoutReactionResult.h"

#include <algorithm>

#include <charconv>

#include "foundation/CommandDispatcher.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/JsonDocument.h"
#include "foundation/Localization.h"
#include "foundation/Random.h"
#include "foundation/SimpleMessageQueue.h"
#include "foundation/TextTemplate.h"
#include "game/GameFlow.h"
#include "game/Pentagram.h"
#include "platform/Device.h"
#include "screens/ScreenNames.h"
#include "screens/reaction/ReactionSharing.h"
#include "screens/widgets/PaneSwitcher.h"
#include "screens/widgets/QuoteWidget.h"
#include "sound/SoundManager.h"
#include "ui/UiHost.h"
#include "ui/effects/AnimationController.h"
#include "ui/effects/ElementsReactionEffector.h"
#include "ui/widgets/CentredRow.h"
#include "ui/widgets/Label.h"

namespace {

ReactionSharing* installedSharing = nullptr;

constexpr double kFlashMs = 500.0;
constexpr double kThanksChance = 0.2;

// A whole decimal number other than 0.
bool isNonZeroNumber(const std::string& text) {
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed: "12" and "-1" pass, while "0", "12a", " 5" and an empty
    // text fail. A number too large for long fails too, because from_chars reports an error for
    // it.
    return !text.empty() && error == std::errc() && ptr == end && value != 0;
}

// Only the exact lower-case "true" or a non-zero number counts, so "TRUE", "yes" and "0" all read
// as off.
bool isConfigFlagOn(const std::string& key) {
    const std::string text = uiHost().getConfigString(key);
    return text == "true" || isNonZeroNumber(text);
}

// Whether an enabled animation controller of the tree plays on that event.
bool answersEvent(const Widget& widget, const std::string& event) {
    if (const auto* animation = dynamic_cast<const AnimationController*>(&widget)) {
        const std::vector<std::string>& events = animation->getEvents();
        if (animation->isEnabled() && std::find(events.begin(), events.end(), event) != events.end()) return true;
    }
    for (const Widget* child : widget.getChildren())
        if (child != nullptr && answersEvent(*child, event)) return true;
    return false;
}

}  // namespace

ReactionSharing* reactionSharing() {
    return installedSharing;
}

// Hands back the sharing installed before, so a caller can put it back later. Neither pointer is
// owned or deleted here, and null leaves the screen without sharing.
ReactionSharing* setReactionSharing(ReactionSharing* sharing) {
    ReactionSharing* before = installedSharing;
    installedSharing = sharing;
    return before;
}

std::string crossPromoCode(const std::string& tags) {
    const size_t promo = tags.find("promo");
    if (promo == std::string::npos) return {};
    const size_t colon = tags.find(':', promo);
    if (colon == std::string::npos) return {};
    // Tags of "promo:zb" give "zb". With one character left after the colon the code is just that
    // character, and with none it is empty, as substr stops at the end of the text.
    return tags.substr(colon + 1, 2);
}

LayoutReactionResult::~LayoutReactionResult() {
    effects_.removeAll();
}

void LayoutReactionResult::refresh() {
    Widget::refresh();
    // The same object can be refreshed for one result after another, so the state of the last
    // visit goes first. Clearing leaving_ is what lets "back" work again.
    firstResultName_.clear();
    shownResults_.clear();
    results_.clear();
    game_ = nullptr;
    leaving_ = false;
    planetPath_ = false;
    newCount_ = 0;

    Widget* groups = findChild("groups", true);
    Widget* elements = findChild("elements", true);

    if (auto* power = dynamic_cast<Label*>(findChild("power", true))) {
        const std::string format = gLocalization != nullptr
                                       ? gLocalization->getText(screen_texts::kReactionPower)
                                       : std::string(screen_texts::kReactionPower);
        power->setText(false, formatTemplate(format, {Pentagram::getLightPower()}));
    }
    // Leaves before the message is popped, so without both containers the description stays on the
    // board.
    if (groups == nullptr || elements == nullptr) return;

    const std::string text = uiHost().getMessageBoard().popMessage(kResultMessage);
    JsonDocument document(text);
    const JsonNode message = document.rootNode();
    GameFlow* flow = uiHost().getGameFlow();
    // game_ may be null from here on, for one when there is no game flow. readResults then adds
    // nothing, presentResults gets an empty list and the sound for known elements plays.
    game_ = flow != nullptr ? flow->getCurrentGame(message.find("game").asString()) : nullptr;

    // The order matters. setupButtons hides the promotion button and sets the share buttons, and
    // readResults may then reverse that for a cross promotion. presentResults lays out the
    // results_ that readResults filled.
    setupButtons(message);
    readResults(message);
    presentResults(game_, groups, elements);

    if (auto* quote = dynamic_cast<QuoteWidget*>(findChild("quote", true))) {
        std::set<std::string> names;
        for (const auto& [name, isNew] : shownResults_) names.insert(name);
        quote->setQuote(message, names);
    }
    // Must follow presentResults: the landscape and portrait versions empty effects_ there and
    // would drop a flash added earlier.
    startFlashAndHeadings();
    playResultSounds(newCount_ > 0);

    // Both events are raised once the visit's state is set, so a listener that uses the getters
    // finds the final results and count.
    if (newCount_ > 0)
        EventDispatcher::instance()->post(event_names::kEventElementDiscovered, this, &newCount_);
    EventDispatcher::instance()->sendEvent(event_names::kEventInReactionResult, this, nullptr);
}

void LayoutReactionResult::onFocusLost() {
    setResumeTarget(kReturnLayout);
}

void LayoutReactionResult::showChild(const std::string& name, bool visible) {
    if (Widget* child = findChild(name, true)) child->setVisible(visible);
}

void LayoutReactionResult::switchStatusBar(Game* game) {
    auto* bar = dynamic_cast<PaneSwitcher*>(findChild("status_bar", true));
    if (bar != nullptr && game != nullptr) bar->changePane(game->getName(), std::string());
}

void LayoutReactionResult::setupButtons(const JsonNode& message) {
    Device* device = gDevice;
    showChild("googleplus_button", device != nullptr && device->hasGooglePlusSupport());
    showChild("twitter_button", device != nullptr && device->hasTwitterSupport());
    showChild("promo_button", false);
    showChild("winshare_button", device != nullptr && device->hasShareSupport());
    // "Read more" only where the first known result has an article to open.
    std::string subject;
    // Stops at the first name the game knows. readResults skips unknown names in the same way, so
    // this is the name that firstResultName_ gets later and openArticle looks up.
    const JsonNode list = message.find("results");
    for (int32_t i = 0; game_ != nullptr && subject.empty() && i < list.size(); ++i) {
        const std::string name = list.at(i).find("name").asString();
        if (game_->findElement(name) != nullptr) subject = name;
    }
    const bool article = gLocalization != nullptr && !subject.empty() && !gLocalization->getLink(subject).empty();
    showChild("wiki", article && !isNonZeroNumber(uiHost().getConfigString("options_kids_safe")));
    showChild("share_container", !message.find("isUndo").getBool(false));
    // Without a past reaction there is nothing to share, as showShareBox passes on the last entry,
    // so the share buttons go whatever the device supports.
    if (game_ != nullptr && game_->lastReactions.empty()) {
        for (const char* name : {"winshare_button", "twitter_button", "googleplus_button", "facebook_button"})
            showChild(name, false);
    }
    // Comes last, because the row is laid out from the buttons visible by now; a later change to
    // one of the three would need the row centred again.
    centreVisibleRow({findChild("facebook_button", true), findChild("wiki", true), findChild("back", true)});
}

void LayoutReactionResult::readResults(const JsonNode& message) {
    if (game_ == nullptr) return;
    const JsonNode list = message.find("results");
    for (int32_t i = 0; i < list.size(); ++i) {
        const JsonNode entry = list.at(i);
        const std::string name = entry.find("name").asString();
        const bool isNew = entry.find("new").getBool(false);
        Game::ElementInfo* element = game_->findElement(name);
        if (element == nullptr) continue;
        checkCrossPromotion(*element);
        // emplace keeps the first flag when a name comes twice. Both entries still go to results_
        // and get pictures, but the second is not counted or shared again: the same name twice,
        // both marked new, gives two results and a newCount_ of 1.
        const bool inserted = shownResults_.emplace(name, isNew).second;
        if (firstResultName_.empty()) firstResultName_ = name;
        results_.push_back({element, isNew});
        if (!isNew || !inserted) continue;
        game_->addNew(element->group);
        ReactionSharing* sharing = reactionSharing();
        if (sharing != nullptr) sharing->discoverElement(name);
        GameFlow* flow = uiHost().getGameFlow();
        if (sharing != nullptr && flow != nullptr && game_->getName() == "main")
            sharing->postScore(flow->countOpenedElements(std::string(), true).first);
        ++newCount_;
    }
}

void LayoutReactionResult::checkCrossPromotion(const Game::ElementInfo& element) {
    if (!isConfigFlagOn("internal_cross_promo") || gDevice == nullptr) return;
    const std::string code = crossPromoCode(element.tags);
    const std::string self = gDevice->getShortGameID();
    // Needs a matching pair: game "za" with an element coded "zb", or the reverse. The promotion
    // button then replaces two share buttons until the next setupButtons.
    if ((self == "za" && code == "zb") || (self == "zb" && code == "za")) {
        showChild("promo_button", true);
        showChild("twitter_button", false);
        showChild("googleplus_button", false);
    }
}

void LayoutReactionResult::startFlashAndHeadings() {
    effects_.add(new FlashEffector(kFlashMs), true);
    // update takes its time by reference, so the zero needs a variable. The effects are run once
    // with no time passed, ahead of the frame updates.
    double none = 0.0;
    effects_.update(none);
    showChild("new_element", newCount_ == 1);
    showChild("new_elements", newCount_ > 1);
}

void LayoutReactionResult::playResultSounds(bool anyNew) {
    SoundManager* sounds = uiHost().getSoundManager();
    auto sound = [sounds](const char* name) {
        if (sounds != nullptr && sounds->soundOn) sounds->playSound(name);
    };
    auto voice = [sounds](const char* name) {
        if (sounds != nullptr && sounds->voiceOn) sounds->playVoice(name);
    };
    if (anyNew) {
        sound(screen_sounds::kNewElement);
        voice(screen_sounds::kNewElement);
        return;
    }
    sound(screen_sounds::kOldElement);
    // The number drawn is divided by 32768 and compared with 0.2, so 6553 asks for the voice and
    // 6554 does not. It is drawn even when voices are off.
    if (zentriRand() / 32768.0 < kThanksChance) voice(screen_sounds::kThanksVoice);
}

bool LayoutReactionResult::handleCommand(const std::string& cmd, const std::vector<std::string>& params) {
    if (cmd == "share") return showShareBox(params);
    if (cmd == "wiki") {
        openArticle();
        return true;
    }
    if (cmd == "promo") {
        openPromotion();
        return false;
    }
    if (cmd == "back") {
        // Only the first "back" of a visit leaves. With news on the planet the screen's own
        // animation takes the player there on "e_ui_hide"; a screen without one closes, so the
        // player is never kept here.
        if (leaving_) return true;
        leaving_ = true;
        if (uiHost().hasPlanetNews() && answersEvent(*this, event_names::kEUiHide)) {
            planetPath_ = true;
            EventDispatcher::instance()->post(event_names::kEUiHide, nullptr, nullptr);
            return true;
        }
        return close(params);
    }
    if (cmd == "close") {
        // The end of that animation: the screen closes as back would, once per hand-over, so
        // the game can still ask for it again for the next result.
        if (!planetPath_) return false;
        planetPath_ = false;
        return close(params);
    }
    return false;
}

void LayoutReactionResult::draw() {
    if (!isVisible()) return;
    beginDraw();
    drawSelf();
    const std::vector<Widget*>& children = getChildren();
    const auto background = std::find_if(children.begin(), children.end(),
                                         [](const Widget* child) { return child->getName() == "background"; });
    if (background == children.end()) effects_.draw();
    for (auto child = children.begin(); child != children.end(); ++child) {
        (*child)->draw();
        if (child == background) effects_.draw();
    }
    endDraw();
}

bool LayoutReactionResult::close(const std::vector<std::string>& params) {
    // The command goes first, because the test after it reads the outcome: this layout still
    // current and no change under way means that the navigation stayed here.
    CommandDispatcher::instance()->send(Command("game_layout", params, std::string()));
    // The game may ask for this screen again, for an element its episode gives after the reaction;
    // the navigation then stays here, so the screen shows that result itself at the next frame.
    if (uiHost().getCurrentLayout() == this && !uiHost().isLayoutChangeBusy()) reshow_ = true;
    return true;
}

void LayoutReactionResult::update(double& dt) {
    if (reshowIfAsked()) return;
    Layout::update(dt);
}

// Runs in the frame's update and not inside close, so the screen is not rebuilt while its own
// command is still being handled. The flag is cleared first, which makes this a single attempt,
// and the test is repeated because another screen change may have begun since. Unloading comes
// before refresh, so the last result's effects are gone when the next one is built.
bool LayoutReactionResult::reshowIfAsked() {
    if (!reshow_) return false;
    reshow_ = false;
    if (uiHost().getCurrentLayout() != this || uiHost().isLayoutChangeBusy()) return false;
    unloadResources();
    refresh();
    activate();
    return true;
}

bool LayoutReactionResult::showShareBox(const std::vector<std::string>& params) {
    if (game_ == nullptr) return false;
    if (game_->lastReactions.empty()) return true;
    if (ReactionSharing* sharing = reactionSharing())
        sharing->showShareBox(game_->lastReactions.back(), params.empty() ? std::string() : params.front());
    return true;
}

void LayoutReactionResult::openArticle() {
    // The article's link comes from the texts and goes through the device's opener, which opens
    // only web and mail links.
    const std::string link =
        gLocalization != nullptr ? gLocalization->getLink(firstResultName_) : std::string();
    if (link.empty() || gDevice == nullptr) return;
    gDevice->openLink(link);
    std::string shown = link;
    EventDispatcher::instance()->post(event_names::kEventWikipediaClick, nullptr, &shown);
}

void LayoutReactionResult::openPromotion() {
    if (gDevice == nullptr) return;
    const std::string self = gDevice->getShortGameID();
    std::string link;
    // Each of the two games links to the other; with any other ID the link stays empty and nothing
    // opens.
    if (self == "zb")
        link = gDevice->getZALink();
    else if (self == "za")
        link = gDevice->getZBLink();
    if (!link.empty()) gDevice->openURL(link);
}
