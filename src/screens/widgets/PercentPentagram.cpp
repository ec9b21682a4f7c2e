/*
 * Shows the pentagram's current power in two ways, as a percentage text and as a gauge. Both
 * widgets listen on the event bus and read the power from Pentagram when told of a change, since
 * the events serve only as signals. The text is rewritten at once, while the gauge keeps an old, a
 * target and a shown value and moves the last in update().
 */
#include "screens/widgets/PercentPentagram.h"

#include <tinyxml.h>

#include "foundation/XmlValues.h"
#include "game/Pentagram.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ProgressBar.h"

namespace {

constexpr char kPowerChanged[] = "pentagram_power_changed";
constexpr char kPowerDrain[] = "pentagram_power_changed_d";
constexpr char kGoodsChanged[] = "commodity_cgf_changed";
// Applied once per update() call, whatever dt is.
constexpr float kDrainPerFrame = 0.026f;

int32_t currentPower() {
    return static_cast<int32_t>(Pentagram::getLightPower() & 0xFFu);
}

}  // namespace

// --- PercentPentagram ----------------------------------------------------------------------------

PercentPentagram::~PercentPentagram() {
    // The flag is checked first so that a widget destroyed after the event bus does not touch it.
    if (eventBusAlive) EventDispatcher::instance()->removeListenerFromAll(this);
}

void PercentPentagram::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    if (element != nullptr) type_ = getXmlInt(element, "type", -1);
}

void PercentPentagram::refresh() {
    Widget::refresh();
    // The label must be found before show(), which writes to it.
    valueLabel_ = dynamic_cast<Label*>(findChild("value", true));
    show();
    EventDispatcher::instance()->addListener(kGoodsChanged, this);
    EventDispatcher::instance()->addListener(kPowerChanged, this);
}

void PercentPentagram::unloadResources() {
    if (eventBusAlive) EventDispatcher::instance()->removeListenerFromAll(this);
    Widget::unloadResources();
}

bool PercentPentagram::onEvent(Event* event) {
    if (event->name == kGoodsChanged || event->name == kPowerChanged) show();
    return false;
}

void PercentPentagram::show() {
    // A type of -1 stays hidden even if the pentagram reports -1 too.
    setVisible(type_ != -1 && type_ == Pentagram::getLightType());
    if (valueLabel_ != nullptr) valueLabel_->setText(false, std::to_string(currentPower()) + "%");
}

// --- SynergyWidget -------------------------------------------------------------------------------

SynergyWidget::SynergyWidget() {
    // Listening starts at construction, so changes before the first refresh() are tracked too.
    EventDispatcher::instance()->addListener(kPowerChanged, this);
    EventDispatcher::instance()->addListener(kPowerDrain, this);
}

SynergyWidget::~SynergyWidget() {
    if (eventBusAlive) EventDispatcher::instance()->removeListenerFromAll(this);
}

void SynergyWidget::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    fromPower_ = toPower_ = currentPower();
    shownPower_ = static_cast<float>(fromPower_);
}

void SynergyWidget::refresh() {
    Widget::refresh();
    mask_ = dynamic_cast<ProgressBarWidget*>(findChild("_mask", false));
    // The mask covers the missing part: a power of 75 gives 0.25.
    if (mask_ != nullptr) mask_->setValue(1.0 - fromPower_ * 0.01);
    shownPower_ = static_cast<float>(fromPower_);
}

bool SynergyWidget::onEvent(Event* event) {
    if (event->name == kPowerChanged) {
        // A drop from 80 to 50 leaves 80 as the old value and 50 as the target; a rise lifts both
        // to the new power.
        fromPower_ = toPower_;
        toPower_ = currentPower();
        if (toPower_ > fromPower_) fromPower_ = toPower_;
    } else if (event->name == kPowerDrain) {
        draining_ = true;
    }
    return false;
}

void SynergyWidget::update(double& dt) {
    Widget::update(dt);
    if (!draining_) return;
    // Going from 80 to 50, the first step removes 0.026 * 30 = 0.78 and later steps less, so the
    // value closes in gradually.
    shownPower_ -= kDrainPerFrame * (shownPower_ - static_cast<float>(toPower_));
    if (mask_ != nullptr) mask_->setValue(1.0 - shownPower_ * 0.01);
}

void SynergyWidget::deactivate() {
    // Settles on the target, so the next refresh() starts there without draining.
    fromPower_ = toPower_;
    draining_ = false;
    Widget::deactivate();
}
