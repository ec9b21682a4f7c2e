#pragma once

#include <string>

#include "foundation/EventDispatcher.h"
#include "ui/widgets/Label.h"

// A head-up label of the match game: shows the first number of the "value" list of the event
// named by its "event" attribute ("e_bj_changed_score", "e_bj_open_element").
class HudCounterLabel : public Label, public EventListener {
  public:
    ~HudCounterLabel() override;

    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    void unloadResources() override;
    bool onEvent(Event* event) override;

    const std::string& getEventName() const { return eventName_; }
    void setEventName(const std::string& name) { eventName_ = name; }

  private:
    std::string eventName_;
};
