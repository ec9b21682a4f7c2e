/*
 * Draws an "opened of total" text and makes the count flash for a while after an update event. The
 * base class keeps the numbers, the label and the drawing; the leaf classes work out the two
 * numbers in refreshValue and pass them to showCounter, while the classes between them supply the
 * flash record. The event recounts and restarts the flash; update then moves its clock and redraws
 * until colourFor ends it.
 */
#include "screens/widgets/StatusBarCounters.h"

#include <set>
#include <tuple>

#include "foundation/EventNames.h"
#include "foundation/Localization.h"
#include "foundation/PlaneGeometry.h"
#include "foundation/StringUtils.h"
#include "foundation/TextTemplate.h"
#include "foundation/XmlValues.h"
#include "game/GameFlow.h"
#include "kit/ofUtils.h"
#include "ui/UiHost.h"
#include "ui/widgets/Label.h"

// --- flash -----------------------------------------------------------------------------------------

void CounterFlash::start() {
    duration = kDuration;
    steps = kSteps;
    flashColor = kFlashColor;
    // update keeps adding to elapsed between flashes, so without this reset the first step would
    // be over at once.
    elapsed = 0.0;
    step = 0;
    running = true;
}

// Changes the record as well as reading it, since a call may end a step. With 1500 ms in 3 steps a
// step lasts 500 ms, so at elapsed 510 the step goes from 0 to 1, elapsed drops to 10 and t is
// 0.02.
uint32_t CounterFlash::colourFor(uint32_t base) {
    if (!running || steps <= 0) return base;
    const double stepLength = duration / steps;
    if (elapsed >= stepLength) {
        ++step;
        elapsed -= stepLength;
        if (step >= steps) {
            // The redraw that ends the flash still gets the base colour, as running goes false in
            // the same call.
            running = false;
            return base;
        }
    }
    const auto t = static_cast<float>(elapsed / stepLength);
    // Steps 0 and 2 run from the flash colour to the base and step 1 runs back; the odd number of
    // steps makes the flash end on the base.
    return step % 2 == 0 ? lerpColor(flashColor, base, t) : lerpColor(base, flashColor, t);
}

// --- counter ---------------------------------------------------------------------------------------

StatusBarCounter::~StatusBarCounter() {
    if (eventBusAlive) EventDispatcher::instance()->removeListenerFromAll(this);
}

void StatusBarCounter::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    if (element != nullptr) alias_ = getXmlString(element, "alias", alias_);
}

void StatusBarCounter::refresh() {
    Widget::refresh();
    // Looked up before the first recount, since drawCounter writes nothing without the label.
    valueLabel_ = dynamic_cast<Label*>(findChild("value", true));
    refreshValue();
    EventDispatcher::instance()->addListener(event_names::kEventUpdateStatusbar, this);
}

void StatusBarCounter::unloadResources() {
    if (eventBusAlive) EventDispatcher::instance()->removeListenerFromAll(this);
    Widget::unloadResources();
}

void StatusBarCounter::update(double& dt) {
    Widget::update(dt);
    CounterFlash& shared = flash();
    shared.elapsed += dt;
    if (shared.running) drawCounter();
}

bool StatusBarCounter::onEvent(Event* event) {
    if (event == nullptr || event->name != event_names::kEventUpdateStatusbar) return false;
    refreshValue();
    flash().start();
    return false;
}

void StatusBarCounter::showCounter(uint32_t count, uint32_t total) {
    count_ = count;
    total_ = total;
    drawCounter();
}

void StatusBarCounter::drawCounter() {
    if (valueLabel_ == nullptr) return;
    const uint32_t colour = flash().colourFor(valueLabel_->getTextColor());
    // The colour goes in as markup round the count alone, which leaves the total untinted: a count
    // of 5 in full red gives {{color=ffff0000}}5{{/color}}.
    const std::string countText = stringFormat("{{color=%08x}}%u{{/color}}", colour, count_);
    const std::string alias = gLocalization != nullptr ? gLocalization->getText(alias_) : alias_;
    valueLabel_->setText(false, formatTemplate(alias, {countText, uintToString(total_)}));
}

CounterFlash& BaseStatusBarElements::flash() const {
    return sharedFlash();
}

CounterFlash& BaseStatusBarElements::sharedFlash() {
    static CounterFlash record;
    return record;
}

CounterFlash& BaseStatusBarGroups::flash() const {
    return sharedFlash();
}

CounterFlash& BaseStatusBarGroups::sharedFlash() {
    static CounterFlash record;
    return record;
}

// --- the two counts --------------------------------------------------------------------------------

void StatusBarElements::refreshValue() {
    uint32_t count = 0;
    uint32_t total = 0;
    if (GameFlow* flow = uiHost().getGameFlow(); flow != nullptr && flow->currentGame() != nullptr)
        std::tie(count, total) = flow->countOpenedElements(flow->getCurrentName(), true);
    showCounter(count, total);
}

void StatusBarGroups::refreshValue() {
    // Sets count a group once however many packages hold it: {a, b} and {b, c} give 3.
    std::set<std::string> opened;
    std::set<std::string> available;
    if (GameFlow* flow = uiHost().getGameFlow(); flow != nullptr && flow->currentGame() != nullptr) {
        const GamePackageList& packages = flow->getPackageList();
        const std::string& current = flow->getCurrentName();
        for (const std::string& name : packages.getProgressGroup(current, false)) {
            if (Game* game = flow->getCurrentGame(name)) {
                for (const auto& [group, info] : game->getOpenedGroups()) opened.insert(group);
            }
        }
        for (const std::string& name : packages.getProgressGroup(current, true)) {
            if (Game* game = flow->getCurrentGame(name)) {
                for (const auto& [group, info] : game->getAvailableGroups()) available.insert(group);
            }
        }
    }
    showCounter(static_cast<uint32_t>(opened.size()), static_cast<uint32_t>(available.size()));
}
