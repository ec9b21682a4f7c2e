#pragma once

#include <cstdint>
#include <string>

#include "foundation/EventDispatcher.h"
#include "ui/widgets/Widget.h"

class HOGItemObject;
class JImage;
class Label;

// One target as the task board shows it. It ends its life with one of two animations: "disable"
// greys it out and posts "e_item_disabled", "hide" swells it, shrinks it away and posts
// "e_item_hide"; both carry an EventItemData naming the item.
class HOGTaskItem : public Widget {
  public:
    // The colour found items take when the board names none: white at alpha 0x4C.
    static constexpr uint32_t kDefaultItemColor = 0x4CFFFFFFu;

    struct EventItemData : Event::UserData {
        explicit EventItemData(HOGTaskItem* shown) : item(shown) {}
        HOGTaskItem* item = nullptr;
    };

    // The found look at once.
    virtual void showFound();
    // Animated found look, then "e_item_disabled"; once only.
    virtual void disable();
    // Swells, then shrinks to nothing while fading, then "e_item_hide".
    virtual void hide();
    virtual void setObject(HOGItemObject* object) { object_ = object; }

    HOGItemObject* getObject() const { return object_; }
    int32_t getSlotIndex() const { return slotIndex_; }
    void setSlotIndex(int32_t slot) { slotIndex_ = slot; }
    bool isDone() const { return done_ != 0; }

    // The parent's colour property ("color_disable_item", "color_hide_item"), or the default.
    uint32_t parentColor(const std::string& name) const;

  protected:
    HOGTaskItem() = default;

  private:
    HOGItemObject* object_ = nullptr;
    int32_t slotIndex_ = 0;
    int32_t done_ = 0;
};

// The object's word ("World", else its name) as a text key in the label "txt".
class HOGWordItem : public HOGTaskItem {
  public:
    HOGWordItem();
    void refresh() override;
    Label* getTextLabel() const { return text_; }

  private:
    Label* text_ = nullptr;
};

// The object's contour picture in the image "icon"; the item takes the picture's size.
class HOGSilhouetteItem : public HOGTaskItem {
  public:
    HOGSilhouetteItem();
    void refresh() override;
    JImage* getIcon() const { return icon_; }

  private:
    JImage* icon_ = nullptr;
};

// The object's reaction: the element pictures in the children "slot_0", "slot_1", ...; the hidden
// result "?" shows a question mark over the object's own element, revealed when it is found. The
// item blinks in turn with the other reaction items ("e_blink_add", "e_blink_remove").
class HOGReactionItem : public HOGTaskItem {
  public:
    HOGReactionItem();
    void refresh() override;
    void showFound() override;
    void disable() override;
    void hide() override;

    void buildReaction();
    // The question mark makes way for the answer; the item leaves the blink queue.
    void reveal();
    // Refreshed for display and not revealed yet: it takes turns blinking.
    bool wantsToBlink() const { return wantsToBlink_; }

  private:
    bool wantsToBlink_ = false;
};

// A new element picture of that element, owned by its future parent, refreshed and activated;
// null for an empty name.
Widget* createElementPicture(const std::string& elementName);
