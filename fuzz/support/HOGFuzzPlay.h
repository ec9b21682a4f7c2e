#pragma once

// Plays a read game as the scene would: loads, starts a hunt, finds its targets, taps the level at a
// few points, ends the hunt and saves.
#include "hog/HOGGame.h"
#include "hog/HOGLayer.h"
#include "hog/HOGLevel.h"
#include "hog/HOGObject.h"

inline void playFuzzGame(HOGGame* game) {
    if (game == nullptr) return;
    game->load();
    game->tryUnlock();
    game->markNew();
    game->resetNew();
    HOGTask* task = game->getTask();
    for (int hunt = 0; hunt < 3; ++hunt) {
        {
            HOGLevel level;
            level.setBounds(ofRectangle(-100000, -100000, 200000, 200000));
            level.setup(game);
            for (float x : {-5.0f, 0.0f, 3.0f, 7.5f, 100.0f}) level.touchDown(ofPoint(x, x / 2, 0));
            level.deactivate();
        }
        const std::vector<HOGItemObject*> targets = task->getTargets();
        for (HOGItemObject* target : targets) task->markFound(target);
        task->allFound();
        task->complete();
    }
    game->getCurrentScenario();
    game->save();
}
