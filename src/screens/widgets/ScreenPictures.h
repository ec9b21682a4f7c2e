#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/Game.h"
#include "kit/ofPoint.h"

class JButton;
class Widget;

// Told of the touches on an element picture made for a list; points in the picture's own
// coordinates. A call may delete the picture.
class ElementTouchDelegate {
  public:
    virtual ~ElementTouchDelegate() = default;
    virtual void onElementDown(Widget* picture, const ofPoint& local) = 0;
    virtual void onElementDrag(Widget* picture, const ofPoint& local) = 0;
    virtual void onElementUp(Widget* picture, const ofPoint& local) = 0;
};

// Where the main-game lists and panes get their pictures: the cell sizes of the group and element
// picture keepers, and the makers of the group buttons and element pictures. Each member left empty
// takes its default: the Application's keepers (0 x 0 without them), the group's picture button
// named after the group, and the element's picture named after the element.
struct ScreenPictures {
    std::function<ofPoint()> groupSize;
    std::function<ofPoint()> elementSize;
    // The button of a group, named after the group.
    std::function<std::unique_ptr<JButton>(const std::string& group)> makeGroupButton;
    // The picture of an element (by record when there is one, else by name) whose touches go to
    // owner (none when null), named after the element.
    std::function<std::unique_ptr<Widget>(const Game::ElementInfo* element, const std::string& name,
                                          ElementTouchDelegate* owner)>
        makeElementPicture;

    ofPoint getGroupSize() const;
    ofPoint getElementSize() const;
    std::unique_ptr<JButton> groupButton(const std::string& group) const;
    std::unique_ptr<Widget> elementPicture(const Game::ElementInfo* element, const std::string& name,
                                           ElementTouchDelegate* owner) const;
};

// The process-wide set in use; main thread only.
ScreenPictures& screenPictures();
