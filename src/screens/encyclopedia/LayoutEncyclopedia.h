#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/Game.h"
#include "screens/widgets/ScreenPictures.h"
#include "ui/dialogs/Dialog.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/JButton.h"

class AlphabetWidget;
class ElementImage;
class JMessageBox;
class SocialService;

// The encyclopedia: every element opened in an unlocked game, in the alphabet list of the pane
// "search_panel" of "left", and the page of one of them in "element_info": its header (group and
// element pictures, the article and share buttons) and its quotes. Each showing starts on a page
// chosen at random; touching a listed element shows its page. The share buttons open the share box,
// whose toggles choose the networks to post on.
class LayoutEncyclopedia : public Layout,
                           public ElementTouchDelegate,
                           public JButtonDelegate,
                           public DialogDelegate {
  public:
    static constexpr char kShareBoxLayout[] = "message_box/message_box_share_artifact.xml";
    static constexpr char kHeaderLayout[] = "/encyclopedia/encyclopedia_header.xml";
    static constexpr char kQuoteLayout[] = "/encyclopedia/encyclopedia_quote.xml";
    static constexpr DialogTag kShareBoxTag = 4;
    // The gap between a quote and its author.
    static constexpr float kAuthorGap = 5.0f;
    // The page's glide as it comes into view, in units per second.
    static constexpr float kPageSpeed = 0.03f * -100.0f;

    LayoutEncyclopedia();
    ~LayoutEncyclopedia() override;

    // Wires the list to the opened elements and, without a page element, shows a random page.
    void refresh() override;
    // Forgets the page element, so that the next showing starts on a random page.
    void unloadResources() override;

    void onElementDown(Widget* picture, const ofPoint& local) override;
    void onElementDrag(Widget* picture, const ofPoint& local) override;
    // A listed element was released: its page is shown and slides into view.
    void onElementUp(Widget* picture, const ofPoint& local) override;
    // The page's article and share buttons and the share box's toggles.
    void buttonClicked(JButton* button) override;
    void onDialogShow(Dialog* dialog, DialogTag tag) override;
    void onDialogResult(Dialog* dialog, DialogTag tag) override;

    // The elements opened in the unlocked games (those the game flow counts as unlocked), each once
    // (the record of the first game in package order that has it opened).
    static Game::ElementMap collectOpenedElements();
    void showCurrentElement();
    // Builds the page of the element; an element without a record is skipped.
    void showElement(const Game::ElementInfo* element);
    // Shows the share box with the toggle of networks.front() on, and of every network the player is
    // logged in to.
    void openShareBox(const std::vector<std::string>& networks);
    // Posts on each network whose toggle in the box is on.
    void shareCheckedNetworks(Widget* box);
    // Posts the current element on the network through the social service; nothing without one.
    void shareElementOn(const std::string& network);

    // The picture of the page's element: a picture of the list, or one the screen made itself for a
    // random page; null when there is none.
    ElementImage* getCurrentPicture() const;
    bool ownsCurrentPicture() const { return ownPicture_ != nullptr; }
    JMessageBox* getShareBox() const { return shareElementBox_.get(); }
    // The list, when the layout has it where the screen looks.
    AlphabetWidget* findList();
    // The social service the posts go to; the Application's when none is set.
    void setSocialService(SocialService* social) { social_ = social; }

  private:
    SocialService* socialService() const;
    void dropCurrentPicture();
    // The button of that name in the header, else anywhere on the screen.
    JButton* findPageButton(Widget* header, const std::string& name);

    // The list's picture of the page element (not owned); gone when the list is rebuilt.
    WidgetRef listPicture_;
    // The picture made for a random page, never shown.
    std::unique_ptr<ElementImage> ownPicture_;
    std::unique_ptr<JMessageBox> shareElementBox_;
    SocialService* social_ = nullptr;
};
