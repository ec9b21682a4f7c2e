#pragma once

#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "kit/ofRectangle.h"
#include "ui/effects/EffectorGroup.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/Widget.h"

class GroupImage;
class LandscapePaneOwner;

// The closed groups of a landscape side pane: one group button per opened group of the current
// game, in byte order of the names, placed on a grid read from "interface/closed_groups_widget.xml".
// That file's root holds one child per group count, named by the count; its cells "0", "1", ...
// give each group's column and row as x and y. A click on a button asks the owner to open the
// group; the owner then runs the pane's open animation. Main thread only.
class GroupLandscapeWidgetGroups : public Widget, public JButtonDelegate, public EventListener {
  public:
    static constexpr char kTemplateFile[] = "interface/closed_groups_widget.xml";
    static constexpr int kButtonZOrder = 100;

    GroupLandscapeWidgetGroups();
    ~GroupLandscapeWidgetGroups() override;

    // Reads the groups again and rebuilds the buttons when they changed.
    void refresh() override;
    void update(double& dt) override;
    // Places the buttons on the template's grid for their count; nothing without one.
    void updateLayout() override;
    void unloadResources() override;

    void buttonClicked(JButton* button) override;
    // Never consumes an event.
    bool onEvent(Event* event) override;

    // The current game's opened groups in byte order; empty without a current game.
    virtual void collectGroups();
    // The group's button flies to target while the others vanish and the pane fades out; the
    // pane ends hidden at alpha 1. Plays "group_open".
    virtual void openGroup(const std::string& group, const ofRectangle& target, const double& durationMs,
                           const double& delayMs);
    // The pane shows again; the group's button flies from source back to its cell while the
    // others grow back in.
    virtual void closeGroup(const std::string& group, const ofRectangle& source, const double& durationMs);
    virtual bool isAnimating() const { return !animations_.isFinished(); }

    const std::vector<std::string>& groupNames() const { return groupNames_; }
    const std::vector<std::string>& shownGroupNames() const { return shownGroupNames_; }
    const std::vector<GroupImage*>& groupButtons() const { return groupButtons_; }
    // The button of that group, or null.
    GroupImage* buttonOf(const std::string& group) const;
    float cellWidth() const { return cellWidth_; }
    float cellHeight() const { return cellHeight_; }
    float marginX() const { return marginX_; }
    float marginY() const { return marginY_; }
    Widget& layoutTemplate() { return layoutTemplate_; }

    void setOwner(LandscapePaneOwner* owner) { owner_ = owner; }
    LandscapePaneOwner* getOwner() const { return owner_; }
    EffectorGroup& animations() { return animations_; }

  private:
    void rebuildButtons();
    void deleteButtons();

    LandscapePaneOwner* owner_ = nullptr;
    Widget layoutTemplate_;
    std::vector<std::string> groupNames_;
    std::vector<std::string> shownGroupNames_;
    std::vector<GroupImage*> groupButtons_;
    float cellWidth_ = 0.0f;
    float cellHeight_ = 0.0f;
    float marginX_ = 0.0f;
    float marginY_ = 0.0f;
    EffectorGroup animations_;
};
