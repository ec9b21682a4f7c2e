#include "planet/PlanetLayout.h"

#include "foundation/EventNames.h"
#include "foundation/ObjectFactory.h"

namespace {

const ObjectFactory::Registration registration("PlanetLayout", &ObjectFactory::make<PlanetLayout>);

}  // namespace

PlanetLayout::~PlanetLayout() {
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
}

void PlanetLayout::refresh() {
    Layout::refresh();
    EventDispatcher::instance()->addListener(event_names::kEAppearAnimFinish, this);
}

void PlanetLayout::deactivate() {
    Layout::deactivate();
    appeared_ = false;
    if (eventBusAlive.load())
        EventDispatcher::instance()->removeListener(event_names::kEAppearAnimFinish, this);
}

bool PlanetLayout::onEvent(Event* event) {
    if (event->name == event_names::kEAppearAnimFinish) appeared_ = true;
    return false;
}
