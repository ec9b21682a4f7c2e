#include "ui/widgets/CentredRow.h"

#include <string>

#include "ui/widgets/Widget.h"

namespace {

// Where the file placed the widget: remembered on it at the first call.
constexpr char kPlacedX[] = "row_placed_x";

float placedX(Widget& widget) {
    if (!widget.hasProperty(kPlacedX)) widget.setProperty(kPlacedX, std::to_string(widget.getRect().x));
    return std::stof(widget.getProperty(kPlacedX));
}

// Shown as far as the row goes: the widget and its parent (a container of its own in the row).
bool isShown(const Widget& widget) {
    return widget.isVisible() && (widget.getParent() == nullptr || widget.getParent()->isVisible());
}

}  // namespace

void centreVisibleRow(const std::vector<Widget*>& row) {
    std::vector<Widget*> all;
    for (Widget* widget : row)
        if (widget != nullptr) all.push_back(widget);
    if (all.empty()) return;
    std::vector<float> placed;
    for (Widget* widget : all) placed.push_back(placedX(*widget));
    const float left = placed.front();
    const float right = placed.back() + all.back()->getRect().width;
    const float middle = (left + right) / 2;
    // The gap the file leaves between neighbours (the first pair's).
    const float gap = all.size() > 1 ? placed[1] - (placed[0] + all[0]->getRect().width) : 0.0f;
    float width = 0;
    int shown = 0;
    for (Widget* widget : all) {
        if (!isShown(*widget)) continue;
        width += widget->getRect().width;
        ++shown;
    }
    if (shown == 0) return;
    width += gap * static_cast<float>(shown - 1);
    float x = middle - width / 2;
    for (Widget* widget : all) {
        if (!isShown(*widget)) continue;
        widget->setPositionXY(x, widget->getRect().y);
        x += widget->getRect().width + gap;
    }
}
