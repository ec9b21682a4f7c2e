/*
 * Loads hidden objects and scenarios from XML and runs the hunts made from them. HOGTask::start()
 * settles the scenario, then the board mode, then splits the game's item objects into targets and
 * decorations; markFound() counts finds and complete() books the hunt. Progress lives both in the
 * state on the objects and in the task's own lists and counters, which are saved separately. The
 * task finds its objects again by name, so the game's objects must exist before its state is
 * loaded.
 */
#include "hog/HOGObject.h"

#include <algorithm>
#include <cstdint>

#include <tinyxml.h>

#include "foundation/Random.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "hog/HOGGame.h"
#include "hog/HOGLayer.h"
#include "ui/widgets/JImage.h"

namespace {

// The element must not be null; a missing child gives an empty string.
std::string childAttribute(const TiXmlElement* element, const char* child, const char* attribute) {
    const TiXmlElement* found = element->FirstChildElement(child);
    return found != nullptr ? getXmlString(found, attribute, "") : std::string();
}

// Accepts a null element too, so the loadState() methods of objects and scenarios need no check of
// their own.
int childTextInt(const TiXmlElement* element, const char* child, int fallback) {
    const TiXmlElement* found = element != nullptr ? element->FirstChildElement(child) : nullptr;
    return found != nullptr ? getXmlTextInt(found, fallback) : fallback;
}

void appendValue(TiXmlElement* parent, const char* name, int value) {
    appendXmlTextValue(appendXmlElement(parent, name), value);
}

bool contains(const std::vector<HOGItemObject*>& list, const HOGItemObject* object) {
    return std::find(list.begin(), list.end(), object) != list.end();
}

}  // namespace

// Gives 0 to bound - 1; a bound of 0 or 1 returns 0 without using up a draw.
int hogRandomBelow(size_t bound) {
    if (bound <= 1) return 0;
    uint64_t draw = static_cast<uint64_t>(zentriRand());
    uint64_t range = static_cast<uint64_t>(kZentriRandMax) + 1;
    // One draw covers 32768 values, so a larger bound appends 15 bits per turn: for 40000 one
    // extra draw widens the range to 2^30.
    while (range < bound) {
        draw = (draw << 15) | static_cast<uint64_t>(zentriRand());
        range <<= 15;
    }
    return static_cast<int>(draw % bound);
}

// --- objects ----------------------------------------------------------------------------------

void HOGObject::load(HOGGame* game, const TiXmlElement* element) {
    if (element == nullptr) return;
    game_ = game;
    name_ = getXmlString(element, "name", "");
    clicker_ = element->FirstChildElement("Clicker") != nullptr;
    flyFile_ = childAttribute(element, "Fly", "file");
    layers_.clear();
    if (game_ == nullptr) return;
    // Links both ways: the layer learns its object and the object keeps the layer. A name without
    // a layer is skipped.
    auto link = [this] {
        if (HOGLayer* layer = game_->findLayer(name_)) {
            layer->setLinkedObject(this);
            layers_.push_back(layer);
        }
    };
    if (element->FirstChildElement("Layer") == nullptr) {
        link();
        return;
    }
    // Each "Layer" child links the layer of the object's own name.
    for (const TiXmlElement* child = element->FirstChildElement("Layer"); child != nullptr;
         child = child->NextSiblingElement("Layer"))
        link();
}

void HOGObject::saveState(TiXmlElement* element) {
    if (element == nullptr) return;
    element->SetAttribute("id", name_);
    appendValue(element, "State", state_);
}

// Without a saved state the object falls back to idle, whatever it was before.
void HOGObject::loadState(TiXmlElement* element) {
    state_ = childTextInt(element, "State", kHOGIdle);
}

JImage* HOGObject::createFlyImage() const {
    if (flyFile_.empty()) return nullptr;
    auto* image = new JImage();
    image->setImageName(flyFile_);
    image->refresh();
    image->activate();
    return image;
}

void HOGItemObject::load(HOGGame* game, const TiXmlElement* element) {
    HOGObject::load(game, element);
    if (element == nullptr) return;
    contoursFile_ = childAttribute(element, "Contours", "file");
    const TiXmlElement* world = element->FirstChildElement("World");
    worldText_ = world != nullptr ? getXmlText(world) : std::string();
    reaction_.clear();
    const TiXmlElement* reaction = element->FirstChildElement("Reaction");
    // The order of the parts matters: HOGReactionItem puts entry i into its child "slot_i".
    if (reaction != nullptr) splitString(reaction_, getXmlText(reaction), ",;", true);
}

void HOGItemObject::saveState(TiXmlElement* element) {
    HOGObject::saveState(element);
    if (element != nullptr) appendValue(element, "OnBoard", onBoard_ ? 1 : 0);
}

void HOGItemObject::loadState(TiXmlElement* element) {
    HOGObject::loadState(element);
    onBoard_ = childTextInt(element, "OnBoard", 0) != 0;
}

// --- scenarios --------------------------------------------------------------------------------

HOGScenario* HOGScenario::create(HOGGame* game, const TiXmlElement* element) {
    if (element == nullptr) return nullptr;
    auto* scenario = new HOGScenario();
    scenario->game_ = game;
    scenario->id_ = getXmlString(element, "id", "");
    // Absent numbers load as 0, not as the -1 of the field defaults; shownCount() takes an "of"
    // below 1 as all tappable objects.
    scenario->objects_ = getXmlInt(element, "objects", 0);
    scenario->of_ = getXmlInt(element, "of", 0);
    scenario->repeat_ = getXmlInt(element, "repeat", 1);
    scenario->mode_ = getXmlInt(element, "mode", 0);
    scenario->next_ = getXmlString(element, "next", "");
    if (const TiXmlElement* list = element->FirstChildElement("Objects")) {
        for (const TiXmlElement* object = list->FirstChildElement("Object"); object != nullptr;
             object = object->NextSiblingElement("Object")) {
            std::string name = getXmlString(object, "name", "");
            // Nameless entries are skipped. A single name is enough for the "objects" number to be
            // ignored.
            if (!name.empty()) scenario->objectNames_.push_back(std::move(name));
        }
    }
    return scenario;
}

void HOGScenario::saveState(TiXmlElement* element) {
    if (element == nullptr) return;
    element->SetAttribute("id", id_);
    appendValue(element, "Complet", complete_ ? 1 : 0);
}

void HOGScenario::loadState(TiXmlElement* element) {
    complete_ = childTextInt(element, "Complet", 0) != 0;
}

int32_t HOGScenario::targetCount() const {
    return objectNames_.empty() ? objects_ : static_cast<int32_t>(objectNames_.size());
}

// An "of" below the target count is raised to it, a larger one is capped by the tappable objects.
// With 6 targets and 10 tappable objects, "of" 0 gives 10, 4 gives 6, 8 gives 8 and 15 gives 10.
int32_t HOGScenario::shownCount() const {
    const size_t tappable = game_ != nullptr ? game_->getTappableObjects().size() : 0;
    if (of_ < 1) return static_cast<int32_t>(tappable);
    if (of_ < targetCount()) return targetCount();
    return static_cast<int32_t>(std::min(static_cast<size_t>(of_), tappable));
}

int32_t HOGScenario::pickMode() const {
    if (mode_ != kAnyMode) return mode_;
    // Draws up to 13653 give 0, up to 27306 give 1 and the rest 2, so a draw of 20000 becomes 1
    // and the mode 1 << 1 = 2.
    const int n = static_cast<int>(static_cast<double>(zentriRand()) * 2.4 / 32768.0);
    return 1 << std::clamp(n, 0, 2);
}

// --- the task ---------------------------------------------------------------------------------

HOGScenario* HOGTask::chooseScenario() {
    if (game_ == nullptr) return nullptr;
    HOGScenario* chosen = nullptr;
    if (!scenarioId_.empty()) {
        chosen = game_->findScenario(scenarioId_);
        // With repeat 2, counts 0 and 1 stay with this scenario; at 2 the next one takes over and
        // the count restarts at 0. A call can therefore change scenarioId_ and huntsDone_ and is
        // no mere query.
        if (chosen != nullptr && huntsDone_ < chosen->getRepeat()) return chosen;
        if (chosen != nullptr) {
            chosen = game_->getNextScenario(scenarioId_);
            scenarioId_ = chosen->getId();
            huntsDone_ = 0;
            return chosen;
        }
        // The saved id names no scenario (the data changed): start again with the first.
        scenarioId_.clear();
    }
    const auto& scenarios = game_->getScenarios();
    chosen = scenarios.empty() ? nullptr : scenarios.front();
    scenarioId_ = chosen != nullptr ? chosen->getId() : std::string();
    huntsDone_ = 0;
    return chosen;
}

std::vector<HOGItemObject*> HOGTask::collectItemObjects() const {
    std::vector<HOGItemObject*> items;
    if (game_ == nullptr) return items;
    for (const auto& [name, object] : game_->getTappableObjects()) {
        if (auto* item = dynamic_cast<HOGItemObject*>(object)) items.push_back(item);
    }
    return items;
}

// Filters by mode_, which must be set first. Returns fewer than count when too few objects suit
// the mode.
std::vector<HOGItemObject*> HOGTask::pickTargets(const std::vector<HOGItemObject*>& all, int32_t count) const {
    std::vector<HOGItemObject*> picked;
    if (count < 1) return picked;
    for (HOGItemObject* item : all) {
        // Word mode rules nothing out, since HOGWordItem falls back to the object's name.
        if (mode_ == HOGScenario::kContoursMode && item->hasNoContours()) continue;
        if (mode_ == HOGScenario::kReactionMode && item->hasNoReaction()) continue;
        picked.push_back(item);
    }
    shuffleHOG(picked);
    const size_t keep = std::min(all.size(), static_cast<size_t>(count));
    // Trims the front of the shuffled list: of 9 suitable objects with count 6, the first 3 go.
    if (picked.size() > keep) picked.erase(picked.begin(), picked.begin() + static_cast<long>(picked.size() - keep));
    return picked;
}

void HOGTask::chooseTargets() {
    targets_.clear();
    decorations_.clear();
    const int32_t shown = scenario_->shownCount();
    if (scenario_->getObjectNames().empty()) {
        targets_ = pickTargets(all_, scenario_->targetCount());
        // The test keeps the unsigned subtraction below from wrapping. With 10 shown and 6
        // targets, the first 4 other objects of all_ become decorations, including those the mode
        // ruled out as targets.
        if (static_cast<int64_t>(targets_.size()) < shown) {
            const size_t need = static_cast<size_t>(shown) - targets_.size();
            for (HOGItemObject* item : all_) {
                if (decorations_.size() >= need) break;
                if (!contains(targets_, item)) decorations_.push_back(item);
            }
        }
        return;
    }
    // Named targets keep the scenario's order and bypass the mode filter; a name that leads to no
    // item object is passed over.
    for (const std::string& name : scenario_->getObjectNames()) {
        auto* item = dynamic_cast<HOGItemObject*>(HOGGame::findObject(game_->getTappableObjects(), name));
        if (item != nullptr) targets_.push_back(item);
    }
    for (HOGItemObject* item : all_) {
        if (!contains(targets_, item)) decorations_.push_back(item);
    }
    const int64_t k = std::min<int64_t>(shown, static_cast<int64_t>(decorations_.size()));
    // With everything shown, all decorations stay. Going on would cut some: for 12 objects and 3
    // targets, k is 9 and drop would be 12 - 9 = 3.
    if (static_cast<size_t>(std::max(shown, 0)) == all_.size()) return;
    const int64_t drop = static_cast<int64_t>(decorations_.size() + targets_.size()) - k;
    if (drop > 0) {
        const size_t count = std::min(static_cast<size_t>(drop), decorations_.size());
        decorations_.erase(decorations_.begin(), decorations_.begin() + static_cast<long>(count));
    }
}

void HOGTask::start() {
    if (active_) return;
    // The order of these steps matters: pickTargets() filters by mode_, chooseTargets() reads
    // scenario_ and all_, and resetStates() has to run before the targets are marked or it would
    // set them back to idle.
    scenario_ = chooseScenario();
    if (scenario_ == nullptr) return;
    mode_ = scenario_->pickMode();
    all_ = collectItemObjects();
    chooseTargets();
    found_ = 0;
    total_ = static_cast<int32_t>(targets_.size());
    resetStates();
    for (HOGItemObject* target : targets_) {
        target->setState(kHOGTarget);
        target->setOnBoard(false);
    }
    active_ = true;
}

// Only an object still in the target state counts, so a second call for a found one leaves found_
// alone.
void HOGTask::markFound(HOGItemObject* object) {
    if (object == nullptr || object->getState() != kHOGTarget || !contains(targets_, object)) return;
    object->setState(kHOGFound);
    ++found_;
}

// Goes by the objects' states, not by found_. An empty target list counts as all found.
bool HOGTask::allFound() const {
    return std::all_of(targets_.begin(), targets_.end(),
                       [](const HOGItemObject* target) { return target == nullptr || target->isFound(); });
}

void HOGTask::complete() {
    if (!active_) return;
    if (huntsDone_ < INT32_MAX) ++huntsDone_;
    // The scenario is only marked here; the move to the next one waits for chooseScenario(), which
    // needs the full count to see it.
    if (scenario_ != nullptr && huntsDone_ >= scenario_->getRepeat()) scenario_->setComplete(true);
    // Has to precede reset(), which empties the list this works through.
    resetStates();
    reset();
}

// Keeps scenarioId_ and huntsDone_, from which the next start() carries on; found_ and total_ also
// hold their last values.
void HOGTask::reset() {
    scenario_ = nullptr;
    all_.clear();
    targets_.clear();
    decorations_.clear();
    mode_ = 0;
    active_ = false;
}

void HOGTask::resetStates() {
    for (HOGItemObject* item : all_) item->setState(kHOGIdle);
}

void HOGTask::saveState(TiXmlElement* element) {
    if (element == nullptr) return;
    if (!scenarioId_.empty()) {
        element->SetAttribute("scenario", scenarioId_);
        element->SetAttribute("count", huntsDone_);
    }
    element->SetAttribute("active", active_ ? 1 : 0);
    // A scenario is set only while a hunt runs, so between hunts just the id, count and flag are
    // written.
    if (scenario_ == nullptr) return;
    element->SetAttribute("mode", mode_);
    TiXmlElement* active = appendXmlElement(element, "Active");
    for (HOGItemObject* target : targets_) appendXmlText(appendXmlElement(active, "Item"), target->getName());
    TiXmlElement* decoration = appendXmlElement(element, "Decoration");
    for (HOGItemObject* item : decorations_) appendXmlText(appendXmlElement(decoration, "Item"), item->getName());
    TiXmlElement* progress = appendXmlElement(element, "Progress");
    progress->SetAttribute("first", found_);
    progress->SetAttribute("second", total_);
}

// Names that lead to no item object drop out, so the list can come back shorter than it was saved.
std::vector<HOGItemObject*> HOGTask::loadItems(const TiXmlElement* list) const {
    std::vector<HOGItemObject*> items;
    if (game_ == nullptr || list == nullptr) return items;
    for (const TiXmlElement* item = list->FirstChildElement("Item"); item != nullptr;
         item = item->NextSiblingElement("Item")) {
        auto* object = dynamic_cast<HOGItemObject*>(HOGGame::findObject(game_->getTappableObjects(), getXmlText(item)));
        if (object != nullptr) items.push_back(object);
    }
    return items;
}

void HOGTask::loadState(TiXmlElement* element) {
    reset();
    if (element == nullptr) return;
    active_ = getXmlInt(element, "active", 0) != 0;
    scenarioId_ = getXmlString(element, "scenario", "");
    // A damaged count stays within what the scenario repeats; a running hunt has one still to do.
    const HOGScenario* named = game_ != nullptr ? game_->findScenario(scenarioId_) : nullptr;
    const int32_t repeat = named != nullptr ? std::max(named->getRepeat(), 0) : 0;
    // With repeat 3, a saved 7 becomes 2 in a running hunt and 3 otherwise, which makes
    // chooseScenario() move on. The test for repeat > 0 keeps the upper bound from falling to -1,
    // below the lower one, which std::clamp does not allow.
    huntsDone_ = std::clamp(getXmlInt(element, "count", 0), 0, active_ && repeat > 0 ? repeat - 1 : repeat);
    if (!active_) return;
    mode_ = getXmlInt(element, "mode", 0);
    scenario_ = game_ != nullptr ? game_->findScenario(scenarioId_) : nullptr;
    if (scenario_ == nullptr) {
        // A running hunt of a scenario the game no longer has is dropped.
        reset();
        return;
    }
    targets_ = loadItems(element->FirstChildElement("Active"));
    decorations_ = loadItems(element->FirstChildElement("Decoration"));
    const TiXmlElement* progress = element->FirstChildElement("Progress");
    const int32_t targets = static_cast<int32_t>(targets_.size());
    // Targets lost in loading lower the total, and the total caps the found count: a saved 6 of 6
    // with 5 targets left loads as 5 of 5.
    total_ = progress != nullptr ? std::clamp(getXmlInt(progress, "second", targets), 0, targets) : targets;
    found_ = progress != nullptr ? std::clamp(getXmlInt(progress, "first", 0), 0, total_) : 0;
}
