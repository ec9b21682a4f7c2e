#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "ui/widgets/Widget.h"

// Reacts to events from layout XML: each case names an event and a group; when the event arrives
// while the switch is on, the group's events are posted at once, in order. The control event turns
// the switch on when its JSON payload has "enable": true and off otherwise. Draws nothing itself.
//
// XML: "event" (the control event), "enable" (a number; not 0 turns the switch on), "Case"
// children ("id": event name, "group": group id) and "Group" children ("id", with "Event"
// children as the event reader takes them). A later Case or Group with the same id replaces the
// earlier one. Listens from its first refresh on; starts switched off.
//
// A case that arrives again while the widget is still posting a group (its own events leading
// back to it) is logged and not posted, so a cycle in the data cannot recurse without end.
class EventSwitchWidget : public Widget, public EventListener {
  public:
    using EventList = std::vector<std::unique_ptr<Event>>;

    EventSwitchWidget() = default;
    ~EventSwitchWidget() override;

    void load(const std::string& file, const TiXmlElement* element) override;
    // Subscribes to every case's event and to the control event.
    void refresh() override;
    // Never consumes the event.
    bool onEvent(Event* event) override;

    bool isSwitchedOn() const { return enabled_; }
    const std::string& getControlEvent() const { return controlEvent_; }
    const std::map<std::string, std::string, std::less<>>& getCases() const { return cases_; }
    // The events of a group; null for an unknown id.
    const EventList* findGroup(const std::string& id) const;

  private:
    std::map<std::string, std::string, std::less<>> cases_;
    std::map<std::string, EventList> groups_;
    std::string controlEvent_;
    bool enabled_ = false;
    bool posting_ = false;
};
