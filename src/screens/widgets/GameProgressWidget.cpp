/*
 * Shows game progress and scores in labels and moves the player to the next package.
 * GameProgressWidget computes its percentage once per refresh, while the other two also listen:
 * NextEpisodeWidget takes a command or an event, both ending in goOn, and ScoreWidget passes each
 * matching JSON event to apply. These two drop their subscriptions in unloadResources and again in
 * the destructor, so that no dispatcher keeps a pointer to a deleted widget.
 */
#include "screens/widgets/GameProgressWidget.h"

#include <tinyxml.h>

#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "foundation/Localization.h"
#include "foundation/TextTemplate.h"
#include "foundation/XmlValues.h"
#include "game/Game.h"
#include "game/GameFlow.h"
#include "kit/ofUtils.h"
#include "ui/UiHost.h"
#include "ui/widgets/Label.h"

namespace {

constexpr char kNextEpisodeHandler[] = "next_episode";
constexpr char kNextEpisodeEvent[] = "e_next_episode";
constexpr char kZeroScore[] = "{\"value\":[0, 0];\"playAni\":false;}";

Game* currentGame() {
    GameFlow* flow = uiHost().getGameFlow();
    return flow != nullptr ? flow->currentGame() : nullptr;
}

std::string propertyOr(const Widget& widget, const char* key, const char* fallback) {
    const std::string* value = widget.StringStringProperty::findProperty(key);
    return value != nullptr ? *value : std::string(fallback);
}

}  // namespace

uint32_t progressPercent(uint32_t done, uint32_t total) {
    if (total == 0) return 0;
    // The cast cuts the fraction off: 2 of 3 gives 33.33 * 2 = 66.67, shown as 66. A done above
    // total is not capped, so 3 of 2 gives 150.
    return static_cast<uint32_t>(100.0f / static_cast<float>(total) * static_cast<float>(done));
}

// --- GameProgressWidget --------------------------------------------------------------------------

void GameProgressWidget::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    if (element == nullptr) return;
    gameName_ = getXmlString(element, "game", "");
    hideWhenComplete_ = getXmlInt(element, "hide", 1) != 0;
}

void GameProgressWidget::refresh() {
    Widget::refresh();
    GameFlow* flow = uiHost().getGameFlow();
    game_ = flow != nullptr ? flow->getCurrentGame(gameName_) : nullptr;
    valueLabel_ = dynamic_cast<Label*>(findChild("value", true));
    show();
}

void GameProgressWidget::show() {
    // An unknown game or a missing label leaves the visibility and the text as they were.
    if (game_ == nullptr || valueLabel_ == nullptr) return;
    // A completed game stays visible with "hide" 0 and shows its percentage; a locked one is
    // hidden with either setting.
    setVisible(game_->isUnlocked() && !(game_->completed && hideWhenComplete_));
    const auto [done, total] = game_->getProgress(false, false);
    valueLabel_->setText(false, std::to_string(progressPercent(done, total)) + "%");
}

// --- NextEpisodeWidget ---------------------------------------------------------------------------

NextEpisodeWidget::~NextEpisodeWidget() {
    if (eventBusAlive) EventDispatcher::instance()->removeListenerFromAll(this);
    CommandDispatcher::instance()->removeHandler(kNextEpisodeHandler, this);
}

void NextEpisodeWidget::refresh() {
    Widget::refresh();
    updatePanels();
    // Assigning to the slot replaces the handler that held this name, so of several such widgets
    // the one refreshed last receives the commands.
    CommandDispatcher::instance()->handlerSlot(kNextEpisodeHandler) = this;
    EventDispatcher::instance()->addListener(kNextEpisodeEvent, this);
}

void NextEpisodeWidget::unloadResources() {
    if (eventBusAlive) EventDispatcher::instance()->removeListenerFromAll(this);
    CommandDispatcher::instance()->removeHandler(kNextEpisodeHandler, this);
    Widget::unloadResources();
}

bool NextEpisodeWidget::handleCommand(const std::string& cmd, const std::vector<std::string>&) {
    if (cmd != "next") return false;
    goOn();
    return true;
}

bool NextEpisodeWidget::onEvent(Event* event) {
    if (event->name == kNextEpisodeEvent) goOn();
    return false;
}

void NextEpisodeWidget::updatePanels() {
    Game* game = currentGame();
    Widget* base = findChild(propertyOr(*this, "base", "hints"), false);
    Widget* next = findChild(propertyOr(*this, "next", "next_episide"), false);
    // With one panel missing, the other is left as it is too. The choice is made at refresh, so a
    // game completed later switches the panels at the next refresh.
    if (game == nullptr || base == nullptr || next == nullptr) return;
    base->setVisible(!game->completed);
    next->setVisible(game->completed);
}

void NextEpisodeWidget::goOn() {
    GameFlow* flow = uiHost().getGameFlow();
    Game* game = flow != nullptr ? flow->currentGame() : nullptr;
    if (game == nullptr) return;
    // getNext is asked with the name of the current package, and an empty answer is taken as the
    // end of the chain.
    const std::string next = flow->getPackageList().getNext(flow->getCurrentName());
    CommandDispatcher* commands = CommandDispatcher::instance();
    if (!next.empty()) {
        commands->send(Command("play_episode", {next, "crossfade", "1"}, ""));
    } else if (game->getName() == "main") {
        commands->send(Command("layout", {"GameOver"}, ""));
    } else {
        commands->send(Command("back", {""}, "cur_layout"));
    }
}

// --- ScoreWidget ---------------------------------------------------------------------------------

ScoreWidget::~ScoreWidget() {
    if (eventBusAlive) EventDispatcher::instance()->removeListenerFromAll(this);
}

void ScoreWidget::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    if (element == nullptr) return;
    const bool two = getXmlInt(element, "two", 0) != 0;
    // "two" chooses the default format and nothing else; how many numbers are filled in depends on
    // the length of the received array.
    format_ = getXmlString(element, "alias", two ? "%d/%d" : "%d");
    catchEvent_ = getXmlString(element, "catch", "");
    sendEvent_ = getXmlString(element, "send", "");
    valueLabel_ = dynamic_cast<Label*>(findChild("value", true));
}

void ScoreWidget::refresh() {
    Widget::refresh();
    if (!catchEvent_.empty()) EventDispatcher::instance()->addListener(catchEvent_, this);
    JsonDocument zero(kZeroScore);
    apply(&zero);
}

void ScoreWidget::unloadResources() {
    if (eventBusAlive) EventDispatcher::instance()->removeListenerFromAll(this);
    Widget::unloadResources();
}

bool ScoreWidget::onEvent(Event* event) {
    if (catchEvent_.empty() || event->name != catchEvent_) return false;
    const auto* json = dynamic_cast<const JEvent*>(event);
    if (json == nullptr) {
        ofLog(OF_LOG_WARNING, "score widget %s: the event %s carries no JSON; ignored", getName().c_str(),
              catchEvent_.c_str());
        return false;
    }
    apply(json->document());
    return false;
}

void ScoreWidget::apply(const JsonDocument* document) {
    // Without the "value" label nothing happens at all: the "send" event is not dispatched either.
    if (valueLabel_ == nullptr || document == nullptr || document->root() == nullptr) return;
    const JsonNode value = document->find("value");
    if (!value.isNull() && value.node()->kind == JsonKind::Array) {
        const std::string format = gLocalization != nullptr ? gLocalization->getText(format_) : format_;
        // An array of one number gives one argument; otherwise the first two are used and later
        // ones ignored: [3, 10] with "%d/%d" gives "3/10".
        const std::string text = value.size() == 1
                                     ? formatTemplate(format, {value.at(0).asInt()})
                                     : formatTemplate(format, {value.at(0).asInt(), value.at(1).asInt()});
        valueLabel_->setText(false, text);
    }
    // Played unless "playAni" holds anything but null or true.
    const JsonNode playAni = document->find("playAni");
    // Judged apart from the numbers: a document without a "value" array can still trigger the
    // event, while "playAni": 1 does not, being no boolean.
    const bool play = playAni.isNull() || playAni.node()->kind == JsonKind::Null ||
                      (playAni.node()->kind == JsonKind::Bool && playAni.asBool());
    if (sendEvent_.empty() || !play) return;
    std::vector<std::string> params = {"play"};
    // The event and its list are locals and end with this call, so a listener must not keep
    // pointers to them.
    Event event(std::string(sendEvent_), this);
    event.setPayload(&params);
    EventDispatcher::instance()->dispatch(&event);
}
