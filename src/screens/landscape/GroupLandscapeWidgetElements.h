#pragma once

#include <string>
#include <vector>

#include "game/Game.h"
#include "kit/ofRectangle.h"
#include "ui/effects/EffectorGroup.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/Widget.h"

class BaseElementImage;
class ElementImage;
class GroupImage;
class JImage;
class LandscapePaneOwner;

// One opened group of a landscape side pane: the group's picture in "group_placeholder", its
// sketch picture in the JImage "group_sketch", a frame ("group_frame", a direct child) and one
// button per element of the group in the cells "0", "1", ... inside "elements_placeholder":
// an element picture for an opened element, a copy of the JImage "empty" for an unopened one.
// Elements beyond the last cell get no button. Any of these children may be missing.
//
// Opened elements come first, each run in alphabet order, equal ones kept in the game's order.
// The buttons are rebuilt whenever the group or its element list changes. Main thread only.
class BaseGroupLandscapeWidgetElements : public Widget, public JButtonDelegate {
  public:
    static constexpr char kSketchFolder[] = "groups/sketch/";

    // A group and its elements (not owned) in the pane's order; an empty name is no group.
    struct GroupRecord {
        std::string name;
        std::vector<Game::ElementInfo*> elements;
    };

    BaseGroupLandscapeWidgetElements() = default;
    ~BaseGroupLandscapeWidgetElements() override;

    // Reloads the group's elements and lays the pane out again on the next frame.
    void refresh() override;
    // Posts "GROUP_HIDE_AD" when there is a sketch, deletes the buttons and forgets the element
    // lists (the group names stay).
    void unloadResources() override;
    // The animations, then a layout when the shown group differs from the wanted one.
    void update(double& dt) override;

    // The group's picture, clicked: asks the owner to close the group unless an animation runs.
    void buttonClicked(JButton* button) override;

    // Shows that group (reloading its elements) and lays the pane out at once.
    virtual void setGroup(const std::string& group);
    virtual const std::string& groupName() const { return wantedGroup_.name; }
    virtual const std::vector<Game::ElementInfo*>& groupElements() const { return wantedGroup_.elements; }
    // The rectangle of "group_placeholder" in the pane's coordinates; without one a zero-size
    // rectangle at the root's origin.
    virtual ofRectangle placeholderRect();
    // The pane and its buttons grow in from their centres and fade in; "SHOW_FRAMED_BANNER" at
    // the end. Plays "group_open".
    virtual void openGroup(const std::string& group, const double& durationMs);
    // The reverse; "HIDE_FRAMED_BANNER" at the start, the pane hidden at the end. Plays
    // "group_close".
    virtual void closeGroup(const std::string& group, const double& durationMs);
    // After the delay every button fades in over one phase, then all but the named element's
    // picture fade out over a second one.
    virtual void revealElement(const std::string& element, const double& phaseMs, const double& delayMs);
    // The visible element picture that the widget covers most (ties: the earlier one), and through
    // share (when given) the part of that picture covered; null and 0 when none.
    virtual ElementImage* findElementUnder(Widget* widget, float* share) = 0;
    // The button that shows exactly that element; null when none does.
    virtual BaseElementImage* findElementButton(const std::string& element);
    virtual bool isAnimating() const { return !animations_.isFinished(); }
    // Deletes the group picture and every button.
    virtual void clearButtons();
    // Shows "groups/sketch/<group>.png" in "group_sketch".
    virtual void updateSketch();

    const GroupRecord& groupRecord() const { return wantedGroup_; }
    const GroupRecord& laidOutGroup() const { return laidOutGroup_; }
    void setLaidOutGroup(const GroupRecord& group) { laidOutGroup_ = group; }
    void setGroupImage(GroupImage* image) { groupImage_ = image; }
    GroupImage* groupImage() const { return groupImage_; }
    std::vector<Widget*> buttons() const { return buttons_; }
    void addButton(Widget* button) { buttons_.push_back(button); }
    const std::string& sketchImageName() const { return sketchImageName_; }
    // The JImage "group_sketch" of the subtree, or null.
    JImage* findSketch();

    void setOwner(LandscapePaneOwner* owner) { owner_ = owner; }
    LandscapePaneOwner* getOwner() const { return owner_; }
    EffectorGroup& animations() { return animations_; }

  protected:
    // The game's elements of the wanted group, sorted; nothing for no group or no current game.
    void reloadElements();

    LandscapePaneOwner* owner_ = nullptr;
    GroupRecord wantedGroup_;
    GroupRecord laidOutGroup_;
    GroupImage* groupImage_ = nullptr;
    std::string sketchImageName_;
    JImage* sketch_ = nullptr;
    std::vector<Widget*> buttons_;
    EffectorGroup animations_;
};

// Whether x goes before y in the pane: an opened element before an unopened one, else by
// Alphabet::less on the names.
bool paneElementLess(const Game::ElementInfo* x, const Game::ElementInfo* y);

// The elements pane that the layouts name "GroupLandscapeWidgetElements".
class GroupLandscapeWidgetElements : public BaseGroupLandscapeWidgetElements {
  public:
    GroupLandscapeWidgetElements() = default;

    // Rebuilds the group picture, the sketch and every button.
    void updateLayout() override;
    ElementImage* findElementUnder(Widget* widget, float* share = nullptr) override;
};
