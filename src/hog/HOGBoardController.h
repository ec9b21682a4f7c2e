#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "hog/HOGItemPlacing.h"
#include "ui/widgets/Widget.h"

class HOGItemObject;
class HOGTask;
class HOGTaskItem;

// The strip that shows what is left to find: one item per target of the current task, each in the
// cell its placing gives. The three kinds differ in the items they make.
class HOGBoardController : public Widget {
  public:
    using ItemMap = std::map<HOGItemObject*, HOGTaskItem*>;

    ~HOGBoardController() override;

    // Drops the items, then takes the current game's task and a new placing.
    void refresh() override;
    // 1 words, 2 silhouettes, 4 reactions.
    virtual int32_t getBoardKind() const = 0;

    void createPlacing(int32_t kind);
    // The first of the bits 1, 2, 4 set in mode decides the kind; null for none or a null object.
    HOGTaskItem* createTaskItem(HOGItemObject* object, int32_t slot, int32_t mode);
    void addObject(HOGItemObject* object, int32_t slot);
    void placeItem(HOGItemObject* object, HOGTaskItem* item);
    // Takes the item off the board; it is deleted at the board's next update.
    void removeItem(HOGTaskItem* item);
    HOGTaskItem* findItem(HOGItemObject* object) const;
    // The item's corner that centres it in the slot's cell.
    ofPoint getItemPosition(int32_t slot, const ofRectangle& itemBounds) const;
    void clearItems();

    HOGItemPlacing* getPlacing() const { return placing_.get(); }
    HOGTask* getTask() const { return task_; }
    void setTask(HOGTask* task) { task_ = task; }
    const ItemMap& getItems() const { return items_; }

  private:
    std::unique_ptr<HOGItemPlacing> placing_;
    HOGTask* task_ = nullptr;
    ItemMap items_;
};

class HOGWorldBoard : public HOGBoardController {
  public:
    int32_t getBoardKind() const override { return 1; }
};

class HOGContoursBoard : public HOGBoardController {
  public:
    int32_t getBoardKind() const override { return 2; }
};

class HOGReactionBoard : public HOGBoardController {
  public:
    int32_t getBoardKind() const override { return 4; }
};
