#pragma once

#include <string>

class BaseGroupLandscapeWidgetElements;
class GroupLandscapeWidgetGroups;

// The game field that owns a side's groups pane and elements pane: told when a closed group's
// icon or an open group's picture is clicked. The owner is also the delegate of the element
// pictures the elements pane makes, when it is an ElementImageDelegate as well.
class LandscapePaneOwner {
  public:
    virtual ~LandscapePaneOwner() = default;
    // A group icon of the groups pane was clicked.
    virtual void openGroupFromList(GroupLandscapeWidgetGroups* groups, const std::string& group,
                                   bool instant) = 0;
    // The group picture of the elements pane was clicked.
    virtual void closeGroup(BaseGroupLandscapeWidgetElements* elements, const std::string& group,
                            bool instant) = 0;
};
