#pragma once

#include <cstdint>
#include <string>

#include "foundation/EventDispatcher.h"
#include "ui/widgets/Widget.h"

class Commodity;
class CommodityFrame;
class Label;

// The goods found through the interface host: the registry's good of that name, or null.
Commodity* findGood(const std::string& name);

// Base of the goods' widgets that listen: leaves the bus when it goes; never consumes an event.
class GoodsListenerWidget : public Widget, public EventListener {
  public:
    ~GoodsListenerWidget() override;

  protected:
    void listen(std::string_view event);
};

// The player's mana in its "value" label (colour markup around the count), with "icon" placed
// before the number and "glow" centred on it. Rewritten on every change of a good, on
// "blink_mana", and refreshed whole on "update_mana_widget".
class ManaWidget : public GoodsListenerWidget {
  public:
    ManaWidget();
    void refresh() override;
    bool onEvent(Event* event) override;
    uint32_t shownCount() const { return shown_; }

  protected:
    // The width of the number text in design units; 0 without a font.
    virtual float numberWidth(Label& label, const std::string& number) const;

  private:
    void updateDisplay();

    Commodity* mana_ = nullptr;
    uint32_t shown_ = 0;
};

// The count of one good ("commodity") in the "value" label; rewritten on every change of any good.
class CommodityQuantity : public GoodsListenerWidget {
  public:
    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    bool onEvent(Event* event) override;

  private:
    void writeCount();

    Commodity* good_ = nullptr;
    Label* value_ = nullptr;
};

// The time left of a timed good ("commodity") in the "time" label, shown while the good is in
// force; checked again when the event named by "event" comes from that good.
class FrameItemTimer : public GoodsListenerWidget {
  public:
    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    void update(double& dt) override;
    bool onEvent(Event* event) override;
    bool isRunning() const { return running_; }

  private:
    void checkState();
    // The time left of the frame on the label; stops once it has run out.
    void showTimeLeft();
    void stop();

    std::string goodName_;
    std::string eventName_;
    CommodityFrame* good_ = nullptr;
    Label* time_ = nullptr;
    bool running_ = false;
};

// Invisible: grants "qty" free units of "commodity" every "num" occurrences of "event" while its
// layout lives; the count survives restarts under "reward_<good>_<event>_count".
class RewardCommodity : public GoodsListenerWidget {
  public:
    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    bool onEvent(Event* event) override;
    int32_t counter() const { return counter_; }
    const std::string& counterKey() const { return counterKey_; }

  private:
    void check();

    std::string goodName_;
    std::string eventName_;
    int32_t qty_ = 0;
    int32_t num_ = 0;
    int32_t counter_ = 0;
    std::string counterKey_;
};

// The build and device line in its "value" label: version, revision, edition, short game id,
// platform, store and device id, joined by "/".
class ProductID : public Widget {
  public:
    void refresh() override;
};
