#pragma once

#include <vector>

#include "foundation/EventDispatcher.h"
#include "ui/widgets/Widget.h"

// Makes the queued widgets blink one at a time through their child "blink" (an
// AnimationController): a fresh random order each time it starts from idle, then round and round.
// Items join with "e_blink_add" and leave with "e_blink_remove"; "e_blink_finish" passes the turn.
class HOGBlinker : public Widget, public EventListener {
  public:
    HOGBlinker() = default;
    ~HOGBlinker() override;

    void refresh() override;
    void unloadResources() override;
    void update(double& dt) override;
    bool onEvent(Event* event) override;

    void addWidget(Widget* widget);
    void removeWidget(Widget* widget);
    void blinkNext();
    void blinkWidget(Widget* widget);

    const std::vector<Widget*>& getQueue() const { return queue_; }
    Widget* getCurrent() const { return current_; }

  private:
    // Queues the reaction items under the widget that wait to blink.
    void takeWaitingItems(Widget* widget);

    std::vector<Widget*> queue_;
    Widget* current_ = nullptr;
};
