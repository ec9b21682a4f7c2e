#pragma once

#include <vector>

class Widget;

// Keeps a row of widgets centred when some of them are hidden. The row is given left to right as
// its layout file places it (the widgets may have different parents at the same offset); the
// visible ones (a widget whose parent is hidden counts as hidden) close up, with the gaps the file leaves between them, around the middle of the row
// as the file lays it out. The places of the file are remembered on the widgets at the first call,
// so calling again after other widgets were shown or hidden lays the row out anew.
void centreVisibleRow(const std::vector<Widget*>& row);
