/*
 * Presents new planet elements in turn: each gets an effector group that fades its image in and
 * pulses a glow, with particles and a camera move in particle mode. restart begins a run; update
 * steps the groups, calls showNext for the following element and posts the finish event when
 * nothing is left running. In replay mode update steps the groups and does no more. The groups are
 * raw pointers owned here, deleted by update when finished or by clear.
 */
#include "planet/PlanetShower.h"

#include <cmath>

#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "planet/PlanetControl.h"
#include "planet/PlanetHost.h"
#include "planet/PlanetLogic.h"
#include "planet/PlanetWidget.h"
#include "ui/effects/ActionLeaves.h"
#include "ui/effects/EffectorChain.h"
#include "ui/effects/EffectorGroup.h"
#include "ui/effects/EffectorWidget.h"
#include "ui/widgets/ParticleWidget.h"

// Set right after restart and update call showNext, so it holds isBusy's answer of that moment.
bool planetShowerBusy = false;

namespace {

constexpr char kParticlesAppear[] = "/particles/planet_create_element_1.ps";
constexpr char kParticlesShow[] = "/particles/planet_create_element_2.ps";
constexpr uint32_t kTransparentWhite = 0x00FFFFFFu;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

class SetVisibleStep : public EffectorWidgetSetVisible {
  public:
    SetVisibleStep(Widget* target, bool visible) {
        visible_ = visible;
        setTarget(target);
    }
};

Effector* waitStep(double ms) {
    auto* wait = new ActionWait();
    wait->setDuration(ms);
    return wait;
}

Effector* colorStep(Widget* target, uint32_t from, uint32_t to, double ms, EasingFunction easing = nullptr) {
    auto* action = new ActionColor(from, to);
    action->setDuration(ms);
    if (easing != nullptr) action->setEasing(easing);
    action->setTarget(target);
    return action;
}

ofPoint boundsCentre(Widget* widget) {
    const ofRectangle& b = widget->getBounds();
    return {b.x + b.width / 2.0f, b.y + b.height / 2.0f, 0.0f};
}

// The centre of image carried into the planet widget's own coordinates.
ofPoint centreInPlanet(Widget* image, Widget* planet) {
    // Goes through global coordinates, since the image may sit at some depth below the planet.
    const ofPoint global = WidgetTransform::transformPoint(image->getGlobalTransform(), boundsCentre(image));
    return WidgetTransform::transformPoint(WidgetTransform::inverse(planet->getGlobalTransform()), global);
}

ParticleWidget* makeParticles(const char* name, const char* file, double emissionMs) {
    auto* particles = new ParticleWidget(name);
    particles->setOwned(true);
    particles->setFile(file);
    particles->lifetime = emissionMs;
    particles->remaining = emissionMs;
    return particles;
}

void postFinish(PlanetShower* shower, bool payload) {
    // The payload travels as the address of this local, so it is valid only while post runs.
    bool value = payload;
    EventDispatcher::instance()->post(event_names::kEShowerFinish, shower, &value);
}

}  // namespace

// Rises from 0 to 1 at t = 0.5 and returns to 0 at t = 1, so the glow ends transparent.
float pulseOnce(float t) {
    return static_cast<float>(std::fabs(std::sin(M_PI * t)));
}

// Peaks at t = 1/6, 1/2 and 5/6, with zeros at 1/3 and 2/3 between them.
float pulseThrice(float t) {
    return static_cast<float>(std::fabs(std::sin(3.0 * M_PI * t)));
}

PlanetShower::~PlanetShower() {
    clear(false);
}

void PlanetShower::showNext(bool resetParticles) {
    if (resetParticles) withParticles = false;
    PlanetLogic& model = planetModel();
    PlanetElement* element = model.nextElementToPresent();
    if (element == nullptr) return;
    // Stamped before the image is looked at, so an element without one gets its time too.
    element->showTime = static_cast<uint32_t>(planetHost().now());
    // A replayed element is not saved, and one still marked after replay mode ended is not shown.
    if (!element->replayMark)
        model.save();
    else if (!model.replayMode)
        return;
    PlanetImage* img = element->image;
    if (img == nullptr) return;
    Widget* planet = control != nullptr ? control->getTarget() : nullptr;
    auto* group = new EffectorGroup();
    // The timed steps add up to 500 + 500 + 2000 + 1000 = 4000 ms with particles, 3500 without; a
    // replay without particles takes 500 + 1000 + 500 = 2000.
    auto* chain = new EffectorChain();
    group->add(chain, true);
    if (withParticles && planet != nullptr) {
        ParticleWidget* appear = makeParticles("efx_appear", kParticlesAppear, 1.0);
        appear->setVisible(false);
        appear->refresh();
        appear->activate();
        appear->setPosition(centreInPlanet(img, planet));
        appear->setScale(0.4f);
        planet->addChild(appear, 0, true);
        chain->add(new SetVisibleStep(appear, true));
        chain->add(waitStep(500.0));
        ParticleWidget* show = makeParticles("efx_show", kParticlesShow, 1000.0);
        show->setPosition(boundsCentre(img));
        show->setVisible(false);
        show->setScale(0.5f);
        show->refresh();
        show->activate();
        img->addChild(show, 0, true);
        chain->add(new SetVisibleStep(show, true));
    }
    const uint32_t c = img->builtColor();
    // The mask clears only the alpha byte: 0xFF336699 starts as 0x00336699, so the hue stays and
    // the opacity grows.
    chain->add(colorStep(img, c & 0x00FFFFFFu, c, 500.0));
    PlanetImage* glow = img->createOverlay("glow");
    glow->setOwned(true);
    glow->setAdditiveBlending(true);
    glow->setVisible(false);
    glow->setRect({0.0f, 0.0f, img->getRect().width, img->getRect().height});
    glow->refresh();
    glow->activate();
    img->addChild(glow, 0, true);
    chain->add(new SetVisibleStep(glow, true));
    if (model.replayMode)
        chain->add(colorStep(glow, kTransparentWhite, kOpaqueWhite, 1000.0, &pulseOnce));
    else
        chain->add(colorStep(glow, kTransparentWhite, kOpaqueWhite, 2000.0, &pulseThrice));
    chain->add(new SetVisibleStep(glow, false));
    auto* remove = new ActionMarkedForDelete();
    remove->setTarget(glow);
    chain->add(remove);
    // Made transparent before it becomes visible below, or the image would flash at full colour
    // before its fade starts.
    img->setColor(kTransparentWhite);
    if (model.replayMode)
        chain->add(colorStep(img, c, c & 0x00FFFFFFu, 500.0));
    else
        chain->add(waitStep(1000.0));
    img->setVisible(true);
    if (withParticles) focusOnElement(img);
    groups_.push_back({group, img});
    // Without particles, update counts 250 ms from here to the next element.
    timer = 0.0;
}

void PlanetShower::focusOnElement(PlanetImage* img) {
    Widget* planet = control != nullptr ? control->getTarget() : nullptr;
    if (planet == nullptr || img == nullptr) return;
    WidgetTransform& transform = planet->getTransform();
    const ofPoint savedScale = transform.getScale();
    const float savedRotation = transform.getRotation();
    // The element is measured in a fixed pose, zoom level 0 and no rotation, so the result does
    // not depend on the current view. The saved pose is restored before the moves begin.
    planet->setScale(PlanetScaler::scaleForLevel(0.0f));
    planet->setRotation(0.0f);
    const ofPoint p = centreInPlanet(img, planet);
    const ofPoint q = boundsCentre(planet);
    transform.setScale(savedScale);
    planet->setRotation(savedRotation);
    const float zoom = PlanetScaler::scaleForLevel(1.0f);
    const ofPoint v((p.x - q.x) * zoom, (p.y - q.y) * zoom);
    // The angle is measured from straight up. For v = (100, 0) it is 90, so the planet turns by
    // -90 and the element comes to the top; moving the centre down by len = 100 then puts the
    // element where the centre was.
    const float angle = static_cast<float>(std::atan2(v.x, -v.y) * 180.0 / M_PI);
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    control->getMover()->focusTo({q.x, q.y + len, 0.0f}, 1000.0);
    control->getRotate()->rotateTo(-angle, 1000.0, false);
    control->getScaler()->zoomTo(1.0f, 1000.0);
}

void PlanetShower::update(double dtMs) {
    // Taken before the groups are stepped, so the particle branch below can tell that the last one
    // ended in this call.
    const bool wasBusy = isBusy();
    PlanetLogic& model = planetModel();
    bool cameraBusy = false;
    float level = 0.0f;
    if (control != nullptr) {
        cameraBusy = control->getMover()->isBusy() || control->getScaler()->isBusy() || control->getRotate()->isBusy();
        level = control->getScaler()->level();
    }
    // Effects wait for the camera in particle mode or at level -1, the overview that restart zooms
    // to; replays do not wait.
    const bool hold = cameraBusy && (withParticles || level == -1.0f) && !model.replayMode;
    if (!hold) {
        for (auto it = groups_.begin(); it != groups_.end();) {
            double step = dtMs;
            it->group->update(step);
            if (it->group->isFinished()) {
                delete it->group;
                it = groups_.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (model.replayMode) return;
    timer += dtMs;
    if (!withParticles) {
        // Here elements overlap, a new one starting every 250 ms while earlier ones still run. In
        // particle mode the next starts only after the last has ended.
        if (timer >= 250.0) {
            showNext(false);
            planetShowerBusy = isBusy();
            if (!isBusy()) postFinish(this, true);
        }
    } else if (wasBusy && !isBusy()) {
        showNext(false);
        planetShowerBusy = isBusy();
        if (!isBusy()) postFinish(this, false);
    }
}

void PlanetShower::restart(bool particles) {
    if (isBusy()) return;
    // Three new elements still get particles and camera moves; with four the quick mode is used.
    withParticles = particles && planetModel().countNewElements() <= 3;
    showNext(false);
    // Tests the argument, not withParticles: a request for particles turned down for too many
    // elements leaves the camera where it is.
    if (!particles && control != nullptr) {
        control->getScaler()->zoomTo(-1.0f, 1000.0);
        control->getRotate()->rotateTo(0.0f, 1000.0, false);
        control->getMover()->recentre(0.0f);
    }
    planetShowerBusy = isBusy();
}

bool PlanetShower::isBusy() const {
    for (const Running& running : groups_) {
        if (!running.group->isFinished()) return true;
    }
    return false;
}

void PlanetShower::clear(bool makeTransparent) {
    for (Running& running : groups_) {
        running.group->removeAll();
        if (makeTransparent) {
            // The image may be gone by now, hence the null test. Only alpha is cleared, so the
            // colour is kept.
            if (Widget* image = running.image.get()) image->setColor(image->getColor() & 0x00FFFFFFu);
        }
        delete running.group;
    }
    groups_.clear();
}
