/*
 * Builds the widget tree of a scene from the layers of a game. setup loads the game, makes sure
 * its task runs and saves, then adds the layers of the targets, decorations and plain objects, and
 * last the scenery. A layer that already has a parent is skipped, so the first list to reach it
 * places it. The layers are borrowed, which is why the destructor detaches them.
 */
#include "hog/HOGLevel.h"

#include <cstdlib>

#include "hog/HOGGame.h"
#include "hog/HOGGameMng.h"
#include "hog/HOGLayer.h"
#include "hog/HOGObject.h"

namespace {

int zOrderOf(const HOGLayer* layer) {
    const auto& bag = layer->getProperties();
    const auto found = bag.find("zOrder");
    return found != bag.end() ? std::atoi(found->second.c_str()) : 0;
}

template <class T>
std::vector<HOGObject*> asObjects(const std::vector<T*>& items) {
    return std::vector<HOGObject*>(items.begin(), items.end());
}

}  // namespace

HOGLevel::~HOGLevel() {
    // The event bus may be gone before the last widgets are destroyed, so its flag is checked
    // first.
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
    // The game owns the layers: they only leave the level.
    const std::vector<Widget*> children = getChildren();
    // The loop runs over a copy, so removing children cannot disturb it.
    for (Widget* child : children) {
        if (dynamic_cast<HOGLayer*>(child) != nullptr) removeChild(child);
    }
}

void HOGLevel::deactivate() {
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
    if (game_ != nullptr) game_->save();
    Widget::deactivate();
}

void HOGLevel::setup() {
    HOGGameMng* manager = HOGGameMng::instance();
    setup(manager->getCurrentGame());
}

void HOGLevel::setup(HOGGame* game) {
    game_ = game;
    if (game_ == nullptr) return;
    game_->load();
    game_->setVisitedCount(game_->getVisitedCount() + 1);
    HOGTask* task = game_->getTask();
    // A task that is active after loading goes on; only an idle one is started.
    if (!task->isActive()) task->start();
    // Saved with the hunt running: a restart, after a kill too, goes on with the same targets.
    game_->save();
    addObjects(asObjects(task->getTargets()));
    addObjects(asObjects(task->getDecorations()));
    for (const auto& [name, object] : game_->getPlainObjects()) {
        addObjectLayers(object);
        objects_.push_back(object);
    }
    for (HOGLayer* layer : game_->getLayers()) {
        if (layer->getParent() != nullptr) continue;
        HOGObject* linked = layer->getLinkedObject();
        // Layers of tappable objects still without a parent here are left out, so a found object
        // does not come back as scenery.
        if (linked == nullptr || !linked->hasClicker()) addChild(layer, zOrderOf(layer), true);
    }
}

void HOGLevel::addObjects(const std::vector<HOGObject*>& objects) {
    for (HOGObject* object : objects) {
        if (object == nullptr) continue;
        objects_.push_back(object);
        addObjectLayers(object);
    }
}

void HOGLevel::addObjectLayers(HOGObject* object) {
    if (dynamic_cast<HOGItemObject*>(object) == nullptr) return;
    // A found object keeps its layers out of the scene unless it names a fly file.
    if (object->isFound() && object->getFlyFile().empty()) return;
    for (HOGLayer* layer : object->getLayers()) {
        if (layer->getParent() != nullptr) continue;
        layer->restorePosition();
        addChild(layer, zOrderOf(layer), true);
    }
}
