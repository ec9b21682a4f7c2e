#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "game/LogicReactionInfo.h"
#include "kit/ofPoint.h"
#include "kit/ofRectangle.h"
#include "screens/groups/GroupPane.h"
#include "screens/groups/GroupsScreenShared.h"
#include "screens/hints/HintDialog.h"
#include "ui/dialogs/Dialog.h"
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
// in panes at the screen edges, and the animated moves between these arrangements. Elements are
// picked by a tap or dragged onto each other; two picked elements are combined.
class LayoutGroups : public Layout, public DialogDelegate, public EventListener, public HintDialogDelegate {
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
    void unloadOwnResources() override;
    void update(double& dt) override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    bool onEvent(Event* event) override;
    void onBackKey() override;
    void onDialogResult(Dialog* dialog, DialogTag tag) override;

    // --- touches, selection and the reaction ----------------------------------------------------
    bool touchDown(const ofPoint& p) override;
    void touchMoved(const ofPoint& p) override;
    void touchUp(const ofPoint& p) override;
    void touchCancel(const ofPoint& p) override;
    // Not while the panes change.
    bool takesTouches() override;
    bool beginElementDrag(const ofPoint& p);
    // Selects the element, or deselects it when it is the selected one (or pane is 0).
    void clickElement(int pane, int index);
    // The purchase box for an element that is opened but not ready yet.
    void offerGhostElement(const std::string& name);
    // Combines the two elements (pane 1 left, 2 right; index in that pane).
    void attemptReaction(int paneA, int paneB, int indexA, int indexB);
    void selectElement(int pane, int index);
    void clearSelection();
    GroupImage* findGroupIcon(const std::string& name) const;
    bool isElementSelected(const std::string& name) const;
    int getSelectedPane() const { return selection.pane; }
    int getSelectedIndex() const { return selection.index; }
    bool isHolding() const { return heldPane != 0; }
    const ElementImage* getDragCopy() const { return dragCopy.get(); }
    // How far each shaking element is moved now, by (pane, index).
    std::map<std::pair<int, int>, float> shakeOffsets() const;
    // --- hints -----------------------------------------------------------------------------------
    // The player chose hint 1, 2 or 3: to the shop when none is left, else applied and spent.
    void onHintChosen(int kind) override;
    // Shows the hint bubble over the "hints" button, or hides it when it is shown.
    void toggleHintBubble();
    // The bubble; null until it is first shown.
    HintDialog* getHintBubble() const { return hintBubble.get(); }
    bool isHintBubbleShown() const { return hintBubble && hintBubble->getParent() != nullptr; }
    // Carries out the hint; false when there is nothing to hint.
    bool applyHint(int kind);
    // Whether the shown pair's mark is on the element in that pane (1 left, 2 right).
    bool isElementMarked(int pane, const std::string& name) const;

    // The price of the next ghost element from the configuration.
    static uint32_t ghostPrice(uint32_t basePrice, uint32_t unlocks);
    // The text with its first "%s" replaced by value; every other "%" stays as it is.
    static std::string fillPlaceholder(const std::string& text, const std::string& value);

    // --- arrangements -------------------------------------------------------------------------
    void openGroup(const std::string& name, bool left);
    void closeGroupPane1();
    void closeGroupPane2();

    void enterGroups();
    // From the grid, the group opened in the left pane or the right one.
    void openFirstGroup(const std::string& group, bool left);
    // Beside the one open pane, the group opened in the other (left when `left`).
    void openSecondGroup(const std::string& group, bool left);
    // Of two open panes, the left one closed or the right one.
    void closeOneOfTwo(bool left);
    void closeRightOfTwo() { closeOneOfTwo(false); }
    // The one open pane, left or right, closed back to the grid.
    void closeOnlyGroup(bool left);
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
    const std::string& getHoveredGroup() const { return hoveredGroup; }
    // The picture on the log button's badge; empty for none.
    const std::string& getLogBadgeImage() const { return logBadge.image(); }
    // A made reaction that waits for the switch to its screen.
    bool hasReactionWaiting() const { return reactionWaiting; }

  protected:
    // Plays a sound effect when sounds are on.
    virtual void playSound(const std::string& name);
    // Plays a voice line when voices are on.
    virtual void playVoice(const std::string& name);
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
    // The header, centred where it stands, made smaller where the screen beyond the pane's edge
    // (left or right) is too narrow for the picture and its halo: they stand whole.
    void fitPaneHeader(GroupPane& pane, bool left);
    // One pane open, on the left or the right, with the groups aside on the other side.
    void layoutOnePaneState(IconMap& icons, bool left, GroupPane& otherPane, GroupPane& pane);
    // "pause" shows in the grid only, "back" in every other arrangement.
    void updateToolbarButtons();
    // Clears the selection when it lies in a pane that closes (1 left, 2 right).
    void clearSelectionIn(int pane);
    GroupPane* paneOf(int pane);
    const GroupPane* paneOf(int pane) const;
    bool isReady(const std::string& element) const;
    void takeSelectElementMessage();
    void takeInitialGroups();
    void openPendingGroups();
    void runPendingActions();
    // The pair that hint 2 showed, once both its groups are open: each element marked in its pane.
    void markPendingPair();
    // Takes the marks off (a touch on an element, a pane that changes, the screen left).
    void clearHintMarks();
    // Starts the sideways shake of the two elements of a failed pair.
    void shakePair(int paneA, int paneB, int indexA, int indexB);
    // Switches to the screen of the waiting reaction once the switch can be made.
    void switchToWaitingReaction();
    // The element's picture, when one is named, goes with its type.
    void postEvent(const char* name, ElementImage* payload = nullptr);

    void beginTransition(int from, int to);
    void showStartState();
    void finishTransition();
    void animate(double dt);

    GroupPane& startPane(bool left) { return left ? startLeft : startRight; }
    GroupPane& endPane(bool left) { return left ? endLeft : endRight; }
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
    ofPoint grabOffset;
    struct Selection {
        int pane = 0;
        std::string name;
        int index = -1;
    } selection;
    struct Shake {
        float offset = 0;
        float phase = 0;
    };
    std::map<std::pair<int, int>, Shake> shakes;
    double shakeClock = 0;
    std::string pendingGroup1;
    std::string pendingGroup2;
    std::string pendingReaction1;
    std::string pendingReaction2;
    std::string pendingClick;
    // The pair of hint 2 waiting for its groups, then marked, by pane (1 left, 2 right).
    std::string pendingMark1;
    std::string pendingMark2;
    std::vector<std::pair<int, std::string>> hintMarks;
    bool enteringQueued = false;
    bool subscribed = false;
    bool reactionWaiting = false;
    struct GhostOffer {
        std::string element;
        uint32_t price = 0;
    } ghostOffer;

    std::unique_ptr<HintDialog> hintBubble;
    LogBadge logBadge;
    // Whether each frame keeps the log badge in step with the new notifications.
    bool showLogBadge = true;

  private:
    // Takes the bubble off the screen, keeping it for the next show.
    void hideHintBubble();
    // Whether the point lies in the shown bubble's rectangle, edges included.
    bool isInHintBubble(const ofPoint& p) const;
    void drawPane(GroupPane& pane, int side);
    ofRectangle screenRect() const;
    ofPoint groupCell(float scale) const;
    // The element's name in the current language.
    static std::string shownName(const std::string& name);
};
