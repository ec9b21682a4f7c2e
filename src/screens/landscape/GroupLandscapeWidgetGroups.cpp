/*
 * Keeps one clickable picture per opened group of the current game and places them on a grid taken
 * from a template that is chosen by the number of groups. A refresh reads the group names,
 * rebuilds the pictures only when the names changed and asks for a layout, which then sizes and
 * positions them. The list of pictures and the list of shown names run in parallel, and the shared
 * index is also the number of the template cell. Clicks are passed to the owner, while the opening
 * and closing flights are queued as steps that the frame update advances.
 */
#include "screens/landscape/GroupLandscapeWidgetGroups.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "game/Game.h"
#include "game/GameFlow.h"
#include "screens/landscape/LandscapePaneOwner.h"
#include "screens/landscape/LandscapePaneSteps.h"
#include "screens/pictures/GroupImagesManager.h"
#include "screens/widgets/GroupImage.h"
#include "sound/SoundManager.h"
#include "ui/UiHost.h"
#include "ui/effects/EffectorChain.h"
#include "screens/ScreenNames.h"

namespace {

// The whole name as a decimal number; -1 when it is none.
long decimalName(const std::string& name) {
    // At most nine digits keeps the value below 1,000,000,000, which fits even a 32-bit long, so
    // std::stol cannot throw. "12" gives 12 and "007" gives 7, while "3a", "+3" and the empty name
    // give -1.
    if (name.empty() || name.size() > 9 ||
        !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return std::stol(name);
}

// The largest group picture, in whole design units.
ofPoint iconSize() {
    const GroupImagesManager* pictures = uiHost().getGroupPictures();
    // A zero size makes updateLayout() fall back to a scale of 1 and give the cells no size.
    if (pictures == nullptr) return {};
    return {std::trunc(pictures->groupSize.x), std::trunc(pictures->groupSize.y), 0.0f};
}

}  // namespace

GroupLandscapeWidgetGroups::GroupLandscapeWidgetGroups() {
    layoutTemplate_.setXml(kTemplateFile);
}

GroupLandscapeWidgetGroups::~GroupLandscapeWidgetGroups() {
    // The steps were built on plain pointers to the buttons, so they go before the buttons do.
    animations_.removeAll();
    deleteButtons();
}

void GroupLandscapeWidgetGroups::refresh() {
    setNeedsLayout();
    Widget::refresh();
    // The template is a member that this class does not add as a child, so it is refreshed by
    // hand.
    layoutTemplate_.refresh();
    collectGroups();
    if (groupNames_ != shownGroupNames_) rebuildButtons();
}

void GroupLandscapeWidgetGroups::collectGroups() {
    // Cleared before the checks, so that without a current game the list ends up empty and
    // refresh() drops the buttons of the former one.
    groupNames_.clear();
    GameFlow* flow = uiHost().getGameFlow();
    Game* game = flow != nullptr ? flow->currentGame() : nullptr;
    if (game == nullptr) return;
    // The set iterates in byte order of the names.
    for (const auto& [name, group] : game->getOpenedGroups()) groupNames_.push_back(name);
}

void GroupLandscapeWidgetGroups::deleteButtons() {
    for (GroupImage* button : groupButtons_) removeChild(button);
    groupButtons_.clear();
}

void GroupLandscapeWidgetGroups::rebuildButtons() {
    deleteButtons();
    for (const std::string& name : groupNames_) {
        auto* button = new GroupImage(name);
        button->refresh();
        button->setOwned(true);
        addChild(button, kButtonZOrder, true);
        groupButtons_.push_back(button);
        button->setDelegate(this);
    }
    // Copied once every button exists: index i must mean the same group in both lists for
    // buttonOf() and buttonClicked().
    shownGroupNames_ = groupNames_;
}

// Gives null for a group without a button; openGroup() and closeGroup() then treat every button as
// one of the others.
GroupImage* GroupLandscapeWidgetGroups::buttonOf(const std::string& group) const {
    for (size_t i = 0; i < groupButtons_.size() && i < shownGroupNames_.size(); ++i)
        if (shownGroupNames_[i] == group) return groupButtons_[i];
    return nullptr;
}

void GroupLandscapeWidgetGroups::update(double& dt) {
    animations_.update(dt);
    Widget::update(dt);
    if (groupNames_ != shownGroupNames_) setNeedsLayout();
}

void GroupLandscapeWidgetGroups::updateLayout() {
    Widget* arrangement = layoutTemplate_.findChild(std::to_string(groupNames_.size()), false);
    // No arrangement for this count: the buttons stay where they are.
    if (arrangement == nullptr) return;
    const ofPoint icon = iconSize();

    std::map<long, ofPoint> cells;
    float lastColumn = 0.0f;
    float lastRow = 0.0f;
    for (Widget* child : arrangement->getChildren()) {
        const long index = decimalName(child->getName());
        // Children whose names are not numbers neither hold a group nor widen the grid.
        if (index < 0) continue;
        const ofRectangle& at = child->getRect();
        cells[index] = ofPoint(at.x, at.y, 0.0f);
        lastColumn = std::max(lastColumn, at.x);
        lastRow = std::max(lastRow, at.y);
    }
    // Columns and rows count from 0, so the largest one plus 1 is the grid's size: cells at (0,0),
    // (1,0), (2,0) and (0,1) make 3 columns and 2 rows.
    const float columns = lastColumn + 1.0f;
    const float rows = lastRow + 1.0f;
    const ofRectangle& bounds = getBounds();
    // Icons shrink to fit their cells, never grow beyond their own size.
    const float sx = icon.x > 0.0f ? std::min((bounds.width / columns) / icon.x, 1.0f) : 1.0f;
    const float sy = icon.y > 0.0f ? std::min((bounds.height / rows) / icon.y, 1.0f) : 1.0f;
    // One factor for both axes keeps the picture's proportions, and the margins centre what is
    // left over. With bounds of 300 by 200, an icon of 120 by 80 and a 3 by 2 grid, sx is 0.833
    // and sy is 1, so cells are 100 by 66.7 with margins of 0 and 33.3.
    const float s = std::min(sx, sy);
    cellWidth_ = s * icon.x;
    cellHeight_ = s * icon.y;
    marginX_ = (bounds.width - cellWidth_ * columns) * 0.5f;
    marginY_ = (bounds.height - cellHeight_ * rows) * 0.5f;

    for (size_t i = 0; i < groupButtons_.size(); ++i) {
        const auto cell = cells.find(static_cast<long>(i));
        // A group without a cell keeps its place.
        if (cell == cells.end()) continue;
        GroupImage* button = groupButtons_[i];
        button->setRect(ofRectangle(cell->second.x * cellWidth_ + marginX_,
                                    cell->second.y * cellHeight_ + marginY_, cellWidth_, cellHeight_));
        // openGroup() fades the other buttons to alpha 0, so a layout has to make them opaque
        // again.
        button->setVisible(true);
        button->setAlpha(1.0f);
    }
    Widget::updateLayout();
}

void GroupLandscapeWidgetGroups::unloadResources() {
    if (eventBusAlive) EventDispatcher::instance()->removeListenerFromAll(this);
    Widget::unloadResources();
}

void GroupLandscapeWidgetGroups::buttonClicked(JButton* button) {
    // A click during a flight is dropped, so it cannot start a second one over the first.
    if (!animations_.isFinished()) return;
    const auto found = std::find(groupButtons_.begin(), groupButtons_.end(), button);
    if (found == groupButtons_.end()) return;
    const auto index = static_cast<size_t>(found - groupButtons_.begin());
    if (index >= shownGroupNames_.size() || owner_ == nullptr) return;
    owner_->openGroupFromList(this, shownGroupNames_[index], false);
}

bool GroupLandscapeWidgetGroups::onEvent(Event* /*event*/) {
    return false;
}

void GroupLandscapeWidgetGroups::openGroup(const std::string& group, const ofRectangle& target,
                                           const double& durationMs, const double& delayMs) {
    using namespace pane_steps;
    if (groupNames_ != shownGroupNames_) updateLayout();
    GroupImage* chosen = buttonOf(group);
    auto* chain = new EffectorChain();
    chain->add(visible(this, true, delayMs));
    auto* together = new EffectorGroup();
    bool others = false;
    for (GroupImage* button : groupButtons_) {
        const ofRectangle& at = button->getRect();
        if (button == chosen) {
            together->add(rectangle(button, at, target, durationMs), true);
            together->add(alpha(button, 1.0f, 1.0f, 0.0), true);
        } else {
            // The others collapse to their centres at once, with a duration of 0, and only their
            // alpha takes the full time. A button at (100, 50) of 80 by 40 becomes an empty
            // rectangle at (140, 70).
            together->add(rectangle(button, at, shrunk(at), 0.0), true);
            together->add(alpha(button, 1.0f, 0.0f, durationMs), true);
            others = true;
        }
    }
    // With the chosen button alone in the pane there is nothing else to fade, so the pane stays
    // opaque during the flight.
    if (others) together->add(alpha(this, 1.0f, 0.0f, durationMs), true);
    chain->add(together);
    chain->add(visible(this, false));
    // Alpha returns to 1 only after the pane is hidden, so nothing flashes up; closeGroup() relies
    // on it, as it shows the pane without touching the pane's own alpha.
    chain->add(alpha(this, 1.0f, 1.0f, 0.0));
    animations_.add(chain, true);
    SoundManager* sounds = uiHost().getSoundManager();
    if (sounds != nullptr && sounds->soundOn) sounds->playSound(screen_sounds::kGroupOpen);
}

void GroupLandscapeWidgetGroups::closeGroup(const std::string& group, const ofRectangle& source,
                                            const double& durationMs) {
    using namespace pane_steps;
    // openGroup() left the buttons at the target or shrunk, so the layout must put them back
    // first: the rectangles read below serve as the ends of the flights.
    updateLayout();
    GroupImage* chosen = buttonOf(group);
    animations_.add(visible(this, true), true);
    for (GroupImage* button : groupButtons_) {
        const ofRectangle& cell = button->getRect();
        if (button == chosen) {
            animations_.add(rectangle(button, source, cell, durationMs), true);
            animations_.add(alpha(button, 1.0f, 1.0f, 0.0), true);
        } else {
            animations_.add(rectangle(button, shrunk(cell), cell, durationMs), true);
            animations_.add(alpha(button, 0.0f, 1.0f, durationMs), true);
        }
    }
}
