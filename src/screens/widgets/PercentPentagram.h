#pragma once

#include <cstdint>
#include <string>

#include "foundation/EventDispatcher.h"
#include "ui/widgets/Widget.h"

class Label;
class ProgressBarWidget;

// The reaction power as a percentage in its child Label "value"; visible only when its "type"
// (default -1, none) is the pentagram's power type. Follows "commodity_cgf_changed" and
// "pentagram_power_changed" from its refresh until its screen is left.
class PercentPentagram : public Widget, public EventListener {
  public:
    ~PercentPentagram() override;

    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    void unloadResources() override;
    bool onEvent(Event* event) override;

    int32_t getType() const { return type_; }

  private:
    void show();

    Label* valueLabel_ = nullptr;
    int32_t type_ = -1;
};

// The reaction power as a gauge: its direct child "_mask", a ProgressBarWidget, covers the part
// that is spent. A rise shows at once; after a drop the gauge drains towards the new power once
// "pentagram_power_changed_d" arrives, by 2.6 % of the remaining difference per frame.
class SynergyWidget : public Widget, public EventListener {
  public:
    SynergyWidget();
    ~SynergyWidget() override;

    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    void deactivate() override;
    void update(double& dt) override;
    bool onEvent(Event* event) override;

    int32_t getFromPower() const { return fromPower_; }
    int32_t getToPower() const { return toPower_; }
    float getShownPower() const { return shownPower_; }
    bool isDraining() const { return draining_; }

  private:
    ProgressBarWidget* mask_ = nullptr;
    int32_t fromPower_ = 0;
    int32_t toPower_ = 0;
    float shownPower_ = 0.0f;
    bool draining_ = false;
};
