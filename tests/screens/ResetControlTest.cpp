// The reset mode switch: collected reset buttons, show, hide and toggle with their events, the
// gate while animations run, and the unlock forwarded to the game flow.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/CommandDispatcher.h"
#include "foundation/EventDispatcher.h"
#include "foundation/ObjectFactory.h"
#include "screens/widgets/ResetControl.h"
#include "ui/UiTestSupport.h"

namespace {

// A printf format: the first %s fills the container attribute, the second takes further attributes
// for the control. The tiles differ on purpose: "a" has one reset inside "frame" and one as its
// direct child, "b" has a single reset, "c" has none, and "other" lies outside "tiles".
const char kMenu[] = R"(<Widget name="menu">
  <Widget name="tiles">
    <Widget name="a"><Widget name="frame"><Button name="reset"/></Widget><Button name="reset"/></Widget>
    <Widget name="b"><Button name="reset"/></Widget>
    <Widget name="c"><Button name="play"/></Widget>
  </Widget>
  <Widget name="other"><Button name="reset"/></Widget>
  <ResetControl name="control" handler="resets" container="%s" show="reset_in" hide="reset_out" %s/>
</Widget>)";

// The events the control posts, each with the texts it carried.
class Heard : public EventListener {
  public:
    Heard() {
        EventDispatcher::instance()->addListener("reset_in", this);
        EventDispatcher::instance()->addListener("reset_out", this);
    }
    // The dispatcher is a shared instance that outlives each test, so both registrations must go
    // before this object does; otherwise it would keep a pointer to a destroyed listener.
    ~Heard() override { EventDispatcher::instance()->removeListenerFromAll(this); }
    bool onEvent(Event* event) override {
        std::string line(event->name);
        if (event->userData != nullptr) {
            // The cast is unchecked: both events must carry a vector of strings or null. A
            // "reset_in" carrying {"play"} is recorded as "reset_in|play", one with null as plain
            // "reset_in".
            for (const std::string& text : *static_cast<const std::vector<std::string>*>(event->userData))
                line += "|" + text;
        }
        lines.push_back(line);
        return false;
    }
    std::vector<std::string> lines;
};

class ResetControlTest : public ::testing::Test {
  protected:
    void SetUp() override { ObjectFactory::registerWidgets(); }

    // The returned control belongs to the tree in menu, so the next call destroys it along with
    // the old tree. The result is null if no child named "control" is found or it has another
    // type. The filled-in XML must fit the 2048-byte buffer, since snprintf cuts off the rest.
    ResetControl* make(const std::string& container = "tiles", const std::string& attributes = "") {
        char xml[2048];
        std::snprintf(xml, sizeof(xml), kMenu, container.c_str(), attributes.c_str());
        TiXmlDocument document;
        document.Parse(xml);
        menu = std::make_unique<Widget>();
        menu->load("menus/menu.xml", document.RootElement());
        menu->refresh();
        return dynamic_cast<ResetControl*>(menu->findChild("control", false));
    }
    // Addresses the command to "resets", the handler name given to the control in kMenu, and
    // returns what the dispatcher answers.
    static bool send(const std::string& cmd) {
        return CommandDispatcher::instance()->send(Command(cmd, {}, "resets"));
    }
    std::vector<std::string> itemPaths(ResetControl& control) const {
        std::vector<std::string> paths;
        for (Widget* item : control.getItems()) paths.push_back(item->getPath());
        return paths;
    }

    // Members are destroyed in reverse order, so the widget tree goes while the host and the
    // scaler still exist.
    FakeUiHost host;
    ScalerScope scaler{1024, 768};
    std::unique_ptr<Widget> menu;
    Heard heard;
};

// For "a" the expected path is that of the direct child, though the reset inside "frame" stands
// earlier in the XML. Tile "c" adds no entry.
TEST_F(ResetControlTest, CollectsTheFirstResetOfEachTileWithTheStartingVisibility) {
    for (const bool startup : {false, true}) {
        ResetControl* control = make("tiles", startup ? "showStartup=\"1\"" : "");
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(itemPaths(*control),
                  (std::vector<std::string>{"menu.tiles.a.reset.", "menu.tiles.b.reset."}));
        for (Widget* item : control->getItems()) EXPECT_EQ(item->isVisible(), startup);
        EXPECT_EQ(control->isShown(), startup);
        control->deactivate();
    }
}

TEST_F(ResetControlTest, WithoutAContainerTheTilesAreTheRootsChildren) {
    ResetControl* control = make("");
    ASSERT_NE(control, nullptr);
    // "tiles" is one tile here: its first reset is that of "a".
    EXPECT_EQ(itemPaths(*control), (std::vector<std::string>{"menu.tiles.a.reset.", "menu.other.reset."}));
    control->deactivate();
}

TEST_F(ResetControlTest, CommandsPostTheEventsWhileNoAnimationRuns) {
    ResetControl* control = make();
    ASSERT_NE(control, nullptr);
    struct Step {
        const char* cmd;
        bool answer;
        std::vector<std::string> heard;
        bool shown;
    };
    // The rows run in order on one control, so each depends on the state left by those before it.
    // After "eff_start" one animation counts as running: "toggle" and "hide" are still answered
    // with true, but post nothing and leave the shown state alone. The first "eff_finished" brings
    // the count back to 0, and the next "toggle" posts again. Both effect commands take effect
    // although their answer is false.
    const Step steps[] = {
        {"toggle", true, {"reset_in|play"}, true},
        {"show", true, {}, true},  // already shown
        {"eff_start", false, {}, true},
        {"toggle", true, {}, true},  // an animation runs
        {"hide", true, {}, true},
        {"eff_finished", false, {}, true},
        {"eff_finished", false, {}, true},  // no start left: stays at 0
        {"toggle", true, {"reset_out|play"}, false},
        {"hide", true, {}, false},
        {"show", true, {"reset_in|play"}, true},
        {"other", false, {}, true},
    };
    for (const Step& step : steps) {
        // Emptied for each row, so that a row is compared only with the events of its own command.
        heard.lines.clear();
        EXPECT_EQ(send(step.cmd), step.answer) << step.cmd;
        EXPECT_EQ(heard.lines, step.heard) << step.cmd;
        EXPECT_EQ(control->isShown(), step.shown) << step.cmd;
        EXPECT_GE(control->getRunningEffects(), 0);
    }
    // The items are moved by the listeners, not by the control.
    for (Widget* item : control->getItems()) EXPECT_FALSE(item->isVisible());
    control->deactivate();
    // Once deactivated, the control no longer answers to its handler name.
    EXPECT_FALSE(send("toggle"));
}

TEST_F(ResetControlTest, ARefreshClearsAnAnimationThatNeverEnded) {
    ResetControl* control = make();
    ASSERT_NE(control, nullptr);
    send("eff_start");
    // Without this refresh the count would stay at 1 and the following toggle would post no event.
    control->refresh();
    EXPECT_EQ(control->getRunningEffects(), 0);
    send("toggle");
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"reset_in|play"}));
    control->deactivate();
}

}  // namespace
