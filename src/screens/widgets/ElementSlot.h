#pragma once

#include <string>

#include "foundation/EventDispatcher.h"
#include "kit/ofPoint.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/Widget.h"

class ElementImage;

// A place that holds at most one element picture. Empty it shows its "frame" and "click" children,
// filled the picture inside its "element" child and a "clear" button. The event named by "event"
// fills it from a JSON payload:
//   {"element": {"name": "Fire", "frame": "solid", "size": {"slotSize": true}},
//    "text": {"id": "label", "msg": "shown as it stands"}}
// Every change, every press of "click" and every drag of the held picture is posted on the bus.
class ElementSlot : public Widget, public JButtonDelegate, public EventListener {
  public:
    static constexpr float kDragDistance = 4.0f;

    ElementSlot() = default;
    ~ElementSlot() override;

    // Puts the picture into the slot (the slot then owns it) or, with null, empties the slot.
    void setElement(ElementImage* picture);
    ElementImage* getElement() const;

    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    void unloadResources() override;
    void buttonClicked(JButton* button) override;
    bool onEvent(Event* event) override;

    bool touchDown(const ofPoint& p) override;
    void touchMoved(const ofPoint& p) override;
    void touchUp(const ofPoint& p) override;

    const std::string& getEventName() const { return eventName_; }
    bool isPressed() const { return pressed_; }

    // The frame kind of a frame name of the fill payload; 0 for an unknown name.
    static int frameKindOf(const std::string& frame);

  private:
    void post(const char* what);

    WidgetRef heldPicture_;
    ofPoint downPoint_;
    bool pressed_ = false;
    std::string eventName_;
};
