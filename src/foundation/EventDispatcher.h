#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "foundation/InFlightCalls.h"

class TiXmlElement;

// One posted event: a name, the posting object and a payload whose type the name fixes.
class Event {
  public:
    // Polymorphic base of payload objects handed with plain events.
    struct UserData {
        virtual ~UserData() = default;
    };

    // The name is not copied: it must outlive the event (a name constant, a member of the poster).
    Event(std::string_view name, const void* sender = nullptr, void* userData = nullptr);
    Event(const char* name, const void* sender = nullptr, void* userData = nullptr);
    // Keeps its own copy of the name.
    Event(std::string&& name, const void* sender = nullptr, void* userData = nullptr);
    virtual ~Event() = default;

    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    std::string_view name;
    const void* sender = nullptr;
    void* userData = nullptr;
    // The type a pointer payload was posted as; null for an untyped one.
    const std::type_info* payloadType = nullptr;

    // A pointer payload with its type: readers get it back only as that type.
    // Objects derived from UserData travel as UserData and are read back by their dynamic type.
    template <typename T>
    void setPayload(T* payload) {
        using Plain = std::remove_cv_t<T>;
        if constexpr (std::is_base_of_v<UserData, Plain>) {
            userData = static_cast<UserData*>(const_cast<Plain*>(payload));
            payloadType = payload != nullptr ? &typeid(UserData) : nullptr;
        } else {
            userData = const_cast<void*>(static_cast<const void*>(payload));
            payloadType = payload != nullptr ? &typeid(T) : nullptr;
        }
    }
    // The payload when it was posted as T (const or not); null otherwise, and a payload of another
    // type is logged with the event's name.
    template <typename T>
    T* payloadAs() const {
        if (userData == nullptr) return nullptr;
        using Plain = std::remove_cv_t<T>;
        if constexpr (std::is_base_of_v<UserData, Plain>) {
            if (payloadType != nullptr && *payloadType == typeid(UserData)) {
                if (T* found = dynamic_cast<T*>(static_cast<UserData*>(userData))) return found;
            }
        } else if (payloadType != nullptr && *payloadType == typeid(T)) {
            return static_cast<T*>(userData);
        }
        payloadMismatch(typeid(T));
        return nullptr;
    }

  private:
    void payloadMismatch(const std::type_info& asked) const;

    std::string ownedName_;
};

// Receiver of events by name. Destroying a listener unsubscribes it from every name; a dispatch
// that is running never calls a listener after it was destroyed. This destructor runs after the
// derived parts are gone, so a listener that other threads may be posting to leaves the bus first,
// in its own destructor (removeListenerFromAll).
class EventListener {
  public:
    EventListener() = default;
    // A copy starts unsubscribed.
    EventListener(const EventListener&) {}
    EventListener& operator=(const EventListener&) { return *this; }
    virtual ~EventListener();

    // True when the listener consumed the event; later listeners are then not called.
    virtual bool onEvent(Event* event) = 0;
};

// Set when the bus has been made; the bus is never destroyed.
extern std::atomic<bool> eventBusAlive;

// The process-wide synchronous event bus. Any thread may subscribe, unsubscribe and post; a post
// calls the listeners on the posting thread, in subscription order, over a snapshot of the name's
// list taken at its start, with the bus's lock released.
//
// Removal while a dispatch runs: on the dispatching thread itself (a listener unsubscribing itself or
// a later listener) the snapshot still holds, so a removed listener that is still ahead gets this
// event. From another thread, the removal also takes the listener out of snapshots already running,
// and `removeListener`/`removeListenerFromAll` return only when no other thread is still inside the
// listener's `onEvent`. Do not call them while holding a lock that the listener's `onEvent` takes.
// A destroyed listener is never called again, whatever thread destroyed it.
class EventDispatcher {
  public:
    static EventDispatcher* instance();

    void addListener(std::string_view name, EventListener* listener);
    void removeListener(std::string_view name, EventListener* listener);
    void removeListenerFromAll(EventListener* listener);

    // True when a listener consumed the event.
    bool dispatch(Event* event);
    bool sendEvent(std::string_view name, const void* sender, void* userData);
    // Posts a pointer payload with its type (Event::payloadAs reads it back).
    template <typename T>
    bool post(std::string_view name, const void* sender, T* payload) {
        Event event(name, sender);
        event.setPayload(payload);
        return dispatch(&event);
    }
    bool post(std::string_view name, const void* sender, std::nullptr_t) { return sendEvent(name, sender, nullptr); }
    // Posts "event_element_reaction_failed" as a JEvent carrying the JSON text.
    bool sendJsonEvent(const std::string& json, const void* sender);

    // Appends one JEvent per child "Event" with a non-empty "id" (the name) and its text as JSON.
    // The caller owns the events.
    static void readXmlEvents(const TiXmlElement* element, std::vector<std::unique_ptr<Event>>& events,
                              const void* sender);

    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

  private:
    friend class EventListener;

    using ListenerList = std::vector<EventListener*>;

    struct DispatchFrame : InFlightCalls::Frame {
        std::uint64_t epoch = 0;
        std::string_view name;
        std::shared_ptr<const ListenerList> listeners;
    };

    // A removal made while dispatches were running, for the snapshots taken before it.
    struct Revocation {
        EventListener* listener = nullptr;
        std::uint64_t seq = 0;
        std::thread::id thread;
        bool destroyed = false;
        bool allNames = false;
        std::string name;
    };

    EventDispatcher();
    ~EventDispatcher() = delete;

    void listenerDestroyed(EventListener* listener);
    void revoke(EventListener* listener, std::string_view name, bool allNames, bool destroyed);
    bool isRevoked(const DispatchFrame& frame, EventListener* listener);
    void endDispatch(DispatchFrame& frame);
    // A list of the name that this caller may change in place.
    static ListenerList& writableList(std::shared_ptr<ListenerList>& slot);
    static bool eraseFrom(std::shared_ptr<ListenerList>& slot, EventListener* listener);

    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<ListenerList>, std::less<>> records_;
    InFlightCalls calls_;
    std::vector<Revocation> revocations_;
    std::atomic<std::uint64_t> epoch_{0};
};
