/*
 * Scrolls an inner pane of children under a fixed view, whose tree calls are forwarded to that
 * pane. The pane's position is 0 at the start and falls below zero as scrolling advances. A touch
 * is first offered to the children, moves then drag the pane, and the release turns the last move
 * into a speed; the wheel and scroll requests set a speed too. Update fits the pane if its content
 * has changed, glides it, springs it back from either end and advances the slider. Drawing shows
 * the children in sight and notes whether the end is reached, which decides on the arrow.
 */
#include "ui/widgets/ScrollView.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "foundation/EventNames.h"
#include "foundation/JsonDocument.h"
#include "foundation/SharedNames.h"
#include "foundation/SimpleMessageQueue.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "graphics/ImageManager.h"
#include "graphics/ScalingImage.h"
#include "graphics/ScreenScaler.h"
#include "kit/ofGraphics.h"
#include "ui/UiHost.h"

namespace {

// ln(0.03): a glide's speed falls to 3 % per second.
constexpr double kDecayLog = shared_times::kScrollSpeedDecayLog;
// The share of an overshoot left after an update, whatever the time step: 40 units past the start
// become 20, then 10.
constexpr double kSpringFactor = 0.5;
constexpr float kSpringBrake = 0.7f;
// The arrow's bottom edge sits this far above the view's bottom edge.
constexpr float kArrowMargin = 5.0f;
// The arrow blinks while the slider is in the first fifth of its track.
constexpr float kArrowZone = 0.2f;

// Exact match: "TRUE" or "yes" counts as false.
bool isTrueText(const std::string& text) {
    return text == "1" || text == "true";
}

// Both rectangles share an area of more than nothing; touching edges do not count.
bool overlaps(const ofRectangle& a, const ofRectangle& b) {
    return std::max(a.x, b.x) < std::min(a.x + a.width, b.x + b.width) &&
           std::max(a.y, b.y) < std::min(a.y + a.height, b.y + b.height);
}

}  // namespace

ScrollView::ScrollView()
    : sliderImagePath_(normalizePath("", kDefaultSlider)), arrowImagePath_(normalizePath("", kDefaultArrow)) {
    content_ = new Widget("content");
    // The pane's parent is the view, but it stays out of the view's own child list.
    Widget::addChild(content_);
    // The qualified call is needed, because the view's own getChildren returns the pane's list.
    // Since the pane is not listed here, the lifecycle methods below pass their calls on to it by
    // hand.
    Widget::getChildren().clear();
}

ScrollView::~ScrollView() {
    // Goes to the base class directly, as the view's own removeChild refuses the pane. The pane is
    // in no child list, so it is deleted here.
    Widget::removeChild(content_);
    delete content_;
    content_ = nullptr;
    if (eventBusAlive) EventDispatcher::instance()->removeListenerFromAll(this);
}

// --- tree ---------------------------------------------------------------------------------------

void ScrollView::addChild(Widget* child, int z, bool sort) {
    if (child != nullptr) child->setCenter(0.0f, 0.0f);
    content_->addChild(child, z, sort);
}

void ScrollView::removeChild(Widget* child) {
    if (child == content_) return;
    content_->removeChild(child);
}

Widget* ScrollView::findChild(const std::string& name, bool recursive) {
    return content_->findChild(name, recursive);
}

void ScrollView::setButtonDelegate(JButtonDelegate* delegate, bool recursive) {
    content_->setButtonDelegate(delegate, recursive);
}

const std::vector<Widget*>& ScrollView::getChildren() const {
    return static_cast<const Widget*>(content_)->getChildren();
}

std::vector<Widget*>& ScrollView::getChildren() {
    return content_->getChildren();
}

void ScrollView::removeAllChildren() {
    content_->removeAllChildren();
}

// --- loading and lifecycle ----------------------------------------------------------------------

void ScrollView::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    if (element == nullptr) return;

    const std::string slider = getXmlString(element, "slider", kDefaultSlider);
    // An empty path means no slider picture; loading then skips it and nothing is drawn for it.
    sliderImagePath_ = slider.empty() ? std::string() : normalizePath(file, slider);
    const std::string mode = getXmlString(element, "slider_mode");
    // Other texts, and a missing attribute, mean the automatic mode that fades the slider out.
    sliderMode_ = mode == "none" ? kSliderNone : mode == "always" ? kSliderAlways : kSliderAuto;

    if (element->Attribute("scroll") != nullptr) {
        // Looks for parts of words, "hor" before "ver", so a text holding both scrolls
        // horizontally only. Text with neither scrolls both ways, and a missing attribute
        // vertically only.
        const std::string axes = getXmlString(element, "scroll");
        if (axes.find("hor") != std::string::npos) {
            setScrollAxes(false, true);
        } else if (axes.find("ver") != std::string::npos) {
            setScrollAxes(true, false);
        } else {
            setScrollAxes(true, true);
        }
    } else {
        setScrollAxes(true, false);
    }

    autoLayout_ = getXmlInt(element, "auto_layout", 1) != 0;
    sliderPosition_.x = element->Attribute("sliderx") != nullptr
                            ? static_cast<float>(getXmlInt(element, "sliderx"))
                            : getRect().width;
    sliderPosition_.y = 0.0f;
    yOffset_ = getXmlInt(element, "y_offset", 0);

    const std::string arrow = getXmlString(element, "arrow_image_down", kDefaultArrow);
    arrowImagePath_ = arrow.empty() ? std::string() : normalizePath(file, arrow);
    if (element->Attribute("arrow_vertical_show") != nullptr)
        arrowShow_ = isTrueText(getXmlString(element, "arrow_vertical_show"));
    if (element->Attribute("force_border") != nullptr)
        forceBorder_ = isTrueText(getXmlString(element, "force_border"));
    clip_ = getXmlInt(element, "clip", 0) == 1;
}

void ScrollView::refresh() {
    Widget::refresh();
    content_->refresh();
    userScrolled_ = false;
    fitToContent(false);
    // Comes after the fitting, because the distance to the requested child is taken from the
    // position that the layout has just given it.
    takeScrollRequest();
    EventDispatcher::instance()->addListener(event_names::kEventScrollviewContentChanged, this);
}

void ScrollView::activate() {
    Widget::activate();
    content_->activate();
}

void ScrollView::deactivate() {
    content_->deactivate();
    Widget::deactivate();
}

void ScrollView::unloadResources() {
    if (eventBusAlive)
        EventDispatcher::instance()->removeListener(event_names::kEventScrollviewContentChanged, this);
    content_->unloadResources();
    Widget::unloadResources();
}

void ScrollView::loadOwnResources(bool deferred) {
    // Loading twice in a row must not leave two references on a picture, so the old ones go first.
    releaseImages();
    if (ImageManager* manager = uiHost().getImageManager()) {
        if (!sliderImagePath_.empty()) {
            sliderImage_ = manager->getImage(sliderImagePath_);
            // The path is noted only when a picture came back, so releaseImages gives back exactly
            // what was taken, even if the configured path has changed since.
            if (sliderImage_ != nullptr) heldSlider_ = sliderImagePath_;
        }
        if (arrowShow_ && !arrowImagePath_.empty()) {
            arrowImage_ = manager->getImage(arrowImagePath_);
            if (arrowImage_ != nullptr) heldArrow_ = arrowImagePath_;
        }
    }
    content_->loadOwnResources(deferred);
}

void ScrollView::unloadOwnResources() {
    releaseImages();
    content_->unloadOwnResources();
}

void ScrollView::releaseImages() {
    ImageManager* manager = uiHost().getImageManager();
    for (std::string* held : {&heldSlider_, &heldArrow_}) {
        if (!held->empty() && manager != nullptr) manager->releaseImage(*held);
        held->clear();
    }
    sliderImage_ = nullptr;
    arrowImage_ = nullptr;
}

void ScrollView::updateLayout() {
    content_->updateLayout();
}

bool ScrollView::fitToContent(bool) {
    contentDirty_ = false;
    if (autoLayout_) {
        // Children are stacked in list order and hidden ones take no room: with an offset of 10,
        // heights of 50 and 30 are placed at 10 and 60. A view that scrolls both ways lays them
        // out in a row.
        float next = static_cast<float>(horizontal_ ? xOffset_ : yOffset_);
        for (Widget* child : content_->getChildren()) {
            if (!child->isVisible()) continue;
            const ofRectangle& r = child->getRect();
            if (horizontal_) {
                child->setPositionXY(next, r.y);
                next += r.width;
            } else {
                child->setPositionXY(r.x, next);
                next += r.height;
            }
        }
    }
    // An empty content has no size of its own; the update raises it to the view's.
    if (content_->getChildren().empty()) content_->setBounds(ofRectangle());
    const bool changed = content_->fitToContent(true);
    if (yOffset_ > 0) {
        ofRectangle r = content_->getRect();
        r.height += static_cast<float>(yOffset_);
        content_->setRect(r);
    }
    return changed;
}

bool ScrollView::onEvent(Event* event) {
    // Only sets a flag, so that several changes before the next update cost one layout and no
    // child moves while the sender is still at work. The sender is not checked: each listening
    // view fits itself again.
    if (event != nullptr && event->name == event_names::kEventScrollviewContentChanged) contentDirty_ = true;
    return false;
}

void ScrollView::takeScrollRequest() {
    const std::string& name = getName();
    // A request names its view; one without a readable name is anybody's.
    const auto forThisView = [&name](const std::string& text) {
        const JsonDocument request(text);
        const std::string target = request.find("scrollID").asString();
        return target.empty() || target == name;
    };
    // The lambda decides which request is accepted, so one that names another view is not taken
    // here.
    const std::optional<std::string> text =
        uiHost().getMessageBoard().takeMessage(kScrollRequests, forThisView);
    if (!text) return;
    const JsonDocument request(*text);
    if (request.root() == nullptr) return;
    const std::string item = request.find("itemID").asString();
    // Searches direct children only, which fits scrollToWidget: it ignores a widget whose parent
    // is not the pane.
    if (Widget* child = content_->findChild(item, false)) scrollToWidget(child);
}

// --- motion -------------------------------------------------------------------------------------

void ScrollView::glide(float& position, float& speed, float contentSize, float viewSize, double dt) const {
    // Slower than this the pane no longer glides, but the two springs below still act.
    if (std::abs(speed) > kStopSpeed) {
        // The exact integral of the decaying speed over the step.
        const double f = std::exp(kDecayLog * dt / 1000.0);
        // Speed is in units per second and dt in milliseconds. A speed of 1000 moves the pane
        // about 277 units in one second and is then 30; because this is the integral, two half
        // steps end where one whole step does.
        position = static_cast<float>(position + speed * (f - 1.0) / kDecayLog);
        speed = static_cast<float>(speed * f);
    }
    if (position > 0.0f) {
        position = static_cast<float>(position * kSpringFactor);
        speed *= kSpringBrake;
    }
    // The end of the content lies before the view's edge. With position -300, content 400 and view
    // 200 the gap is 100, and half of it moves the pane to -250.
    if (position + contentSize < viewSize) {
        position = static_cast<float>(position + (viewSize - (position + contentSize)) * kSpringFactor);
        speed *= kSpringBrake;
    }
}

void ScrollView::update(double& dt) {
    if (contentDirty_) fitToContent(false);

    const ofRectangle& bounds = getBounds();
    ofRectangle r = content_->getRect();
    // The pane is kept at least as large as the view, or the end spring in glide would pull short
    // content away from the start: 100 units in a view of 200 would go from 0 to 50.
    if (r.width < bounds.width || r.height < bounds.height) {
        r.width = std::max(r.width, bounds.width);
        r.height = std::max(r.height, bounds.height);
        content_->setRect(r);
    }

    Widget::update(dt);

    if (!dragging_) {
        // Copies, so that an axis that does not scroll is written back unchanged.
        float x = content_->getRect().x;
        float y = content_->getRect().y;
        const ofRectangle& size = content_->getRect();
        if (vertical_) glide(y, speedY_, size.height, bounds.height, dt);
        if (horizontal_) glide(x, speedX_, size.width, bounds.width, dt);
        content_->setPositionXY(x, y);
    } else {
        // While a finger drags, this measures the time since its last move, from which the release
        // speed is worked out.
        sinceLastMove_ += dt;
    }

    if (sliderImage_ != nullptr && sliderTimer_ > 0.0) {
        const ofRectangle& c = content_->getRect();
        const float track = std::max(0.0f, bounds.height - sliderImage_->getHeight());
        const float range = std::max(0.0f, c.height - bounds.height);
        // The slider covers its track in the proportion in which the content covers its range:
        // with a track of 160 and a range of 400, a pane at -100 puts it at 40. The clamp holds it
        // on the track while the pane is past an end.
        sliderPosition_.y = range == 0.0f ? 0.0f : std::clamp(track * -c.y / range, 0.0f, track);
    }
    // Held during a drag, so the slider does not fade under the finger.
    if (!dragging_) sliderTimer_ = std::max(0.0, sliderTimer_ - dt);

    // The pane gets a copy, because update takes its time by reference and could change the
    // caller's.
    double step = dt;
    content_->update(step);

    if (sliderImage_ != nullptr) {
        const ofRectangle& loaded = getLoadedRect();
        const float along = vertical_ ? sliderPosition_.y : sliderPosition_.x;
        const float track =
            vertical_ ? loaded.height - sliderImage_->getHeight() : loaded.width - sliderImage_->getWidth();
        // A track of 0 would divide by zero. Past the first fifth the timer stands still and the
        // arrow keeps the brightness it had: on a track of 150, a slider at 20 lets it run and one
        // at 40 does not.
        if (track != 0.0f && along / track < kArrowZone) arrowTimer_ += dt;
    }
}

void ScrollView::scrollToWidget(Widget* child) {
    if (dragging_ || child == nullptr || child->getParent() != content_) return;
    const ofRectangle& c = content_->getRect();
    const ofRectangle& r = child->getRect();
    // A glide from speed v covers -v / kDecayLog in total, so multiplying the distance by
    // kDecayLog makes it run out at the child. A child 200 below its target place gives about
    // -701, which carries the pane up by nearly 200; the cut at kStopSpeed leaves a small rest.
    if (vertical_) speedY_ = static_cast<float>(kDecayLog * (c.y + r.y - static_cast<float>(yOffset_)));
    if (horizontal_) speedX_ = static_cast<float>(kDecayLog * (c.x + r.x - static_cast<float>(xOffset_)));
}

// --- input --------------------------------------------------------------------------------------

bool ScrollView::touchDown(const ofPoint& p) {
    const ofPoint local = toLocal(p);
    if (!getBounds().inside(local)) return false;
    lastTouch_ = local;
    lastDelta_ = ofPoint();
    dragDistance_ = 0;
    sinceLastMove_ = 0.0;
    lastMoveInterval_ = 0.0;
    speedY_ = 0.0f;
    // The children are asked first; if none takes the touch, the view drags from the first move
    // on.
    childHasTouch_ = content_->touchDown(local);
    dragging_ = !childHasTouch_;
    return true;
}

void ScrollView::touchMoved(const ofPoint& p) {
    const ofPoint local = toLocal(p);
    const float dx = local.x - lastTouch_.x;
    const float dy = local.y - lastTouch_.y;
    // Decided once, on the first move after a child took the touch: if the finger has moved at all
    // the view takes over, otherwise later moves go on to the child.
    if (childHasTouch_) {
        dragging_ = std::abs(dx) + std::abs(dy) > 0.0f;
        childHasTouch_ = false;
    }
    if (!dragging_) {
        content_->touchMoved(local);
        return;
    }

    lastDelta_ = ofPoint(dx, dy);
    // Adds up the path and not the distance from the start, so 3 units forth and 3 back count as
    // 6.
    dragDistance_ = static_cast<int>(static_cast<float>(dragDistance_) + std::abs(dx) + std::abs(dy));
    if (dragDistance_ > kTapDistance) {
        // Beyond a tap the pressed child is told that the finger went far away and was lifted
        // there, so it lets go without counting a tap.
        const ofPoint away(kFarAwayX, kFarAwayY);
        content_->touchMoved(away);
        content_->touchUp(away);
    }
    // Keeps the time the latest move took; touchUp divides that move by it.
    lastMoveInterval_ = sinceLastMove_;
    sinceLastMove_ = 0.0;

    const ofRectangle& c = content_->getRect();
    const ofRectangle& bounds = getBounds();
    const float x = horizontal_ ? c.x + dx : c.x;
    const float y = vertical_ ? c.y + dy : c.y;
    if (vertical_) {
        sliderTimer_ = shared_times::kScrollSliderTime;
        userScrolled_ = true;
    }
    if (forceBorder_) {
        // A move that would show space before the start or after the end is refused whole.
        const auto refused = [](float position, float contentSize, float viewSize) {
            // With content 400 in a view of 200 only positions strictly between -200 and 0 pass;
            // exactly 0 is refused as well.
            return position >= 0.0f || contentSize + position - viewSize <= 0.0f;
        };
        if ((horizontal_ && refused(x, c.width, bounds.width)) ||
            (vertical_ && refused(y, c.height, bounds.height))) {
            // With no last move the release starts no glide. lastTouch_ keeps the last accepted
            // point, so the next move is measured from there and the pane does not lag behind the
            // finger when it turns back.
            lastDelta_ = ofPoint();
            return;
        }
    }
    content_->setPositionXY(x, y);
    lastTouch_ = local;
}

void ScrollView::touchUp(const ofPoint& p) {
    const ofPoint local = toLocal(p);
    if (!dragging_) {
        content_->touchUp(local);
        return;
    }
    // A short wobble is still a tap on the child.
    if (dragDistance_ <= kTapDistance) content_->touchUp(local);
    // Without a measured interval there is no speed to work out. Otherwise 12 units in 16 ms
    // become 750 units per second, which update then lets decay.
    if (lastMoveInterval_ > 0.0) {
        const double seconds = lastMoveInterval_ / 1000.0;
        if (vertical_ && lastDelta_.y != 0.0f) speedY_ = static_cast<float>(lastDelta_.y / seconds);
        if (horizontal_ && lastDelta_.x != 0.0f) speedX_ = static_cast<float>(lastDelta_.x / seconds);
    }
    dragDistance_ = 0;
    dragging_ = false;
    childHasTouch_ = false;
    sinceLastMove_ = 0.0;
    lastMoveInterval_ = 0.0;
}

bool ScrollView::mouseWheel(const ofPoint& p) {
    // The argument is the amount the wheel turned and not a place, so the pointer comes from the
    // host and is brought into the view's coordinates.
    const ofPoint pointer = uiHost().getPointerPosition();
    const ofPoint local =
        WidgetTransform::transformPoint(WidgetTransform::inverse(getGlobalTransform()), pointer);
    if (!getBounds().inside(local)) return false;
    const ofRectangle& c = content_->getRect();
    const ofRectangle& bounds = getBounds();
    // Nothing turns the content further past an end it has reached.
    const auto blocked = [](float position, float contentSize, float viewSize, float delta) {
        // kDecayLog is negative, so a negative amount moves the pane towards its start and a
        // positive one towards its end; each is stopped only at the end it heads for.
        return (position >= 0.0f && delta < 0.0f) || (viewSize >= position + contentSize && delta > 0.0f);
    };
    if (vertical_ && !blocked(c.y, c.height, bounds.height, p.y)) {
        // The same relation as in scrollToWidget: an amount of 40 adds about -140 to the speed,
        // which carries the pane about 40 units on. Turns made during a glide add up.
        speedY_ = static_cast<float>(speedY_ + p.y * kDecayLog);
        sliderTimer_ = shared_times::kScrollSliderTime;
    }
    if (horizontal_ && !blocked(c.x, c.width, bounds.width, p.x))
        speedX_ = static_cast<float>(speedX_ + p.x * kDecayLog);
    return true;
}

// --- drawing ------------------------------------------------------------------------------------

void ScrollView::drawSelf() {
    atEnd_ = false;
    lastChild_ = nullptr;
    const std::vector<Widget*>& children = content_->getChildren();
    // Searched from the back, because the end is reached when the last child that is not hidden by
    // a condition is fully in view.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (!(*it)->isConditionHidden()) {
            lastChild_ = *it;
            break;
        }
    }

    const ofRectangle& bounds = getBounds();
    const ofRectangle& c = content_->getRect();
    const float k = ScreenScaler::instance().contentScale;
    for (Widget* child : children) {
        if (!child->isVisible()) continue;
        // The child's rectangle as seen from the view. Those wholly outside are not drawn, and
        // touching an edge counts as outside.
        ofRectangle moved = child->getRect();
        moved.x += c.x;
        moved.y += c.y;
        if (!overlaps(moved, bounds)) continue;
        if (clip_) {
            ofPushMatrix();
            ofTranslate(c.x * k, c.y * k, 0.0f);
            child->draw();
            ofPopMatrix();
        } else {
            drawSqueezed(child, moved);
        }
    }

    if (!children.empty()) {
        // There are children but all are hidden by a condition, so nothing more can come and the
        // arrow stays away.
        if (lastChild_ == nullptr) {
            atEnd_ = true;
        } else {
            const ofRectangle& last = lastChild_->getRect();
            // An exact comparison, so the child must rest precisely on the edge: in a view of 200
            // with an offset of 10, a last child of height 50 at 340 meets it when the pane is at
            // -200.
            if (vertical_ && bounds.height - last.height == c.y + last.y + static_cast<float>(yOffset_))
                atEnd_ = true;
            if (horizontal_ && bounds.width - last.width == c.x + last.x + static_cast<float>(xOffset_))
                atEnd_ = true;
        }
    }

    if (c.height > bounds.height) {
        drawSlider();
        drawArrows();
    } else if (horizontal_ && !vertical_ && c.width > bounds.width) {
        drawArrows();
    }
}

void ScrollView::drawSqueezed(Widget* child, const ofRectangle& moved) {
    const ofRectangle& bounds = getBounds();
    ofRectangle r = moved;
    // Along a scrolling axis the part past either edge is cut off.
    const auto cut = [](float& start, float& length, float viewLength) {
        // The end is worked out before the start moves, as it needs the old start. In a view of
        // 200, a child at 170 with height 60 keeps 30, and one at -20 keeps 40 from 0 on.
        const float end = std::min(start + length, viewLength);
        start = std::max(start, 0.0f);
        length = end - start;
    };
    if (horizontal_) cut(r.x, r.width, bounds.width);
    if (vertical_) cut(r.y, r.height, bounds.height);
    const ofRectangle& own = child->getRect();
    // No division by zero here: the overlap test lets only children with a positive width and
    // height through.
    const float sx = r.width / own.width;
    const float sy = r.height / own.height;
    // The more a child is squeezed, the fainter it gets: at half height its alpha is 127. The
    // smaller scale counts when both axes cut.
    const auto alpha = static_cast<uint32_t>(255.0f * std::min(sx, sy));

    // The child's own translation to its position follows, so it is taken out at the squeezed scale.
    const float k = ScreenScaler::instance().contentScale;
    ofPushMatrix();
    // For a child at 300 that is to appear at 170 with scale 0.5, this moves by 20, and the
    // child's own 300 shrinks to 150.
    ofTranslate((r.x - own.x * sx) * k, (r.y - own.y * sy) * k, 0.0f);
    ofScale(sx, sy, 1.0f);
    pushColorModulation((alpha << 24) | 0x00FFFFFFu);
    child->draw();
    popColorModulation();
    ofPopMatrix();
}

void ScrollView::drawSlider() {
    if (sliderImage_ == nullptr || sliderMode_ == kSliderNone) return;
    int factor = 255;
    if (sliderMode_ == kSliderAuto) {
        if (sliderTimer_ <= 0.0) return;
        // Fades in step with the time left: half of it gives 127.
        factor = static_cast<int>(sliderTimer_ / shared_times::kScrollSliderTime * 255.0);
    }
    ofSetColor(255, 255, 255, static_cast<int>(getAlpha() * static_cast<float>(factor)));
    sliderImage_->draw(sliderPosition_.x, sliderPosition_.y);
    ofSetColor(255, 255, 255, 255);
}

bool ScrollView::showsMoreCue() const {
    if (content_ == nullptr) return false;
    const ofRectangle& bounds = getBounds();
    const ofRectangle& c = content_->getRect();
    // A row that scrolls sideways keeps its arrow, turned to point right, until its end is in sight.
    const bool across = horizontal_ && !vertical_;
    const bool more = c.height > bounds.height || (across && c.width > bounds.width);
    // A vertical view loses its arrow at the first drag, until the next refresh; a sideways row
    // keeps it until the end is in sight. atEnd_ comes from the latest drawSelf, so a call between
    // two drawings answers for the earlier one.
    return more && arrowShow_ && arrowImage_ != nullptr && !(userScrolled_ && !across) && !atEnd_;
}

ofRectangle ScrollView::moreCueRect() const {
    if (arrowImage_ == nullptr) return {};
    const ofRectangle& loaded = getLoadedRect();
    const float w = arrowImage_->getWidth();
    const float h = arrowImage_->getHeight();
    // The turned arrow swaps its width and height: a 40 x 20 picture in a 300 x 100 view takes x
    // 275, y 30, width 20 and height 40.
    if (horizontal_ && !vertical_) return {loaded.width - h - kArrowMargin, loaded.height * 0.5f - w * 0.5f, h, w};
    return {loaded.width * 0.5f - w * 0.5f, loaded.height - h - kArrowMargin, w, h};
}

void ScrollView::drawArrows() {
    const bool across = horizontal_ && !vertical_;
    if (!showsMoreCue()) return;
    // The cosine swings between 1 and -1, so a vertical arrow fades out, stays hidden for the
    // negative half and returns; a row's arrow shines steadily.
    const int alpha =
        static_cast<int>(255.0 * (across ? 1.0 : std::cos(arrowTimer_ / shared_times::kScrollArrowBlinkScale)) *
                         getAlpha());
    // Below zero the arrow is out of sight.
    if (alpha <= 0) return;
    const ofRectangle& loaded = getLoadedRect();
    if (across) {
        const float w = arrowImage_->getWidth();
        const float h = arrowImage_->getHeight();
        ofSetColor(255, 255, 255, alpha);
        ofPushMatrix();
        ofTranslate(loaded.width - h * 0.5f - kArrowMargin, loaded.height * 0.5f, 0.0f);
        ofRotateZ(-90.0f);
        // Drawn around the origin, so the quarter turn happens about the picture's middle and
        // leaves it in the place moreCueRect gives.
        arrowImage_->draw(-w * 0.5f, -h * 0.5f);
        ofPopMatrix();
        ofSetColor(255, 255, 255, 255);
        return;
    }
    const float x = loaded.width * 0.5f - arrowImage_->getWidth() * 0.5f;
    const float y = loaded.height - arrowImage_->getHeight() - kArrowMargin;
    ofSetColor(255, 255, 255, alpha);
    arrowImage_->draw(x, y);
    // Puts the colour back to opaque white, or the arrow's alpha would carry over to whatever is
    // drawn next without setting its own.
    ofSetColor(255, 255, 255, 255);
}
