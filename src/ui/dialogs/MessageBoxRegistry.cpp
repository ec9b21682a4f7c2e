/*
 * Keeps boxes in two maps by layout name, idle and in use, and moves a box between them on getBox
 * and release; a set that becomes empty is removed with its name.
 */
#include "ui/dialogs/MessageBoxRegistry.h"

#include "ui/dialogs/JMessageBox.h"

MessageBoxRegistry::~MessageBoxRegistry() {
    clear();
    for (auto& [name, boxes] : inUse_) {
        for (JMessageBox* box : boxes) delete box;
    }
}

JMessageBox* MessageBoxRegistry::getBox(const std::string& layoutFile) {
    JMessageBox* box = nullptr;
    const auto idle = idle_.find(layoutFile);
    if (idle != idle_.end() && !idle->second.empty()) {
        box = *idle->second.begin();
        idle->second.erase(idle->second.begin());
        if (idle->second.empty()) idle_.erase(idle);
    } else {
        box = new JMessageBox(layoutFile);
        box->setRegistry(this);
    }
    inUse_[layoutFile].insert(box);
    return box;
}

void MessageBoxRegistry::release(JMessageBox* box) {
    if (box == nullptr) return;
    const auto used = inUse_.find(box->getLayoutFile());
    // A second release of the same box erases nothing and stops here.
    if (used == inUse_.end() || used->second.erase(box) == 0) return;
    if (used->second.empty()) inUse_.erase(used);
    idle_[box->getLayoutFile()].insert(box);
}

void MessageBoxRegistry::clear() {
    Boxes idle;
    // Swapping first leaves idle_ empty before the first delete, so the map being walked is a
    // local one.
    idle.swap(idle_);
    for (auto& [name, boxes] : idle) {
        for (JMessageBox* box : boxes) delete box;
    }
}
