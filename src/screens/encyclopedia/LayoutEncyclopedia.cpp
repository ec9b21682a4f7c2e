/*
 * Shows the page of one opened element beside the alphabet list and shares that element on social
 * networks. refresh() feeds the list and picks a random first element; later picks come in through
 * onElementUp(). Both lead to showElement(), which rebuilds the page. The current picture is
 * either ownPicture_, made here, or listPicture_, which belongs to the list, and the buttons and
 * the share box act on whichever getCurrentPicture() returns. Sharing runs from openShareBox()
 * through the two dialog callbacks to shareElementOn().
 */
#include "screens/encyclopedia/LayoutEncyclopedia.h"

#include <charconv>
#include <set>

#include "foundation/CommandDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/Localization.h"
#include "foundation/QuoteTable.h"
#include "foundation/TextTemplate.h"
#include "game/GameFlow.h"
#include "kit/ofUtils.h"
#include "platform/Device.h"
#include "screens/SocialService.h"
#include "screens/encyclopedia/LayoutAlphabetView.h"
#include "screens/landscape/PaneControllerWidget.h"
#include "screens/widgets/AlphabetWidget.h"
#include "screens/widgets/ElementImage.h"
#include "screens/widgets/GroupImage.h"
#include "ui/UiHost.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ScrollView.h"

namespace {

constexpr char kShareMessage[] = "MESSAGE_SHARE_ELEMENT";
constexpr char kShareElementText[] = "MESSAGEBOX_SHARE_ELEMENT";
constexpr char kShareArtifactText[] = "MESSAGEBOX_SHARE_ARTIFACT";
constexpr char kOn[] = "ON";
constexpr char kOff[] = "OFF";

// The share box's toggles and the networks they post on, in posting order.
struct Toggle {
    const char* button;
    const char* network;
};
constexpr Toggle kToggles[] = {
    {"facebook_button", "facebook"},
    {"twitter_button", "twitter"},
    {"googleplus_button", "googleplus"},
    {"winshare_button", "ms_share"},
};

// The controllers that slide a newly chosen page into view, in the order they are started.
constexpr const char* kPageAnimations[] = {"move_it_left", "show_button_that_goes_left",
                                           "hide_button_that_goes_back"};

// A configuration flag: its value read as a whole number, non-zero meaning on.
bool isConfigFlagOn(const std::string& key) {
    // The entire text must be a number: "1" and "-1" are on, while "0", "1x", " 1", "true" and an
    // empty text are off.
    const std::string text = uiHost().getConfigString(key);
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && ptr == end && value != 0;
}

bool deviceHasTwitter() {
    // With no device set up, support counts as missing, and the matching buttons are hidden.
    return gDevice != nullptr && gDevice->hasTwitterSupport();
}
bool deviceHasGooglePlus() {
    return gDevice != nullptr && gDevice->hasGooglePlusSupport();
}
bool deviceHasSystemShare() {
    return gDevice != nullptr && gDevice->hasShareSupport();
}

std::string localized(const std::string& key) {
    return gLocalization != nullptr ? gLocalization->getText(key) : key;
}

template <class T>
T* findTyped(Widget* root, const std::string& name, bool recursive) {
    // Accepts a null root, so lookups can be chained without a test in between.
    return root != nullptr ? dynamic_cast<T*>(root->findChild(name, recursive)) : nullptr;
}

void showIfFound(Widget* root, const std::string& name, bool visible) {
    if (Widget* child = root != nullptr ? root->findChild(name, true) : nullptr) child->setVisible(visible);
}

// A plain widget named name with the layout file loaded, its resources with it.
Widget* makeFromLayout(const std::string& name, const std::string& file) {
    auto* widget = new Widget();
    widget->setOwned(true);
    widget->setXml(file);
    // Refreshed before it is returned, because callers look up children of the loaded file
    // straight away. The caller must add the widget to a tree.
    widget->refresh();
    widget->setName(name);
    return widget;
}

}  // namespace

LayoutEncyclopedia::LayoutEncyclopedia() : shareElementBox_(std::make_unique<JMessageBox>(kShareBoxLayout)) {
    Widget::WidgetQueue children;
    // The box's file is loaded right away, so openShareBox() can find the toggles inside it before
    // the box is first shown.
    shareElementBox_->loadPendingXml(children, true);
}

LayoutEncyclopedia::~LayoutEncyclopedia() {
    // The box may still be in a dialog queue or on a screen; it goes before the pictures it shows.
    if (shareElementBox_ != nullptr) shareElementBox_->removeFromParent();
    shareElementBox_.reset();
}

// --- the list ------------------------------------------------------------------------------------

Game::ElementMap LayoutEncyclopedia::collectOpenedElements() {
    Game::ElementMap opened;
    GameFlow* flow = uiHost().getGameFlow();
    if (flow == nullptr) return opened;
    // Unlocked as the game flow counts it: opened by the player or open from the start. A game that
    // may merely be opened has shown the player nothing yet.
    const std::set<std::string> unlocked = flow->getUnlockedGames();
    for (const std::string& package : flow->getPackageList().getPackageNames()) {
        Game* game = flow->getCurrentGame(package);
        // A package counts only if its game exists and is unlocked; others are skipped without
        // ending the search.
        if (game == nullptr || unlocked.count(package) == 0) continue;
        for (const auto& [name, element] : game->getOpenedElements()) opened.emplace(name, element);
    }
    return opened;
}

AlphabetWidget* LayoutEncyclopedia::findList() {
    auto* left = findTyped<PaneControllerWidget>(this, "left", true);
    // The list sits two levels down: the pane controller "left" holds the pane "search_panel",
    // which holds the list. A missing or differently typed step gives null.
    auto* pane =
        left != nullptr ? dynamic_cast<LayoutAlphabetView*>(left->getWidget("search_panel")) : nullptr;
    return pane != nullptr ? pane->getList() : nullptr;
}

void LayoutEncyclopedia::refresh() {
    Widget::refresh();
    AlphabetWidget* list = findList();
    if (list == nullptr) return;

    list->outerDelegate = this;
    // Noted before the provider is replaced. At the first refresh the list has no provider and
    // must be reloaded to show the opened elements; on later ones the provider is already in place
    // and the reload is skipped.
    const bool hadOwnSource = static_cast<bool>(list->elementProvider);
    list->elementProvider = &LayoutEncyclopedia::collectOpenedElements;
    if (!hadOwnSource) list->reload();

    // An element already chosen survives a refresh, and an empty list leaves the page unfilled.
    if (getCurrentPicture() != nullptr || list->getElementImages().empty()) return;
    auto* chosen = dynamic_cast<BaseElementImage*>(list->getRandomElementImage());
    if (chosen == nullptr) return;
    // The first element gets a separate picture owned by this layout, so the list's picture is not
    // marked as selected. Without a record the picture is made from the name alone.
    ownPicture_ = chosen->getElement() != nullptr ? std::make_unique<ElementImage>(chosen->getElement())
                                                  : std::make_unique<ElementImage>(chosen->getElementName());
    showCurrentElement();
}

void LayoutEncyclopedia::unloadResources() {
    Layout::unloadResources();
    // With both pictures gone, the next refresh() picks a new random element.
    dropCurrentPicture();
}

ElementImage* LayoutEncyclopedia::getCurrentPicture() const {
    // The own picture takes precedence, so it must be dropped before a pick from the list can
    // become current.
    if (ownPicture_ != nullptr) return ownPicture_.get();
    return dynamic_cast<ElementImage*>(listPicture_.get());
}

void LayoutEncyclopedia::dropCurrentPicture() {
    ownPicture_.reset();
    listPicture_ = WidgetRef();
}

// --- the page ------------------------------------------------------------------------------------

void LayoutEncyclopedia::showCurrentElement() {
    if (ElementImage* current = getCurrentPicture()) showElement(current->getElement());
}

JButton* LayoutEncyclopedia::findPageButton(Widget* header, const std::string& name) {
    // The header is searched first, since it is not part of the layout until it is added to the
    // page; after that the entire screen is searched, for layouts that place the button elsewhere.
    if (auto* button = findTyped<JButton>(header, name, true)) return button;
    return findTyped<JButton>(this, name, true);
}

void LayoutEncyclopedia::showElement(const Game::ElementInfo* element) {
    auto* page = findTyped<ScrollView>(this, "element_info", true);
    if (page == nullptr) return;
    // Without a record the page keeps its former content; the warning names the element.
    if (element == nullptr) {
        const ElementImage* current = getCurrentPicture();
        ofLog(OF_LOG_WARNING, "encyclopedia: the element %s has no record; its page is not shown",
              current != nullptr ? current->getElementName().c_str() : "");
        return;
    }
    // The header and the quotes are built anew for each element, so the blocks of the former one
    // go first.
    page->removeAllChildren();
    const bool hideSocial = isConfigFlagOn("social_net_config_hidden");

    Widget* header = makeFromLayout("header", kHeaderLayout);
    if (Widget* holder = header->findChild("group_placeholder", true)) {
        auto* group = new GroupImage(element->group, "group");
        group->setOwned(true);
        group->refresh();
        holder->addChild(group, 100, true);
    }
    if (Widget* holder = header->findChild("element_placeholder", true)) {
        auto* picture = new ElementImage(element, "element");
        picture->setOwned(true);
        holder->addChild(picture, 0, true);
    }
    if (JButton* wiki = findPageButton(header, "wiki")) {
        // Child-safe mode hides the wiki button but not the sharing ones, while the social flag
        // hides them all.
        wiki->setVisible(!isConfigFlagOn("options_kids_safe") && !hideSocial);
        wiki->setDelegate(this);
    }
    if (JButton* facebook = findPageButton(header, "facebook")) {
        facebook->setVisible(!hideSocial);
        facebook->setDelegate(this);
    }
    page->addChild(header, 0, true);

    if (const QuoteTable* quotes = uiHost().getQuoteTable()) {
        for (const Quote& quote : findQuoteList(*quotes, element->name)) {
            Widget* block = makeFromLayout("quote", kQuoteLayout);
            auto* text = findTyped<Label>(block, "quote", false);
            auto* author = findTyped<Label>(block, "author", false);
            if (text != nullptr) {
                text->setText(false, quote.text);
                // The text's height must be final before the author is placed under it.
                text->fitToContent(false);
            }
            if (author != nullptr) {
                author->setText(false, quote.author);
                if (text != nullptr) {
                    const ofRectangle& above = text->getRect();
                    // The author goes below the quote's real end: a text at y 10 with a height of
                    // 40 puts the author at 50 plus kAuthorGap. The x from the layout is kept.
                    author->setPositionXY(author->getRect().x, above.y + above.height + kAuthorGap);
                }
                author->fitToContent(false);
            }
            // The block is fitted last, once both labels have their size and place.
            block->fitToContent(false);
            page->addChild(block, 100, true);
        }
    }

    const std::pair<const char*, bool> shares[] = {
        {"win8", deviceHasSystemShare()},
        {"twitter", deviceHasTwitter()},
        {"googleplus", deviceHasGooglePlus()},
    };
    for (const auto& [name, supported] : shares) {
        if (JButton* button = findPageButton(header, name)) {
            // A button needs both the device's support and social features that are not hidden. A
            // button missing from the layout is skipped.
            button->setVisible(supported && !hideSocial);
            button->setDelegate(this);
        }
    }

    // Refreshed once all blocks are in. The content then returns to its origin, so a new element
    // doesn't open at the former one's scroll position.
    page->refresh();
    page->getContent()->setPositionXY(0.0f, 0.0f);
    // Only a page that scrolls purely sideways moves along x; a page that allows both directions
    // is moved along y.
    if (page->isHorizontal() && !page->isVertical())
        page->setSpeed(kPageSpeed, 0.0f);
    else
        page->setSpeed(0.0f, kPageSpeed);
}

// --- touches and buttons -------------------------------------------------------------------------

void LayoutEncyclopedia::onElementDown(Widget*, const ofPoint&) {}

// Pressing and dragging have no effect here; a pick is made on release.
void LayoutEncyclopedia::onElementDrag(Widget*, const ofPoint&) {}

void LayoutEncyclopedia::onElementUp(Widget* picture, const ofPoint& local) {
    // A release at a negative coordinate, such as (-5, 12), lies outside the picture and changes
    // nothing.
    if (local.x < 0.0f || local.y < 0.0f) return;
    // Once the own picture is gone, getCurrentPicture() returns the formerly picked list picture,
    // which is the one to be deselected.
    ownPicture_.reset();
    if (ElementImage* current = getCurrentPicture()) current->setSelected(false);
    auto* chosen = dynamic_cast<ElementImage*>(picture);
    // Set even when the widget is not an element picture; then nothing is current and the page
    // stays as it was.
    listPicture_ = chosen;
    if (chosen == nullptr) return;
    chosen->setSelected(true);
    showElement(chosen->getElement());
    for (const char* animation : kPageAnimations)
        CommandDispatcher::instance()->send(Command("play", {}, animation));
}

void LayoutEncyclopedia::buttonClicked(JButton* button) {
    ElementImage* current = getCurrentPicture();
    // Without a current element there is nothing to link to or share, so clicks are ignored.
    if (button == nullptr || current == nullptr) return;
    const std::string& name = button->getName();
    if (name == "wiki") {
        // The article's link comes from the texts and goes through the device's opener, which opens
        // only web and mail links.
        std::string link =
            gLocalization != nullptr ? gLocalization->getLink(current->getElementName()) : std::string();
        if (link.empty() || gDevice == nullptr) return;
        gDevice->openLink(link);
        EventDispatcher::instance()->post(event_names::kEventWikipediaClick, nullptr, &link);
        return;
    }
    if (name == "facebook" || name == "twitter" || name == "win8" || name == "googleplus") {
        openShareBox({name});
        return;
    }
    // The toggles inside the share box report here too, since openShareBox() makes this layout
    // their delegate. A click flips the state; nothing is posted until the box is confirmed.
    for (const Toggle& toggle : kToggles) {
        if (name != toggle.button) continue;
        button->setState(button->getState() == kOn ? kOff : kOn);
        return;
    }
}

// --- the share box -------------------------------------------------------------------------------

SocialService* LayoutEncyclopedia::socialService() const {
    // A service set on this layout takes precedence over the running game's.
    if (social_ != nullptr) return social_;
    return uiHost().getSocialService();
}

void LayoutEncyclopedia::openShareBox(const std::vector<std::string>& networks) {
    JMessageBox* box = shareElementBox_.get();
    box->setVisible(true);
    // The box is filled before its toggles are set up. This layout is passed as the delegate, so
    // showing and closing the box come back to onDialogShow() and onDialogResult().
    uiHost().fillMessageBox(box, this, kShareBoxTag, std::string(), "MESSAGEBOX_YES", "MESSAGEBOX_NO");
    SocialService* social = socialService();
    const std::string first = networks.empty() ? std::string() : networks.front();
    for (const Toggle& toggle : kToggles) {
        auto* button = findTyped<JButton>(box, toggle.button, true);
        if (button == nullptr) continue;
        button->setDelegate(this);
        // A toggle starts ON when its network was asked for or the player is logged in to it.
        // Asking for "twitter" while logged in to "facebook" turns both ON and leaves "googleplus"
        // OFF.
        const bool on = first == toggle.network || (social != nullptr && social->isConnected(toggle.network));
        button->setState(on ? kOn : kOff);
    }
}

void LayoutEncyclopedia::onDialogShow(Dialog* dialog, DialogTag) {
    ElementImage* current = getCurrentPicture();
    if (current == nullptr || dialog == nullptr) return;
    showIfFound(dialog, "artifact", false);
    showIfFound(dialog, "element", true);
    if (Widget* holder = dialog->findChild("element_placeholder", true)) {
        // The box gets its own picture, because the current one belongs to this layout or to the
        // list. As on the first page, the name serves when there is no record.
        ElementImage* picture = current->getElement() != nullptr
                                    ? new ElementImage(current->getElement(), "element_template")
                                    : new ElementImage(current->getElementName(), "element_template");
        picture->setOwned(true);
        holder->addChild(picture, 0, true);
        // The picture is added to a box that is already loaded, so it is refreshed here by hand.
        picture->refresh();
    }
    if (auto* message = findTyped<Label>(dialog, "message", true)) message->setText(true, kShareElementText);
    // Toggles for services the device lacks are hidden each time the box is shown.
    showIfFound(dialog, "winshare_button", deviceHasSystemShare());
    showIfFound(dialog, "twitter_button", deviceHasTwitter());
    showIfFound(dialog, "googleplus_button", deviceHasGooglePlus());
}

void LayoutEncyclopedia::onDialogResult(Dialog* dialog, DialogTag) {
    if (getCurrentPicture() == nullptr || dialog == nullptr) return;
    showIfFound(dialog, "artifact", false);
    showIfFound(dialog, "element", true);
    // Emptied on every result, so that the next showing does not stack a second picture on the
    // first.
    if (Widget* holder = dialog->findChild("element_placeholder", true)) holder->removeAllChildren();
    // This text stays in the box only until onDialogShow() replaces it with the element's.
    if (auto* message = findTyped<Label>(dialog, "message", true)) message->setText(true, kShareArtifactText);
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    // Only the left button, filled as "MESSAGEBOX_YES", posts anything.
    if (box != nullptr && box->getResult() == JMessageBox::kLeft) shareCheckedNetworks(box);
}

void LayoutEncyclopedia::shareCheckedNetworks(Widget* box) {
    for (const Toggle& toggle : kToggles) {
        // Networks are served in the order of kToggles. A toggle missing from the box's layout is
        // passed over.
        auto* button = findTyped<JButton>(box, toggle.button, true);
        if (button != nullptr && button->getState() == kOn) shareElementOn(toggle.network);
    }
}

void LayoutEncyclopedia::shareElementOn(const std::string& network) {
    ElementImage* current = getCurrentPicture();
    SocialService* social = socialService();
    if (current == nullptr || social == nullptr) return;
    // The untranslated name identifies the element to the service, while its translation goes into
    // the message.
    const std::string name = current->getElementName();
    // The text key is asked for under the network's name, with kShareMessage as the fallback, so a
    // layout can word the post differently for one network. The translated key is a template that
    // receives the element's translated name.
    const std::string message =
        formatTemplate(localized(getString(*this, network, kShareMessage)), {localized(name)});
    social->shareElement(network, message, name);
}
