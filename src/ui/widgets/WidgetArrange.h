#pragma once

#include <string>

#include "foundation/EventDispatcher.h"
#include "kit/ofPoint.h"
#include "ui/widgets/Widget.h"

// Lays the children of another widget, its container, out in rows from left to right, wrapping at
// the container's width, with fixed gaps; then fits the container to them. Before that it marks
// the in-app offers among the children: a child named by a product's store id shows its child
// "is_action" while the product carries a bonus and its child "default" otherwise. The starter
// kit ("inappStarterKit"), when its offer is not available, stands for the "mana200" product
// through its child named by that product's store id. Products come from the host (UiHost).
//
// XML: "container" (the widget's name, searched from this widget's parent down) and "spring"
// ("x,y": the horizontal and vertical gaps). Arranges at each refresh and after each in-app
// purchase ("event_inapp_buy"), to which it listens from construction.
class WidgetArrange : public Widget, public EventListener {
  public:
    WidgetArrange();
    ~WidgetArrange() override;

    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    // Never consumes the event.
    bool onEvent(Event* event) override;

    // Marks and lays out the container's children; nothing without a parent or a container.
    void arrange();

    // The container found by the last arrangement; null before one or when none was found.
    Widget* getArrangedContainer() const { return arrangedContainer_.get(); }
    const std::string& getContainerName() const { return containerName_; }
    const ofPoint& getSpring() const { return spring_; }

  private:
    void markOffers(Widget* container);
    void layOut(Widget* container);

    // Not owned; the container belongs to the tree and may go before this widget.
    WidgetRef arrangedContainer_;
    std::string containerName_;
    ofPoint spring_{0.0f, 0.0f, 0.0f};
};
