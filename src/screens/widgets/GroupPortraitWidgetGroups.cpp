/*
 * Builds a field of clickable buttons for the opened groups of the current game. load() points the
 * pages at their XML, refresh() takes the group names and asks for a layout, and updateLayout()
 * picks the template named after the number of groups and rebuilds the buttons inside the
 * container. groupImages_ holds plain pointers to buttons handed over to the container, so both
 * must be changed together. A click on one of them comes back through buttonClicked(), which
 * passes it on as an event.
 */
#include "screens/widgets/GroupPortraitWidgetGroups.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "foundation/EventDispatcher.h"
#include "foundation/StringUtils.h"
#include "game/Game.h"
#include "game/GameFlow.h"
#include "kit/ofUtils.h"
#include "screens/widgets/ScreenPictures.h"
#include "ui/UiHost.h"

namespace {

constexpr char kClosedGroupPressed[] = "closed_group_pressed";

// The whole name as a decimal number; -1 when it is none.
long decimalName(const std::string& name) {
    // At most nine digits are accepted, so the largest value, 999999999, fits even a 32-bit long
    // and std::stol cannot overflow.
    if (name.empty() || name.size() > 9 ||
        !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return std::stol(name);
}

}  // namespace

GroupPortraitWidgetGroups::GroupPortraitWidgetGroups() : container_("container") {}

GroupPortraitWidgetGroups::~GroupPortraitWidgetGroups() {
    // The container is a member and dies before the Widget base, so it leaves the parent's
    // children first.
    container_.removeFromParent();
    clearButtons();
}

void GroupPortraitWidgetGroups::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    if (element == nullptr) return;
    auto text = [element](const char* name) {
        const char* value = element->Attribute(name);
        return value != nullptr ? std::string(value) : std::string();
    };
    setPage(kLeft, file, text("left"));
    setPage(kMiddle, file, text("middle"));
    setPage(kRight, file, text("right"));
}

void GroupPortraitWidgetGroups::setPage(int index, const std::string& file, const std::string& pageFile) {
    // A missing attribute arrives here as an empty string and creates no page.
    if (pageFile.empty()) return;
    std::unique_ptr<Widget>& page = pages_[index];
    if (!page) page = std::make_unique<Widget>();
    page->setXml(normalizePath(file, pageFile));
}

Widget* GroupPortraitWidgetGroups::getPage(int index) const {
    // Looked up with find() because operator[] would insert a null page, which the loops over
    // pages_ would then dereference.
    const auto found = pages_.find(index);
    return found != pages_.end() ? found->second.get() : nullptr;
}

void GroupPortraitWidgetGroups::refresh() {
    // unloadResources() detaches the container, so it is added again here, but not twice when
    // refresh() runs repeatedly.
    if (container_.getParent() == nullptr) addChild(&container_, 0, true);
    setNeedsLayout();
    Widget::refresh();
    for (auto& [index, page] : pages_) page->refresh();
    groupNames_.clear();
    GameFlow* flow = uiHost().getGameFlow();
    if (Game* game = flow != nullptr ? flow->currentGame() : nullptr) {
        for (const auto& [name, group] : game->getOpenedGroups()) groupNames_.push_back(name);
    }
}

void GroupPortraitWidgetGroups::unloadResources() {
    container_.removeFromParent();
    Widget::unloadResources();
    for (auto& [index, page] : pages_) page->unloadResources();
}

void GroupPortraitWidgetGroups::clearButtons() {
    for (JButton* button : groupImages_) container_.removeChild(button);
    groupImages_.clear();
}

void GroupPortraitWidgetGroups::updateLayout() {
    Widget::updateLayout();
    Widget* page = getPage(currentPage_);
    // Without a page or a matching template the earlier buttons and shown names stay as they are.
    if (page == nullptr) return;
    Widget* pattern = page->findChild(std::to_string(groupNames_.size()), false);
    if (pattern == nullptr) return;
    std::map<long, Widget*> cells;
    for (Widget* child : pattern->getChildren()) {
        // Children without a numeric name are skipped; for equal numbers such as "1" and "01" the
        // first child wins.
        if (const long index = decimalName(child->getName()); index >= 0) cells.emplace(index, child);
    }
    const float scale = pattern->getTransform().getScale().x;
    const ofPoint size = screenPictures().getGroupSize();
    // The picture size is cut to whole units before scaling: 120.7 at scale 0.5 gives 60.
    const float width = std::trunc(size.x) * scale;
    const float height = std::trunc(size.y) * scale;

    clearButtons();
    for (size_t i = 0; i < groupNames_.size(); ++i) {
        const auto cell = cells.find(static_cast<long>(i));
        if (cell == cells.end()) {
            // A template without a cell for every group: the rest have no place.
            ofLog(OF_LOG_ERROR, "groups pane %s: template \"%zu\" has no cell \"%zu\"; %zu group(s) left out",
                  getName().c_str(), groupNames_.size(), i, groupNames_.size() - i);
            break;
        }
        std::unique_ptr<JButton> button = screenPictures().groupButton(groupNames_[i]);
        // A group without a button leaves its cell empty; later groups keep their own cells.
        if (!button) continue;
        button->refresh();
        const ofRectangle& at = cell->second->getRect();
        // Cell positions count in cells: x = 2 with a width of 60 places the button at 120.
        button->setRect(ofRectangle(at.x * width, at.y * height, width, height));
        button->setOwned(true);
        button->setDelegate(this);
        groupImages_.push_back(button.get());
        container_.addChild(button.release(), kDefaultZOrder, true);
    }
    container_.fitToContent(false);
    shownGroupNames_ = groupNames_;
    // Indexed by Page, so the order is left, right, middle; another page number falls back to the
    // left anchor.
    static constexpr uint32_t kAnchors[] = {0x221, 0x223, 0x222};
    container_.setAnchor(currentPage_ >= 0 && currentPage_ <= 2 ? kAnchors[currentPage_] : 0x221);
    // Laid out again now that the container's content and anchor have changed.
    Widget::updateLayout();
}

void GroupPortraitWidgetGroups::buttonClicked(JButton* button) {
    if (std::find(groupImages_.begin(), groupImages_.end(), button) == groupImages_.end()) return;
    // The event lives on the stack, valid only while it is being dispatched.
    Event event(kClosedGroupPressed, this);
    event.setPayload(button);
    EventDispatcher::instance()->dispatch(&event);
}
