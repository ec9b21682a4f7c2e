#include "ui/widgets/EventSwitchWidget.h"

#include <tinyxml.h>

#include <cstdio>
#include <string_view>

#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "kit/ofUtils.h"

namespace {

// True only for a JSON payload whose member "enable" is the boolean true.
bool payloadEnables(Event* event) {
    const auto* json = dynamic_cast<const JEvent*>(event);
    if (json == nullptr || json->document() == nullptr) return false;
    const JsonNode member = json->document()->find("enable");
    return member.node() != nullptr && member.node()->kind == JsonKind::Bool && member.asBool();
}

}  // namespace

EventSwitchWidget::~EventSwitchWidget() {
    // Leave the bus before the widget parts go, so no post reaches a half-destroyed widget.
    if (eventBusAlive) EventDispatcher::instance()->removeListenerFromAll(this);
}

void EventSwitchWidget::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    if (element == nullptr) return;
    for (const TiXmlElement* c = element->FirstChildElement("Case"); c != nullptr;
         c = c->NextSiblingElement("Case")) {
        const char* id = c->Attribute("id");
        if (id == nullptr || *id == '\0') continue;
        const char* group = c->Attribute("group");
        cases_[id] = group != nullptr ? group : "";
    }
    for (const TiXmlElement* g = element->FirstChildElement("Group"); g != nullptr;
         g = g->NextSiblingElement("Group")) {
        const char* id = g->Attribute("id");
        if (id == nullptr || *id == '\0') continue;
        // A replaced list is deleted with its events: nothing reaches them any more.
        EventList events;
        EventDispatcher::readXmlEvents(g, events, this);
        groups_[id] = std::move(events);
    }
    if (const char* event = element->Attribute("event")) controlEvent_ = event;
    if (const char* enable = element->Attribute("enable")) {
        int value = 0;
        if (std::sscanf(enable, "%d", &value) != 1) value = 0;
        enabled_ = value != 0;
    }
}

void EventSwitchWidget::refresh() {
    Widget::refresh();
    EventDispatcher* bus = EventDispatcher::instance();
    for (const auto& entry : cases_) bus->addListener(entry.first, this);
    bus->addListener(controlEvent_, this);
}

const EventSwitchWidget::EventList* EventSwitchWidget::findGroup(const std::string& id) const {
    const auto found = groups_.find(id);
    return found == groups_.end() ? nullptr : &found->second;
}

bool EventSwitchWidget::onEvent(Event* event) {
    if (event == nullptr) return false;
    // The name may belong to an event that a group posts; keep a copy across the posting.
    const std::string name(event->name);
    if (enabled_) {
        if (const auto found = cases_.find(name); found != cases_.end()) {
            if (posting_) {
                ofLog(OF_LOG_ERROR, "event switch %s: its events lead back to the case %s; not posted again",
                      getName().c_str(), name.c_str());
            } else if (const EventList* group = findGroup(found->second)) {
                // A listener of a posted event may delete this widget (a screen change).
                const WidgetRef self(this);
                posting_ = true;
                for (const auto& posted : *group) {
                    EventDispatcher::instance()->dispatch(posted.get());
                    if (!self) return false;
                }
                posting_ = false;
            }
        }
    }
    if (!controlEvent_.empty() && name == controlEvent_) enabled_ = payloadEnables(event);
    return false;
}
