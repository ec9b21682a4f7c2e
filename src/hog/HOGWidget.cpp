#include "hog/HOGWidget.h"

#include "hog/HOGLevel.h"

hogWidget::~hogWidget() {
    // The level leaves without saving: the screen was left, and saved, before.
    if (level_ != nullptr) {
        removeChild(level_);
        delete level_;
        level_ = nullptr;
    }
}

void hogWidget::dropLevel() {
    if (level_ == nullptr) return;
    HOGLevel* level = level_;
    level_ = nullptr;
    // Leaving the tree deactivates the level, which saves the game.
    if (level->isActive()) level->deactivate();
    removeChild(level);
    delete level;
}

void hogWidget::refresh() {
    dropLevel();
    level_ = new HOGLevel();
    level_->setup();
    level_->setOwned(false);
    addChild(level_, 0, true);
    Widget::refresh();
}

void hogWidget::deactivate() {
    Widget::deactivate();
    dropLevel();
}
