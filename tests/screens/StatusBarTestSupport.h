#pragma once

// A host for the status-bar widgets: the picture host with a game flow, the shop's goods, the
// running offers and the element pictures the test sets; widgets made from XML by their names.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <map>
#include <memory>
#include <string>

#include "PicturesTestSupport.h"
#include "foundation/ObjectFactory.h"
#include "game/FlowFixtures.h"
#include "screens/pictures/ElementImagesManager2.h"
#include "ui/WidgetFromXml.h"
#include "ui/widgets/Widget.h"

namespace statusbar_test {

class StatusHost : public pictures_test::PicturesHost {
  public:
    ElementImagesManager2* getElementPictures() const override { return pictures; }
    FlowCommodity* findCommodity(const std::string& name) const override {
        const auto found = goods.find(name);
        return found != goods.end() ? &found->second : nullptr;
    }
    int64_t getX2OfferTimeLeft() const override { return x2Left; }
    int64_t getActionTimeLeft() const override { return actionLeft; }

    ElementImagesManager2* pictures = nullptr;
    mutable std::map<std::string, flowtest::FakeCommodity> goods;
    int64_t x2Left = 0;
    int64_t actionLeft = 0;
};

// The widget of one element made by its tag and loaded; refreshed unless told otherwise.
template <class T>
std::unique_ptr<T> makeWidget(const std::string& xml, bool refresh = true) {
    ObjectFactory::registerWidgets();
    std::unique_ptr<T> typed = widgetFromXml<T>(xml, "screens/status.xml");
    if (typed != nullptr && refresh) typed->refresh();
    return typed;
}

inline void frame(Widget& widget, double ms) {
    double dt = ms;
    widget.update(dt);
}

}  // namespace statusbar_test
