#pragma once

#include <string>

class Application;
class Widget;

// A text picture of what the program shows, for tests that drive the real program from outside:
// the line "screen NAME" (the navigation's current screen), then one line per visible widget of the
// current screen and of the open dialogs, depth first, indented two spaces for each level below
// its root (the screen or the dialog):
//   KIND NAME X Y W H [WHAT]
// with the rectangle in design coordinates and KIND one of "element" (WHAT: the element; an element
// a hint points at is listed again as "marked"),
// "group" (WHAT: the group), "button", "dialog" (an open dialog's root) or "widget". Of a
// ScrollView's children only those it draws are listed: one cut by its edge with the part inside
// and without its own children; after a ScrollView's children, "cue NAME X Y W H" while its arrow
// says there is more. A label's line
// holds the width and height of its wrapped text (design units) before what it shows:
//   label NAME X Y W H TEXT_W TEXT_H WHAT The portrait groups screen adds the group icons, pane headers ("group") and pane
// pictures ("element") it draws itself.
std::string describeScreen(Application& app);
// The lines of one widget and its visible subtree.
void describeWidget(Widget* widget, std::string& out, const char* rootKind = nullptr);
// Writes the description to path through a temporary file and a rename, so a reader never sees
// half of it; false when it could not be written.
bool writeScreenState(Application& app, const std::string& path, bool splash = false);
// The same for the running Application; while the splash shows, only "screen (splash)".
// False when there is no Application.
bool writeScreenState(const std::string& path, bool splash);
