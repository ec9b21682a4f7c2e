#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/ofPoint.h"
#include "kit/ofRectangle.h"
#include "screens/groups/GroupPane.h"
#include "ui/layouts/Layout.h"

class Game;
class LayoutGroups;

// Draws the panes and group icons of its screen; none of them are its children.
class GroupsDrawer : public Widget {
  public:
    explicit GroupsDrawer(LayoutGroups* screen) : Widget("groupsdrawer"), screen_(screen) {}
    void drawSelf() override;

  private:
    LayoutGroups* screen_;
};

// The portrait groups screen: the current game's opened groups as icons, up to two opened groups
// in panes at the screen edges, and the animated moves between these arrangements.
class LayoutGroups : public Layout {
  public:
    using IconMap = std::map<std::string, std::unique_ptr<GroupImage>>;

    // Arrangements of icons and panes.
    enum PaneMode {
        kOffscreen = 0,  // icons beyond the edges, no pane
        kGrid = 1,       // icons centred, no pane
        kLeftPane = 2,   // icons at the right, left pane open
        kRightPane = 3,  // icons at the left, right pane open
        kTwoPanes = 4,   // no icons, both panes open
    };
    static constexpr double kTransitionMs = 200.0;

    LayoutGroups();
    ~LayoutGroups() override;

    void refresh() override;
    void unloadResources() override;
    void update(double& dt) override;

    // --- arrangements -------------------------------------------------------------------------
    void openGroup(const std::string& name, bool left);
    void closeGroupPane1();
    void closeGroupPane2();

    void enterGroups();
    void openGroupLeft(const std::string& group);
    void openGroupRight(const std::string& group);
    void openSecondGroupRight(const std::string& group);
    void openSecondGroupLeft(const std::string& group);
    void closeRightOfTwo();
    void closeLeftOfTwo();
    void closeLeftGroup();
    void closeRightGroup();
    void closeBothGroups();
    void leaveGroups();
    bool isTransitionRunning() const { return transitionEnd > 0; }

    // --- hit tests ----------------------------------------------------------------------------
    struct ElementHit {
        int pane = 0;  // 1 left, 2 right, 0 none
        int index = -1;
        bool found = false;
    };
    ElementHit hitElement(const ofPoint& p) const;
    std::string groupNameAt(const ofPoint& p, bool* leftHalf = nullptr) const;
    bool isGroupIconAt(const ofPoint& p) const { return !groupNameAt(p).empty(); }
    bool isGroupHeaderHit(const GroupPane& pane, const ofPoint& p) const { return pane.isHeaderHit(p); }

    void ensureGroupsDrawer();
    void drawGroups();

    // --- state --------------------------------------------------------------------------------
    int getPaneMode() const { return paneMode; }
    const IconMap& getGroupIcons() const { return groupIcons; }
    const GroupPane& getLeftPane() const { return leftPane; }
    const GroupPane& getRightPane() const { return rightPane; }
    const ofRectangle& getFieldRect() const { return fieldRect; }
    // The rectangles that icons enter from at the next offscreen layout, by group.
    std::map<std::string, ofRectangle>& getInitialGroupRects() { return initialGroupRects; }
    void setHoveredGroup(const std::string& group) { hoveredGroup = group; }

  protected:
    // Plays a sound effect when sounds are on.
    virtual void playSound(const std::string& name);
    // The current game; null when there is none.
    virtual Game* currentGame() const;
    // The opened groups of the current game, in name order.
    std::vector<std::string> collectGroups() const;

    void layoutGroupsGrid(IconMap& icons, GroupPane& paneA, GroupPane& paneB);
    void layoutGroupsOffscreen(IconMap& icons, GroupPane& paneA, GroupPane& paneB);
    void layoutGroupsAside(IconMap& icons, bool groupsLeft);
    void layoutGroupsFolded(bool groupsLeft, IconMap& icons, const std::string& name, const GroupPane& pane);
    void layoutPaneElements(GroupPane& pane, bool left, float alpha, float scale);
    void layoutPaneHidden(GroupPane& pane, bool left);
    void layoutLeftPaneState(IconMap& icons, GroupPane& otherPane, GroupPane& pane);
    void layoutRightPaneState(IconMap& icons, GroupPane& otherPane, GroupPane& pane);
    // The toolbar follows the arrangement; nothing here yet.
    virtual void updateToolbarButtons() {}
    // Called when the selection lies in a pane that closes (1 left, 2 right).
    virtual void clearSelectionIn(int pane) { (void)pane; }

    void beginTransition(int from, int to);
    void showStartState();
    void finishTransition();
    void animate(double dt);

    static void copyIcons(const IconMap& from, IconMap& to);
    static void showInPane(GroupPane& pane, const std::string& group);

    IconMap groupIcons;
    IconMap startIcons;
    IconMap endIcons;
    GroupPane leftPane;
    GroupPane rightPane;
    GroupPane startLeft;
    GroupPane startRight;
    GroupPane endLeft;
    GroupPane endRight;
    int paneMode = kOffscreen;
    int fromMode = kOffscreen;
    int toMode = kOffscreen;
    int lastOpenedPane = 0;
    double elapsed = 0;
    double transitionStart = 0;
    double transitionEnd = 0;
    ofRectangle fieldRect;
    std::map<std::string, ofRectangle> initialGroupRects;
    std::string hoveredGroup;

    // Drag state drawn by the drawer.
    std::unique_ptr<ElementImage> dragCopy;
    int heldPane = 0;
    int heldIndex = -1;
    int dropPane = 0;
    int dropIndex = -1;
    std::map<std::pair<int, int>, float> shakes;

  private:
    void drawPane(GroupPane& pane, int side);
    ofRectangle screenRect() const;
    ofPoint groupCell(float scale) const;
};
