/*
 * Lets the game flow use the manager through the FlowOpenedElements interface; the reference from
 * manager() is to the same object and lasts only as long as this wrapper.
 */
#pragma once

#include "game/GameFlowServices.h"
#include "game/OpenedElementsManager.h"

// The game flow's opened-element records: an OpenedElementsManager, owned.
class OpenedElementsRecords : public FlowOpenedElements {
  public:
    explicit OpenedElementsRecords(const ProgressServices& services = {});

    void start() override;
    void stop() override;
    bool save() override;
    void applyAdultFilter() override;
    bool registerElement(Game* game, const Game::ElementInfo* element) override;

    OpenedElementsManager& manager() { return manager_; }

  private:
    OpenedElementsManager manager_;
};
