/*
 * Forwards the game flow's calls to the owned manager, which gets its services at construction;
 * stop also empties the records, so changes must be saved before it.
 */
#include "game/OpenedElementsRecords.h"

OpenedElementsRecords::OpenedElementsRecords(const ProgressServices& services) {
    manager_.setServices(services);
}

void OpenedElementsRecords::start() {
    manager_.start();
}

void OpenedElementsRecords::stop() {
    manager_.stop();
    manager_.clearAll();
}

bool OpenedElementsRecords::save() {
    return manager_.save();
}

void OpenedElementsRecords::applyAdultFilter() {
    manager_.refreshVisible();
}

bool OpenedElementsRecords::registerElement(Game* game, const Game::ElementInfo* element) {
    return manager_.registerElement(game, element);
}
