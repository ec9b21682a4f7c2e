/*
 * Forwards the widgets' questions to the current game flow, which is fetched anew on each call,
 * and checks each pointer on the way: without a flow or a game the caller gets its fallback, no
 * reset or a count of 0.
 */
#include "screens/GameUiHost.h"

#include "foundation/StringStringProperty.h"
#include "game/Game.h"
#include "game/GameFlow.h"

std::string GameUiHost::getCurrentGameString(const std::string& key, const std::string& fallback) const {
    GameFlow* flow = getGameFlow();
    Game* game = flow != nullptr ? flow->currentGame() : nullptr;
    return game != nullptr ? getString(*game, key, fallback) : fallback;
}

void GameUiHost::resetCurrentGame(const std::string& name) {
    if (GameFlow* flow = getGameFlow()) flow->resetCurrentGame(name);
}

uint32_t GameUiHost::countMainOpenedElements() const {
    GameFlow* flow = getGameFlow();
    return flow != nullptr ? flow->getProgressSummary().mainOpened : 0;
}
