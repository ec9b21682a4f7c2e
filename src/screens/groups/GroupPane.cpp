/*
 * Keeps one group's header picture and its row of element pictures, and answers lookups and hit
 * tests on them. The lookups work by index: a name or a point is first turned into a position in
 * elements, and -1 or a position past the end gives null or an empty name. Copying builds new
 * pictures, since each Entry owns its own.
 */
#include "screens/groups/GroupPane.h"

void GroupPane::clear() {
    header.setGroup("");
    clearElements();
}

void GroupPane::refresh() {
    header.refresh();
    for (Entry& entry : elements) entry.image->refresh();
}

void GroupPane::unloadResources() {
    header.unloadResources();
    for (Entry& entry : elements) entry.image->unloadResources();
}

ElementImage* GroupPane::elementImageAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= elements.size()) return nullptr;
    return elements[static_cast<size_t>(index)].image.get();
}

std::string GroupPane::elementNameAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= elements.size()) return {};
    return elements[static_cast<size_t>(index)].name;
}

ElementImage* GroupPane::elementImageByName(const std::string& name) const {
    return elementImageAt(indexOfElement(name));
}

int GroupPane::indexOfElement(const std::string& name) const {
    for (size_t i = 0; i < elements.size(); ++i) {
        // With duplicate names the lowest index wins.
        if (elements[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int GroupPane::elementIndexAt(const ofPoint& p) const {
    for (size_t i = 0; i < elements.size(); ++i) {
        const ofRectangle& r = elements[i].image->getRect();
        // Edges don't count: with x 10 and width 50, 10 and 60 miss while 11 hits.
        if (p.x > r.x && p.y > r.y && p.x < r.x + r.width && p.y < r.y + r.height) return static_cast<int>(i);
    }
    return -1;
}

bool GroupPane::isHeaderHit(const ofPoint& p) const {
    const ofRectangle& r = header.getRect();
    return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.width && p.y <= r.y + r.height;
}

void GroupPane::copyFrom(const GroupPane& other) {
    // GroupImage::copyFrom() takes a pointer to non-const, hence the cast.
    header.copyFrom(const_cast<GroupImage*>(&other.header));
    header.setScale(other.header.getTransform().getScale().x);
    elements.clear();
    for (const Entry& entry : other.elements) {
        const ElementImage& source = *entry.image;
        // A picture without an element record is rebuilt from the entry's name alone.
        auto copy = source.getElement() != nullptr ? std::make_unique<ElementImage>(source.getElement())
                                                   : std::make_unique<ElementImage>(entry.name);
        copy->setRect(source.getRect());
        copy->setAlpha(source.getAlpha());
        copy->setRotation(source.getTransform().getRotation());
        copy->setScale(source.getTransform().getScale().x);
        // Refreshed last, once rectangle, alpha, rotation and scale are set.
        copy->refresh();
        elements.push_back({entry.name, std::move(copy)});
    }
}
