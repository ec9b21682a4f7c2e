#include "screens/landscape/GroupLandscapeWidgetElements.h"

#include "screens/widgets/ElementImage.h"
#include "screens/widgets/GroupImage.h"

BaseGroupLandscapeWidgetElements::~BaseGroupLandscapeWidgetElements() { clearButtons(); }

void BaseGroupLandscapeWidgetElements::refresh() { Widget::refresh(); }
void BaseGroupLandscapeWidgetElements::unloadResources() { Widget::unloadResources(); }
void BaseGroupLandscapeWidgetElements::update(double& dt) { Widget::update(dt); }
void BaseGroupLandscapeWidgetElements::buttonClicked(JButton*) {}
void BaseGroupLandscapeWidgetElements::setGroup(const std::string& group) { wantedGroup_.name = group; }
ofRectangle BaseGroupLandscapeWidgetElements::placeholderRect() { return {}; }
void BaseGroupLandscapeWidgetElements::openGroup(const std::string&, const double&) {}
void BaseGroupLandscapeWidgetElements::closeGroup(const std::string&, const double&) {}
void BaseGroupLandscapeWidgetElements::revealElement(const std::string&, const double&, const double&) {}
BaseElementImage* BaseGroupLandscapeWidgetElements::findElementButton(const std::string&) { return nullptr; }
void BaseGroupLandscapeWidgetElements::clearButtons() {}
void BaseGroupLandscapeWidgetElements::updateSketch() {}
JImage* BaseGroupLandscapeWidgetElements::findSketch() { return nullptr; }
void BaseGroupLandscapeWidgetElements::reloadElements() {}

bool paneElementLess(const Game::ElementInfo*, const Game::ElementInfo*) { return false; }

void GroupLandscapeWidgetElements::updateLayout() { Widget::updateLayout(); }
ElementImage* GroupLandscapeWidgetElements::findElementUnder(Widget*, float* share) {
    if (share != nullptr) *share = 0.0f;
    return nullptr;
}
