/*
 * Fills the board with one item per object and places each in a cell. A refresh drops the old
 * items, takes the current task and builds a placing from the board's shape and kind; objects
 * added later become items that are parented, refreshed and then positioned through that placing.
 * The map from object to item drives lookup and cleanup. Items on the board are not owned by the
 * widget tree, so the board deletes them itself.
 */
#include "hog/HOGBoardController.h"

#include <algorithm>

#include "hog/HOGGame.h"
#include "hog/HOGGameMng.h"
#include "hog/HOGItemPlacing.h"
#include "hog/HOGObject.h"
#include "hog/HOGTaskItem.h"

HOGBoardController::~HOGBoardController() {
    clearItems();
}

void HOGBoardController::refresh() {
    clearItems();
    Widget::refresh();
    HOGGame* game = HOGGameMng::instance()->getCurrentGame();
    task_ = game != nullptr ? game->getTask() : nullptr;
    createPlacing(getBoardKind());
}

void HOGBoardController::createPlacing(int32_t kind) {
    placing_.reset();
    if (task_ == nullptr) return;
    const ofRectangle& bounds = getBounds();
    // A board taller than wide uses the vertical line for every kind, sized to its maximum and not
    // to the number of targets. A square board goes on to the choice by kind.
    if (bounds.height > bounds.width) {
        auto line = std::make_unique<HOGVerticalLinePlacing>();
        line->setKind(kind);
        line->setUp(*this);
        line->setSize(line->getMaxSize());
        placing_ = std::move(line);
        return;
    }
    HOGScenario* scenario = task_->getScenario();
    // Clamped at 0 because the contours branch casts it to unsigned, where -1 would become a huge
    // count.
    const int32_t count = scenario != nullptr ? std::max(scenario->targetCount(), 0) : 0;
    if (kind == HOGScenario::kWordMode || kind == HOGScenario::kReactionMode) {
        std::unique_ptr<HOGTemplatePlacing> placing;
        if (kind == HOGScenario::kWordMode) {
            placing = std::make_unique<HOGWorldPlacing>();
        } else {
            placing = std::make_unique<HOGReactionPlacing>();
        }
        placing->setKind(kind);
        placing->setUp(*this);
        placing->chooseTemplate(count);
        placing_ = std::move(placing);
    } else if (kind == HOGScenario::kContoursMode) {
        auto placing = std::make_unique<HOGContoursPlacing>();
        placing->setKind(kind);
        placing->setUp(*this);
        placing->setSize(std::min(static_cast<unsigned>(count), placing->getMaxSize()));
        placing_ = std::move(placing);
    }
}

// The bits are tested in a fixed order, so a mode of 6 (2 and 4) makes a silhouette. The new item
// belongs to the caller until placeItem takes it.
HOGTaskItem* HOGBoardController::createTaskItem(HOGItemObject* object, int32_t slot, int32_t mode) {
    if (object == nullptr) return nullptr;
    HOGTaskItem* item = nullptr;
    if ((mode & HOGScenario::kWordMode) != 0) {
        item = new HOGWordItem();
    } else if ((mode & HOGScenario::kContoursMode) != 0) {
        item = new HOGSilhouetteItem();
    } else if ((mode & HOGScenario::kReactionMode) != 0) {
        item = new HOGReactionItem();
    } else {
        return nullptr;
    }
    item->setObject(object);
    item->setSlotIndex(slot);
    return item;
}

void HOGBoardController::addObject(HOGItemObject* object, int32_t slot) {
    if (object == nullptr || task_ == nullptr) return;
    placeItem(object, createTaskItem(object, slot, task_->getMode()));
}

void HOGBoardController::placeItem(HOGItemObject* object, HOGTaskItem* item) {
    if (item == nullptr) return;
    if (object != nullptr) {
        object->setOnBoard(true);
        items_.emplace(object, item);
    }
    item->setOwned(false);
    // The item's properties come from the board, which must be its parent before it refreshes.
    addChild(item, 0, true);
    item->refresh();
    if (object != nullptr && object->isFound()) item->showFound();
    // Comes last because centring uses the item's bounds as they are after the refresh and the
    // found state.
    item->setPosition(getItemPosition(item->getSlotIndex(), item->getBounds()));
}

void HOGBoardController::removeItem(HOGTaskItem* item) {
    if (item == nullptr) return;
    HOGItemObject* object = item->getObject();
    const auto found = items_.find(object);
    // Null is never a key, so a match means object can be used. An item that is not the one mapped
    // to its object leaves the entry and the flag alone.
    if (found != items_.end() && found->second == item) {
        object->setOnBoard(false);
        items_.erase(found);
    }
    // Out of the map, the item is no longer reached by clearItems, so ownership passes to the
    // widget tree for the deferred delete.
    item->setOwned(true);
    item->markForDelete();
}

HOGTaskItem* HOGBoardController::findItem(HOGItemObject* object) const {
    if (object == nullptr) return nullptr;
    const auto found = items_.find(object);
    return found != items_.end() ? found->second : nullptr;
}

ofPoint HOGBoardController::getItemPosition(int32_t slot, const ofRectangle& itemBounds) const {
    if (placing_ == nullptr) return {0.0f, 0.0f, 0.0f};
    const ofPoint cell = placing_->cellOf(slot);
    // The row is clamped because converting a negative float to unsigned is undefined. Rows may
    // differ in their number of columns, so the width is worked out per row.
    const unsigned columns = placing_->columnCount(static_cast<unsigned>(std::max(0.0f, cell.y)));
    const unsigned rows = placing_->rowCount();
    const ofRectangle& bounds = getBounds();
    const float cellWidth = columns > 0 ? bounds.width / static_cast<float>(columns) : bounds.width;
    const float cellHeight = rows > 0 ? bounds.height / static_cast<float>(rows) : bounds.height;
    // On a 600 x 100 board with 3 columns and 1 row, a 100 x 50 item in cell (1, 0) gets x = 200 +
    // 50 = 250 and y = 0 + 25 = 25. An item larger than its cell overhangs equally on both sides.
    return {cell.x * cellWidth + (cellWidth - itemBounds.width) * 0.5f,
            cell.y * cellHeight + (cellHeight - itemBounds.height) * 0.5f, cell.z};
}

void HOGBoardController::clearItems() {
    for (auto& [object, item] : items_) {
        // Detached before the delete, so that the board keeps no pointer to a dead child.
        removeChild(item);
        delete item;
    }
    items_.clear();
}
