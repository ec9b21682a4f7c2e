/*
 * Runs the planet screen: it turns touches, the wheel, the two turn buttons and bus events into
 * camera moves, and has the shower present newly opened elements. refresh() wires the widgets
 * found in the layout to the camera, the shower and the parallax layers, then chooses between a
 * resting planet, the intro and a presentation. From then on update() advances them each frame and
 * takes locked_ from the shower, which shuts out planet gestures while it is busy. Apart from the
 * first random angle, turns made here go through rotateBy(), so the parallax layers follow the
 * planet.
 */
#include "planet/PlanetLayout.h"

#include <algorithm>
#include <cmath>

#include "foundation/Config.h"
#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "foundation/PlaneGeometry.h"
#include "planet/PlanetHost.h"
#include "planet/PlanetLogic.h"
#include "planet/PlanetRandom.h"

namespace {

constexpr char kShowedIntro[] = "showed_intro";
constexpr char kSawFirstLevel[] = "hog_saw_first_level";
constexpr char kGoTo[] = "planetGoTo";
constexpr char kFromPlanet[] = "msg_id_transition_from_planet";
constexpr char kFirstHiddenGame[] = "hog_game_1";
constexpr char kUiShow[] = "e_ui_show";
constexpr char kPlay[] = "{\"cmd\":\"play\"}";
// The part of the planet's radius that accepts a drag.
constexpr float kDragDisc = 0.85f;
// Spin rates are in degrees per second, so the intro goes round once in 8 seconds.
constexpr float kIntroSpin = 45.0f;
constexpr float kButtonSpin = 30.0f;

// One list serves both adding and removing, so subscribe(false) undoes exactly what
// subscribe(true) did.
const char* const kEvents[] = {event_names::kEShowPlanetCinema, event_names::kEPlanetBack,
                               event_names::kEAppearAnimFinish, kUiShow,
                               event_names::kEStopShowIntro,    event_names::kEStopTwistPlanet};

float length(const ofPoint& p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}

// The fallback covers a missing widget, a missing property and a value that is not finite. Text
// that is no number reads as 0, not as the fallback.
float floatProperty(Widget* widget, const char* name, float fallback) {
    if (widget == nullptr || !widget->hasProperty(name)) return fallback;
    const float value = static_cast<float>(std::atof(widget->getProperty(name).c_str()));
    return std::isfinite(value) ? value : fallback;
}

bool configFlag(const char* key) {
    Config* config = planetHost().config();
    return config != nullptr && config->getBool(key);
}

}  // namespace

// --- input records --------------------------------------------------------------------------------

bool PlanetDoubleTap::isDoubleTap(const ofPoint& q) const {
    // elapsed is in milliseconds and maxTime in seconds. Both start from the last release on the
    // planet, where touchUp() stores the point and clears the time.
    return elapsed / 1000.0 <= maxTime && length({q.x - lastPoint.x, q.y - lastPoint.y}) < maxDistance;
}

void PlanetDragTracker::begin(const ofPoint& p, uint32_t now) {
    lastPoint = p;
    step = ofPoint();
    speed = 0.0f;
    // Stays false until the first move, so a plain tap never yields a fling.
    tracking = false;
    lastTime = now;
}

void PlanetDragTracker::move(const ofPoint& p, uint32_t now) {
    tracking = true;
    // Only the latest move is kept, not the way since begin().
    step = {p.x - lastPoint.x, p.y - lastPoint.y, 0.0f};
    lastPoint = p;
    lastTime = now;
}

void PlanetDragTracker::release(const ofPoint& p, uint32_t now) {
    if (!tracking) return;
    // Taking the smaller tick from the larger keeps the unsigned difference from wrapping when the
    // tick has gone back. Equal ticks count as one second, which avoids a division by zero and
    // gives a slow fling.
    const uint32_t elapsed = now >= lastTime ? now - lastTime : lastTime - now;
    const float dt = elapsed == 0 ? 1.0f : static_cast<float>(elapsed) / 1000.0f;
    // The fling combines the last move with the rest of the way to the release point: 6 units plus
    // 2 more, released 20 ms later, give 8 / 0.02 = 400 units per second before the clamp.
    const ofPoint v(p.x - lastPoint.x + step.x, p.y - lastPoint.y + step.y);
    step = v;
    const float distance = length(v);
    if (distance < 4.0f) return;
    setSpeed(distance / dt);
    // stepBy() multiplies this by a distance, so it has to be a unit vector.
    step = {v.x / distance, v.y / distance, 0.0f};
}

void PlanetDragTracker::setSpeed(float value) {
    speed = std::isfinite(value) ? std::clamp(value, 0.0f, kMaxSpeed) : 0.0f;
}

ofPoint PlanetDragTracker::stepBy(double dtMs) {
    if (speed <= kMinSpeed) return {};
    // The speed falls to 0.00006 of its value within a second. The way is the integral of that
    // decay, so the path does not depend on the frame rate; a fling at 1000 units per second
    // covers at most about 103.
    static const double k = std::log(0.00006);
    const double f = std::exp(k * dtMs / 1000.0);
    const double way = speed * (f - 1.0) / k;
    speed = static_cast<float>(speed * f);
    return {static_cast<float>(step.x * way), static_cast<float>(step.y * way), 0.0f};
}

// --- screen ---------------------------------------------------------------------------------------

PlanetLayout::PlanetLayout() {
    shower_.control = &control_;
}

PlanetLayout::~PlanetLayout() {
    shower_.clear(false);
    // At program exit the event bus may already be gone, and then there is nothing to unregister
    // from.
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
}

void PlanetLayout::subscribe(bool on) {
    // refresh() may run again without unloadResources() in between; the flag keeps the listeners
    // from being added twice.
    if (on == subscribed_) return;
    if (!on && !eventBusAlive.load()) return;
    EventDispatcher* bus = EventDispatcher::instance();
    for (const char* name : kEvents) {
        if (on)
            bus->addListener(name, this);
        else
            bus->removeListener(name, this);
    }
    subscribed_ = on;
}

JButton* PlanetLayout::findButton(const char* name) {
    return dynamic_cast<JButton*>(findChild(name, true));
}

void PlanetLayout::refresh() {
    PlanetHost& host = planetHost();
    PlanetLogic& model = planetModel();
    model.syncShownElements(true);
    Layout::refresh();
    left_ = false;
    // Cleared first, so that no pointer from an earlier layout remains when this one has no "ui"
    // child.
    rotLeft_ = nullptr;
    rotRight_ = nullptr;
    if (findChild("ui", false) != nullptr) {
        rotLeft_ = findButton("rot_left");
        rotRight_ = findButton("rot_right");
    }
    planet_ = dynamic_cast<PlanetWidget*>(findChild("Planet", true));
    if (Widget* ani = findChild("planet_ani", true)) ani->setVisible(false);
    if (Widget* fog = findChild("fog", true)) {
        fog->setVisible(true);
        fog->setColor(0xFFFFFFFFu);
    }
    control_.setTarget(planet_);
    control_.attachAll();
    shower_.control = &control_;
    // Runs right after attachAll(), while the planet is centred and its rotation is 0.
    model.updateElementPolar(control_);
    subscribe(true);
    parallaxFar_.control = &control_;
    parallaxNear_.control = &control_;
    parallaxFar_.init(findChild("parallax_far", true));
    parallaxNear_.init(findChild("parallax_near", true));
    host.notifyEpisodeSwitched();
    showedIntro_ = configFlag(kShowedIntro);
    const int waiting = model.countNewElements();
    if (waiting == 0) {
        PlanetRandom& random = planetRandom();
        random.seed(host.tickMs());
        control_.getScaler()->zoomTo(0.0f, 0.0);
        // Maps the random number to -360..360: a quarter of kMax gives -0.5 and so -180 degrees.
        float angle = (static_cast<float>(random.next()) / PlanetRandom::kMax * 2.0f - 1.0f) * 360.0f;
        normalizeAngle(angle);
        control_.getRotate()->rotateTo(angle, 0.0, false);
        control_.getMover()->recentre(0.0f);
        if (showedIntro_) {
            JEvent event(event_names::kEPlanetShow, kPlay, this);
            EventDispatcher::instance()->dispatch(&event);
        } else {
            JEvent event(event_names::kEPlanetShowIntro, kPlay, this);
            EventDispatcher::instance()->dispatch(&event);
            Widget* intro = findChild("planet_show_intro", true);
            // The slide and the zoom share one duration, 4 seconds unless the intro widget sets
            // another. The level 1.6 is clamped to 1, so the scale ends at 1.75.
            const float seconds = floatProperty(intro, "duration_will_appear_intro", 4.0f);
            showedElementAngle_ = floatProperty(intro, "d_alfa_showed_element", 30.0f);
            const float height = planet_ != nullptr ? planet_->getRect().height : 0.0f;
            control_.getMover()->moveBy({0.0f, 0.6f * height, 0.0f}, seconds * 1000.0);
            control_.getScaler()->zoomTo(1.6f, seconds * 1000.0);
        }
    } else {
        JEvent event(event_names::kEPlanetInit, kPlay, this);
        EventDispatcher::instance()->dispatch(&event);
        // A presentation starts from the smallest scale, 0.75, with the planet in the middle.
        control_.getScaler()->zoomTo(-1.0f, 0.0);
        control_.getMover()->recentre(0.0f);
        startPresenting();
    }
    // While the intro has not been completed, elements are replayed as the planet turns; otherwise
    // leftover replay marks are dropped.
    model.replayMode = !showedIntro_;
    if (showedIntro_) model.clearReplay();
    const std::string goTo = host.popMessage(kGoTo);
    if (!goTo.empty()) {
        JsonDocument document(goTo);
        const JsonNode layout = document.rootNode().find("layout");
        if (!layout.isNull()) {
            const std::string screen = layout.asString();
            std::vector<std::string> history = host.history();
            // The named screen goes on top of the history unless it is there already, which avoids
            // the same entry twice in a row.
            if (!screen.empty() && (history.empty() || history.back() != screen)) {
                history.push_back(screen);
                host.replaceHistory(history);
            }
        }
    }
    spinSpeed_ = 0.0f;
    spinDirection_ = 0.0f;
    // The share of the spin speed lost per update, whatever the length of the frame.
    spinDecay_ = 0.015f;
}

void PlanetLayout::startPresenting() {
    // Both refresh() and the end of the appear animation come here, so a presentation under way
    // must not be started again.
    if (shower_.isBusy()) return;
    // Particles are used only when at most three elements are waiting.
    shower_.withParticles = planetModel().countNewElements() <= 3;
    shower_.showNext(false);
    planetShowerBusy = shower_.isBusy();
}

void PlanetLayout::update(double& dt) {
    PlanetLogic& model = planetModel();
    planetHost().updateGameFlow(dt);
    Layout::update(dt);
    // This clock runs only during a gesture of two or more touches; flingRotation() measures the
    // pause before the release with it and then clears it.
    if (touchCount_ >= 2) touchClock_ += dt;
    if (!showedIntro_ && planet_ != nullptr) {
        rotateBy(static_cast<float>(dt / 1000.0) * kIntroSpin, 0.0, false);
        // Passes the direction on the planet that the spin has reached: a rotation of 90 with an
        // offset of 30 gives 240.
        model.replayAround(360.0f - planet_->getTransform().getRotation() - showedElementAngle_);
        shower_.showNext(true);
    }
    shower_.update(dt);
    doubleTap_.elapsed += dt;
    control_.updateAll(dt);
    if (dragTracker_.speed > PlanetDragTracker::kMinSpeed) {
        const ofPoint way = dragTracker_.stepBy(dt);
        // The way is spread over one frame as a timed move, which the mover carries out in its
        // next update.
        control_.getMover()->moveBy(way, dt);
        if (dragTracker_.speed <= PlanetDragTracker::kMinSpeed) {
            // That last move is usually still active, so the settle waits behind it.
            control_.getMover()->settle(0.75f);
            dragTracker_.reset();
        }
    }
    // Read after the shower's update; the input handlers rely on this value until the next frame.
    locked_ = shower_.isBusy();
    if (!locked_) {
        if (rotLeft_ != nullptr && rotLeft_->isPressed()) {
            spinSpeed_ = kButtonSpin;
            spinDirection_ = -1.0f;
        } else if (rotRight_ != nullptr && rotRight_->isPressed()) {
            spinSpeed_ = kButtonSpin;
            spinDirection_ = 1.0f;
        }
        float step = 0.0f;
        // A held button renews the speed each frame. After the release it shrinks by 1.5 percent
        // per update, taking about 225 updates to fall from 30 to the limit of 1.
        if (spinSpeed_ > 1.0f) {
            step = static_cast<float>(dt / 1000.0) * spinSpeed_ * spinDirection_;
            spinSpeed_ -= spinDecay_ * spinSpeed_;
        }
        // A zero step is passed on as well: it turns nothing but pushes older steps out of the
        // record, so a twist that has rested for two updates leaves nothing to fling.
        rotateBy(step, 0.0, false);
    }
    parallaxFar_.update(dt);
    parallaxNear_.update(dt);
}

void PlanetLayout::resetElementImages() {
    for (const auto& [name, element] : planetModel().elements()) {
        PlanetImage* image = element->image;
        if (image == nullptr) continue;
        image->setColor(image->builtColor());
        // Opened elements not yet presented stay hidden, so that the shower can bring them in.
        image->setVisible(element->opened && element->showTime != 0);
    }
}

void PlanetLayout::deactivate() {
    // The shower is cleared before the pictures are reset, so its effects cannot alter them
    // afterwards.
    shower_.clear(false);
    resetElementImages();
    // An intro left before its end replays nothing more: what opens next waits to be presented.
    planetModel().replayMode = false;
    Layout::deactivate();
    appeared_ = false;
    // Blocks a late kEAppearAnimFinish from starting a presentation; refresh() lifts the block.
    left_ = true;
}

void PlanetLayout::unloadResources() {
    // Events are cut off first, so none reaches the screen while its resources are going.
    subscribe(false);
    planetModel().markAllPresented();
    Layout::unloadResources();
}

bool PlanetLayout::onEvent(Event* event) {
    PlanetLogic& model = planetModel();
    const std::string_view name = event->name;
    if (name == event_names::kEStopTwistPlanet) {
        // Asks the stored flag rather than showedIntro_, since kEStopShowIntro may have set
        // showedIntro_ already. Storing it here makes a later refresh() skip the intro.
        if (!configFlag(kShowedIntro)) {
            model.replayMode = false;
            model.clearReplay();
            shower_.clear(true);
            if (Config* config = planetHost().config()) config->setBool(kShowedIntro, true);
        }
    } else if (name == event_names::kEStopShowIntro) {
        if (!showedIntro_) {
            // Setting the flag stops the steady spin in update(), which would otherwise override
            // the slowing turn in the next frame.
            showedIntro_ = true;
            rotateBy(90.0f, 3000.0, true);
        }
    } else if (name == event_names::kEShowPlanetCinema) {
        model.restartCinema();
        shower_.clear(false);
        shower_.restart(false);
    } else if (name == event_names::kEPlanetBack) {
        backNavigation();
    } else if (name == event_names::kEAppearAnimFinish) {
        // The fog lifts on during the switch away from a planet left early.
        if (left_) return false;
        appeared_ = true;
        startPresenting();
    }
    return false;
}

// Names the hidden-object game to open on the first way back from the planet: kFirstHiddenGame
// when it is listed, else the first one listed. Empty once the flag is set, and also without a
// configuration or games.
std::string PlanetLayout::firstWayBackGame() const {
    PlanetHost& host = planetHost();
    Config* config = host.config();
    if (config == nullptr || config->getUInt(kSawFirstLevel) != 0) return std::string();
    const std::vector<std::string> games = host.hiddenObjectGames();
    if (std::find(games.begin(), games.end(), kFirstHiddenGame) != games.end()) return kFirstHiddenGame;
    return games.empty() ? std::string() : games.front();
}

void PlanetLayout::backNavigation() {
    PlanetHost& host = planetHost();
    const std::string id = firstWayBackGame();
    if (!id.empty()) {
        // A non-empty id implies that there is a configuration. The flag is set before the game
        // starts, so this detour happens only once.
        host.config()->setUInt(kSawFirstLevel, 1);
        // Builds the menu path that would normally lead to the game, as the player comes from the
        // planet instead.
        host.replaceHistory({"MainMenu", "PlayMenu", "HOGMenu"});
        host.startHiddenObjectGame(id);
        return;
    }
    host.setMessage(kFromPlanet, getRegistryName());
    host.command({"back", "crossfade"});
}

// --- input ----------------------------------------------------------------------------------------

bool PlanetLayout::hitPlanet(const ofPoint& p) {
    if (planet_ == nullptr) return false;
    const ofPoint local = toLocal(p);
    const ofRectangle& r = planet_->getRect();
    const float d = length({local.x - (r.x + r.width / 2.0f), local.y - (r.y + r.height / 2.0f)});
    // The touch area is a circle around the planet's centre: a width of 600 at scale 1 gives a
    // radius of 255.
    return d <= r.width * 0.5f * kDragDisc * planet_->getTransform().getScale().x;
}

bool PlanetLayout::touchDown(const ofPoint& p) {
    if (Layout::touchDown(p)) return true;
    if (hitPlanet(p) && !locked_) {
        dragTracker_.begin(p, planetHost().tickMs());
        const ofPoint local = toLocal(p);
        // The anchor's z is 1 during a drag and goes back to 0 on release or cancel.
        dragAnchor_ = {local.x, local.y, 1.0f};
        return true;
    }
    return false;
}

void PlanetLayout::touchMoved(const ofPoint& p) {
    if (isDragging() && !locked_) {
        dragTracker_.move(p, planetHost().tickMs());
        const ofPoint local = toLocal(p);
        const ofPoint delta(local.x - dragAnchor_.x, local.y - dragAnchor_.y);
        // The anchor moves along with the finger, so each delta covers only the latest move.
        dragAnchor_ = {local.x, local.y, 1.0f};
        // A drag may take the centre outside the allowed circle; the settle after the release
        // brings it back.
        if (length(delta) > 0.001f) control_.getMover()->moveBy(delta, 0.0);
        return;
    }
    Layout::touchMoved(p);
}

void PlanetLayout::touchUp(const ofPoint& p) {
    if (touchCount_ >= 2) {
        // Each call takes two off the count: 3 touches become 1 and fling, while 4 become 2 and
        // wait for the next release.
        touchCount_ = std::max(touchCount_ - 2, 0);
        if (touchCount_ < 2) flingRotation();
    }
    if (isDragging() && !locked_) {
        const ofPoint q = toLocal(p);
        if (doubleTap_.isDoubleTap(q)) {
            // begin() has already set the fling speed to 0, so nothing carries the planet away
            // from the centre again.
            control_.getMover()->recentre(0.75f);
        } else {
            dragTracker_.release(p, planetHost().tickMs());
            // A slow release settles at once; after a fast one update() plays the fling and
            // settles at its end.
            if (dragTracker_.speed <= PlanetDragTracker::kMinSpeed) control_.getMover()->settle(0.75f);
        }
        doubleTap_.lastPoint = q;
        doubleTap_.elapsed = 0.0;
    } else {
        Layout::touchUp(p);
    }
    dragAnchor_.z = 0.0f;
}

void PlanetLayout::touchCancel(const ofPoint& p) {
    if (isDragging()) {
        // A cancelled drag ends where it is, with neither a fling nor a settle.
        dragAnchor_.z = 0.0f;
        return;
    }
    Layout::touchCancel(p);
}

bool PlanetLayout::mouseWheel(const ofPoint& p) {
    if (Layout::mouseWheel(p)) return false;
    if (!locked_ && std::isfinite(p.y)) {
        PlanetScaler* scaler = control_.getScaler();
        // Counts from the target level, so notches add up even during a timed zoom: a wheel value
        // of 120 adds 0.12. zoomTo() keeps the sum within -1..1.
        scaler->zoomTo(scaler->targetLevel() + p.y / 1000.0f, 0.0);
    }
    return false;
}

bool PlanetLayout::touchesBegan(const TouchMap& touches) {
    touchCount_ = static_cast<int>(touches.size());
    lastTouchTime_ = touchClock_;
    if (Layout::touchesBegan(touches)) return true;
    const TouchMap local = toLocal(touches);
    for (const auto& [id, point] : local) {
        // One point outside the bounds rejects the whole gesture, and touches_ keeps its earlier
        // content.
        if (!getBounds().inside(point)) return false;
    }
    touches_ = local;
    return true;
}

void PlanetLayout::pinchMetrics(const TouchMap& touches, float& distance, float& angle) const {
    distance = 0.0f;
    angle = 0.0f;
    // With fewer than two points, distance and angle stay 0. Otherwise the first two entries of
    // the map count and further fingers are ignored.
    if (touches.size() < 2) return;
    auto it = touches.begin();
    const ofPoint first = it->second;
    const ofPoint second = (++it)->second;
    const ofPoint d(second.x - first.x, second.y - first.y);
    distance = length(d);
    angle = static_cast<float>(std::atan2(d.y, d.x) * 180.0 / M_PI);
}

void PlanetLayout::touchesMoved(const TouchMap& touches) {
    // An empty touches_ means that the screen did not claim this gesture, so it goes to the base
    // layout.
    if (touches_.empty()) {
        Layout::touchesMoved(touches);
        return;
    }
    if (locked_) return;
    touchCount_ = static_cast<int>(touches.size());
    lastTouchTime_ = touchClock_;
    const TouchMap local = toLocal(touches);
    float d0 = 0.0f, a0 = 0.0f, d1 = 0.0f, a1 = 0.0f;
    pinchMetrics(touches_, d0, a0);
    pinchMetrics(local, d1, a1);
    if (touches_.size() >= 2 && local.size() >= 2) {
        rotateBy(angleBetween(angleToVector(a1), angleToVector(a0)), 0.0, false);
        // The relative change of the finger distance is added to the level: 200 growing to 220
        // adds 0.1. Fingers on the same point would divide by zero.
        if (d0 > 0.0f) {
            PlanetScaler* scaler = control_.getScaler();
            scaler->zoomTo(scaler->targetLevel() + d1 / d0 - 1.0f, 0.0);
        }
    }
    // Each move is compared with the one before it, not with the start of the gesture.
    touches_ = local;
}

void PlanetLayout::touchesEnded(const TouchMap& touches) {
    if (touches_.empty()) {
        Layout::touchesEnded(touches);
        return;
    }
    touches_.clear();
    flingRotation();
}

void PlanetLayout::flingRotation() {
    // Seconds since the last touch event of the gesture. The lower limit caps the fling: steps of
    // 4 and 6 degrees give at most 3 * 10 / 0.5 = 60 degrees, and a longer pause gives less.
    const double dt = std::clamp(std::fabs(touchClock_ - lastTouchTime_) / 1000.0, 0.5, 8.0);
    rotateBy(static_cast<float>(3.0 * (lastStep_ + prevStep_) / dt), 1500.0, true);
    touchCount_ = 0;
    touchClock_ = 0.0;
}

void PlanetLayout::rotateBy(float step, double durationMs, bool decaying) {
    // Recorded before the early return, because zero steps have to count for flingRotation() too.
    prevStep_ = lastStep_;
    lastStep_ = step;
    // A zero step returns before rotateTo(), so a turn in progress goes on undisturbed.
    if (step == 0.0f || !std::isfinite(step) || planet_ == nullptr) return;
    // The step counts from the present rotation, so a new turn replaces the rest of a running one
    // instead of adding to it.
    control_.getRotate()->rotateTo(planet_->getTransform().getRotation() + step, durationMs, decaying);
    parallaxFar_.rotateBy(step, durationMs, decaying);
    parallaxNear_.rotateBy(step, durationMs, decaying);
}
