#pragma once

#include <cstdint>
#include <string>

#include "foundation/EventDispatcher.h"
#include "ui/widgets/Widget.h"

class Label;

// The red flash of a status-bar counter: the count starts red, fades to the label's colour, turns
// red again and fades back. One record serves every counter of a class, and every counter adds
// its own frame time to it, so two counters of a class updated in one frame run it twice as fast.
struct CounterFlash {
    static constexpr double kDuration = 1500.0;
    static constexpr int kSteps = 3;
    static constexpr uint32_t kFlashColor = 0xffff0000u;

    double elapsed = 0.0;  // ms into the current step
    bool running = false;
    uint32_t flashColor = 0;
    int steps = 0;
    double duration = 0.0;  // ms
    int step = 0;

    // Starts (or restarts) the flash from its first step.
    void start();
    // The colour of the count now for the label's colour base; moves on to the next step when the
    // current one is over, and stops after the last.
    uint32_t colourFor(uint32_t base);
};

// A counter of the status bar: "opened of total" in its "value" label, where the alias (a text
// key or a template with two "%s" places: the coloured count, then the total) lays out the text.
// "event_update_statusbar" recounts and flashes the count.
class StatusBarCounter : public Widget, public EventListener {
  public:
    ~StatusBarCounter() override;

    // The widget's attributes, then "alias".
    void load(const std::string& file, const TiXmlElement* element) override;
    // Finds "value", shows the count and listens for "event_update_statusbar".
    void refresh() override;
    void unloadResources() override;
    // Adds the frame time to the class's flash and redraws the count while it runs.
    void update(double& dt) override;
    bool onEvent(Event* event) override;

    // Recounts and shows the count.
    virtual void refreshValue() = 0;
    // The flash record of the class.
    virtual CounterFlash& flash() const = 0;

    const std::string& getAlias() const { return alias_; }
    uint32_t getCount() const { return count_; }
    uint32_t getTotal() const { return total_; }
    Label* getValueLabel() const { return valueLabel_; }

  protected:
    // Keeps the numbers and writes the counter text into the label.
    void showCounter(uint32_t count, uint32_t total);
    // The counter text for the current numbers and the flash's colour; nothing without a label.
    void drawCounter();

  private:
    Label* valueLabel_ = nullptr;
    std::string alias_;
    uint32_t count_ = 0;
    uint32_t total_ = 0;
};

// The counter of the opened elements; every instance shares one flash.
class BaseStatusBarElements : public StatusBarCounter {
  public:
    CounterFlash& flash() const override;
    static CounterFlash& sharedFlash();
};

// The counter of the opened groups; every instance shares one flash, apart from the elements'.
class BaseStatusBarGroups : public StatusBarCounter {
  public:
    CounterFlash& flash() const override;
    static CounterFlash& sharedFlash();
};

// Opened and total elements of the current package's progress group.
class StatusBarElements : public BaseStatusBarElements {
  public:
    void refreshValue() override;
};

// Distinct opened groups of the progress group up to the current package, of the distinct groups
// available over the whole progress group.
class StatusBarGroups : public BaseStatusBarGroups {
  public:
    void refreshValue() override;
};
