/*
 * Evaluates the condition kinds that an episode's actions can name. Once registered, a kind is
 * created by its key, and load reads the kind's own attributes before passing the element on to
 * LogicCondition. The tests look up their game through the game flow on each call and keep no
 * result, so they follow a change of game at once. Where a kind has a progress text, it shows the
 * same counts that its test compares.
 */
#include "game/Conditions.h"

#include <tinyxml.h>

#include "foundation/CSVParser.h"
#include "foundation/ObjectFactory.h"
#include "foundation/XmlValues.h"
#include "game/Game.h"
#include "game/GameXml.h"
#include "game/ProgressServices.h"
#include "kit/ofUtils.h"

namespace Conditions {

namespace {

Game* currentGame() {
    GameFlowView* flow = gameFlowView();
    return flow != nullptr ? flow->currentGame() : nullptr;
}

bool isAvailable(const Game& game, const Game::ElementInfo& element) {
    return !(game.getHideAdult() && element.Adult);
}

}  // namespace

void registerFactories() {
    IM_REGISTER_CLASS("initial", Initial);
    IM_REGISTER_CLASS("check_elements", CheckElements);
    IM_REGISTER_CLASS("count_elements", CountElements);
    IM_REGISTER_CLASS("all_elements", AllElements);
    IM_REGISTER_CLASS("quest_elements", QuestElements);
    IM_REGISTER_CLASS("any_element", AnyElement);
    IM_REGISTER_CLASS("any_element_reaction", AnyElementReaction);
    IM_REGISTER_CLASS("progress_percents", ProgressPercents);
}

void ElementListCondition::load(const TiXmlElement* element) {
    // A present attribute replaces the whole list, an absent one leaves it alone; only the first
    // CSV row is read.
    if (gamexml::hasAttribute(element, "elements")) {
        CSVParser parser(',', '"');
        parser.parse(getXmlString(element, "elements"));
        elements.clear();
        for (int column = 0; column < parser.getFieldCount(0); ++column) {
            elements.push_back(parser.getField(0, column));
        }
    }
    LogicCondition::load(element);
}

// Nothing left to count also means met. A list of one ready element, one unknown and one hidden
// adult element is met and shows 1/1.
bool CheckElements::isMet() {
    Game* game = currentGame();
    if (game == nullptr) return false;
    for (const std::string& name : elements) {
        const Game::ElementInfo* element = game->findElement(name);
        if (element == nullptr || !isAvailable(*game, *element)) continue;
        if (!game->isElementReady(name)) return false;
    }
    return true;
}

std::string CheckElements::progressText() {
    Game* game = currentGame();
    if (game == nullptr) return std::string();
    int ready = 0;
    int counting = 0;
    for (const std::string& name : elements) {
        const Game::ElementInfo* element = game->findElement(name);
        if (element == nullptr || !isAvailable(*game, *element)) continue;
        ++counting;
        if (game->isElementReady(name)) ++ready;
    }
    return stringFormat("%d/%d", ready, counting);
}

void CountElements::load(const TiXmlElement* element) {
    if (gamexml::hasAttribute(element, "count")) count = getXmlInt(element, "count");
    LogicCondition::load(element);
}

bool CountElements::isMet() {
    Game* game = currentGame();
    // count stays 0 without the attribute, and the condition is then never met. The test also
    // ensures that the cast below gets a positive number.
    if (game == nullptr || count < 1) return false;
    return game->getOpenedElements().size() >= static_cast<size_t>(count);
}

std::string CountElements::progressText() {
    Game* game = currentGame();
    if (game == nullptr) return std::string();
    return stringFormat("%d", static_cast<int>(game->getOpenedElements().size()));
}

bool AllElements::isMet() {
    Game* game = currentGame();
    if (game == nullptr) return false;
    // Comparing sizes is enough because both maps pass the same availability filter and the opened
    // elements are part of the available ones.
    return game->getOpenedElements().size() == game->getAvailableElements().size();
}

namespace {

// (ready, total) of the available quest elements.
std::pair<int, int> questCounts(Game& game) {
    int ready = 0;
    int total = 0;
    for (const auto& [name, element] : game.getAvailableElements()) {
        if (!element->Quest) continue;
        ++total;
        if (game.isElementReady(name)) ++ready;
    }
    return {ready, total};
}

}  // namespace

bool QuestElements::isMet() {
    Game* game = currentGame();
    if (game == nullptr) return false;
    const auto [ready, total] = questCounts(*game);
    // A game without available quest elements gives 0 of 0 and is met.
    return ready == total;
}

std::string QuestElements::progressText() {
    Game* game = currentGame();
    if (game == nullptr) return std::string();
    const auto [ready, total] = questCounts(*game);
    return stringFormat("%d/%d", ready, total);
}

bool AnyElement::isMet() {
    Game* game = currentGame();
    if (game == nullptr) return false;
    for (const std::string& name : elements) {
        if (game->isElementReady(name)) return true;
    }
    return false;
}

bool AnyElementReaction::isMet() {
    Game* game = currentGame();
    if (game == nullptr) return false;
    for (const std::string& name : elements) {
        const Game::ElementInfo* element = game->findElement(name);
        // Tests count alone, so unlike AnyElement it also accepts a hidden adult element or one
        // with ghost time left.
        if (element != nullptr && element->count != 0) return true;
    }
    return false;
}

void ProgressPercents::load(const TiXmlElement* element) {
    if (gamexml::hasAttribute(element, "percents")) percents = getXmlInt(element, "percents");
    if (gamexml::hasAttribute(element, "game")) game = getXmlString(element, "game");
    LogicCondition::load(element);
}

uint32_t ProgressPercents::progressPercent() {
    GameFlowView* flow = gameFlowView();
    if (flow == nullptr) return 0;
    std::pair<uint32_t, uint32_t> progress{0, 0};
    if (!game.empty()) {
        // An unknown game leaves the pair at 0 and 0, which reads as 0 percent below. The false
        // flags leave start elements out of the count.
        if (Game* named = flow->getCurrentGame(game)) progress = named->getProgress(false, false);
    } else {
        progress = flow->countOpenedElements(std::string(), true);
    }
    if (progress.second == 0) return 0;
    // Multiplying first keeps the fraction: 2 of 3 gives 200 / 3 = 66, while dividing first would
    // give 0.
    return progress.first * 100u / progress.second;
}

bool ProgressPercents::isMet() {
    // Without this test a missing percents would be met at once, as 0 >= 0.
    if (percents < 1) return false;
    return progressPercent() >= static_cast<uint32_t>(percents);
}

std::string ProgressPercents::progressText() {
    // 7 shows as 07, 100 as 100.
    return stringFormat("%02u", progressPercent());
}

}  // namespace Conditions
