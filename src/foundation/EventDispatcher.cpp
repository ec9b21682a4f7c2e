/*
 * Delivers named events synchronously to subscribed listeners while other threads may change the
 * subscriptions. A dispatch takes a shared snapshot of the name's list and the current epoch under
 * the mutex, links its frame into calls_, and then calls the listeners unlocked. A removal edits
 * the list, copying it first if a snapshot shares it, then bumps the epoch, records a revocation
 * if dispatches are running, and waits until the listener is idle. Before each call a dispatch
 * publishes the listener and compares epochs, so it looks through the revocations just when
 * something was removed since its snapshot.
 */
#include "foundation/EventDispatcher.h"

#include <algorithm>

#include "foundation/LogText.h"
#include "kit/ofUtils.h"

std::atomic<bool> eventBusAlive{false};

// --- Event ----------------------------------------------------------------------------------------

Event::Event(std::string_view name, const void* sender, void* userData)
    : name(name), sender(sender), userData(userData) {}

// A null name becomes an empty view, because building a string_view from a null pointer is
// undefined. An event with an empty name reaches nobody, as addListener refuses empty names.
Event::Event(const char* name, const void* sender, void* userData)
    : name(name ? std::string_view(name) : std::string_view()), sender(sender), userData(userData) {}

Event::Event(std::string&& name, const void* sender, void* userData)
    : sender(sender), userData(userData), ownedName_(std::move(name)) {
    // Set in the body because name is declared before ownedName_ and so is initialised before the
    // string exists. The view points into this object, which is one reason events cannot be
    // copied.
    this->name = ownedName_;
}

void Event::payloadMismatch(const std::type_info& asked) const {
    // Names may come from data files: control characters are written as escapes.
    const std::string shown = escapeForLog(std::string(name));
    ofLog(OF_LOG_ERROR, "the payload of the event \"%s\" is not a %s; it is not read", shown.c_str(), asked.name());
}

// --- EventListener --------------------------------------------------------------------------------

EventListener::~EventListener() {
    // Leaving the bus must not create it.
    if (eventBusAlive.load(std::memory_order_acquire)) {
        EventDispatcher::instance()->listenerDestroyed(this);
    }
}

// --- EventDispatcher ------------------------------------------------------------------------------

EventDispatcher* EventDispatcher::instance() {
    // Made on first use and never destroyed, so listeners destroyed at exit still find it.
    static EventDispatcher* const bus = new EventDispatcher();
    // The initialisation of a function-local static is thread-safe, so threads racing for the
    // first use get the same bus.
    return bus;
}

EventDispatcher::EventDispatcher() {
    // Pairs with the acquire load in ~EventListener.
    eventBusAlive.store(true, std::memory_order_release);
}

// Call with mutex_ held. Snapshots are taken and released under that lock, so use_count cannot
// change between the test and the edit.
EventDispatcher::ListenerList& EventDispatcher::writableList(std::shared_ptr<ListenerList>& slot) {
    // Running dispatches share the list; they keep the old one and the bus changes a copy.
    if (!slot) {
        slot = std::make_shared<ListenerList>();
    } else if (slot.use_count() > 1) {
        slot = std::make_shared<ListenerList>(*slot);
    }
    return *slot;
}

bool EventDispatcher::eraseFrom(std::shared_ptr<ListenerList>& slot, EventListener* listener) {
    if (!slot) {
        return false;
    }
    auto pos = std::find(slot->begin(), slot->end(), listener);
    if (pos == slot->end()) {
        return false;
    }
    // Kept as an index because writableList may swap in a copy of the vector, and an iterator into
    // the old one would not be valid there.
    const auto index = pos - slot->begin();
    ListenerList& list = writableList(slot);
    list.erase(list.begin() + index);
    return true;
}

void EventDispatcher::addListener(std::string_view name, EventListener* listener) {
    if (!listener || name.empty()) {
        return;
    }
    std::lock_guard lock(mutex_);
    auto it = records_.find(name);
    if (it == records_.end()) {
        it = records_.emplace(std::string(name), nullptr).first;
    }
    std::shared_ptr<ListenerList>& slot = it->second;
    // A second subscription to the same name changes nothing: the listener keeps its first place
    // in the order and is called once per event.
    if (slot && std::find(slot->begin(), slot->end(), listener) != slot->end()) {
        return;
    }
    writableList(slot).push_back(listener);
}

void EventDispatcher::removeListener(std::string_view name, EventListener* listener) {
    if (!listener || name.empty()) {
        return;
    }
    std::unique_lock lock(mutex_);
    auto it = records_.find(name);
    // Records stay, also when they become empty.
    if (it == records_.end() || !eraseFrom(it->second, listener)) {
        return;
    }
    // The order matters: the list is edited first so new snapshots lack the listener, then the
    // epoch is bumped, and just then are the running calls waited for.
    revoke(listener, name, false, false);
    calls_.waitUntilIdle(lock, listener);
}

void EventDispatcher::removeListenerFromAll(EventListener* listener) {
    if (!listener) {
        return;
    }
    std::unique_lock lock(mutex_);
    bool erased = false;
    for (auto& record : records_) {
        // eraseFrom stands on the left of the ||, so it runs for every record even after one has
        // matched.
        erased = eraseFrom(record.second, listener) || erased;
    }
    if (!erased) {
        return;
    }
    revoke(listener, {}, true, false);
    calls_.waitUntilIdle(lock, listener);
}

void EventDispatcher::listenerDestroyed(EventListener* listener) {
    std::unique_lock lock(mutex_);
    for (auto& record : records_) {
        eraseFrom(record.second, listener);
    }
    // Also when it was no longer subscribed: a snapshot of this thread may still hold it.
    revoke(listener, {}, true, true);
    calls_.waitUntilIdle(lock, listener);
}

void EventDispatcher::revoke(EventListener* listener, std::string_view name, bool allNames, bool destroyed) {
    // Dispatches read the epoch after publishing the listener they are about to call; this bump
    // comes before the remover looks at what they call (InFlightCalls::waitUntilIdle).
    const std::uint64_t seq = epoch_.fetch_add(1, std::memory_order_seq_cst) + 1;
    // With no dispatch running no snapshot can hold the listener, and later ones copy the list
    // that was already edited, so nothing needs recording.
    if (calls_.empty()) {
        return;
    }
    Revocation rev;
    rev.listener = listener;
    rev.seq = seq;
    rev.thread = std::this_thread::get_id();
    rev.destroyed = destroyed;
    rev.allNames = allNames;
    if (!allNames) {
        // The name is copied because the record can outlive the caller's view of it.
        rev.name.assign(name);
    }
    revocations_.push_back(std::move(rev));
}

bool EventDispatcher::isRevoked(const DispatchFrame& frame, EventListener* listener) {
    std::lock_guard lock(mutex_);
    for (const Revocation& rev : revocations_) {
        // A snapshot whose epoch is at least seq was taken after the removal. With a frame at
        // epoch 7, removal 8 applies and removal 7 does not. This also lets a listener that
        // subscribed again, or a new one at the same address, be called by later dispatches.
        if (rev.seq <= frame.epoch || rev.listener != listener) {
            continue;
        }
        // Destruction counts for every name and thread, the dispatching one included, because the
        // pointer in the snapshot no longer refers to a live object.
        if (rev.destroyed) {
            return true;
        }
        // A removal on the dispatching thread itself leaves its snapshot as it was.
        if (rev.thread != frame.thread && (rev.allNames || rev.name == frame.name)) {
            return true;
        }
    }
    return false;
}

void EventDispatcher::endDispatch(DispatchFrame& frame) {
    std::lock_guard lock(mutex_);
    frame.current.store(nullptr, std::memory_order_relaxed);
    // The frame lives on the stack of dispatch, so it must leave the list before that function
    // returns.
    calls_.unlink(frame);
    // Released under the lock so that writableList sees the true share count and can edit in place
    // again.
    frame.listeners.reset();
    if (revocations_.empty()) {
        return;
    }
    if (calls_.empty()) {
        revocations_.clear();
        return;
    }
    // A revocation is needed while some running snapshot is older than it. With frames at epochs 5
    // and 8, oldest is 5: removals up to 5 are dropped, while 6 is kept for the first frame.
    std::uint64_t oldest = UINT64_MAX;
    for (const InFlightCalls::Frame* f = calls_.first(); f; f = f->next) {
        oldest = std::min(oldest, static_cast<const DispatchFrame*>(f)->epoch);
    }
    std::erase_if(revocations_, [oldest](const Revocation& rev) { return rev.seq <= oldest; });
}

bool EventDispatcher::dispatch(Event* event) {
    if (!event) {
        return false;
    }
    DispatchFrame frame;
    {
        std::lock_guard lock(mutex_);
        auto it = records_.find(event->name);
        if (it == records_.end() || !it->second || it->second->empty()) {
            // Leaves before the frame is linked and before End exists, so there is nothing to
            // undo.
            return false;
        }
        frame.listeners = it->second;
        // Relaxed is enough here: the epoch is changed under mutex_, which is held. List and epoch
        // therefore belong to the same moment.
        frame.epoch = epoch_.load(std::memory_order_relaxed);
        frame.name = event->name;
        calls_.link(frame);
    }
    // Ends the dispatch on each way out of the loop: all listeners called, event consumed, or an
    // exception from onEvent.
    struct End {
        EventDispatcher* bus;
        DispatchFrame& frame;
        ~End() { bus->endDispatch(frame); }
    } end{this, frame};

    for (EventListener* listener : *frame.listeners) {
        // Publish first, read the epoch second; the remover bumps first and looks at the frames
        // second. With both sides sequentially consistent, at least one sees the other: either
        // this thread notices the removal and skips the listener, or the remover finds the
        // listener published and waits. Swapping the two steps or weakening the order would let a
        // call slip past both.
        frame.current.store(listener, std::memory_order_seq_cst);
        if (epoch_.load(std::memory_order_seq_cst) != frame.epoch && isRevoked(frame, listener)) {
            continue;
        }
        // mutex_ is not held here, so onEvent may post, subscribe or unsubscribe; a nested post
        // gets a frame and snapshot of its own.
        if (listener->onEvent(event)) {
            return true;
        }
    }
    return false;
}

bool EventDispatcher::sendEvent(std::string_view name, const void* sender, void* userData) {
    // No payloadType is set on this path, so payloadAs on a non-null userData logs a mismatch and
    // returns null; post is the way to send a payload that is read back by type.
    Event event(name, sender, userData);
    return dispatch(&event);
}
