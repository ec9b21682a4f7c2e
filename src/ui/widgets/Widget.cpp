/*
 * Runs a tree of interface nodes: linking and deleting children, the refresh, update and draw
 * passes, touch routing and placement. Passes start at a widget and recurse through children_,
 * mostly by index because a callback may change the list under the walk. Changes of size or
 * membership only raise needsLayout_, and the next update places the anchored children. A touch
 * that a child accepts is remembered in capturedChild_ at each level, so later moves and the
 * release follow the same path down without another hit test.
 */
#include "ui/widgets/Widget.h"

#include <algorithm>
#include <cmath>

#include "graphics/ScreenScaler.h"
#include "kit/ClipState.h"
#include "kit/ofGraphics.h"
#include "ui/UiHost.h"

Widget::Widget() = default;

Widget::Widget(const std::string& name) : name_(name) {}

Widget::~Widget() {
    // Cut first, so that every WidgetRef already reads null while the rest of the teardown runs.
    lifeLink_.reset();
    if (parent_ != nullptr) removeFromParent();
    removeAllChildren();
}

std::weak_ptr<Widget*> Widget::getLifeLink() const {
    // The shared pointer is made on first request and held by this widget alone; the weak copies
    // handed out expire as soon as the destructor resets it.
    if (!lifeLink_) lifeLink_ = std::make_shared<Widget*>(const_cast<Widget*>(this));
    return lifeLink_;
}

// --- tree -------------------------------------------------------------------------------------

void Widget::addChild(Widget* child, int z, bool sort) {
    // A child that already has a parent is not moved: it must be removed from the old one first.
    // The call then changes nothing, though a requested sort still runs.
    if (child != nullptr && child->parent_ == nullptr && child != this) {
        children_.push_back(child);
        child->zOrder_ = z;
        child->parent_ = this;
        needsLayout_ = true;
    }
    if (sort) {
        std::stable_sort(children_.begin(), children_.end(),
                         [](const Widget* a, const Widget* b) { return a->zOrder_ < b->zOrder_; });
    }
}

void Widget::removeChild(Widget* child) {
    if (child == nullptr || child->parent_ != this) return;
    const auto found = std::find(children_.begin(), children_.end(), child);
    if (found != children_.end()) children_.erase(found);
    // Unlinked before any delete, so the child's destructor finds no parent and does not come back
    // here.
    child->parent_ = nullptr;
    // A captured child that leaves must be forgotten, or the next move or release would go to a
    // widget that may be gone.
    if (capturedChild_ == child) capturedChild_ = nullptr;
    needsLayout_ = true;
    if (child->owned_ || child->markedForDelete_) {
        // Called while the child is still whole: from inside the base destructor these virtual
        // calls would no longer reach the overrides of its derived class.
        child->deactivate();
        child->unloadResources();
        delete child;
    }
}

void Widget::removeFromParent() {
    if (parent_ == nullptr) return;
    // removeChild deletes an owned or marked child, which here would destroy the widget in the
    // middle of its own call, or a second time when the destructor is the caller. Both flags are
    // lowered for the call and put back afterwards.
    const bool owned = owned_;
    const bool marked = markedForDelete_;
    owned_ = false;
    markedForDelete_ = false;
    parent_->removeChild(this);
    owned_ = owned;
    markedForDelete_ = marked;
}

void Widget::removeAllChildren() {
    const std::vector<Widget*> copy = children_;
    // A child's removal may take others along (a member widget it had put here), deleted with it.
    for (Widget* child : copy)
        if (std::find(children_.begin(), children_.end(), child) != children_.end()) removeChild(child);
}

void Widget::removeMarkedChildren() {
    for (size_t i = 0; i < children_.size();) {
        Widget* child = children_[i];
        if (child->markedForDelete_) {
            // The index stays put, because the erase has moved the next child into this slot.
            removeChild(child);
        } else {
            ++i;
        }
    }
}

Widget* Widget::findChild(const std::string& name, bool recursive) {
    // All direct children are compared before any subtree is entered, so a shallow match wins over
    // a deeper one under an earlier sibling.
    for (Widget* child : children_)
        if (child->name_ == name) return child;
    if (recursive) {
        for (Widget* child : children_)
            if (Widget* found = child->findChild(name, true)) return found;
    }
    return nullptr;
}

std::string Widget::getPath() const {
    std::vector<const Widget*> chain;
    // Collected from this widget up to the root, then read backwards: a button "ok" in "panel"
    // under "main" gives "main.panel.ok.".
    for (const Widget* w = this; w != nullptr; w = w->parent_) chain.push_back(w);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        path += (*it)->name_;
        path += '.';
    }
    return path;
}

std::string Widget::findProperty(const std::string& name) const {
    for (const Widget* w = this; w != nullptr; w = w->parent_) {
        // The qualified call picks the base class lookup in one bag, which this method's own name
        // hides. Any non-null result ends the walk, even if its text is empty.
        if (const std::string* value = w->StringStringProperty::findProperty(name)) return *value;
    }
    return {};
}

void Widget::setButtonDelegate(JButtonDelegate* delegate, bool recursive) {
    for (Widget* child : children_) {
        child->acceptButtonDelegate(delegate);
        if (recursive) child->setButtonDelegate(delegate, true);
    }
}

// --- lifecycle --------------------------------------------------------------------------------

void Widget::refresh() {
    active_ = false;
    // The layout file comes first because it can add the children that the loop below refreshes.
    if (xmlPending_ && !pendingXmlFile_.empty()) {
        loadXmlFile(this, pendingXmlFile_);
        xmlPending_ = false;
    }
    if (resourcesPending_) {
        loadOwnResources(false);
        resourcesPending_ = false;
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->refresh();
    capturedChild_ = nullptr;
    if (!showIf_.empty()) setConditionVisible(evaluateShowIf());
    // Last, because it reads the children's rectangles, which their own refresh may just have set.
    // A widget with either dimension set keeps its size.
    if (rect_.width == 0.0f && rect_.height == 0.0f) fitToContent(false);
}

void Widget::activate() {
    active_ = true;
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->activate();
}

void Widget::deactivate() {
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->deactivate();
    active_ = false;
}

void Widget::unloadResources() {
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->unloadResources();
    // The flag makes a repeated unload harmless to the own resources and skips them when they were
    // never loaded; raising it again lets the next refresh load them.
    if (!resourcesPending_) {
        resourcesPending_ = true;
        unloadOwnResources();
    }
}

void Widget::loadOwnResources(bool) {}

void Widget::unloadOwnResources() {}

void Widget::update(double& dt) {
    // A child may remove itself during its update; the walk then goes on with the entry that took
    // its place.
    for (size_t i = 0; i < children_.size(); ++i) {
        Widget* child = children_[i];
        // Each child gets its own copy of the time step, so one that changes it affects neither
        // its siblings nor the caller.
        double step = dt;
        child->update(step);
        if (i < children_.size() && children_[i] == child) continue;
        const auto now = std::find(children_.begin(), children_.end(), child);
        if (now != children_.end()) {
            // The list shifted but the child is still in it, so the walk resumes from its new
            // place. If the child at index 2 removes the one at 0, it is found at 1 and the loop
            // goes on with 2, the sibling that followed it.
            i = static_cast<size_t>(now - children_.begin());
        } else {
            --i;  // wraps for i == 0; the loop's ++i brings it back to 0
        }
    }
    // Comes before the layout: a removal raises needsLayout_, so the remaining children close the
    // gap in this same update.
    removeMarkedChildren();
    if (needsLayout_) {
        updateLayout();
        needsLayout_ = false;
    }
}

// --- drawing ----------------------------------------------------------------------------------

void Widget::draw() {
    if (!isVisible()) return;
    beginDraw();
    drawSelf();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->draw();
    endDraw();
}

void Widget::drawSelf() {}

void Widget::beginDraw() {
    if (additiveBlending_) ofEnableBlendMode(OF_BLENDMODE_ADD);

    ofPushMatrix();
    const ScreenScaler& scaler = ScreenScaler::instance();
    const float k = scaler.contentScale;
    const ofPoint& position = transform_.getPosition();
    const ofPoint& centre = transform_.getCenter();
    const ofPoint& scale = transform_.getScale();
    const float rotation = transform_.getRotation();
    // Rotation and scale turn about the centre: move to position plus centre, rotate, scale, then
    // step back by the centre. With position (10, 20), centre (5, 5) and k 2 the pivot is (30, 50)
    // and the step back (-10, -10), so an unrotated, unscaled origin lands on (20, 40), the
    // position times k.
    const ofPoint pivot = (position + centre) * k;
    if (pivot.x != 0.0f || pivot.y != 0.0f) ofTranslate(pivot.x, pivot.y, 0.0f);
    if (rotation != 0.0f) ofRotateZ(rotation);
    if (scale.x != 1.0f || scale.y != 1.0f) ofScale(scale.x, scale.y, 1.0f);
    if (centre.x != 0.0f || centre.y != 0.0f) ofTranslate(-centre.x * k, -centre.y * k, 0.0f);

    pushColorModulation(colour_);

    // endDraw pops the clip state on this same test, so the clip mode must not change between the
    // two calls.
    if (clipMode_ == ClipMode::None) return;
    pushClipState();
    switch (clipMode_) {
        case ClipMode::Off:
            // The enclosing clip was pushed just above, so clearing it here lasts only until
            // endDraw pops it.
            clearClipRect();
            break;
        case ClipMode::Bounds:
            // The rectangle is local, so it goes through the transforms of this widget and all its
            // parents before it reaches the scaler.
            scaler.pushClipRect(WidgetTransform::transformRect(getGlobalTransform(), bounds_));
            break;
        case ClipMode::Rect:
            scaler.pushClipRect(WidgetTransform::transformRect(getGlobalTransform(), clipRect_));
            break;
        case ClipMode::Screen:
            scaler.pushClipRect(ofRectangle(0.0f, 0.0f, static_cast<float>(scaler.designWidth),
                                            static_cast<float>(scaler.designHeight)));
            break;
        default:
            break;
    }
}

void Widget::endDraw() {
    if (clipMode_ != ClipMode::None) popClipState();
    popColorModulation();
    ofPopMatrix();
    if (additiveBlending_) ofEnableBlendMode(OF_BLENDMODE_ALPHA);
}

// --- input ------------------------------------------------------------------------------------

ofPoint Widget::toLocal(const ofPoint& p) {
    return WidgetTransform::transformPoint(WidgetTransform::inverse(transform_.getMatrix()), p);
}

Widget::TouchMap Widget::toLocal(const TouchMap& touches) {
    const WidgetTransform::Matrix inverse = WidgetTransform::inverse(transform_.getMatrix());
    TouchMap local;
    for (const auto& [id, point] : touches) local.emplace(id, WidgetTransform::transformPoint(inverse, point));
    return local;
}

bool Widget::touchDown(const ofPoint& p) {
    capturedChild_ = nullptr;
    const ofPoint local = toLocal(p);
    // Children are tried only for points inside this widget's bounds, so a part of a child that
    // sticks out cannot be touched.
    if (!bounds_.inside(local)) return false;
    for (size_t i = children_.size(); i-- > 0;) {
        Widget* child = children_[i];
        if (!child->isVisible()) continue;
        if (child->touchDown(local)) {
            capturedChild_ = child;
            return true;
        }
        // A child that declined the touch may still have shortened the list. With i at 3 and only
        // 2 children left, i becomes 2 and the next step tries index 1 instead of reading past the
        // end.
        if (i > children_.size()) i = children_.size();
    }
    return false;
}

void Widget::touchMoved(const ofPoint& p) {
    // There is no bounds test here, so a drag that leaves the child still reaches it.
    if (capturedChild_ != nullptr) capturedChild_->touchMoved(toLocal(p));
}

void Widget::touchUp(const ofPoint& p) {
    releasedToChild_ = false;
    if (Widget* child = capturedChild_) {
        // The capture is held in a local, and the member is cleared only after the child has
        // handled the release.
        child->touchUp(toLocal(p));
        releasedToChild_ = true;
    }
    capturedChild_ = nullptr;
}

void Widget::touchCancel(const ofPoint& p) {
    if (Widget* child = capturedChild_) child->touchCancel(toLocal(p));
    capturedChild_ = nullptr;
}

bool Widget::hover(const ofPoint& p) {
    const ofPoint local = toLocal(p);
    if (!bounds_.inside(local)) return false;
    for (size_t i = children_.size(); i-- > 0;) {
        Widget* child = children_[i];
        if (child->isVisible() && child->hover(local)) return true;
        if (i > children_.size()) i = children_.size();
    }
    return false;
}

bool Widget::mouseWheel(const ofPoint& p) {
    const ofPoint pointer = uiHost().getPointerPosition();
    const ofPoint local =
        WidgetTransform::transformPoint(WidgetTransform::inverse(getGlobalTransform()), pointer);
    if (!bounds_.inside(local)) return false;
    for (size_t i = children_.size(); i-- > 0;) {
        Widget* child = children_[i];
        // Passed on unconverted, since p carries the wheel amount; each level maps the pointer
        // through its own global transform instead.
        if (child->isVisible() && child->mouseWheel(p)) return true;
        if (i > children_.size()) i = children_.size();
    }
    return false;
}

void Widget::resetInputState() {
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->resetInputState();
}

bool Widget::touchesBegan(const TouchMap& touches) {
    // Only the root resets, and its reset covers the whole tree; the recursive calls below have a
    // parent and skip it.
    if (parent_ == nullptr) resetInputState();
    capturedChild_ = nullptr;
    const TouchMap local = toLocal(touches);
    // One point outside the bounds rejects the whole set; a gesture is never split between widgets
    // here.
    for (const auto& entry : local)
        if (!bounds_.inside(entry.second)) return false;
    for (size_t i = children_.size(); i-- > 0;) {
        Widget* child = children_[i];
        if (!child->isVisible()) continue;
        if (child->touchesBegan(local)) {
            capturedChild_ = child;
            return true;
        }
        if (i > children_.size()) i = children_.size();
    }
    return false;
}

void Widget::touchesMoved(const TouchMap& touches) {
    if (capturedChild_ != nullptr) capturedChild_->touchesMoved(toLocal(touches));
}

void Widget::touchesEnded(const TouchMap& touches) {
    releasedToChild_ = false;
    if (Widget* child = capturedChild_) {
        child->touchesEnded(toLocal(touches));
        releasedToChild_ = true;
    }
    capturedChild_ = nullptr;
}

void Widget::touchesCancelled(const TouchMap& touches) {
    if (Widget* child = capturedChild_) child->touchesCancelled(toLocal(touches));
    capturedChild_ = nullptr;
}

void Widget::keyPressed(int key) {
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->keyPressed(key);
}

void Widget::keyReleased(int key) {
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->keyReleased(key);
}

// --- geometry ---------------------------------------------------------------------------------

void Widget::setPosition(const ofPoint& p) {
    rect_.x = p.x;
    rect_.y = p.y;
    transform_.setPosition(p);
}

void Widget::setPositionXY(float x, float y) {
    rect_.x = x;
    rect_.y = y;
    transform_.setPosition({x, y, 0.0f});
}

void Widget::setRect(const ofRectangle& r) {
    // Compared before rect_ is overwritten. A pure move therefore neither asks for a layout nor
    // notifies the parent.
    const bool sizeChanged = r.width != rect_.width || r.height != rect_.height;
    if (!(r == rect_)) {
        rect_ = r;
        bounds_ = ofRectangle(0.0f, 0.0f, r.width, r.height);
        transform_.setPosition({r.x, r.y, 0.0f});
        // An automatic centre follows the size, so 100 by 40 puts it at (50, 20); one set
        // explicitly is kept.
        if (transform_.hasAutomaticCenter()) transform_.setCenter({r.width / 2.0f, r.height / 2.0f, -1.0f});
    }
    if (sizeChanged) {
        needsLayout_ = true;
        if (parent_ != nullptr) parent_->onChildResized();
    }
}

void Widget::setBounds(const ofRectangle& r) {
    if (r.width != bounds_.width || r.height != bounds_.height) needsLayout_ = true;
    bounds_ = ofRectangle(0.0f, 0.0f, r.width, r.height);
    rect_.width = r.width;
    rect_.height = r.height;
}

bool Widget::fitToContent(bool visibleOnly) {
    if (children_.empty()) return false;
    // Both edges start at zero, so the size never goes negative and empty space before the first
    // child counts. Children at x 10 with width 50 and at x 40 with width 30 give a width of 70.
    float maxRight = 0.0f;
    float maxBottom = 0.0f;
    for (const Widget* child : children_) {
        if (visibleOnly && !child->isVisible()) continue;
        const ofRectangle& r = child->getRect();
        maxRight = std::max(maxRight, r.x + r.width);
        maxBottom = std::max(maxBottom, r.y + r.height);
    }
    const bool changed = maxRight != rect_.width || maxBottom != rect_.height;
    ofRectangle fitted = rect_;
    fitted.width = maxRight;
    fitted.height = maxBottom;
    setRect(fitted);
    return changed;
}

void Widget::fitToContentUpwards() {
    Widget* w = this;
    while (w != nullptr && w->fitToContent(false)) w = w->parent_;
}

void Widget::updateLayout() {
    const float W = bounds_.width;
    const float H = bounds_.height;
    auto participates = [](const Widget* child) {
        // Snap bits alone do not count: kAnchorNone leaves a child where it is. Hidden children
        // are skipped here and in the sums, so they leave no gap.
        return (child->anchor_ & (kAnchorHorizontalMask | kAnchorVerticalMask)) != 0 && child->isVisible();
    };
    float sumW = 0.0f;
    float sumH = 0.0f;
    for (const Widget* child : children_) {
        if (!participates(child)) continue;
        const ofRectangle& r = child->getRect();
        if (horizontalFlow_ && (child->anchor_ & kAnchorHorizontalMask) == 2) sumW += r.width;
        if (!horizontalFlow_ && ((child->anchor_ & kAnchorVerticalMask) >> 4) == 2) sumH += r.height;
    }
    // The cursors advance only along the flow axis, and only the centred group needs its total
    // beforehand. In horizontal flow with W 300, centred children 60 and 40 wide start at (300 -
    // 100) / 2 = 100, giving x 100 and 160.
    float left = 0.0f, centreX = (W - sumW) / 2.0f, right = 0.0f;
    float top = 0.0f, centreY = (H - sumH) / 2.0f, bottom = 0.0f;
    for (size_t i = 0; i < children_.size(); ++i) {
        Widget* child = children_[i];
        if (!participates(child)) continue;
        const ofRectangle r = child->getRect();
        const float w = r.width;
        const float h = r.height;
        float x = r.x;
        float y = r.y;
        switch (child->anchor_ & kAnchorHorizontalMask) {
            case 1:
                x = left;
                if (horizontalFlow_) left += w;
                break;
            case 2:
                if (horizontalFlow_) {
                    x = centreX;
                    centreX += w;
                } else {
                    x = (W - w) / 2.0f;
                }
                break;
            case 3:
                // This group fills inwards from the far edge, so the first child in the list sits
                // outermost: widths 50 and 30 in 300 give x 250, then 220.
                x = W - right - w;
                if (horizontalFlow_) right += w;
                break;
            default:
                break;
        }
        switch ((child->anchor_ & kAnchorVerticalMask) >> 4) {
            case 1:
                y = top;
                if (!horizontalFlow_) top += h;
                break;
            case 2:
                if (!horizontalFlow_) {
                    y = centreY;
                    centreY += h;
                } else {
                    y = (H - h) / 2.0f;
                }
                break;
            case 3:
                y = H - bottom - h;
                if (!horizontalFlow_) bottom += h;
                break;
            default:
                break;
        }
        // Rounds down to whole units, which a centred child often needs: (101 - 50) / 2 = 25.5
        // becomes 25.
        if ((child->anchor_ & kAnchorSnapMask) == kAnchorSnapWhole) {
            x = std::floor(x);
            y = std::floor(y);
        }
        child->setPositionXY(x, y);
    }
}

void Widget::setScale(float s) {
    transform_.setScale({s, s, 0.0f});
}

void Widget::setRotation(float degrees) {
    transform_.setRotation(degrees);
}

void Widget::setCenter(float x, float y) {
    transform_.setCenter({x, y, 0.0f});
}

WidgetTransform::Matrix Widget::getGlobalTransform() {
    WidgetTransform::Matrix g = transform_.getMatrix();
    // Each parent's matrix goes in front of the product so far, ending with the root's.
    for (Widget* w = parent_; w != nullptr; w = w->parent_) g = WidgetTransform::multiply(w->transform_.getMatrix(), g);
    return g;
}

namespace {

bool isAncestorOrSelf(const Widget* ancestor, const Widget* w) {
    for (; w != nullptr; w = w->getParent())
        if (w == ancestor) return true;
    return false;
}

// Moves p from source's local coordinates into target's through their nearest common ancestor;
// without one (different trees) both walks go up to their roots.
ofPoint movePoint(const Widget* source, const Widget* target, const ofPoint& p) {
    if (source == nullptr || target == nullptr) return p;
    const Widget* common = target;
    while (common != nullptr && !isAncestorOrSelf(common, source)) common = common->getParent();
    ofPoint result = p;
    // The common ancestor's own origin is left out, as it would shift both sides equally. For
    // siblings at (10, 0) and (30, 5), the point (1, 1) becomes (11, 1) in the parent and (-19,
    // -4) in the target.
    for (const Widget* w = source; w != common; w = w->getParent()) {
        result.x += w->getRect().x;
        result.y += w->getRect().y;
    }
    for (const Widget* w = target; w != common; w = w->getParent()) {
        result.x -= w->getRect().x;
        result.y -= w->getRect().y;
    }
    return result;
}

}  // namespace

ofPoint Widget::pointFromWidget(const Widget* other, const ofPoint& p) const {
    return movePoint(other, this, p);
}

ofPoint Widget::pointToWidget(const Widget* other, const ofPoint& p) const {
    return movePoint(this, other, p);
}

// --- state ------------------------------------------------------------------------------------

void Widget::setAlpha(float alpha) {
    // NaN passes through std::clamp unchanged, and converting it to an integer is undefined, so it
    // is turned into 0 first.
    const float clamped = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
    const auto byte = static_cast<uint32_t>(clamped * 255.0f);
    // Only the top byte changes and the colour's RGB part stays. An alpha of 0.5 is stored as 127,
    // so getAlpha then returns about 0.498.
    colour_ = (colour_ & 0x00FFFFFFu) | (byte << 24);
}

float Widget::getAlpha() const {
    return static_cast<float>(colour_ >> 24) / 255.0f;
}
