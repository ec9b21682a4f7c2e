/*
 * Checks the registry that leads from names to CommandHandler objects, and the reading of Command
 * objects from XML. A test puts a handler into handlerSlot under a name, sends a Command that
 * carries the name, and looks at the answer and at what a Recorder noted. The registry is shared
 * by the tests, so each one uses its own names, and a handler leaves it through removeHandler or
 * through its own destruction. The XML tests work on TinyXML elements and do not touch the
 * registry.
 */
#include "foundation/CommandDispatcher.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Notes each command and the latest parameters, then runs an optional action from inside the call,
// which lets a test send, remove or delete while the command is still being handled.
struct Recorder : CommandHandler {
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override {
        calls.push_back(cmd);
        lastParams = params;
        // Read before the action runs, because after it this object may no longer exist.
        const bool result = answer;
        if (action) {
            // A copy: the action may destroy this handler.
            auto run = action;
            run(cmd);
        }
        return result;
    }
    std::vector<std::string> calls;
    std::vector<std::string> lastParams;
    std::function<void(const std::string&)> action;
    bool answer = true;
};

CommandDispatcher& registry() {
    return *CommandDispatcher::instance();
}

TEST(CommandDispatcherTest, UnregisteredNameIsDropped) {
    Recorder other;
    // With another handler present, the false answers below also show that a command is not passed
    // on to some other name.
    registry().handlerSlot("cmd_test_other") = &other;
    EXPECT_FALSE(registry().send(Command("play", {}, "cmd_test_never")));
    // A slot that holds no handler counts as none.
    registry().handlerSlot("cmd_test_empty_slot");
    EXPECT_FALSE(registry().send(Command("play", {}, "cmd_test_empty_slot")));
    EXPECT_TRUE(other.calls.empty());
    registry().removeHandler("cmd_test_other", &other);
}

TEST(CommandDispatcherTest, SendPassesNameAndParametersAndReturnsTheAnswer) {
    Recorder handler;
    registry().handlerSlot("cmd_test_send") = &handler;
    EXPECT_TRUE(registry().send(Command("layout", {"Shop", "a"}, "cmd_test_send")));
    handler.answer = false;
    EXPECT_FALSE(registry().send(Command("unknown", {}, "cmd_test_send")));
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"layout", "unknown"}));
    // The parameters of "layout" are gone again: a command without parameters delivers an empty
    // list, not the previous one.
    EXPECT_TRUE(handler.lastParams.empty());
    registry().send(Command("layout", {"Shop", "a"}, "cmd_test_send"));
    EXPECT_EQ(handler.lastParams, (std::vector<std::string>{"Shop", "a"}));
    registry().removeHandler("cmd_test_send", nullptr);
}

TEST(CommandDispatcherTest, BaseHandlerKnowsNoCommand) {
    CommandHandler base;
    // Needs no removeHandler at the end: the destruction of base clears its slot.
    registry().handlerSlot("cmd_test_base") = &base;
    EXPECT_FALSE(registry().send(Command("play", {}, "cmd_test_base")));
}

TEST(CommandDispatcherTest, NewerRegistrationReplacesAndOnlyItsOwnerRemovesIt) {
    Recorder first, second;
    registry().handlerSlot("cmd_test_replace") = &first;
    registry().handlerSlot("cmd_test_replace") = &second;
    // The cast makes the comparison one of plain pointers, whatever type handlerSlot returns.
    EXPECT_EQ(static_cast<CommandHandler*>(registry().handlerSlot("cmd_test_replace")), &second);

    // The slot holds second by now, so a late removal by the earlier owner must leave it alone.
    registry().removeHandler("cmd_test_replace", &first);
    EXPECT_TRUE(registry().send(Command("go", {}, "cmd_test_replace")));
    EXPECT_TRUE(first.calls.empty());
    EXPECT_EQ(second.calls.size(), 1u);

    registry().removeHandler("cmd_test_replace", &second);
    EXPECT_FALSE(registry().send(Command("go", {}, "cmd_test_replace")));

    registry().handlerSlot("cmd_test_replace") = &first;
    // With nullptr as owner the slot is cleared whoever holds it.
    registry().removeHandler("cmd_test_replace", nullptr);
    EXPECT_FALSE(registry().send(Command("go", {}, "cmd_test_replace")));
    // A name that was never registered is accepted without effect.
    registry().removeHandler("cmd_test_unknown_name", nullptr);
}

TEST(CommandDispatcherTest, NestedCommandRunsToCompletionInsideTheFirst) {
    Recorder outer, inner;
    std::vector<std::string> order;
    outer.action = [&](const std::string&) {
        order.push_back("outer begins");
        registry().send(Command("inner", {}, "cmd_test_inner"));
        order.push_back("outer ends");
    };
    inner.action = [&](const std::string&) { order.push_back("inner"); };
    registry().handlerSlot("cmd_test_outer") = &outer;
    registry().handlerSlot("cmd_test_inner") = &inner;
    registry().send(Command("outer", {}, "cmd_test_outer"));
    // "inner" between the two outer entries shows that send runs the handler at once; with a queue
    // it would come after "outer ends".
    EXPECT_EQ(order, (std::vector<std::string>{"outer begins", "inner", "outer ends"}));
}

// A handler destroyed while registered is forgotten instead of being left dangling.
TEST(CommandDispatcherTest, DestroyedHandlerIsForgotten) {
    Recorder keep;
    registry().handlerSlot("cmd_test_keep") = &keep;
    {
        Recorder gone;
        registry().handlerSlot("cmd_test_gone") = &gone;
        // The same handler under a second name: its destruction must clear every slot that refers
        // to it, not just the first one found.
        registry().handlerSlot("cmd_test_gone_too") = &gone;
    }
    EXPECT_FALSE(registry().send(Command("go", {}, "cmd_test_gone")));
    EXPECT_FALSE(registry().send(Command("go", {}, "cmd_test_gone_too")));
    EXPECT_TRUE(registry().send(Command("go", {}, "cmd_test_keep")));
}

TEST(CommandDispatcherTest, HandlerMayRemoveAndDestroyItselfWhileItsCommandRuns) {
    // On the heap, because the action deletes it. The lambda lives on in the copy that
    // handleCommand runs, so it can finish after the Recorder that held it is gone.
    auto* handler = new Recorder();
    handler->action = [&](const std::string&) {
        // Called from inside the running command, so the removal must not wait for that command on
        // its own thread; it would never return.
        registry().removeHandler("cmd_test_self", handler);
        delete handler;
    };
    registry().handlerSlot("cmd_test_self") = handler;
    // The answer was taken before the deletion and must reach the caller without another look at
    // the handler.
    EXPECT_TRUE(registry().send(Command("go", {}, "cmd_test_self")));
    EXPECT_FALSE(registry().send(Command("go", {}, "cmd_test_self")));
}

TEST(CommandDispatcherTest, CommandConstructors) {
    Command plain("play", {"1"}, "cur_layout");
    EXPECT_EQ(plain.cmd, "play");
    EXPECT_EQ(plain.params, (std::vector<std::string>{"1"}));
    EXPECT_EQ(plain.handler, "cur_layout");
    EXPECT_TRUE(plain.tag.empty());
    EXPECT_TRUE(plain.id.empty());
    Command tagged("play", {}, "", "intro");
    EXPECT_EQ(tagged.tag, "intro");
}

struct XmlCase {
    const char* xml;
    // False means that the element adds no command at all; the fields below are then not compared.
    bool read;
    std::string cmd;
    std::vector<std::string> params;
    std::string handler;
    std::string tag;
    std::string id;
};

TEST(CommandReadXmlTest, ReadsOneCommandPerElement) {
    // The param attribute comes first and the Param children follow in order: "Shop", "a", "b". A
    // Param without a value is skipped, but value="" gives an empty parameter, as does param="".
    // Likewise an empty cmd still makes a command, while a missing one makes none.
    const XmlCase cases[] = {
        {R"(<Click cmd="layout" param="Shop"><Param value="a"/><Param value="b"/></Click>)",
         true,
         "layout",
         {"Shop", "a", "b"},
         "",
         "",
         ""},
        {R"(<Click cmd="msg_box"><Param value="a"/><Param/><Other value="x"/><Param value=""/></Click>)",
         true,
         "msg_box",
         {"a", ""},
         "",
         "",
         ""},
        {R"(<Click cmd="back" handler="cur_layout" tag="t1" id="b7"/>)",
         true,
         "back",
         {},
         "cur_layout",
         "t1",
         "b7"},
        {R"(<Click cmd="" param=""/>)", true, "", {""}, "", "", ""},
        {R"(<Click param="Shop"><Param value="a"/></Click>)", false, "", {}, "", "", ""},
    };
    for (const XmlCase& c : cases) {
        TiXmlDocument doc;
        doc.Parse(c.xml);
        ASSERT_NE(doc.RootElement(), nullptr) << c.xml;
        // Starts with one command in the list, so a size of 2 shows that readXml appends and a
        // size of 1 that it left the list alone.
        std::vector<Command> commands(1);
        Command::readXml(doc.RootElement(), commands);
        ASSERT_EQ(commands.size(), c.read ? 2u : 1u) << c.xml;
        if (!c.read) {
            continue;
        }
        const Command& got = commands.back();
        EXPECT_EQ(got.cmd, c.cmd) << c.xml;
        EXPECT_EQ(got.params, c.params) << c.xml;
        EXPECT_EQ(got.handler, c.handler) << c.xml;
        EXPECT_EQ(got.tag, c.tag) << c.xml;
        EXPECT_EQ(got.id, c.id) << c.xml;
    }
}

TEST(CommandReadXmlTest, ReadsTheNamedChildrenInOrder) {
    TiXmlDocument doc;
    doc.Parse(R"(<Button><Click cmd="one"/><Action cmd="skip"/><Click/><Click cmd="two"/></Button>)");
    std::vector<Command> commands;
    // Of the four children only two count: Action has another name, and the bare Click has no cmd.
    readXmlCommands(doc.RootElement(), commands, "Click");
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].cmd, "one");
    EXPECT_EQ(commands[1].cmd, "two");
    // A null element adds nothing and keeps what the list already holds.
    readXmlCommands(nullptr, commands, "Click");
    EXPECT_EQ(commands.size(), 2u);
}

}  // namespace
