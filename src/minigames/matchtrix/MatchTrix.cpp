/*
 * Connects the falling-blocks game to the widget life cycle, the command dispatcher and touch
 * input. Showing the widget fetches the effect images, switches the flow to this game and
 * registers for commands. Hiding it unregisters, then saves and closes the game, and unloading
 * releases the images and posts the final score. Touch points are converted to the widget's own
 * coordinates before the game logic receives them.
 */
#include "minigames/matchtrix/MatchTrix.h"

#include "game/GameFlow.h"
#include "graphics/ImageManager.h"
#include "ui/UiHost.h"
#include "ui/widgets/WidgetTransform.h"

namespace {

constexpr const char* kEffectImages[] = {"minigames/smoke01.png", "minigames/smoke02.png", "minigames/fall_trace.png"};

}  // namespace

MatchTrix::~MatchTrix() {
    // The dispatcher's slot holds this raw pointer, so it must be cleared even if deactivate() was
    // not called.
    CommandDispatcher::instance()->removeHandler(kHandlerName, this);
}

bool MatchTrix::handleCommand(const std::string& cmd, const std::vector<std::string>& /*params*/) {
    if (cmd == "swap" && !tutorial.showing) swapWithNext();
    return false;
}

void MatchTrix::refresh() {
    Widget::refresh();
    smokeImages.clear();
    fallTraceImage = nullptr;
    if (ImageManager* images = uiHost().getImageManager()) {
        for (const char* name : {kEffectImages[0], kEffectImages[1]})
            if (ScalingImage* image = images->getImage(name)) smokeImages.push_back(image);
        fallTraceImage = images->getImage(kEffectImages[2]);
    }
    // The switch has to precede the pending start, because startSession() builds its element data
    // from the flow's current game.
    if (GameFlow* flow = uiHost().getGameFlow()) flow->switchToGame(kGameName);
    startPending = true;
    CommandDispatcher::instance()->handlerSlot(kHandlerName) = this;
    postStartMiniGames(kGameName);
}

void MatchTrix::deactivate() {
    CommandDispatcher::instance()->removeHandler(kHandlerName, this);
    saveAndClose();
    Widget::deactivate();
}

void MatchTrix::unloadResources() {
    // The borrowed pointers are dropped before the images behind them are released.
    smokeImages.clear();
    fallTraceImage = nullptr;
    if (ImageManager* images = uiHost().getImageManager())
        for (const char* name : kEffectImages) images->releaseImage(name);
    postFinishMiniGames(kGameName, Game::getUserDataScore(currentGame()));
    Widget::unloadResources();
}

ofPoint MatchTrix::toLocal(const ofPoint& p) {
    return WidgetTransform::transformPoint(WidgetTransform::inverse(getGlobalTransform()), p);
}

bool MatchTrix::touchDown(const ofPoint& p) {
    if (Widget::touchDown(p)) return true;
    const ofPoint local = toLocal(p);
    const ofRectangle& b = getBounds();
    // Points exactly on an edge count as inside.
    if (local.x < b.x || local.y < b.y || local.x > b.x + b.width || local.y > b.y + b.height) return false;
    return press(static_cast<int32_t>(local.x), static_cast<int32_t>(local.y));
}

void MatchTrix::touchMoved(const ofPoint& p) {
    Widget::touchMoved(p);
    const ofPoint local = toLocal(p);
    moveTouch(static_cast<int32_t>(local.x), static_cast<int32_t>(local.y));
}

void MatchTrix::touchUp(const ofPoint& p) {
    Widget::touchUp(p);
    const ofPoint local = toLocal(p);
    release(static_cast<int32_t>(local.x), static_cast<int32_t>(local.y));
}
