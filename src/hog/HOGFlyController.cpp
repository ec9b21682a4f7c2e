/*
 * Flies a tapped widget, or a picture standing for it, to its item on the board. A start event
 * creates a mover, which builds a small widget tree under the controller and an action chain that
 * swells the picture and then moves it along a curved path. Each update advances the movers,
 * removes those that are done and then announces each with a finish event. A mover owns the root
 * of its flying tree and deletes it when the flight ends or is cut off.
 */
#include "hog/HOGFlyController.h"

#include "foundation/EventNames.h"
#include "graphics/ScreenScaler.h"
#include "hog/HOGLayer.h"
#include "hog/HOGObject.h"
#include "ui/effects/Action.h"
#include "ui/effects/ActionLeaves.h"
#include "ui/effects/Easing.h"
#include "ui/effects/EffectorWidget.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/ParticleWidget.h"

namespace {

constexpr double kSwellMs = 750.0;
constexpr double kFlightMs = 1250.0;
constexpr double kBeforeLifeMs = 500.0;

ofPoint toLocal(Widget* widget, const ofPoint& global) {
    return WidgetTransform::transformPoint(WidgetTransform::inverse(widget->getGlobalTransform()), global);
}

}  // namespace

AHOGItemMover::~AHOGItemMover() {
    releaseWidget();
}

void AHOGItemMover::start(const HOGFlyData& data, Widget* /*controller*/) {
    data_ = data;
    // The copied data may carry a pointer from elsewhere; clearing it ensures releaseWidget
    // deletes only what this mover made.
    data_.flying = nullptr;
    // Without a tapped widget or a board item the mover counts as finished at once, so the
    // controller's next update removes it and still sends the finish event.
    finished_ = data_.tapped == nullptr || data_.boardItem == nullptr;
}

void AHOGItemMover::releaseWidget() {
    Widget* flying = data_.flying;
    if (flying == nullptr) return;
    // Cleared before the delete, so the second call, from the destructor, does nothing.
    data_.flying = nullptr;
    flying->removeFromParent();
    delete flying;
}

HOGItemSplineMover::HOGItemSplineMover() = default;

HOGItemSplineMover::~HOGItemSplineMover() {
    // The chain points at the flying widgets; it goes first.
    animation_.reset();
}

void HOGItemSplineMover::start(const HOGFlyData& data, Widget* controller) {
    AHOGItemMover::start(data, controller);
    if (finished_) return;

    Widget* image = nullptr;
    ofPoint startPoint = data_.start;
    auto* layer = dynamic_cast<HOGLayer*>(data_.tapped);
    HOGObject* object = layer != nullptr ? layer->getLinkedObject() : nullptr;
    // An object with a fly file gets a fresh picture, owned by the flying tree and starting at the
    // layer's stored tap position. Otherwise the start point from the event is kept.
    if (object != nullptr && !object->getFlyFile().empty()) {
        image = object->createFlyImage();
        image->setOwned(true);
        startPoint = getPoint(layer, "tap_global_pos");
    } else {
        // The tapped widget itself flies; the flight never deletes it.
        image = data_.tapped;
        image->removeFromParent();
        image->setOwned(false);
    }

    ofRectangle reference{0.0f, 0.0f, static_cast<float>(ScreenScaler::instance().designWidth),
                          static_cast<float>(ScreenScaler::instance().designHeight)};
    if (controller != nullptr) {
        // The flying tree becomes a child of the controller, so both ends of the path must be in
        // its coordinates. Without a controller they stay global and the design screen is the
        // reference.
        startPoint = toLocal(controller, startPoint);
        data_.target = toLocal(controller, data_.target);
        reference = controller->getBounds();
    }
    data_.start = startPoint;
    const ofRectangle& itemBounds = data_.boardItem->getBounds();
    // Moves the target from the item's corner to its centre. This follows the conversion, so the
    // half size counts in the controller's units.
    data_.target.x += itemBounds.width * 0.5f;
    data_.target.y += itemBounds.height * 0.5f;

    const ofRectangle& imageBounds = image->getBounds();
    // Puts the picture's middle on the slot's origin, so the path guides its centre: an 80 x 60
    // picture sits at (-40, -30).
    image->setPosition({-0.5f * imageBounds.width, -0.5f * imageBounds.height, 0.0f});

    auto* target = new Widget("Target");
    // The mover deletes this widget itself in releaseWidget; an owning parent would delete it a
    // second time.
    target->setOwned(false);
    target->setPosition(startPoint);
    if (controller != nullptr) controller->addChild(target, 0, true);
    data_.flying = target;

    auto* fly = new ParticleWidget("Fly");
    fly->setFile("/particles/almaz_fly.ps");
    fly->setOwned(true);
    // Hidden during the swell; the chain's second link shows it when the flight begins.
    fly->setVisible(false);
    target->addChild(fly, 0, true);
    auto* before = new ParticleWidget("Before");
    before->setFile("/particles/hog_before_flight.ps");
    before->setOwned(true);
    before->lifetime = kBeforeLifeMs;
    before->remaining = kBeforeLifeMs;
    target->addChild(before, 0, true);
    auto* slot = new Widget("Slot");
    slot->setOwned(true);
    target->addChild(slot, 0, true);
    slot->addChild(image, 0, true);
    target->refresh();
    target->activate();

    auto swell = std::make_unique<ActionScale>(slot, 1.0f, 1.5f, kSwellMs, lookupEasing("fullarc"));
    auto show = std::make_unique<EffectorWidgetSetVisible>();
    show->setTarget(fly);
    auto flight = std::make_unique<ActionGroup>();
    // The shrink has the same duration as the move, so the picture reaches half size as it
    // arrives.
    flight->add(std::make_unique<ActionScale>(slot, 1.0f, 0.5f, kFlightMs, lookupEasing("sinexpand")));
    auto move = std::make_unique<ActionMoveSpline>();
    for (const ofPoint& point : buildPath(startPoint, data_.target, reference)) move->addPoint(point);
    move->setTarget(target);
    move->setDuration(kFlightMs);
    flight->add(std::move(move));
    animation_ = makeActionChain(std::move(swell));
    animation_->add(std::move(show));
    animation_->add(std::move(flight));
}

void HOGItemSplineMover::update(double dt) {
    if (finished_ || animation_ == nullptr) return;
    double step = dt;
    animation_->update(step);
    if (animation_->isFinished()) finished_ = true;
}

// Leads the path through the middles of the quarters that hold neither end, which bends it into a
// wide curve. Quarters are numbered 0 to 3, adding 1 for the larger x half and 2 for the larger y
// half; a point on a centre line counts to the smaller side. In a 1000 x 600 reference at (0, 0),
// going from (100, 100) to (900, 500) passes (750, 150) and (250, 450).
std::vector<ofPoint> HOGItemSplineMover::buildPath(const ofPoint& start, const ofPoint& end,
                                                   const ofRectangle& reference) {
    const float cx = reference.x + reference.width * 0.5f;
    const float cy = reference.y + reference.height * 0.5f;
    const auto quarter = [cx, cy](const ofPoint& p) { return (p.x > cx ? 1 : 0) + (p.y > cy ? 2 : 0); };
    const int qs = quarter(start);
    const int qe = quarter(end);
    // The quarters are visited in the direction of travel, so the way from 3 to 0 passes 2 and
    // then 1. With both ends in one quarter the other three are visited, counting down only from
    // quarter 3.
    const bool ascending = qs < qe || (qs == qe && qs != 3);
    std::vector<ofPoint> points{start};
    for (int i = 0; i < 4; ++i) {
        const int q = ascending ? i : 3 - i;
        if (q == qs || q == qe) continue;
        points.push_back({(static_cast<float>(q % 2) + 0.5f) * cx, (static_cast<float>(q / 2) + 0.5f) * cy, 0.0f});
    }
    points.push_back(end);
    return points;
}

HOGFlyController::~HOGFlyController() {
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
    clearMovers();
}

void HOGFlyController::refresh() {
    Widget::refresh();
    EventDispatcher* bus = EventDispatcher::instance();
    // Removing first keeps a repeated refresh from starting two flights per event.
    bus->removeListener(event_names::kEFlyItemStart, this);
    bus->addListener(event_names::kEFlyItemStart, this);
}

void HOGFlyController::deactivate() {
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
    // Flights still under way end here without a finish event.
    clearMovers();
    Widget::deactivate();
}

void HOGFlyController::clearMovers() {
    movers_.clear();
}

void HOGFlyController::update(double& dt) {
    Widget::update(dt);
    // The finish events go out after the walk: a listener may end the other flights.
    std::vector<HOGFlyData> finished;
    for (auto it = movers_.begin(); it != movers_.end();) {
        AHOGItemMover* mover = it->get();
        mover->update(dt);
        if (!mover->isFinished()) {
            ++it;
            continue;
        }
        mover->releaseWidget();
        // The data is copied because erasing the mover destroys the original.
        finished.push_back(mover->getData());
        finished.back().flying = nullptr;
        it = movers_.erase(it);
    }
    // A listener may delete this controller, so the reference is checked before each event. The
    // list is local and survives that.
    const WidgetRef self(this);
    for (HOGFlyData& data : finished) {
        if (!self) return;
        Event finish(event_names::kEFlyItemFinish, this);
        // The payload points into the local list, so listeners must copy what they need before
        // returning.
        finish.setPayload(&data);
        EventDispatcher::instance()->dispatch(&finish);
    }
}

bool HOGFlyController::onEvent(Event* event) {
    if (event == nullptr || event->name != event_names::kEFlyItemStart || event->userData == nullptr) return false;
    const auto* data = event->payloadAs<const HOGFlyData>();
    // Without a tapped widget the event is ignored, and no finish event follows.
    if (data == nullptr || data->tapped == nullptr) return false;
    auto mover = std::make_unique<HOGItemSplineMover>();
    mover->start(*data, this);
    movers_.push_back(std::move(mover));
    return false;
}
