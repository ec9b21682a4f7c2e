/*
 * Builds events that carry JSON, either one that is dispatched at once or a list read from the
 * "Event" children of an XML element.
 */
#include "foundation/JEvent.h"

#include <tinyxml.h>

#include <new>

#include "foundation/EventNames.h"
#include "foundation/JsonDocument.h"

JEvent::JEvent(std::string name, std::string_view json, const void* sender)
    : Event(std::move(name), sender, nullptr) {
    try {
        document_ = std::make_unique<JsonDocument>(json.empty() ? std::string_view("{}") : json);
    } catch (const std::bad_alloc&) {
        document_.reset();
    }
    // Set here because the Event base is constructed before the document exists.
    setPayload(document_.get());
}

JEvent::~JEvent() = default;

bool EventDispatcher::sendJsonEvent(const std::string& json, const void* sender) {
    // The event is a local, so its document is gone once this function returns.
    JEvent event(event_names::kEventElementReactionFailed, json, sender);
    return dispatch(&event);
}

void EventDispatcher::readXmlEvents(const TiXmlElement* element, std::vector<std::unique_ptr<Event>>& events,
                                    const void* sender) {
    if (!element) {
        return;
    }
    for (const TiXmlElement* child = element->FirstChildElement("Event"); child;
         child = child->NextSiblingElement("Event")) {
        const char* id = child->Attribute("id");
        if (!id || !*id) {
            continue;
        }
        const char* text = child->GetText();
        // An element without text passes "", which JEvent reads as "{}".
        events.push_back(std::make_unique<JEvent>(id, text ? text : "", sender));
    }
}
