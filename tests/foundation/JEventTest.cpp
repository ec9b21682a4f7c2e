/*
 * Checks events that carry a parsed JSON document, made in three ways: directly from text, through
 * sendJsonEvent, and from XML elements. Catcher copies what it needs while onEvent runs, so the
 * tests can compare it after the dispatcher has returned.
 */
#include "foundation/JEvent.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/EventNames.h"
#include "foundation/JsonDocument.h"

namespace {

struct Catcher : EventListener {
    bool onEvent(Event* event) override {
        name = std::string(event->name);
        sender = event->sender;
        // The cast is unchecked, so this listener may be added only for events whose userData is a
        // JsonDocument or null.
        auto* doc = static_cast<JsonDocument*>(event->userData);
        hadRoot = doc && doc->root();
        element1 = doc ? jsonValueToText(doc->find("element1"), "") : "";
        return true;
    }
    std::string name;
    const void* sender = nullptr;
    bool hadRoot = false;
    std::string element1;
};

TEST(JEventTest, CarriesItsParsedDocumentAsUserData) {
    struct Case {
        const char* json;
        bool root;
        bool empty;
    };
    // Empty text counts as an empty object and has a root. The cut-off last text has no root, yet
    // the event still owns a document, and that document reports itself as empty.
    const Case cases[] = {
        {"", true, true}, {"{}", true, true}, {R"({"a":1})", true, false}, {"{\"a\":", false, true}};
    for (const Case& c : cases) {
        JEvent event("e_test", c.json);
        ASSERT_NE(event.document(), nullptr) << c.json;
        EXPECT_EQ(event.userData, event.document());
        EXPECT_EQ(event.document()->root() != nullptr, c.root) << c.json;
        EXPECT_EQ(event.document()->isEmpty(), c.empty) << c.json;
        EXPECT_EQ(event.name, "e_test");
    }
}

TEST(JEventTest, SendJsonEventPostsTheFailedReaction) {
    Catcher catcher;
    EventDispatcher::instance()->addListener(event_names::kEventElementReactionFailed, &catcher);
    int sender = 0;
    // The address of the local serves purely as an identity to compare with.
    EXPECT_TRUE(EventDispatcher::instance()->sendJsonEvent(
        R"({"aspect":"portrait","element1":"Ash","element2":"Rain"})", &sender));
    EXPECT_EQ(catcher.name, "event_element_reaction_failed");
    EXPECT_EQ(catcher.sender, &sender);
    EXPECT_EQ(catcher.element1, "Ash");

    // Text that does not parse still posts, with a document that has no root.
    EXPECT_TRUE(EventDispatcher::instance()->sendJsonEvent("{\"element1\":", nullptr));
    EXPECT_FALSE(catcher.hadRoot);
}

TEST(JEventTest, ReadXmlEventsSkipsElementsWithoutId) {
    TiXmlDocument xml;
    // Of the five children two qualify: the tag must be Event and the id must be present and not
    // empty, so e_other is passed over as well.
    xml.Parse(R"(<Button><Event id="e_first">{"element1":"Ash"}</Event><Event>{"x":1}</Event>)"
              R"(<Other id="e_other"/><Event id=""/><Event id="e_third"/></Button>)");
    std::vector<std::unique_ptr<Event> > events;
    int sender = 0;
    EventDispatcher::readXmlEvents(xml.RootElement(), events, &sender);
    // An assertion that stops the test, because the lines below index both entries.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->name, "e_first");
    EXPECT_EQ(events[1]->name, "e_third");
    EXPECT_EQ(events[0]->sender, &sender);

    Catcher catcher;
    EventDispatcher::instance()->addListener("e_first", &catcher);
    EventDispatcher::instance()->addListener("e_third", &catcher);
    // The vector owns the events, so the dispatcher gets a plain pointer and the test may still
    // use them afterwards.
    EventDispatcher::instance()->dispatch(events[0].get());
    EXPECT_EQ(catcher.element1, "Ash");
    EventDispatcher::instance()->dispatch(events[1].get());
    EXPECT_TRUE(catcher.hadRoot);  // no text reads as an empty object
}

}  // namespace
