#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "foundation/EventDispatcher.h"
#include "game/Game.h"
#include "kit/ofPoint.h"
#include "screens/landscape/LandscapePaneOwner.h"
#include "screens/landscape/PaneControllerWidget.h"
#include "screens/widgets/ElementImage.h"
#include "ui/dialogs/Dialog.h"
#include "ui/effects/EffectorGroup.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/Widget.h"

class AlphabetWidget;
class BaseGroupLandscapeWidgetElements;
class GroupLandscapeWidgetGroups;

// The game field of the landscape groups screen. It owns nothing visible: it drives two pane
// controllers among its children, "left" (side 0) and "right" (side 1), whose page "game" holds a
// groups pane "groups" and an elements pane "elements". It is the delegate of the element pictures
// shown in the panes: a press starts a drag with an enlarged floating copy, a drop on another
// element or a second click combines the two, a first click selects with a wobble. Pane changes
// asked for by code wait in a queue until no pane animates. Main thread only.
class BaseGroupLandscapeGameWidget : public Widget,
                                     public ElementImageDelegate,
                                     public DialogDelegate,
                                     public JButtonDelegate,
                                     public EventListener,
                                     public PaneControllerWidgetDelegate,
                                     public LandscapePaneOwner {
  public:
    static constexpr float kDragScale = 1.3f;
    static constexpr float kHoverScale = 1.3f;
    // A drop target must be covered by more than this share.
    static constexpr float kHoverShare = 0.3f;
    static constexpr double kOpenMs = 200.0;
    static constexpr double kRevealMs = 700.0;
    static constexpr int kLayerZOrder = 2000;
    // The longest a request waits at the front of the queue, in frame time, before it is dropped.
    static constexpr double kRequestWaitMs = 10000.0;

    struct PaneParts {
        GroupLandscapeWidgetGroups* groups = nullptr;
        BaseGroupLandscapeWidgetElements* elements = nullptr;
    };
    // One queued pane request: groups to open (an empty name closes) on the sides whose flag is
    // set, then elements to select on each side, or, with react set, the two elements to combine.
    struct PaneRequest {
        bool openLeft = false;
        bool openRight = false;
        std::string groupLeft;
        std::string groupRight;
        bool react = false;
        std::string elementLeft;
        std::string elementRight;
        // Run when the reaction of a react request is attempted with both pictures found.
        std::function<void()> whenAttempted;
        // With react clear: the two elements are marked, not selected.
        bool mark = false;
    };
    using Requests = std::deque<PaneRequest>;

    BaseGroupLandscapeGameWidget();
    ~BaseGroupLandscapeGameWidget() override;

    void refresh() override;
    void unloadResources() override;
    void update(double& dt) override;
    void resetInputState() override;

    void onElementDown(BaseElementImage* picture, const ofPoint& local) override;
    void onElementDrag(BaseElementImage* picture, const ofPoint& local) override;
    void onElementUp(BaseElementImage* picture, const ofPoint& local) override;
    void onDialogResult(Dialog* dialog, DialogTag tag) override;
    void buttonClicked(JButton* button) override;
    bool onEvent(Event* event) override;
    void paneChanged() override;

    virtual void resetReferences();
    virtual bool isAtHome() = 0;
    virtual void openGroups(const std::string& groupLeft, const std::string& groupRight, bool instant) = 0;
    virtual bool openGroupStep(int side, const std::string& group, bool instant) = 0;
    void openGroupFromList(GroupLandscapeWidgetGroups* groups, const std::string& group,
                           bool instant) override;
    void closeGroup(BaseGroupLandscapeWidgetElements* elements, const std::string& group,
                    bool instant) override;
    virtual void showPanePage(int side, const std::string& page, const std::string& transition);
    virtual void offerGhostElement(const Game::ElementInfo* element);
    virtual void selectElement(BaseElementImage* picture);
    virtual void selectElementByName(BaseGroupLandscapeWidgetElements* elements, const std::string& name);
    virtual BaseElementImage* selectedPicture() const;
    virtual void attemptReactionByNames(const std::string& elementLeft, const std::string& elementRight);
    // Combines the two pictures' elements; true when a reaction was applied.
    virtual bool attemptReaction(BaseElementImage* target, BaseElementImage* pressed);
    virtual void queueOpenGroups(bool openLeft, const std::string& groupLeft, bool openRight,
                                 const std::string& groupRight);
    virtual void revealElement(int side, const std::string& group, const std::string& element);
    virtual void openGroupInstantly(int side, const std::string& group);
    virtual void queueGoHome();
    virtual BaseElementImage* selectablePicture(BaseElementImage* picture) = 0;
    virtual void queueSelect(const std::string& name, int side);
    virtual void queueSelectElement(const std::string& name, int side);
    // Once the panes stand, marks the left pane's element and the right pane's (a shown pair) until
    // an element is pressed, a pane closes or the field is left.
    void queueMarkPair(const std::string& elementLeft, const std::string& elementRight);
    void clearHintMarks();
    // Gives the last queued request, when it is a reaction, the call to make once it is attempted.
    void whenReactionAttempted(std::function<void()> callback);
    virtual void showReaction(const std::string& elementLeft, const std::string& groupLeft,
                              const std::string& elementRight, const std::string& groupRight) = 0;
    virtual PaneControllerWidget* pane(int side) const;
    virtual void setupPane(int side);
    virtual std::string sideName(int side) const;
    virtual void hookSearchButton(int side);
    virtual JButton* searchButton(int side);
    virtual bool isBusy() const;
    // Whether a pane turns to another page: its search button takes no press meanwhile.
    bool isSwitchingPane() const;
    virtual GroupLandscapeWidgetGroups* groupsOf(BaseGroupLandscapeWidgetElements* elements) const;
    virtual BaseGroupLandscapeWidgetElements* elementsOf(GroupLandscapeWidgetGroups* groups) const;
    virtual bool processRequest();
    virtual void openGroupNow(int side, const std::string& group, bool instant);
    virtual void endDrag();
    virtual void clearSelection();
    virtual void clearHover();
    virtual void releasePaneDelegates();
    virtual PaneParts findPaneParts(PaneControllerWidget* pane) const;
    virtual std::map<int, PaneControllerWidget*> panesCopy() const { return panes; }
    virtual std::map<int, PaneParts> panePartsCopy() const { return paneParts; }
    virtual void queueRequest(std::pair<bool, bool> flags, std::pair<std::string, std::string> groups,
                              bool react, std::pair<std::string, std::string> elements);
    virtual BaseElementImage* createDragPicture(const Game::ElementInfo* element,
                                                const std::string& name) = 0;
    virtual bool takesOverPair(BaseElementImage* target, BaseElementImage* pressed) = 0;
    virtual void handleTakenOverPair(BaseElementImage* target, BaseElementImage* pressed);
    virtual void noteUnrefusedPair(BaseElementImage* a, BaseElementImage* b) = 0;
    virtual bool acceptsPair(BaseElementImage* target, BaseElementImage* dragged) = 0;
    virtual void pressedWhileSelected(BaseElementImage* selected, BaseElementImage* pressed) = 0;

    // The price of a ghost element from the configured base price and the purchases made so far.
    static uint32_t ghostPrice(uint32_t basePrice, uint32_t unlocks);

    // --- state, for the screen and for tests -----------------------------------------------------
    const std::string& getLastPage() const { return lastPage; }
    const Requests& getRequests() const { return requests; }
    BaseElementImage* getPressedElement() const;
    BaseElementImage* getDragPicture() const { return dragPicture; }
    BaseElementImage* getHoverTarget() const;
    int getSelectedSide() const { return selectedSide; }
    Widget& getDragLayer() { return dragLayer; }
    JButton& getInputBlocker() { return inputBlocker; }
    EffectorGroup& getEffects() { return effects; }
    // The side's elements pane, or null.
    BaseGroupLandscapeWidgetElements* elementsPane(int side) const;
    GroupLandscapeWidgetGroups* groupsPane(int side) const;
    // The name of the page the side's pane shows; empty without a pane.
    std::string currentPage(int side) const;

  protected:
    // Plays a sound effect when sounds are on.
    virtual void playSound(const std::string& name);
    // The current game; null when there is none.
    Game* currentGame() const;
    // The side's search list when its pane shows "search_panel"; null otherwise.
    AlphabetWidget* shownSearchList(int side) const;
    // The picture of the search list that the widget covers most, with the covered share.
    static BaseElementImage* searchListPictureUnder(AlphabetWidget* list, Widget* widget, float* share);
    // The side whose elements pane holds the picture; -1 when neither does.
    int sideOf(const Widget* picture) const;
    void addWobble(BaseElementImage* picture, double delayMs, const char* tag = nullptr);
    // Takes the input blocker away again when it is up and the current screen is still this one.
    void dropInputBlocker();
    // Drops the front request once it has waited longer than kRequestWaitMs; the blocker goes with
    // the last reaction that held it up.
    void limitRequestWait(double dtMs);
    bool reactionQueued() const;
    // The element's picture, when one is named, goes with its type.
    void postEvent(const char* name, BaseElementImage* payload = nullptr);

    std::map<int, PaneControllerWidget*> panes;
    std::string lastPage = "game";
    std::map<int, PaneParts> paneParts;
    WidgetRef pressedElement;
    BaseElementImage* dragPicture = nullptr;
    ofPoint dragStart;
    ofPoint touchStart;
    Widget dragLayer;
    JButton inputBlocker;
    WidgetRef selectedElement;
    int selectedSide = 0;
    EffectorGroup effects;
    WidgetRef hoverTarget;
    // The marked pair, left and right.
    WidgetRef markedElements[2];
    Requests requests;
    // How long the front request has waited, in frame time.
    double frontWaitMs = 0.0;
    // A reaction made (its description on the board) whose "Reaction" screen is not asked for yet.
    bool reactionWaiting = false;
    struct GhostOffer {
        std::string element;
        uint32_t price = 0;
    } ghostOffer;
    bool subscribed = false;
    // What the last attemptReactionByNames did: found both pictures; applied a reaction.
    bool attemptedByNames = false;
    bool madeByNames = false;
};

// The game field the layouts name "GroupLandscapeGameWidget".
class GroupLandscapeGameWidget : public BaseGroupLandscapeGameWidget {
  public:
    GroupLandscapeGameWidget() = default;

    bool isAtHome() override;
    void openGroups(const std::string& groupLeft, const std::string& groupRight, bool instant) override;
    bool openGroupStep(int side, const std::string& group, bool instant) override;
    BaseElementImage* selectablePicture(BaseElementImage* picture) override { return picture; }
    void showReaction(const std::string& elementLeft, const std::string& groupLeft,
                      const std::string& elementRight, const std::string& groupRight) override;
    BaseElementImage* createDragPicture(const Game::ElementInfo* element, const std::string& name) override;
    bool takesOverPair(BaseElementImage*, BaseElementImage*) override { return false; }
    void noteUnrefusedPair(BaseElementImage*, BaseElementImage*) override {}
    bool acceptsPair(BaseElementImage*, BaseElementImage*) override { return true; }
    void pressedWhileSelected(BaseElementImage*, BaseElementImage*) override {}
};
