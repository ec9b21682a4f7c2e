/*
 * Runs a particle system read from a file as a widget: loadOwnResources builds it, update advances
 * it and drawSelf draws it. localpos_ decides who places the particles: when set, they follow the
 * widget's transform; otherwise update writes the widget's global position into the emitters and
 * drawSelf undoes the transform. A lifetime above zero makes the widget stop its system and then
 * mark itself for deletion.
 */
#include "ui/widgets/ParticleWidget.h"

#include <tinyxml.h>

#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "graphics/ScreenScaler.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/particles/ParticleSystemAPI.h"
#include "kit/ofGraphics.h"
#include "ui/UiHost.h"

namespace {

constexpr float kLoadedSide = 10.0f;

}  // namespace

ParticleWidget::ParticleWidget() : api_(ParticleSystemAPI::acquire(uiHost().getImageManager())) {}

ParticleWidget::ParticleWidget(const std::string& name)
    : Widget(name), api_(ParticleSystemAPI::acquire(uiHost().getImageManager())) {}

ParticleWidget::~ParticleWidget() {
    // The system goes before the API is released, because it was created with api_.
    if (system_ != nullptr) ParticleSystem::destroy(system_);
    system_ = nullptr;
    ParticleSystemAPI::release();
}

void ParticleWidget::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    if (element != nullptr) {
        if (const char* name = element->Attribute("file")) file_ = normalizePath(file, name);
        if (element->Attribute("localpos") != nullptr) localpos_ = getXmlInt(element, "localpos") != 0;
        if (element->Attribute("center_x") != nullptr && element->Attribute("center_y") != nullptr)
            setCenter(getXmlFloat(element, "center_x"), getXmlFloat(element, "center_y"));
    }
    // Whatever size XML gives is replaced by 10 by 10; the position stays.
    const ofPoint at = getPosition();
    setRect(ofRectangle(at.x, at.y, kLoadedSide, kLoadedSide));
}

void ParticleWidget::loadOwnResources(bool) {
    if (file_.empty()) return;
    // A repeated load replaces the running system, which would otherwise be lost undestroyed. The
    // deferred flag is ignored, so the system is built at once in either case.
    if (system_ != nullptr) ParticleSystem::destroy(system_);
    const UiHost& host = uiHost();
    const std::string path = host.getResolutionPath(file_);
    system_ = ParticleSystem::createFromFile(
        path, api_, [&host](const std::string& p, std::string& text) { return host.readDataFile(p, text); });
    // A file that does not load (the reader logs it) leaves the widget empty.
    if (system_ != nullptr) applyLocalMode();
}

void ParticleWidget::unloadOwnResources() {
    if (system_ != nullptr) ParticleSystem::destroy(system_);
    system_ = nullptr;
}

void ParticleWidget::applyLocalMode() {
    if (system_ == nullptr) return;
    for (const auto& emitter : system_->emitters) emitter->posType = localpos_ ? 0 : 1;
}

void ParticleWidget::setVisible(bool visible) {
    Widget::setVisible(visible);
    // Showing a widget that is already visible restarts the system too.
    if (visible && system_ != nullptr) system_->restart();
}

void ParticleWidget::deactivate() {
    Widget::deactivate();
    // Any lifetime other than zero means the widget does not survive deactivation.
    if (lifetime != 0.0) {
        unloadOwnResources();
        markForDelete();
    }
}

void ParticleWidget::setPositionXY(float x, float y) {
    Widget::setPosition(ofPoint(x, y, 0.0f));
}

void ParticleWidget::update(double& dt) {
    Widget::update(dt);
    const bool timed = lifetime / 1000.0 > 0.0;
    if (isVisible() && system_ != nullptr) {
        // The emitters are moved before the step below, so the step works from the widget's
        // current position.
        if (!localpos_) {
            const ofPoint p =
                WidgetTransform::transformPoint(getGlobalTransform(), ofPoint(0.0f, 0.0f, 0.0f));
            for (const auto& emitter : system_->emitters) {
                emitter->posX = p.x;
                emitter->posY = p.y;
            }
        }
        system_->update(static_cast<float>(dt / 1000.0 * 100.0));
        // Time runs only while the widget is visible and has a system. With 10 remaining, a dt of
        // 16 leaves -6 and stop is called, again on each such update until the system reports
        // finished.
        remaining -= dt;
        if (timed && remaining <= 0.0 && !system_->isFinished()) system_->stop();
    }
    // Deletion waits for both the end of the time and a finished system. The test stands outside
    // the visibility check, so a hidden widget that meets both is removed as well.
    if (system_ != nullptr && timed && system_->isFinished() && remaining <= 0.0) markForDelete();
}

void ParticleWidget::drawSelf() {
    if (system_ == nullptr) return;
    if (!localpos_) {
        // Back from the widget's frame to the screen's design frame: the emitters already sit at
        // the widget's global position.
        const float s = ScreenScaler::instance().contentScale;
        // Only the linear part is divided by s, the translation stays: with s = 2, an a of 2
        // becomes 1.
        WidgetTransform::Matrix m = getGlobalTransform();
        m.a /= s;
        m.b /= s;
        m.c /= s;
        m.d /= s;
        float gl[16];
        WidgetTransform::toGLMatrix(WidgetTransform::inverse(m), gl);
        ofPushMatrix();
        ofMultMatrix(gl);
        ofScale(1.0f / s, 1.0f / s, 1.0f);
    }
    ofPushStyle();
    system_->draw(*api_);
    ofPopStyle();
    if (!localpos_) ofPopMatrix();
}
