#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ofPoint.h"
#include "screens/widgets/ElementImage.h"
#include "screens/widgets/GroupImage.h"

// One opened group at a screen edge of the portrait groups screen: the group's picture and its
// opened elements in the order they are laid out. Its pictures are no children of any widget.
class GroupPane {
  public:
    struct Entry {
        std::string name;
        std::unique_ptr<ElementImage> image;
    };

    GroupPane() = default;
    GroupPane(const GroupPane& other) { copyFrom(other); }
    GroupPane& operator=(const GroupPane& other) {
        if (this != &other) copyFrom(other);
        return *this;
    }
    ~GroupPane() { clearElements(); }

    void clearElements() { elements.clear(); }
    // No group, no elements.
    void clear();
    void refresh();
    void unloadResources();

    const std::string& group() const { return header.getGroup(); }
    bool hasGroup() const { return !header.getGroup().empty(); }
    // Null beyond the end.
    ElementImage* elementImageAt(int index) const;
    // Empty beyond the end.
    std::string elementNameAt(int index) const;
    ElementImage* elementImageByName(const std::string& name) const;
    // -1 when absent.
    int indexOfElement(const std::string& name) const;
    // The first picture whose rectangle strictly holds the point; -1 when none.
    int elementIndexAt(const ofPoint& p) const;
    // The header's rectangle, edges included.
    bool isHeaderHit(const ofPoint& p) const;

    GroupImage header;
    std::vector<Entry> elements;

  private:
    void copyFrom(const GroupPane& other);
};
