/*
 * Shows the share box, the Facebook greeting and the reaction screen's share helper on a test
 * screen, with two recording handlers in place of the real networks. A test posts a box to the
 * layout's dialog queue, steps frames until it is active, clicks its buttons and then compares
 * what the handlers noted in gAsked. Connections come from gConnected, so a case has to fill it
 * before its box is made. Both globals are emptied in SetUp, while the support hooks and the
 * dialog dismisser are put back in TearDown.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ImageWidgetSupport.h"
#include "foundation/ObjectFactory.h"
#include "online/social/SocialMessageBoxes.h"
#include "online/social/SocialRequest.h"
#include "ui/dialogs/MessageBoxRegistry.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/JButton.h"

namespace {

// The "%s" is filled in by toggle() through a plain text search, not by printf. This version draws
// the tick with two child widgets, ON and OFF.
const char kToggle[] = R"(<Button name="%s" x="0" y="0" width="48" height="48">
    <Widget name="ON" x="0" y="0" width="48" height="48"/>
    <Widget name="OFF" x="0" y="0" width="48" height="48"/>
  </Button>)";

// The same tick drawn by the button's own state pictures, as the bundled layouts do.
const char kStateToggle[] = R"(<Button name="%s" image="off.png" x="0" y="0" width="48" height="48">
    <State name="ON" image="on.png"/>
    <State name="OFF" image="off.png"/>
  </Button>)";

// Replaces the first "%s" and no other, so a template must hold exactly one. With none, find()
// returns npos and replace() throws std::out_of_range.
std::string toggle(const char* name, bool states) {
    std::string xml = states ? kStateToggle : kToggle;
    xml.replace(xml.find("%s"), 2, name);
    return xml;
}

// All four network buttons are present in the layout, even those the desktop hides, so the tests
// can find them and check that they are invisible.
std::string shareXml(bool states = false) {
    return std::string(R"(<Dialog name="share" x="0" y="0" width="640" height="480">)") +
           toggle("facebook_button", states) + toggle("twitter_button", states) +
           toggle("googleplus_button", states) + toggle("winshare_button", states) +
           R"(<Button name="left" x="0" y="400" width="100" height="50"/>
  <Button name="right" x="200" y="400" width="100" height="50"/>
</Dialog>)";
}

const char kGreetingXml[] = R"(<Dialog name="greet" x="0" y="0" width="640" height="360">
  <Button name="connect_facebook" x="0" y="250" width="100" height="50"/>
  <Button name="close_button" x="580" y="0" width="40" height="40"/>
</Dialog>)";

// Stands in for the networks' handlers: records what it is asked and ends at once.
std::set<std::string> gConnected;
// Entries read "network:action" in the order the handlers ran. Comparing the whole vector
// therefore checks order and duplicates as well as content.
std::vector<std::string> gAsked;

// The number only serves to make two distinct types from one body, since the factory is given a
// class per network name: 0 answers as facebook, 1 as twitter.
template <int N>
class RecordingNetwork : public SocialHandler {
  public:
    static std::string name() { return N == 0 ? "facebook" : "twitter"; }
    // Notes the request before ending it, and ends it within the call, so no later frame is needed
    // to complete a request.
    void run() override {
        gAsked.push_back(request().network + ":" + request().action);
        report(false, "");
        finish();
    }
    bool isConnected() override { return gConnected.count(name()) != 0; }
};

class SocialBoxesTest : public ImageWidgetTest {
  protected:
    void SetUp() override {
        ImageWidgetTest::SetUp();
        ObjectFactory::registerEffectors();
        ObjectFactory::instance()->registerClass<RecordingNetwork<0>>("facebook");
        ObjectFactory::instance()->registerClass<RecordingNetwork<1>>("twitter");
        gConnected.clear();
        gAsked.clear();
        // Fixed answers for which networks are offered: Twitter yes, Google+ and the system share
        // no. The expected ticks then do not depend on the machine running the tests.
        socialBoxSupport().twitter = [] { return true; };
        socialBoxSupport().googlePlus = [] { return false; };
        socialBoxSupport().systemShare = [] { return false; };
        host.currentLayout = &screen;
        host.addFile(MessageBoxShareReaction::kLayout, shareXml());
        host.addFile(MessageBoxFacebookGreeting::kLayout, kGreetingXml);
        picture(JMessageBox::kBackdropImage, 8, 8);
        reaction.sources.insert("fire");
        reaction.sources.insert("water");
        reaction.results.insert("steam");
    }
    // The greeting tests install a dismisser that captures a local counter by reference. It has to
    // be dropped here, or it would outlive that counter.
    void TearDown() override {
        socialBoxSupport() = SocialBoxSupport();
        setTopDialogDismisser(nullptr);
        ImageWidgetTest::TearDown();
    }
    // Posts with a null delegate, so no listener hears the box's answer; a test that needs the
    // answer handled calls onDialogResult itself. Gives up after 20 frames of 50 ms, one second of
    // screen time, and then returns false.
    bool show(JMessageBox& box) {
        screen.getDialogQueue().postDialog(&box, &screen, nullptr, 0);
        for (int i = 0; i < 20 && !box.isActive(); ++i) {
            double dt = 50.0;
            screen.update(dt);
        }
        return box.isActive();
    }
    // Null when the name is missing and also when the widget found is not a JButton.
    JButton* button(JMessageBox& box, const char* name) { return dynamic_cast<JButton*>(box.findChild(name, true)); }

    // Declared ahead of the screen, so the scaler exists before the layout is built and is
    // destroyed after it.
    ScalerScope scaler{1024, 768};
    Layout screen;
    MessageBoxRegistry registry;
    LogicReactionInfo reaction;
};

}  // namespace

TEST_F(SocialBoxesTest, InitialTicksFollowTheConnectionsAndThePreferredNetwork) {
    struct Case {
        std::string preferred;
        std::set<std::string> connected;
        bool facebook, twitter;
    };
    // A network starts ticked when it is connected or preferred; with neither a connection nor a
    // preference, both do. In the second row Facebook is ticked by its connection and Twitter by
    // preference, while the third row has no connection and leaves Twitter alone.
    const std::vector<Case> cases = {
        {"", {}, true, true},
        {"twitter", {"facebook"}, true, true},
        {"twitter", {}, false, true},
        {"facebook", {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preferred + " " + std::to_string(c.connected.size()));
        gConnected = c.connected;
        MessageBoxShareReaction box;
        box.setPreferredNetwork(c.preferred);
        box.setReaction(reaction);
        ASSERT_TRUE(show(box));
        EXPECT_EQ(box.isTicked("facebook"), c.facebook);
        EXPECT_EQ(box.isTicked("twitter"), c.twitter);
        // The desktop shows neither Google+ nor the system share.
        EXPECT_FALSE(box.findChild("googleplus_button", true)->isVisible());
        EXPECT_FALSE(box.findChild("winshare_button", true)->isVisible());
        EXPECT_FALSE(box.isTicked("googleplus"));
        // The queue was handed the address of a local box, so the box must be closed before this
        // pass of the loop destroys it.
        box.closeNow();
    }
}

TEST_F(SocialBoxesTest, ConfirmingSharesToTheTickedNetworksOnly) {
    struct Case {
        std::vector<const char*> untick;
        int pressed;  // 1 shares
        std::vector<std::string> asked;
    };
    // Both ticks start on because nothing is connected or preferred. Row three confirms with both
    // taken off and asks nobody; row four keeps both on but presses the right button, whose result
    // is 3, and asks nobody either.
    const std::vector<Case> cases = {
        {{}, 1, {"facebook:share", "twitter:share"}},
        {{"facebook_button"}, 1, {"twitter:share"}},
        {{"facebook_button", "twitter_button"}, 1, {}},
        {{}, 3, {}},
    };
    for (const Case& c : cases) {
        gAsked.clear();
        MessageBoxShareReaction box;
        box.setReaction(reaction);
        ASSERT_TRUE(show(box));
        for (const char* name : c.untick) box.buttonClicked(button(box, name));
        box.buttonClicked(c.pressed == 1 ? box.getLeftButton() : box.getRightButton());
        EXPECT_EQ(box.getResult(), c.pressed);
        // Delivers the answer by hand, with the box acting as its own listener, because show()
        // posted it without one.
        box.onDialogResult(&box, 0);
        EXPECT_EQ(gAsked, c.asked) << c.untick.size() << " " << c.pressed;
        box.closeNow();
    }
}

TEST_F(SocialBoxesTest, ATickToggledTwiceIsBackOnWhetherDrawnByChildrenOrByTheButtonsStates) {
    for (const bool states : {false, true}) {
        SCOPED_TRACE(states ? "states" : "children");
        host.addFile(MessageBoxShareReaction::kLayout, shareXml(states));
        // The layout changes its text but keeps its path, so the parsed copy from the earlier pass
        // has to go before the next box is built.
        Widget::clearXmlCache();
        MessageBoxShareReaction box;
        ASSERT_TRUE(show(box));
        JButton* twitter = button(box, "twitter_button");
        ASSERT_NE(twitter, nullptr);
        EXPECT_TRUE(box.isTicked("twitter"));
        if (states) EXPECT_EQ(twitter->getState(), "ON");
        box.buttonClicked(twitter);
        EXPECT_FALSE(box.isTicked("twitter"));
        // Taking one tick off must leave the other network's tick alone.
        EXPECT_TRUE(box.isTicked("facebook"));
        if (states) EXPECT_EQ(twitter->getState(), "OFF");
        else EXPECT_FALSE(box.findChild("ON", true) == nullptr);
        box.buttonClicked(twitter);
        EXPECT_TRUE(box.isTicked("twitter"));
        box.closeNow();
    }
    // The next tests read the fixture's own layout again.
    Widget::clearXmlCache();
}

TEST_F(SocialBoxesTest, TheGreetingConnectsFacebookAndClosesTheTopDialogOnSuccess) {
    int dismissed = 0;
    // Counts the requests to close the top dialog instead of closing anything, so the test can
    // tell one call from none or two.
    setTopDialogDismisser([&dismissed] { ++dismissed; });
    MessageBoxFacebookGreeting box;
    EXPECT_EQ(box.getPendingXmlFile(), MessageBoxFacebookGreeting::kLayout);
    ASSERT_TRUE(show(box));
    box.buttonClicked(button(box, "connect_facebook"));
    EXPECT_EQ(gAsked, std::vector<std::string>({"facebook:connect"}));
    EXPECT_EQ(dismissed, 1);
    box.closeNow();
}

TEST_F(SocialBoxesTest, TheGreetingsCloseButtonAsksNothing) {
    int dismissed = 0;
    setTopDialogDismisser([&dismissed] { ++dismissed; });
    MessageBoxFacebookGreeting box;
    ASSERT_TRUE(show(box));
    box.buttonClicked(button(box, "close_button"));
    EXPECT_TRUE(gAsked.empty());
    EXPECT_EQ(dismissed, 0);
    box.closeNow();
}

TEST_F(SocialBoxesTest, TheReactionScreensShareBoxShowsOneAtATimeAndSharesOnConfirm) {
    // The helper posts its box through the host rather than through show(), so the host has to
    // point at this screen's queue for the frames below to bring it up.
    host.dialogQueue = &screen.getDialogQueue();
    host.dialogHost = &screen;
    // The helper registers itself while it lives. The inner block ends its life early so that the
    // last check can see the former one restored.
    ReactionSharing* const before = reactionSharing();
    {
        SocialReactionSharing sharing;
        ASSERT_EQ(reactionSharing(), &sharing);
        sharing.showShareBox(reaction, "twitter");
        // The first box is still up: a second asking shows nothing more.
        sharing.showShareBox(reaction, "facebook");
        ASSERT_EQ(host.filledBoxes.size(), 1u);
        MessageBoxShareReaction* box = sharing.box();
        ASSERT_NE(box, nullptr);
        // The box answers for itself, so it outlives nothing it needs.
        EXPECT_EQ(host.filledBoxes[0].delegate, box);
        EXPECT_EQ(host.filledBoxes[0].first, "MESSAGEBOX_YES");
        for (int i = 0; i < 20 && !box->isActive(); ++i) {
            double dt = 50.0;
            screen.update(dt);
        }
        ASSERT_TRUE(box->isActive());
        // Nothing is connected, so the ticks come from the preference alone. Twitter on and
        // Facebook off also shows that the second asking did not alter the box already up.
        EXPECT_FALSE(box->isTicked("facebook"));
        EXPECT_TRUE(box->isTicked("twitter"));
        gAsked.clear();
        box->buttonClicked(box->getLeftButton());
        // The answer travels through the queue to the box here, so frames may be needed before the
        // handler runs; the loop allows at most 40 of them.
        for (int i = 0; i < 40 && gAsked.empty(); ++i) {
            double dt = 50.0;
            screen.update(dt);
        }
        EXPECT_EQ(gAsked, std::vector<std::string>{"twitter:share"});
        EXPECT_EQ(sharing.box(), nullptr);
        // Once answered, the next asking shows a box again.
        sharing.showShareBox(reaction, "");
        EXPECT_EQ(host.filledBoxes.size(), 2u);
    }
    EXPECT_EQ(reactionSharing(), before);
    host.dialogQueue = nullptr;
}
