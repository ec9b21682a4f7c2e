#pragma once

#include <string>

class JImage;
class Widget;

// What the portrait and the landscape groups screens do alike.

// The appearance events of a groups screen: "e_ui_init", or after a return from the planet
// "e_show_scene" and "e_ui_show", each with {"cmd":"play"}.
void announceGroupsScreen(const void* sender);

// Adds the invisible widget registered as "ActionNotification" (the shop's sale boxes) to the
// screen unless the screen's tree holds one already; nothing when no such class is registered.
void addActionNotification(Widget* screen);

// The JImage "badge" of the JButton "log" of the child "toolbar" (anywhere below screen); null
// when any of them is missing.
JImage* findLogBadge(Widget* screen);

// The picture on a groups screen's log badge: the one for the count of new notifications, taken
// from the image manager while it shows and given back when it changes or the screen goes.
class LogBadge {
  public:
    // The picture for a count of new notifications; empty for none.
    static std::string imageFor(unsigned count);

    // Shows the picture (none for an empty name) on the screen's badge and marks the screen for
    // layout; nothing when that picture shows already or the screen has no badge.
    void show(Widget* screen, const std::string& image);
    // Gives the picture shown back and empties the badge, so that the next show sets it anew.
    void reset(Widget* screen);

    const std::string& image() const { return image_; }

  private:
    std::string image_;
};
