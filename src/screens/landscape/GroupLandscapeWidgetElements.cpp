/*
 * Shows one group's elements in a pane and plays the pane's opening, closing and reveal
 * animations. setGroup stores the wanted group, reloadElements fetches and sorts its elements from
 * the current game, and updateLayout rebuilds the pictures and records what it built. While the
 * wanted and the recorded group differ, update asks for another layout. The animations work on the
 * pictures of the last layout, so a group has to be laid out before it is opened, closed or
 * revealed. A click on the group picture goes to the owner as a request to close, and the element
 * pictures get the owner as their delegate.
 */
#include "screens/landscape/GroupLandscapeWidgetElements.h"

#include <algorithm>

#include "foundation/EventDispatcher.h"
#include "foundation/Localization.h"
#include "game/GameFlow.h"
#include "graphics/ImageManager.h"
#include "screens/landscape/LandscapePaneOwner.h"
#include "screens/landscape/LandscapePaneSteps.h"
#include "screens/widgets/ElementImage.h"
#include "screens/widgets/GroupImage.h"
#include "sound/SoundManager.h"
#include "ui/UiHost.h"
#include "ui/effects/EffectorChain.h"
#include "ui/widgets/JImage.h"
#include "screens/ScreenNames.h"

namespace {

// These name child widgets that the layout may leave out, so each lookup below is checked for
// null. kEmptyTemplate is also the prefix for the names of the unopened tiles, such as "empty3".
constexpr char kGroupPlaceholder[] = "group_placeholder";
constexpr char kGroupSketch[] = "group_sketch";
constexpr char kGroupFrame[] = "group_frame";
constexpr char kElementsPlaceholder[] = "elements_placeholder";
constexpr char kEmptyTemplate[] = "empty";
constexpr char kGroupHideAd[] = "GROUP_HIDE_AD";
constexpr char kShowFramedBanner[] = "SHOW_FRAMED_BANNER";
constexpr char kHideFramedBanner[] = "HIDE_FRAMED_BANNER";

void playSound(const char* name) {
    SoundManager* sounds = uiHost().getSoundManager();
    if (sounds != nullptr && sounds->soundOn) sounds->playSound(name);
}

float area(const ofRectangle& r) {
    return r.width * r.height;
}

// The overlap of two rectangles; no size when they do not overlap.
ofRectangle intersection(const ofRectangle& a, const ofRectangle& b) {
    // For {0, 0, 10, 10} and {6, 8, 10, 10} the edges are left 6, top 8, right 10 and bottom 10,
    // giving {6, 8, 4, 2}. Rectangles that only touch count as not overlapping.
    const float left = std::max(a.x, b.x);
    const float top = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width);
    const float bottom = std::min(a.y + a.height, b.y + b.height);
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

// The widget's bounds placed in the coordinates of into.
ofRectangle boundsIn(const Widget& widget, const Widget* into) {
    // Only the origin is converted; width and height are copied as they are, so the result fits
    // only where both widgets share the same scale.
    const ofRectangle& bounds = widget.getBounds();
    const ofPoint origin = widget.pointToWidget(into, ofPoint(bounds.x, bounds.y, 0.0f));
    return {origin.x, origin.y, bounds.width, bounds.height};
}

}  // namespace

// Orders opened elements (count above 0) before unopened ones, and by name within each part. For b
// with count 0, c with count 2 and a with count 1 the order is a, c, b.
bool paneElementLess(const Game::ElementInfo* x, const Game::ElementInfo* y) {
    const bool xOpened = x->count > 0;
    const bool yOpened = y->count > 0;
    if (xOpened != yOpened) return xOpened;
    return Alphabet::less(x->name, y->name);
}

// --- BaseGroupLandscapeWidgetElements -----------------------------------------------------------

BaseGroupLandscapeWidgetElements::~BaseGroupLandscapeWidgetElements() {
    // Clears the pictures and gives back the sketch image; a non-empty sketchImageName_ is the
    // mark that one is still held.
    clearButtons();
    if (!sketchImageName_.empty()) {
        if (ImageManager* images = uiHost().getImageManager()) images->releaseImage(sketchImageName_);
    }
}

void BaseGroupLandscapeWidgetElements::refresh() {
    reloadElements();
    // Needed besides reloadElements, which returns before laying out when the group name is empty.
    setNeedsLayout();
    Widget::refresh();
}

void BaseGroupLandscapeWidgetElements::unloadResources() {
    if (JImage* sketch = findSketch()) {
        // Sent while the sketch still exists, since the event carries it as source and payload.
        Event event(kGroupHideAd, sketch);
        event.setPayload(sketch);
        EventDispatcher::instance()->dispatch(&event);
    }
    clearButtons();
    // Drops the element pointers of both records but keeps the names, so a later refresh can load
    // the same group again. With both lists empty, update sees no difference between them.
    wantedGroup_.elements.clear();
    laidOutGroup_.elements.clear();
    Widget::unloadResources();
}

void BaseGroupLandscapeWidgetElements::update(double& dt) {
    animations_.update(dt);
    // The lists hold pointers, so this notices another group, membership or order, but not a
    // changed count on an element that keeps its place. A refresh covers that case.
    if (wantedGroup_.name != laidOutGroup_.name || wantedGroup_.elements != laidOutGroup_.elements)
        setNeedsLayout();
    Widget::update(dt);
}

void BaseGroupLandscapeWidgetElements::buttonClicked(JButton* button) {
    // Only this pane's own group picture counts, and clicks during an animation are dropped, so a
    // close cannot start in the middle of an opening.
    if (button == nullptr || button != groupImage_ || isAnimating() || owner_ == nullptr) return;
    owner_->closeGroup(this, wantedGroup_.name, false);
}

void BaseGroupLandscapeWidgetElements::setGroup(const std::string& group) {
    // With a non-empty name the new pictures are in place when this returns, so openGroup may
    // follow at once. An empty name only empties the list and leaves the layout to update.
    wantedGroup_.name = group;
    reloadElements();
}

void BaseGroupLandscapeWidgetElements::reloadElements() {
    wantedGroup_.elements.clear();
    if (wantedGroup_.name.empty()) return;
    GameFlow* flow = uiHost().getGameFlow();
    // Without a current game the group shows no elements.
    if (Game* game = flow != nullptr ? flow->currentGame() : nullptr)
        game->getGroupElements(wantedGroup_.name, false, wantedGroup_.elements);
    // Stable, so elements that compare equal keep the order in which the game gave them.
    std::stable_sort(wantedGroup_.elements.begin(), wantedGroup_.elements.end(), paneElementLess);
    updateLayout();
}

ofRectangle BaseGroupLandscapeWidgetElements::placeholderRect() {
    if (Widget* placeholder = findChild(kGroupPlaceholder, true)) {
        const ofRectangle& bounds = placeholder->getBounds();
        const ofPoint origin = placeholder->pointToWidget(this, ofPoint(bounds.x, bounds.y, 0.0f));
        return {origin.x, origin.y, bounds.width, bounds.height};
    }
    // Without a placeholder the result is a rectangle of no size at the root widget's origin, in
    // this pane's coordinates.
    const Widget* root = this;
    while (root->getParent() != nullptr) root = root->getParent();
    const ofPoint origin = root->pointToWidget(this, ofPoint());
    return {origin.x, origin.y, 0.0f, 0.0f};
}

JImage* BaseGroupLandscapeWidgetElements::findSketch() {
    sketch_ = dynamic_cast<JImage*>(findChild(kGroupSketch, true));
    return sketch_;
}

void BaseGroupLandscapeWidgetElements::updateSketch() {
    ImageManager* images = uiHost().getImageManager();
    const bool held = !sketchImageName_.empty();
    if (held) {
        if (images != nullptr) images->releaseImage(sketchImageName_);
        // Clearing the name keeps each release paired with one getImage: neither the next call nor
        // the destructor gives the same picture back twice.
        sketchImageName_.clear();
    }
    JImage* sketch = findSketch();
    if (sketch == nullptr) return;
    if (wantedGroup_.name.empty()) {
        // The picture given back may be gone: show none rather than keep pointing at it.
        if (held) sketch->setImage(nullptr);
        return;
    }
    // Undoes the shrunken rectangle that closeGroup animates the sketch to, so the next opening
    // grows it to its full size.
    sketch->setRect(sketch->getLoadedRect());
    sketchImageName_ = kSketchFolder + wantedGroup_.name + ".png";
    sketch->setImage(images != nullptr ? images->getImage(sketchImageName_) : nullptr);
}

void BaseGroupLandscapeWidgetElements::clearButtons() {
    delete groupImage_;
    // Reset so that a later call, or a layout without a group placeholder, does not keep a pointer
    // to the deleted picture.
    groupImage_ = nullptr;
    for (Widget* button : buttons_) delete button;
    buttons_.clear();
}

// Unopened elements are never found: their tiles are plain JImage widgets and fail the cast.
BaseElementImage* BaseGroupLandscapeWidgetElements::findElementButton(const std::string& element) {
    for (Widget* button : buttons()) {
        auto* picture = dynamic_cast<BaseElementImage*>(button);
        if (picture != nullptr && picture->getElementName() == element) return picture;
    }
    return nullptr;
}

void BaseGroupLandscapeWidgetElements::openGroup(const std::string& /*group*/, const double& durationMs) {
    using namespace pane_steps;
    // The steps run in order: show the pane, hide the group picture, grow and fade in the rest
    // together, then show the group picture again. The target rectangles are read here, while the
    // chain is built, so the widgets must already have their full size.
    auto* chain = new EffectorChain();
    chain->add(visible(this, true));
    chain->add(visible(groupImage_, false));
    auto* together = new EffectorGroup();
    for (Widget* button : buttons_) {
        together->add(rectangle(button, shrunk(button->getRect()), button->getRect(), durationMs), true);
        together->add(alpha(button, 0.0f, 1.0f, durationMs), true);
    }
    if (JImage* sketch = findSketch()) {
        together->add(rectangle(sketch, shrunk(sketch->getRect()), sketch->getRect(), durationMs), true);
        together->add(alpha(sketch, 0.0f, 1.0f, durationMs), true);
        together->add(event(kShowFramedBanner, durationMs), true);
    }
    if (Widget* frame = findChild(kGroupFrame, false)) {
        together->add(rectangle(frame, shrunk(frame->getRect()), frame->getRect(), durationMs), true);
        together->add(alpha(frame, 0.0f, 1.0f, durationMs), true);
    }
    chain->add(together);
    chain->add(visible(groupImage_, true));
    animations_.add(chain, true);
    double zero = 0.0;
    // An update of zero length starts the chain within this call instead of at the next frame, so
    // the pane is not first drawn at full size.
    animations_.update(zero);
    playSound(screen_sounds::kGroupOpen);
}

void BaseGroupLandscapeWidgetElements::closeGroup(const std::string& /*group*/, const double& durationMs) {
    using namespace pane_steps;
    // Runs the opening backwards. The pane is hidden only after the group of effects has ended,
    // and the group picture is made visible again behind it, ready for the next opening.
    auto* chain = new EffectorChain();
    chain->add(visible(groupImage_, false));
    auto* together = new EffectorGroup();
    for (Widget* button : buttons_) {
        together->add(rectangle(button, button->getRect(), shrunk(button->getRect()), durationMs), true);
        together->add(alpha(button, 1.0f, 0.0f, durationMs), true);
    }
    if (Widget* frame = findChild(kGroupFrame, false)) {
        together->add(rectangle(frame, frame->getRect(), shrunk(frame->getRect()), durationMs), true);
        together->add(alpha(frame, 1.0f, 0.0f, durationMs), true);
    }
    if (JImage* sketch = findSketch()) {
        together->add(rectangle(sketch, sketch->getRect(), shrunk(sketch->getRect()), durationMs), true);
        together->add(alpha(sketch, 1.0f, 0.0f, durationMs), true);
        // Timed at 0, so the banner goes as the closing starts, while openGroup gives its show
        // event the full duration.
        together->add(event(kHideFramedBanner, 0.0), true);
    }
    chain->add(together);
    chain->add(visible(this, false));
    chain->add(visible(groupImage_, true));
    animations_.add(chain, true);
    double zero = 0.0;
    animations_.update(zero);
    playSound(screen_sounds::kGroupClose);
}

void BaseGroupLandscapeWidgetElements::revealElement(const std::string& element, const double& phaseMs,
                                                     const double& delayMs) {
    using namespace pane_steps;
    auto* chain = new EffectorChain();
    // The delay sits on the first step and so holds back the whole chain.
    chain->add(visible(this, true, delayMs));
    chain->add(visible(groupImage_, true));
    JImage* sketch = findSketch();
    Widget* frame = findChild(kGroupFrame, false);
    // Phase 1 fades everything in and phase 2 fades it out again, except the named element, which
    // stays on show. With phaseMs 700 and no delay this takes 1400 ms.
    for (int phase = 1; phase <= 2; ++phase) {
        const float from = phase == 1 ? 0.0f : 1.0f;
        const float to = phase == 1 ? 1.0f : 0.0f;
        auto* together = new EffectorGroup();
        for (Widget* button : buttons_) {
            if (phase == 2) {
                // Only an opened, visible element can be spared; if the name matches none, all the
                // pictures fade out.
                auto* picture = dynamic_cast<ElementImage*>(button);
                if (picture != nullptr && picture->isVisible() && picture->getElementName() == element)
                    continue;
            }
            together->add(alpha(button, from, to, phaseMs), true);
        }
        if (sketch != nullptr) {
            together->add(alpha(sketch, from, to, phaseMs), true);
            together->add(event(kShowFramedBanner, phaseMs), true);
        }
        if (frame != nullptr) together->add(alpha(frame, from, to, phaseMs), true);
        chain->add(together);
    }
    chain->add(visible(groupImage_, false));
    animations_.add(chain, true);
    double zero = 0.0;
    animations_.update(zero);
}

// --- GroupLandscapeWidgetElements ---------------------------------------------------------------

void GroupLandscapeWidgetElements::updateLayout() {
    Widget::updateLayout();
    clearButtons();
    // A copy, so that the record stored at the end is exactly the group the pictures were built
    // from.
    const GroupRecord laidOut = wantedGroup_;

    if (Widget* placeholder = findChild(kGroupPlaceholder, true)) {
        placeholder->setRect(placeholder->getLoadedRect());
        auto* image = new GroupImage(laidOut.name, "group");
        image->refresh();
        placeholder->addChild(image, 0, true);
        image->setRect(placeholder->getBounds());
        // Brings clicks on the group picture to buttonClicked, which compares the sender with the
        // picture stored by setGroupImage.
        image->setDelegate(this);
        setGroupImage(image);
    }
    updateSketch();

    Widget* cells = findChild(kElementsPlaceholder, true);
    auto* emptyTemplate = dynamic_cast<JImage*>(findChild(kEmptyTemplate, true));
    if (Widget* frame = findChild(kGroupFrame, false)) {
        // Goes back to the loaded size, as closeGroup shrinks the frame. A frame loaded without a
        // width is sized by its content instead.
        frame->setRect(frame->getLoadedRect());
        if (frame->getRect().width == 0.0f) frame->fitToContent(false);
    }
    if (cells != nullptr) {
        // Null when there is no owner or when it does not handle element pictures.
        auto* delegate = dynamic_cast<ElementImageDelegate*>(owner_);
        for (size_t i = 0; i < laidOut.elements.size(); ++i) {
            const std::string index = std::to_string(i);
            Widget* cell = cells->findChild(index, true);
            // Cells are named "0", "1" and so on, and the first missing one ends the filling. With
            // 12 elements and cells 0 to 9 the last two are not shown; the sort makes unopened
            // elements the first to be left out.
            if (cell == nullptr) break;
            const Game::ElementInfo* element = laidOut.elements[i];
            Widget* button = nullptr;
            if (element->count > 0) {
                auto* picture = new ElementImage(element, element->name + index);
                double zero = 0.0;
                picture->update(zero);
                picture->fitToContent(false);
                picture->setDelegate(delegate);
                button = picture;
            } else {
                // An unopened element still takes up its cell, with a tile that borrows the
                // template's image when there is one.
                auto* empty = new JImage(kEmptyTemplate + index);
                empty->setAutoSize(true);
                if (emptyTemplate != nullptr) empty->setImageName(emptyTemplate->getImageName());
                button = empty;
            }
            button->refresh();
            button->activate();
            cell->addChild(button, 0, true);
            addButton(button);
            button->setPositionXY(0.0f, 0.0f);
            const ofRectangle& room = cell->getBounds();
            const ofRectangle& size = button->getRect();
            // A picture too large in either direction takes the cell's whole rectangle, without
            // keeping its proportions: 100 x 60 in an 80 x 80 cell becomes 80 x 80. One that fits
            // keeps its size.
            if (room.width < size.width || room.height < size.height) button->setRect(room);
        }
    }
    // Makes both records equal, which stops update from asking for a layout on each frame.
    setLaidOutGroup(laidOut);
}

ElementImage* GroupLandscapeWidgetElements::findElementUnder(Widget* widget, float* share) {
    // Set first, so the caller reads 0 whenever null is returned.
    if (share != nullptr) *share = 0.0f;
    if (widget == nullptr) return nullptr;
    Widget* cells = findChild(kElementsPlaceholder, true);
    const Widget* frame = cells != nullptr ? cells : this;
    // Into the pane first, then into the cells' holder, as the two may sit in different trees.
    const ofRectangle& bounds = widget->getBounds();
    const ofPoint inPane = widget->pointToWidget(this, ofPoint(bounds.x, bounds.y, 0.0f));
    const ofPoint inCells = pointToWidget(frame, inPane);
    const ofRectangle dragged(inCells.x, inCells.y, bounds.width, bounds.height);

    ElementImage* best = nullptr;
    float bestArea = 0.0f;
    for (Widget* button : buttons_) {
        auto* picture = dynamic_cast<ElementImage*>(button);
        if (picture == nullptr || !picture->isVisible()) continue;
        const ofRectangle placed = boundsIn(*picture, frame);
        const float overlap = area(intersection(dragged, placed));
        // Strictly greater, so on a tie the earlier picture wins, and a picture without overlap is
        // never returned.
        if (overlap > bestArea) {
            best = picture;
            bestArea = overlap;
            // The share is measured against the covered picture, not the dragged widget. If 20 x
            // 50 of a 50 x 50 picture is covered, it is 1000 / 2500 = 0.4, above the 0.3 of
            // kHoverShare.
            if (share != nullptr) *share = area(placed) > 0.0f ? overlap / area(placed) : 0.0f;
        }
    }
    return best;
}
