/*
 * Drives a slot widget that holds one element picture and checks what it shows and what it
 * reports. The fixture builds the slot from XML through the object factory; a "fill_slot" event
 * with a JSON payload then puts a picture in, and a button, a touch, a refresh or a direct call
 * takes it out. An event log records the "add", "remove" and "click" texts and the drags that the
 * slot sends. The slot listens for its fill event only between a refresh and the release of its
 * resources, and the dispatcher and the factory are shared by the whole process.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "ScreenWidgetsSupport.h"
#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/ObjectFactory.h"
#include "minigames/common/ElementWidget.h"
#include "screens/widgets/ElementSlot.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/Label.h"

using namespace pictures_test;
using namespace screens_test;

namespace {

// A slot of 200 x 200 with its four parts; the holder is 150 x 180. Frames are 116 x 146.
constexpr char kSlotXml[] =
    R"(<ElementSlot name="slot" x="10" y="10" width="200" height="200" event="fill_slot">
      <Image name="frame" width="200" height="200"/>
      <Widget name="element" x="20" y="10" width="150" height="180"/>
      <Button name="clear" x="170" y="0" width="30" height="30"/>
      <Button name="click" x="0" y="0" width="200" height="200"/>
      <Text name="caption" y="190" width="200" height="10"/>
    </ElementSlot>)";

// Every test starts with an empty slot that is already refreshed, and so subscribed, and with an
// empty log. The pictures and the manager are in place before the slot can be filled.
class ElementSlotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Has to come first, since the slot and its children are created by class name.
        ObjectFactory::registerWidgets();
        // The only frame picture of the layout, so its 116 x 146 becomes the element size and
        // thereby the size of a picture put in the slot.
        host.addPicture("elements/solid", 116, 146);
        host.addFile("elements/elements.xml", R"(<Background><Size width="96" height="96"/></Background>
            <Layout><Solid image="elements/solid"/></Layout>)");
        manager.load("elements/elements.xml");
        host.elements = &manager;

        TiXmlDocument document;
        document.Parse(kSlotXml);
        // One pointer owns the widget, the other is a typed view of the same object and must not
        // be used after the owner lets go.
        made.reset(ObjectFactory::instance()->create<Widget>("ElementSlot"));
        slot = dynamic_cast<ElementSlot*>(made.get());
        ASSERT_NE(slot, nullptr);
        slot->load("screens/slot.xml", document.RootElement());
        slot->refresh();
        // A refresh reports "remove" even when the slot is empty, so the log is cleared to start
        // the tests from nothing.
        log.entries.clear();
    }

    // The name matches the event attribute in the slot's XML. The dispatch is finished when this
    // returns, which is why the event can live on the stack and the tests can look at the slot at
    // once.
    void fill(const std::string& json) {
        JEvent event("fill_slot", json, nullptr);
        EventDispatcher::instance()->dispatch(&event);
    }
    // Looks through all levels and expects the child to exist.
    bool visible(const char* child) { return slot->findChild(child, true)->isVisible(); }
    Widget* holder() { return slot->findChild("element", true); }

    ScratchDir dir;
    WidgetsHost host;
    RecordingGlBackend gl;
    ElementImagesManager2 manager;
    // The slot event carries a text, the drag event carries the picture itself as its payload.
    EventLog log{{event_names::kEventElementSlot, event_names::kEventElementSlotDragged},
                 {event_names::kEventElementSlot}};
    // Declared after the manager, the host and the log, so the widget is destroyed first, while
    // they still exist.
    std::unique_ptr<Widget> made;
    ElementSlot* slot = nullptr;
};

TEST_F(ElementSlotTest, TheFillEventPutsThePictureInTheHolder) {
    // The picture keeps its 116 x 146 unless slotSize is the JSON value true; then it fills the
    // 150 x 180 holder. The number 1 is not taken for true. An unknown frame name gives kind 0,
    // and an object without an "element" part still creates a picture, just one without a name.
    struct Case {
        const char* json;
        const char* name;
        int kind;
        ofRectangle bounds;
    };
    const Case cases[] = {
        {R"({"element":{"name":"Fire","frame":"solid"}})", "Fire", 2, {0, 0, 116, 146}},
        {R"({"element":{"name":"Mud","frame":"noPair","size":{"slotSize":false}}})",
         "Mud",
         3,
         {0, 0, 116, 146}},
        {R"({"element":{"name":"Ash","frame":"final","size":{"slotSize":true}}})",
         "Ash",
         4,
         {0, 0, 150, 180}},
        {R"({"element":{"name":"Fog","frame":"ghost","size":{"slotSize":1}}})", "Fog", 5, {0, 0, 116, 146}},
        {R"({"element":{"name":"Dew","frame":"transparency"}})", "Dew", 6, {0, 0, 116, 146}},
        // No frame is drawn; the picture keeps the size it was made with.
        {R"({"element":{"name":"Ore","frame":"plaid"}})", "Ore", 0, {0, 0, 116, 146}},
        {R"({"other":1})", "", 0, {0, 0, 116, 146}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Empties the slot between the cases. The "remove" this sends is dropped with the log, so
        // a single "add" is expected afterwards.
        slot->refresh();
        log.entries.clear();
        fill(c.json);
        ElementImage* held = slot->getElement();
        ASSERT_NE(held, nullptr);
        EXPECT_NE(dynamic_cast<ElementWidget*>(held), nullptr);
        EXPECT_EQ(held->getElementName(), c.name);
        EXPECT_EQ(held->getKind(), c.kind);
        EXPECT_EQ(held->getBounds(), c.bounds);
        EXPECT_EQ(held->getParent(), holder());
        // The holder deletes the picture, so nobody else may.
        EXPECT_TRUE(held->isOwned());
        // Filled, the slot swaps its parts: the empty frame and the click button go, the picture
        // and the clear button come.
        EXPECT_FALSE(visible("frame"));
        EXPECT_TRUE(visible("element"));
        EXPECT_TRUE(visible("clear"));
        EXPECT_FALSE(visible("click"));
        EXPECT_EQ(log.texts(event_names::kEventElementSlot), (std::vector<std::string>{"add"}));
        ASSERT_FALSE(log.entries.empty());
        EXPECT_EQ(log.entries[0].sender, slot);
    }
}

// The slot makes its picture by the class name "ElementWidget": whatever picture class holds the
// name, else a plain picture when the name holds none or a class that is no picture.
TEST_F(ElementSlotTest, ThePictureIsMadeByItsRegisteredClassName) {
    class OtherPicture : public ElementImage {};
    struct Case {
        const char* label;
        ObjectFactory::Creator creator;
        // Where a plain picture is expected the check compares the exact type, because a
        // dynamic_cast would also accept a derived class such as the registered one.
        bool (*madeBy)(ElementImage*);
    };
    const Case cases[] = {
        {"another picture class", &ObjectFactory::make<OtherPicture>,
         [](ElementImage* p) { return dynamic_cast<OtherPicture*>(p) != nullptr; }},
        {"a class that is no picture", &ObjectFactory::make<Widget>,
         [](ElementImage* p) { return typeid(*p) == typeid(ElementImage); }},
        {"a creator that gives none", []() -> im::FactoryObject* { return nullptr; },
         [](ElementImage* p) { return typeid(*p) == typeid(ElementImage); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Replaces the creator for the whole process.
        ObjectFactory::instance()->registerCreator("ElementWidget", c.creator);
        fill(R"({"element":{"name":"Fire","frame":"ghost"}})");
        // Put back right after the fill and ahead of the assertions: a failing ASSERT leaves the
        // test at once, and the wrong creator would then stay for the tests that follow.
        ObjectFactory::instance()->registerClass<ElementWidget>("ElementWidget");
        ElementImage* held = slot->getElement();
        ASSERT_NE(held, nullptr);
        EXPECT_TRUE(c.madeBy(held));
        EXPECT_EQ(held->getElementName(), "Fire");
        EXPECT_EQ(held->getKind(), kElementStateGhost);
        EXPECT_EQ(held->getParent(), holder());
    }
}

TEST_F(ElementSlotTest, PayloadsThatAreNoJsonObjectLeaveTheSlotAlone) {
    // The text is valid JSON, but it arrives as a plain string payload and not as a JSON event, so
    // it must be ignored. The list and the missing payload after it check the same for other
    // kinds.
    std::string text = R"({"element":{"name":"Fire"}})";
    EventDispatcher::instance()->post("fill_slot", nullptr, &text);
    std::vector<std::string> list{"Fire"};
    EventDispatcher::instance()->post("fill_slot", nullptr, &list);
    EventDispatcher::instance()->sendEvent("fill_slot", nullptr, nullptr);
    // An object without members is ignored too, unlike an object with an unrelated member, which
    // fills the slot with a nameless picture.
    for (const char* json : {"{}", "", "[1,2]", "not json", "7"}) fill(json);
    EXPECT_EQ(slot->getElement(), nullptr);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_TRUE(visible("frame"));
    EXPECT_TRUE(visible("click"));
}

TEST_F(ElementSlotTest, ASecondFillReplacesTheFirstWithoutARemove) {
    fill(R"({"element":{"name":"Fire","frame":"solid"}})");
    // The reference does not keep the picture alive; it turns false when the picture is deleted.
    const WidgetRef first(slot->getElement());
    fill(R"({"element":{"name":"Water","frame":"solid"}})");
    EXPECT_FALSE(first) << "the first picture is deleted";
    ASSERT_NE(slot->getElement(), nullptr);
    EXPECT_EQ(slot->getElement()->getElementName(), "Water");
    EXPECT_EQ(holder()->getChildren().size(), 1u);
    // Listeners see two adds in a row and cannot count on a "remove" between them.
    EXPECT_EQ(log.texts(event_names::kEventElementSlot), (std::vector<std::string>{"add", "add"}));
}

TEST_F(ElementSlotTest, ClearRefreshAndCodeEmptyTheSlot) {
    struct Case {
        const char* how;
        // Each way out has to end in the same state and send the same single event, so the checks
        // below are shared.
        std::function<void(ElementSlot&)> empty;
    };
    const Case cases[] = {
        {"clear button", [](ElementSlot& s) { dynamic_cast<JButton*>(s.findChild("clear", true))->press(); }},
        {"refresh", [](ElementSlot& s) { s.refresh(); }},
        {"code", [](ElementSlot& s) { s.setElement(nullptr); }},
        {"touch on clear",
         [](ElementSlot& s) {
             // The slot stands at (10, 10), so this is (185, 5) inside it, within the clear button
             // that spans 170 to 200 and 0 to 30. It takes the press and the release together to
             // trigger it.
             s.touchDown({195, 15, 0});
             s.touchUp({195, 15, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        fill(R"({"element":{"name":"Fire","frame":"solid"}})");
        const WidgetRef held(slot->getElement());
        log.entries.clear();
        c.empty(*slot);
        EXPECT_FALSE(held);
        EXPECT_EQ(slot->getElement(), nullptr);
        EXPECT_TRUE(visible("frame"));
        EXPECT_FALSE(visible("element"));
        EXPECT_FALSE(visible("clear"));
        EXPECT_TRUE(visible("click"));
        EXPECT_EQ(log.texts(event_names::kEventElementSlot), (std::vector<std::string>{"remove"}));
    }
}

TEST_F(ElementSlotTest, TheClickButtonIsReportedAndTheTextLabelIsSetLiterally) {
    dynamic_cast<JButton*>(slot->findChild("click", true))->press();
    EXPECT_EQ(log.texts(event_names::kEventElementSlot), (std::vector<std::string>{"click"}));

    // Percent signs in the message must reach the label unchanged, so the text may not pass
    // through a format function.
    fill(R"({"element":{"name":"Fire","frame":"solid"},"text":{"id":"caption","msg":"100% %s %n"}})");
    auto* caption = dynamic_cast<Label*>(slot->findChild("caption", true));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getText(), "100% %s %n");
    // A literal text, not a key to be translated.
    EXPECT_FALSE(caption->isTextKey());
    // A child of that name that is no label is left alone.
    fill(R"({"element":{"name":"Fire","frame":"solid"},"text":{"id":"frame","msg":"x"}})");
    EXPECT_EQ(slot->getElement()->getElementName(), "Fire");
}

TEST_F(ElementSlotTest, AMoveOfMoreThanFourUnitsReportsOneDragPerPress) {
    fill(R"({"element":{"name":"Fire","frame":"solid"}})");
    ElementImage* held = slot->getElement();
    // The slot stands at (10, 10): the press is at (50, 50) of its own.
    struct Case {
        // The limit itself is not a drag: 4.0 reports nothing on the first move, 4.1 reports one.
        float dx;
        size_t dragsAfterFirstMove;
    };
    for (const Case& c : {Case{4.0f, 0}, Case{4.1f, 1}}) {
        SCOPED_TRACE(c.dx);
        log.entries.clear();
        EXPECT_TRUE(slot->touchDown({60, 60, 0}));
        EXPECT_TRUE(slot->isPressed());
        slot->touchMoved({60 + c.dx, 60, 0});
        EXPECT_EQ(log.count(event_names::kEventElementSlotDragged), c.dragsAfterFirstMove);
        // Far beyond the limit. In the 4.0 case the one drag comes here; in the 4.1 case it has
        // been sent already and must not be repeated.
        slot->touchMoved({90, 90, 0});
        slot->touchMoved({95, 90, 0});
        slot->touchUp({95, 90, 0});
        EXPECT_FALSE(slot->isPressed());
        ASSERT_EQ(log.count(event_names::kEventElementSlotDragged), 1u) << "one drag per press";
        for (const auto& e : log.entries) {
            if (e.name != event_names::kEventElementSlotDragged) continue;
            EXPECT_EQ(e.sender, slot);
            // The receiver gets the held picture itself, not a copy or a name.
            EXPECT_EQ(e.payload, held);
        }
    }
    log.entries.clear();
    slot->touchDown({60, 60, 0});
    // 2 to the right and 3 down make a way of about 3.6, which is under the limit. The sum of 5
    // would be over it, so the axes are not simply added.
    slot->touchMoved({62, 63, 0});
    EXPECT_EQ(log.count(event_names::kEventElementSlotDragged), 0u) << "within four units";
}

TEST_F(ElementSlotTest, AReleasedSlotNoLongerAnswersItsEvent) {
    // Ends the subscription; the fill that follows finds nobody listening.
    slot->unloadResources();
    fill(R"({"element":{"name":"Fire","frame":"solid"}})");
    EXPECT_EQ(slot->getElement(), nullptr);
    // Two refreshes give two "remove" texts, but the slot may subscribe only once: a second
    // subscription would answer the fill twice and log a second "add".
    slot->refresh();
    slot->refresh();
    fill(R"({"element":{"name":"Fire","frame":"solid"}})");
    EXPECT_EQ(log.texts(event_names::kEventElementSlot),
              (std::vector<std::string>{"remove", "remove", "add"}))
        << "subscribed once however often refreshed";
}

TEST_F(ElementSlotTest, AListenerThatDeletesTheSlotOnTheChangeEndsTheFill) {
    // Owns the slot and destroys it from inside the slot's own notification, in the middle of the
    // fill.
    class Deleter : public EventListener {
      public:
        bool onEvent(Event*) override {
            slot.reset();
            return false;
        }
        std::unique_ptr<Widget> slot;
    } deleter;
    // Ownership moves to the listener, so the fixture does not delete the slot a second time.
    deleter.slot = std::move(made);
    EventDispatcher::instance()->addListener(event_names::kEventElementSlot, &deleter);
    // The text part comes after the change is reported. It is there so that a fill which simply
    // went on would work on a deleted object.
    fill(R"({"element":{"name":"Fire","frame":"solid"},"text":{"id":"caption","msg":"x"}})");
    EXPECT_EQ(deleter.slot, nullptr);
    // The typed pointer still held the address of the deleted slot.
    slot = nullptr;
}

}  // namespace
