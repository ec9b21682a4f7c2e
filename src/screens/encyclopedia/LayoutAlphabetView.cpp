#include "screens/encyclopedia/LayoutAlphabetView.h"

#include "foundation/CommandDispatcher.h"
#include "foundation/Localization.h"
#include "foundation/SimpleMessageQueue.h"
#include "screens/widgets/AlphabetWidget.h"
#include "screens/widgets/ScreenPictures.h"
#include "ui/UiHost.h"

void LayoutAlphabetView::refresh() {
    Widget::refresh();
    Layout* screen = uiHost().getCurrentLayout();
    if (screen == nullptr) return;
    auto* game = dynamic_cast<ElementTouchDelegate*>(screen->findChild("game", true));
    AlphabetWidget* list = getList();
    Widget* index = findChild("index", false);
    if (list == nullptr) return;

    if (game != nullptr) list->outerDelegate = game;
    if (index == nullptr) return;
    if (gLocalization != nullptr && !gLocalization->hasAlphabetIndex()) {
        index->setVisible(false);
        return;
    }
    list->setIndexWidget(index);
}

AlphabetWidget* LayoutAlphabetView::getList() {
    return dynamic_cast<AlphabetWidget*>(findChild("search", false));
}

bool LayoutAlphabetViewPortrait::handleCommand(const std::string& cmd, const std::vector<std::string>& params) {
    if (cmd != kSelectCommand) return false;
    if (!params.empty()) uiHost().getMessageBoard().addMessage(message_names::kSelectElement, params.front());
    CommandDispatcher::instance()->send(Command("layout", {"back"}, std::string()));
    return true;
}
