/*
 * Connects the alphabet list with whatever screen it sits on. In landscape, refresh() finds the
 * current screen's game widget and installs gameTouches_ as the list's delegate, which passes
 * touches on to that game after checking both classes. In portrait there is no game to drag into,
 * so a pick travels as a message on the board and the screen goes back.
 */
#include "screens/encyclopedia/LayoutAlphabetView.h"

#include "foundation/CommandDispatcher.h"
#include "foundation/Localization.h"
#include "foundation/SimpleMessageQueue.h"
#include "screens/landscape/GroupLandscapeGameWidget.h"
#include "screens/widgets/AlphabetWidget.h"
#include "screens/widgets/ScreenPictures.h"
#include "ui/UiHost.h"

void LayoutAlphabetView::refresh() {
    Widget::refresh();
    Layout* screen = uiHost().getCurrentLayout();
    if (screen == nullptr) return;
    auto* game = dynamic_cast<BaseGroupLandscapeGameWidget*>(screen->findChild("game", true));
    AlphabetWidget* list = getList();
    Widget* index = findChild("index", false);
    if (list == nullptr) return;

    if (game != nullptr) {
        gameTouches_.game = game;
        // The list gets a pointer to a member of this pane, so the pane must outlive the list's
        // use of it.
        list->outerDelegate = &gameTouches_;
        list->setDragsPictures(true);
    }
    if (index == nullptr) return;
    // With no localization set up the index is attached, not hidden.
    if (gLocalization != nullptr && !gLocalization->hasAlphabetIndex()) {
        index->setVisible(false);
        return;
    }
    list->setIndexWidget(index);
}

AlphabetWidget* LayoutAlphabetView::getList() {
    return dynamic_cast<AlphabetWidget*>(findChild("search", false));
}

BaseGroupLandscapeGameWidget* LayoutAlphabetView::getGame() const {
    return dynamic_cast<BaseGroupLandscapeGameWidget*>(gameTouches_.game.get());
}

void LayoutAlphabetView::GameTouches::onElementDown(Widget* picture, const ofPoint& local) {
    auto* target = dynamic_cast<BaseGroupLandscapeGameWidget*>(game.get());
    // The list reports plain widgets. A touch is dropped when the picture is not an element
    // picture or the game is gone.
    auto* element = dynamic_cast<BaseElementImage*>(picture);
    if (target != nullptr && element != nullptr) target->onElementDown(element, local);
}

void LayoutAlphabetView::GameTouches::onElementDrag(Widget* picture, const ofPoint& local) {
    auto* target = dynamic_cast<BaseGroupLandscapeGameWidget*>(game.get());
    auto* element = dynamic_cast<BaseElementImage*>(picture);
    if (target != nullptr && element != nullptr) target->onElementDrag(element, local);
}

void LayoutAlphabetView::GameTouches::onElementUp(Widget* picture, const ofPoint& local) {
    auto* target = dynamic_cast<BaseGroupLandscapeGameWidget*>(game.get());
    auto* element = dynamic_cast<BaseElementImage*>(picture);
    if (target != nullptr && element != nullptr) target->onElementUp(element, local);
}

bool LayoutAlphabetViewPortrait::handleCommand(const std::string& cmd,
                                               const std::vector<std::string>& params) {
    // Other commands are answered with false without asking the base Layout.
    if (cmd != kSelectCommand) return false;
    // The name is put on the board before the way back is started, so it is already waiting for
    // the next screen. Without a parameter the screen still goes back.
    if (!params.empty()) uiHost().getMessageBoard().addMessage(message_names::kSelectElement, params.front());
    CommandDispatcher::instance()->send(Command("layout", {"back"}, std::string()));
    return true;
}
