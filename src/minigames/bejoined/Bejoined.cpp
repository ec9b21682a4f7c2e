/*
 * Ties the match board to its screen's life cycle, touches and buttons. refresh begins a visit but
 * only marks the board's start as pending; the next update runs init, and until then the board is
 * not drawn. deactivate ends the visit: it gives up the command handler, saves and reports the
 * score. Touch points are converted to the widget's own coordinates before the board gets them.
 */
#include "minigames/bejoined/Bejoined.h"

#include "game/GameFlow.h"
#include "screens/widgets/ReactionLogWidget.h"
#include "ui/UiHost.h"
#include "ui/widgets/WidgetTransform.h"

Bejoined::~Bejoined() {
    // Repeated here for a widget destroyed without deactivate; the dispatcher would otherwise keep
    // a pointer to a dead object.
    CommandDispatcher::instance()->removeHandler(kHandlerName, this);
}

bool Bejoined::handleCommand(const std::string& cmd, const std::vector<std::string>& /*params*/) {
    if (cmd != "help" && cmd != "log" && cmd != "hint" && cmd != "back") return false;
    onHudButton(cmd);
    // Decided after the board has handled the button, so the view follows the state that results.
    showLogView(state == 0);
    return true;
}

void Bejoined::showLogView(bool shown) {
    Widget* screen = getParent();
    Widget* view = screen != nullptr ? screen->findChild(kLogView, true) : nullptr;
    if (view == nullptr) return;
    if (shown && !view->isVisible()) {
        if (auto* log = dynamic_cast<BaseReactionLogWidget*>(view->findChild("log", true))) log->showSince(visitStart_);
        view->setVisible(true);
        // The list is built as it opens.
        view->refresh();
        view->activate();
    }
    view->setVisible(shown);
}

void Bejoined::refresh() {
    Widget::refresh();
    CommandDispatcher::instance()->handlerSlot(kHandlerName) = this;
    if (GameFlow* flow = uiHost().getGameFlow()) flow->switchToGame(kGameName);
    startPending_ = true;
    postStartMiniGames(kGameName);
    visiting_ = true;
    visitStart_ = uiHost().getCurrentTime();
    // A visit starts in play.
    showLogView(false);
}

void Bejoined::activate() {
    Widget::activate();
}

void Bejoined::deactivate() {
    CommandDispatcher::instance()->removeHandler(kHandlerName, this);
    save();
    // The flag keeps a second deactivate from reporting the same visit again.
    if (visiting_) {
        visiting_ = false;
        // A board that has not started has no score of its own to report, so the stored one is
        // used.
        postFinishMiniGames(kGameName, started ? score : Game::getUserDataScore(currentGame()));
    }
    Widget::deactivate();
}

void Bejoined::unloadResources() {
    Widget::unloadResources();
}

void Bejoined::drawSelf() {
    if (!startPending_) LayoutMatchDirect::drawSelf();
}

void Bejoined::update(double& dt) {
    if (startPending_) {
        startPending_ = false;
        init();
    }
    LayoutMatchDirect::update(dt);
}

ofPoint Bejoined::toLocal(const ofPoint& p) {
    return WidgetTransform::transformPoint(WidgetTransform::inverse(getGlobalTransform()), p);
}

bool Bejoined::touchDown(const ofPoint& p) {
    if (Widget::touchDown(p)) return true;
    const ofPoint local = toLocal(p);
    const ofRectangle& b = getBounds();
    // Points exactly on an edge count as inside.
    if (local.x < b.x || local.y < b.y || local.x > b.x + b.width || local.y > b.y + b.height) return false;
    return onTouchDown(static_cast<int32_t>(local.x), static_cast<int32_t>(local.y));
}

void Bejoined::touchMoved(const ofPoint& p) {
    Widget::touchMoved(p);
    const ofPoint local = toLocal(p);
    onTouchMove(static_cast<int32_t>(local.x), static_cast<int32_t>(local.y));
}

void Bejoined::touchUp(const ofPoint& p) {
    Widget::touchUp(p);
    const ofPoint local = toLocal(p);
    onTouchUp(static_cast<int32_t>(local.x), static_cast<int32_t>(local.y));
}
