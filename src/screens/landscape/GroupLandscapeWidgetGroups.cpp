#include "screens/landscape/GroupLandscapeWidgetGroups.h"

#include "screens/widgets/GroupImage.h"

GroupLandscapeWidgetGroups::GroupLandscapeWidgetGroups() { layoutTemplate_.setXml(kTemplateFile); }
GroupLandscapeWidgetGroups::~GroupLandscapeWidgetGroups() = default;
void GroupLandscapeWidgetGroups::refresh() { Widget::refresh(); }
void GroupLandscapeWidgetGroups::update(double& dt) { Widget::update(dt); }
void GroupLandscapeWidgetGroups::updateLayout() { Widget::updateLayout(); }
void GroupLandscapeWidgetGroups::unloadResources() { Widget::unloadResources(); }
void GroupLandscapeWidgetGroups::buttonClicked(JButton*) {}
bool GroupLandscapeWidgetGroups::onEvent(Event*) { return false; }
void GroupLandscapeWidgetGroups::collectGroups() {}
void GroupLandscapeWidgetGroups::openGroup(const std::string&, const ofRectangle&, const double&, const double&) {}
void GroupLandscapeWidgetGroups::closeGroup(const std::string&, const ofRectangle&, const double&) {}
GroupImage* GroupLandscapeWidgetGroups::buttonOf(const std::string&) const { return nullptr; }
void GroupLandscapeWidgetGroups::rebuildButtons() {}
void GroupLandscapeWidgetGroups::deleteButtons() {}
bool GroupLandscapeWidgetGroups::cellRect(std::size_t, ofRectangle&) { return false; }
