/*
 * Keeps one tab selected at a time: refresh gathers the direct button children and taps the first,
 * and each click comes back through buttonClicked, which restyles the whole row.
 */
#include "ui/widgets/TabWidget.h"

void TabWidget::refresh() {
    Widget::refresh();
    tabs_.clear();
    for (Widget* child : getChildren()) {
        auto* button = dynamic_cast<JButton*>(child);
        if (button == nullptr) continue;
        // Set before the tap below, since the click is reported through this delegate.
        button->setDelegate(this);
        tabs_.emplace_back(button);
    }
    if (tabs_.empty()) return;
    // A tap at the first tab's centre, in this widget's coordinates, runs its whole click.
    Widget* first = tabs_.front().get();
    const ofRectangle& r = first->getRect();
    const ofPoint centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    first->touchDown(centre);
    first->touchUp(centre);
}

void TabWidget::buttonClicked(JButton* button) {
    if (button == nullptr) return;
    for (JButton* tab : getTabs()) {
        const bool selected = tab == button;
        tab->setEnabled(!selected);
        tab->setState(selected ? kStateSelected : "");
    }
}

std::vector<JButton*> TabWidget::getTabs() const {
    std::vector<JButton*> live;
    // The downcast holds because refresh puts nothing but JButton children in the list.
    for (const WidgetRef& tab : tabs_)
        if (Widget* widget = tab.get()) live.push_back(static_cast<JButton*>(widget));
    return live;
}
