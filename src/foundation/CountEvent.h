#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/EventDispatcher.h"

// An event whose payload is a 32-bit count that it holds itself; `userData` points to the count.
// Receivers that expect a count find it with countOf, which refuses every other payload.
class CountEvent : public Event {
  public:
    CountEvent(std::string_view name, const void* sender, int32_t count)
        : Event(name, sender, nullptr), count(count) {
        setPayload(&this->count);
    }

    int32_t count;
};

// The count of an event posted as a CountEvent; null for any other event, whatever its payload.
inline const int32_t* countOf(const Event* event) {
    const auto* counted = dynamic_cast<const CountEvent*>(event);
    return counted != nullptr ? &counted->count : nullptr;
}
