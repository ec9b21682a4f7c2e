#pragma once

class JImage;
class Widget;

// What the portrait and the landscape groups screens do alike.

// The appearance events of a groups screen: "e_ui_init", or after a return from the planet
// "e_show_scene" and "e_ui_show", each with {"cmd":"play"}.
void announceGroupsScreen(const void* sender);

// The JImage "badge" of the JButton "log" of the child "toolbar" (anywhere below screen); null
// when any of them is missing.
JImage* findLogBadge(Widget* screen);
