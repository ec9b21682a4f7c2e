/*
 * Pins down how the event bus delivers events: order, consumption, subscription changes and
 * destruction of listeners during a dispatch, and typed payloads. Probe listeners write
 * "label:event" into a log shared by the test, so comparing one vector checks both who was called
 * and in which order. The tests share the process-wide bus, so each subscribes under event names
 * of its own, and the listeners leave the bus when they are destroyed. One test needs a process in
 * which no bus exists yet and therefore runs its check in a child process.
 */
#include "foundation/EventDispatcher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/EventNames.h"

namespace {

// A listener that logs its calls and runs an optional action inside onEvent.
struct Probe : EventListener {
    // Keeps a reference to the log, not a copy, so the log must outlive the probe. The tests
    // declare it first for that reason.
    Probe(std::string label, std::vector<std::string>& log, bool consume = false)
        : label(std::move(label)), log(log), consume(consume) {}

    bool onEvent(Event* event) override {
        log.push_back(label + ":" + std::string(event->name));
        lastSender = event->sender;
        lastUserData = event->userData;
        // Read before the action runs, because the action may delete this object. After run(event)
        // no member may be touched.
        const bool answer = consume;
        if (action) {
            // A copy: the action may destroy this listener.
            auto run = action;
            run(event);
        }
        return answer;
    }

    std::string label;
    // Shared by all the probes of a test, which is what makes the call order between them visible.
    std::vector<std::string>& log;
    bool consume;
    // Optional. It runs after the call has been logged, so events sent from inside it appear later
    // in the log.
    std::function<void(Event*)> action;
    const void* lastSender = nullptr;
    void* lastUserData = nullptr;
};

EventDispatcher& bus() {
    return *EventDispatcher::instance();
}

TEST(EventBusTest, NothingSubscribedOrNullEventReturnsFalse) {
    // This probe would consume the event, so wrong routing would show up both as a log entry and
    // as a true result.
    std::vector<std::string> log;
    Probe other("x", log, true);
    bus().addListener("bus_test_other", &other);

    EXPECT_FALSE(bus().sendEvent("bus_test_nobody", nullptr, nullptr));
    EXPECT_FALSE(bus().dispatch(nullptr));
    EXPECT_TRUE(log.empty());
}

TEST(EventBusTest, CallsInSubscriptionOrderUntilConsumed) {
    std::vector<std::string> log;
    Probe a("a", log), b("b", log, true), c("c", log);
    bus().addListener("bus_test_order", &a);
    bus().addListener("bus_test_order", &b);
    bus().addListener("bus_test_order", &c);

    // b consumes the event, so c is not called and the sender gets true.
    EXPECT_TRUE(bus().sendEvent("bus_test_order", nullptr, nullptr));
    EXPECT_EQ(log, (std::vector<std::string>{"a:bus_test_order", "b:bus_test_order"}));

    log.clear();
    // Same subscriptions, but now nobody consumes: all three are called and the result is false.
    b.consume = false;
    EXPECT_FALSE(bus().sendEvent("bus_test_order", nullptr, nullptr));
    EXPECT_EQ(log.size(), 3u);
}

TEST(EventBusTest, SenderAndUserDataReachTheListener) {
    std::vector<std::string> log;
    Probe a("a", log);
    bus().addListener("bus_test_payload", &a);
    int sender = 0;
    double payload = 0;
    bus().post("bus_test_payload", &sender, &payload);
    // Addresses are compared, so the listener has to get the sender's own pointers and not copies
    // of what they point to.
    EXPECT_EQ(a.lastSender, &sender);
    EXPECT_EQ(a.lastUserData, &payload);
}

TEST(EventBusTest, IgnoresEmptyNameNullListenerAndDuplicates) {
    std::vector<std::string> log;
    Probe a("a", log);
    bus().addListener("", &a);
    bus().addListener("bus_test_dup", nullptr);
    bus().addListener("bus_test_dup", &a);
    bus().addListener("bus_test_dup", &a);

    // Had the subscription under the empty name been accepted, this would add an entry to the log.
    bus().sendEvent("", nullptr, nullptr);
    bus().sendEvent("bus_test_dup", nullptr, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a:bus_test_dup"}));

    // Held once, so one removal is enough.
    bus().removeListener("bus_test_dup", &a);
    bus().sendEvent("bus_test_dup", nullptr, nullptr);
    EXPECT_EQ(log.size(), 1u);
}

TEST(EventBusTest, NamesAreWholeTexts) {
    std::vector<std::string> log;
    Probe a("a", log);
    bus().addListener(event_names::kEventElementReaction, &a);
    // The subscribed name is the beginning of this one, and the next line differs from it only in
    // case. A prefix match or a comparison that ignores case would call the listener.
    EXPECT_FALSE(bus().sendEvent(event_names::kEventElementReactionFailed, nullptr, nullptr));
    EXPECT_FALSE(bus().sendEvent("Event_Element_Reaction", nullptr, nullptr));
    EXPECT_TRUE(log.empty());
    bus().sendEvent(event_names::kEventElementReaction, nullptr, nullptr);
    EXPECT_EQ(log.size(), 1u);
}

TEST(EventBusTest, RemoveListenerFromAllLeavesEveryName) {
    std::vector<std::string> log;
    Probe a("a", log), b("b", log);
    // b subscribes to the same two names, to show that removing a leaves the other listeners in
    // place.
    for (const char* name : {"bus_test_all_1", "bus_test_all_2"}) {
        bus().addListener(name, &a);
        bus().addListener(name, &b);
    }
    bus().removeListenerFromAll(&a);
    bus().sendEvent("bus_test_all_1", nullptr, nullptr);
    bus().sendEvent("bus_test_all_2", nullptr, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"b:bus_test_all_1", "b:bus_test_all_2"}));
}

TEST(EventBusTest, DestroyedListenerLeavesTheBus) {
    std::vector<std::string> log;
    Probe keep("keep", log);
    {
        // Nothing unsubscribes this probe; the end of its scope has to take it off the bus.
        // Otherwise the event sent below would reach a dead object.
        Probe gone("gone", log);
        bus().addListener("bus_test_destroyed", &gone);
        bus().addListener("bus_test_destroyed", &keep);
    }
    bus().sendEvent("bus_test_destroyed", nullptr, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"keep:bus_test_destroyed"}));
}

TEST(EventBusTest, LaterListenerRemovedDuringDispatchStillGetsThisEvent) {
    std::vector<std::string> log;
    Probe a("a", log), b("b", log);
    // Runs while the bus is delivering to a, before b has had its turn. Unsubscribing counts from
    // the next event on, so b still gets the current one.
    a.action = [&](Event*) { bus().removeListener("bus_test_remove_later", &b); };
    bus().addListener("bus_test_remove_later", &a);
    bus().addListener("bus_test_remove_later", &b);

    bus().sendEvent("bus_test_remove_later", nullptr, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a:bus_test_remove_later", "b:bus_test_remove_later"}));
    log.clear();
    bus().sendEvent("bus_test_remove_later", nullptr, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a:bus_test_remove_later"}));
}

TEST(EventBusTest, ListenerSubscribedDuringDispatchJoinsFromTheNextOne) {
    std::vector<std::string> log;
    Probe a("a", log), late("late", log);
    // The action runs on both events. The second time, late is already subscribed and the repeated
    // call is ignored, so it appears once in the second log.
    a.action = [&](Event*) { bus().addListener("bus_test_add_during", &late); };
    bus().addListener("bus_test_add_during", &a);

    bus().sendEvent("bus_test_add_during", nullptr, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a:bus_test_add_during"}));
    log.clear();
    bus().sendEvent("bus_test_add_during", nullptr, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a:bus_test_add_during", "late:bus_test_add_during"}));
}

// A listener destroyed by an earlier one in the same dispatch is never called, also when it was
// unsubscribed first, and also when it is deleted from a nested dispatch.
TEST(EventBusTest, ListenerDestroyedDuringDispatchIsNotCalled) {
    enum class How { Delete, UnsubscribeThenDelete, DeleteInNestedPost };
    // The names are used again in each round. That works because the probes of a round are
    // destroyed at its end and take their subscriptions with them.
    for (How how : {How::Delete, How::UnsubscribeThenDelete, How::DeleteInNestedPost}) {
        std::vector<std::string> log;
        Probe first("first", log), nested("nested", log), last("last", log);
        // Owned through a raw pointer so that a handler can delete it. kill runs exactly once a
        // round, as each event involved is sent once.
        auto* victim = new Probe("victim", log);
        auto kill = [&] {
            // An unsubscribed listener would still get the current event, as the test on later
            // removal shows. The bus must therefore notice the destruction even though the victim
            // is no longer in its subscriptions.
            if (how == How::UnsubscribeThenDelete) {
                bus().removeListener("bus_test_kill", victim);
            }
            delete victim;
        };
        if (how == How::DeleteInNestedPost) {
            nested.action = [&](Event*) { kill(); };
            // The victim dies while an inner dispatch of another name is running. The outer
            // dispatch still has it ahead and must skip it, then go on to last.
            first.action = [&](Event*) { bus().sendEvent("bus_test_kill_nested", nullptr, nullptr); };
            bus().addListener("bus_test_kill_nested", &nested);
        } else {
            first.action = [&](Event*) { kill(); };
        }
        bus().addListener("bus_test_kill", &first);
        bus().addListener("bus_test_kill", victim);
        bus().addListener("bus_test_kill", &last);

        bus().sendEvent("bus_test_kill", nullptr, nullptr);
        const std::vector<std::string> plain{"first:bus_test_kill", "last:bus_test_kill"};
        const std::vector<std::string> withNested{"first:bus_test_kill", "nested:bus_test_kill_nested",
                                                  "last:bus_test_kill"};
        EXPECT_EQ(log, how == How::DeleteInNestedPost ? withNested : plain) << static_cast<int>(how);
    }
}

TEST(EventBusTest, ListenerMayDestroyItselfAndPostFromItsHandler) {
    std::vector<std::string> log;
    Probe inner("inner", log), after("after", log);
    auto* self = new Probe("self", log);
    // The order matters: the handler unsubscribes, sends the inner event while the object still
    // exists, and deletes it last. Probe::onEvent runs a copy of this action, so the lambda
    // outlives the probe that held it. The capture refers to the test's local pointer, not to a
    // member.
    self->action = [&](Event*) {
        bus().removeListener("bus_test_self", self);
        bus().sendEvent("bus_test_self_inner", nullptr, nullptr);
        delete self;
    };
    bus().addListener("bus_test_self_inner", &inner);
    bus().addListener("bus_test_self", self);
    bus().addListener("bus_test_self", &after);

    bus().sendEvent("bus_test_self", nullptr, nullptr);
    // The inner event is delivered in full before the outer dispatch goes on to the next listener.
    EXPECT_EQ(log, (std::vector<std::string>{"self:bus_test_self", "inner:bus_test_self_inner",
                                             "after:bus_test_self"}));
}

TEST(EventBusTest, EventKeepsATemporaryName) {
    std::vector<std::string> log;
    Probe a("a", log);
    bus().addListener("bus_test_owned", &a);
    // The name is a temporary string that is gone after this statement, so the event must hold its
    // own copy for the dispatch below.
    Event event(std::string("bus_test_") + "owned", nullptr, nullptr);
    EXPECT_FALSE(bus().dispatch(&event));
    EXPECT_EQ(log, (std::vector<std::string>{"a:bus_test_owned"}));
}

// Runs in a fresh process, before anything made the bus.
TEST(EventBusFreshProcessTest, DestroyingAListenerDoesNotMakeTheBus) {
    // In this style the child starts the test program anew and runs only this test, so no earlier
    // test can have made the bus.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 0 only if the bus was absent before the probe existed and still absent
    // after its destruction. A destructor that fetched the bus through instance() would create it
    // and fail here.
    EXPECT_EXIT(
        {
            const bool before = eventBusAlive.load();
            static std::vector<std::string> sink;
            { Probe lone("lone", sink); }
            std::exit(!before && !eventBusAlive.load() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // The counterpart in the parent process: once instance() has been called, the flag is set.
    EventDispatcher::instance();
    EXPECT_TRUE(eventBusAlive.load());
}

}  // namespace

namespace {

// A payload class of the polymorphic kind, and one derived from it.
struct Flight : Event::UserData {
    int id = 0;
};
// Adds nothing of its own. It serves to post a derived object that the listener reads through the
// base type.
struct LongFlight : Flight {};

// What a listener reads of the last event it got, by the type asked.
struct TypedReader : EventListener {
    // Asks for all three types on every event. A request that does not fit the payload gives null
    // and one log line, so each event overwrites the results of the one before and no stale
    // pointer remains.
    bool onEvent(Event* event) override {
        text = event->payloadAs<const std::string>();
        count = event->payloadAs<int32_t>();
        flight = event->payloadAs<const Flight>();
        return false;
    }
    const std::string* text = nullptr;
    int32_t* count = nullptr;
    const Flight* flight = nullptr;
};

TEST(EventBusTest, APayloadIsReadOnlyAsTheTypeItWasPostedAsAndAnotherTypeIsLoggedByName) {
    TypedReader reader;
    bus().addListener("bus_test_typed", &reader);
    std::string text = "hint1";
    int32_t count = 7;
    // A pointer to characters, so it is posted as character data and must not be readable as a
    // std::string.
    const char* c = "hint1";
    LongFlight flight;
    struct Case {
        const char* what;
        // The payload type is taken from the argument of post at compile time, so each case
        // carries its own call in place of a plain pointer.
        std::function<void()> post;
        const void* text;
        const void* count;
        const void* flight;
        int mismatches;  // log lines of a payload not read as what it is
    };
    // Of the three reads a fitting payload satisfies one, which leaves 2 mismatches; a payload
    // that fits none gives 3. The untyped pointer counts 3 although it points to a real
    // std::string, because sendEvent is given only an address. Without a payload there is nothing
    // to mismatch, so nothing is logged.
    const Case cases[] = {
        {"a text", [&] { bus().post("bus_test_typed", nullptr, &text); }, &text, nullptr, nullptr, 2},
        {"a const text", [&] { bus().post("bus_test_typed", nullptr, static_cast<const std::string*>(&text)); }, &text,
         nullptr, nullptr, 2},
        {"a count", [&] { bus().post("bus_test_typed", nullptr, &count); }, nullptr, &count, nullptr, 2},
        {"a C text where a std::string is read", [&] { bus().post("bus_test_typed", nullptr, c); }, nullptr, nullptr,
         nullptr, 3},
        {"a derived payload object", [&] { bus().post("bus_test_typed", nullptr, &flight); }, nullptr, nullptr,
         &flight, 2},
        {"an untyped pointer", [&] { bus().sendEvent("bus_test_typed", nullptr, &text); }, nullptr, nullptr, nullptr, 3},
        {"no payload", [&] { bus().post("bus_test_typed", nullptr, nullptr); }, nullptr, nullptr, nullptr, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Captures only the output of this one post, so lines from other cases do not enter the
        // count.
        testing::internal::CaptureStdout();
        k.post();
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(static_cast<const void*>(reader.text), k.text);
        EXPECT_EQ(static_cast<const void*>(reader.count), k.count);
        EXPECT_EQ(static_cast<const void*>(reader.flight), k.flight);
        size_t lines = 0;
        // Counts how often the quoted event name occurs, which stands for one log line each.
        // Searching on from at + 1 finds the next occurrence.
        for (size_t at = printed.find("\"bus_test_typed\""); at != std::string::npos;
             at = printed.find("\"bus_test_typed\"", at + 1))
            ++lines;
        EXPECT_EQ(lines, static_cast<size_t>(k.mismatches)) << printed;
    }
    bus().removeListenerFromAll(&reader);
}

}  // namespace
