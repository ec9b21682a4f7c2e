// The status-bar control: change requests by event and by command, depth counting, toggling panes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StatusBarTestSupport.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/EventDispatcher.h"
#include "foundation/JEvent.h"
#include "screens/widgets/PaneSwitcher.h"
#include "screens/widgets/StatusBarControl.h"

using namespace statusbar_test;

namespace {

// A pane controller that records its changes; its panes are its children, "back" goes to the pane
// shown before.
class RecordingPanes : public Widget, public PaneSwitcher {
  public:
    // The record is written before the name is looked at, so a "back" that has nowhere to go still
    // counts as a change. A parameter is appended in brackets: "hints" with "first" is kept as
    // "hints(first)".
    std::string getCurrentPaneName() const override { return current; }
    void changePane(const std::string& name, const std::string& param) override {
        changes.push_back(param.empty() ? name : name + "(" + param + ")");
        // From "main", a change to "hints" leaves history {"main"}, and one "back" restores
        // "main". A further "back" finds the history empty and leaves the current name empty
        // instead of failing.
        if (name == "back") {
            current = history.empty() ? std::string() : history.back();
            if (!history.empty()) history.pop_back();
        } else {
            history.push_back(current);
            current = name;
        }
    }
    Widget* getWidget(const std::string& name) override { return findChild(name, false); }

    std::string current = "main";
    std::vector<std::string> history;
    std::vector<std::string> changes;
};

// Requests reach the control by two routes, post() for events and command() for the command
// dispatcher. The tests then compare the control's depth with what the pane controller recorded,
// as the two can differ.
class StatusBarControlTest : public ::testing::Test {
  protected:
    // A control with the given attributes whose "controller" is a recording pane controller with
    // the panes "main", "hints" (not toggling), "shop" (toggle 1) and "log" (toggle 0).
    std::unique_ptr<StatusBarControl> make(const std::string& attributes) {
        // The first refresh is held back until the whole tree below is attached, so that the
        // control starts with its controller in place.
        auto control = makeWidget<StatusBarControl>("<StatusBarControl " + attributes + "/>", false);
        if (!control) return nullptr;
        // The controller sits one level below the control, so the control has to search deeper
        // than its direct children to find it.
        auto* holder = new Widget("holder");
        holder->setOwned(true);
        auto* made = new RecordingPanes();
        made->setName("controller");
        made->setOwned(true);
        for (const auto& [name, toggle] :
             {std::pair{"main", ""}, {"hints", ""}, {"shop", "1"}, {"log", "0"}}) {
            auto* pane = new Widget(name);
            pane->setOwned(true);
            // "main" and "hints" get no toggle property at all, while "log" has one that is
            // switched off; both forms are covered.
            if (*toggle != '\0') pane->setProperty("toggle", toggle);
            made->addChild(pane);
        }
        holder->addChild(made);
        control->addChild(holder);
        panes = made;
        control->refresh();
        return control;
    }
    // The payload is the address of the by-value parameter, so it is valid only until post()
    // returns. Listeners must read the texts during the call.
    static void post(const char* name, std::vector<std::string> texts) {
        EventDispatcher::instance()->post(name, nullptr, &texts);
    }
    // False has two causes here: no handler is registered under the name, or the handler refused
    // the command.
    static bool command(const std::string& handler, const std::string& cmd,
                        const std::vector<std::string>& params) {
        CommandHandler* target = CommandDispatcher::instance()->handlerSlot(handler);
        return target != nullptr && target->handleCommand(cmd, params);
    }

    // Points into the tree of the control made last, so it must not be used once that control is
    // gone.
    RecordingPanes* panes = nullptr;
};

// A repeated request raises the depth without a second pane change. Of the two backs that follow,
// only the one that brings the depth from 1 to 0 reaches the controller.
TEST_F(StatusBarControlTest, RepeatedRequestsNeedAsManyBacks) {
    auto control = make(R"(events="e_sb_test")");
    ASSERT_TRUE(control && panes);
    struct Step {
        const char* request;
        int depth;
        std::vector<std::string> changes;
    };
    const Step steps[] = {
        {"hints", 1, {"hints"}},
        {"hints", 2, {"hints"}},
        {"back", 1, {"hints"}},
        {"back", 0, {"hints", "back"}},
        {"back", 0, {"hints", "back", "back"}},  // back at depth 0 still goes back
    };
    // All steps run on one control, so each row lists the whole record so far and the order of the
    // rows matters.
    for (const Step& s : steps) {
        post("e_sb_test", {s.request});
        EXPECT_EQ(control->getDepth(), s.depth) << s.request;
        EXPECT_EQ(panes->changes, s.changes) << s.request;
    }
}

// With "shop" the second request acts as a back, taking the depth from 1 to 0. With "log" it is
// counted like any repeat, giving depth 2 and no further change.
TEST_F(StatusBarControlTest, ASecondRequestForATogglingPaneGoesBack) {
    struct Case {
        const char* pane;
        int depthAfterSecond;
        std::vector<std::string> changes;
    };
    const Case cases[] = {
        {"shop", 0, {"shop", "back"}},
        {"log", 2, {"log"}},
    };
    for (const Case& c : cases) {
        // Each case needs a new control, since depth and recorded changes would otherwise carry
        // over from the case before.
        auto control = make(R"(events="e_sb_test")");
        ASSERT_TRUE(control && panes);
        post("e_sb_test", {c.pane});
        EXPECT_EQ(control->getDepth(), 1) << c.pane << ": a toggling pane that is not shown opens";
        post("e_sb_test", {c.pane});
        EXPECT_EQ(control->getDepth(), c.depthAfterSecond) << c.pane;
        EXPECT_EQ(panes->changes, c.changes) << c.pane;
    }
}

TEST_F(StatusBarControlTest, CommandsChangeUnderTheHandlerName) {
    auto control = make(R"(handler="sb_test")");
    ASSERT_TRUE(control && panes);
    EXPECT_TRUE(command("sb_test", "change", {"hints", "first"}));
    EXPECT_EQ(panes->changes, std::vector<std::string>{"hints(first)"});
    // Refused commands, whether for want of a pane name or for an unknown verb, must leave the
    // controller untouched, which the size check below confirms.
    EXPECT_FALSE(command("sb_test", "change", {}));
    EXPECT_FALSE(command("sb_test", "play", {"log"}));
    EXPECT_EQ(panes->changes.size(), 1u);

    control->unloadResources();
    EXPECT_EQ(static_cast<CommandHandler*>(CommandDispatcher::instance()->handlerSlot("sb_test")), nullptr);
    EXPECT_FALSE(command("sb_test", "change", {"log"}));
    control->refresh();
    EXPECT_TRUE(command("sb_test", "change", {"log"}));
    // Two accepted requests, "hints" and then "log", leave the depth at 1 and not 2.
    EXPECT_EQ(control->getDepth(), 1);
    control->unloadResources();
}

TEST_F(StatusBarControlTest, EventsCarryTextListsOnlyUnderTheirName) {
    auto control = make(R"(events="e_sb_test")");
    ASSERT_TRUE(control && panes);
    post("e_sb_other", {"hints"});
    post("e_sb_test", {});
    // The name matches and the JSON looks like a list, but the payload is not a vector of strings,
    // so the control must tell the kinds of event apart before reading it.
    JEvent json("e_sb_test", R"(["hints"])");
    EventDispatcher::instance()->dispatch(&json);
    EXPECT_TRUE(panes->changes.empty());
    post("e_sb_test", {"hints", "p"});
    EXPECT_EQ(panes->changes, std::vector<std::string>{"hints(p)"});

    control->unloadResources();
    post("e_sb_test", {"log"});
    EXPECT_EQ(panes->changes.size(), 1u) << "unloaded, the control no longer listens";
}

TEST_F(StatusBarControlTest, WithoutEventsOrHandlerOrControllerNothingHappens) {
    auto control = make("");
    ASSERT_TRUE(control && panes);
    post("", {"hints"});
    EXPECT_TRUE(panes->changes.empty());

    // This control has no children, hence no controller to find. A true result from its handler
    // therefore tells only that the command was accepted.
    auto lonely = makeWidget<StatusBarControl>(R"(<StatusBarControl handler="sb_lonely"/>)");
    ASSERT_TRUE(lonely);
    EXPECT_TRUE(command("sb_lonely", "change", {"hints"})) << "the command is taken";
    EXPECT_EQ(lonely->getDepth(), 0) << "but without a controller nothing changes";
    lonely->unloadResources();
}

}  // namespace
