/*
 * Drives the tutorial through its exchange of events with the screen: it asks for the tool bar to
 * go, has a step's text shown, waits for the popup to hide and asks for the tool bar back.
 * FakeScreen plays the other side and replies from inside the dispatch, so a long part of that
 * exchange can run within one showStep call. When it is silent, the tests send the replies one at
 * a time and look at the states in between. Both sides meet at the global EventDispatcher, so the
 * screen has to unregister when it is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixtures.h"
#include "ui/widgets/Label.h"

namespace {

using za_directmatch::Tutorial;

// A screen with the "tutorial" label whose animations answer the tutorial's requests at once,
// except the popup's own hiding, which the test triggers; a silent screen answers nothing.
class FakeScreen : public EventListener {
  public:
    FakeScreen() {
        label = new Label("tutorial");
        label->setOwned(true);
        layout.addChild(label);
        for (const char* name : {event_names::kEBjHideToolBar, event_names::kEBjShowToolBar,
                                 event_names::kEBjShowTutorial, event_names::kEBjHideTutorial,
                                 event_names::kEBjAutoHideTutorial})
            EventDispatcher::instance()->addListener(name, this);
    }
    ~FakeScreen() override { EventDispatcher::instance()->removeListenerFromAll(this); }

    bool onEvent(Event* event) override {
        const std::string name(event->name);
        // Recorded before the silent check, so tests can count what was asked even when nothing is
        // answered.
        requests.push_back(name);
        if (silent) return false;
        if (name == event_names::kEBjHideToolBar) answer(event_names::kEBjHudHidden);
        if (name == event_names::kEBjShowToolBar) answer(event_names::kEBjHudShowed);
        if (name == event_names::kEBjShowTutorial) {
            // Read at the moment of the request, so the tutorial must have set the label before it
            // asks for the popup.
            shownTexts.push_back(label->getText());
            answer(event_names::kEBjTutorialShowed);
        }
        if (name == event_names::kEBjHideTutorial) answer(event_names::kEBjTutorialHidden);
        return false;
    }
    void answer(const char* name) {
        Event reply(name, this);
        EventDispatcher::instance()->dispatch(&reply);
    }
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& r : requests) n += r == name ? 1 : 0;
        return n;
    }

    Layout layout;
    Label* label = nullptr;
    bool silent = false;
    std::vector<std::string> requests;
    std::vector<std::string> shownTexts;
};

class TutorialTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The host and its layout are in place before reset, so a look-up of the label from there
        // on finds the fake one.
        previous = setUiHost(&host);
        host.layout = &screen.layout;
        tutorial.reset();
    }
    void TearDown() override { setUiHost(previous); }

    bjtest::TestHost host;
    UiHost* previous = nullptr;
    // Members are destroyed in reverse order: the tutorial first, then the screen whose label it
    // writes to, and the host last.
    FakeScreen screen;
    Tutorial tutorial;
};

TEST_F(TutorialTest, AStepQueuedTwiceIsShownOnce) {
    screen.silent = true;
    tutorial.showStep("match");
    tutorial.showStep("match");
    // Both entries are accepted, since the step is not done yet, but the tool bar is asked to hide
    // once.
    EXPECT_EQ(tutorial.pending.size(), 2u);
    EXPECT_EQ(screen.count("e_bj_hide_tool_bar"), 1);
    screen.silent = false;
    // This one reply carries the step through to its auto-hide request: the popup is asked for,
    // the screen, answering again, confirms it, and the step counts as done. That is what makes
    // the second entry void.
    screen.answer(event_names::kEBjHudHidden);
    EXPECT_EQ(screen.shownTexts, (std::vector<std::string>{"BEJ_TUT_MATCH"}));
    EXPECT_EQ(screen.count("e_bj_auto_hide_tutorial"), 1);
    EXPECT_TRUE(tutorial.steps["match"].done);
    // The popup hides itself; the second entry is skipped and the tool bar comes back.
    screen.answer(event_names::kEBjTutorialHidden);
    EXPECT_EQ(screen.shownTexts.size(), 1u);
    EXPECT_EQ(screen.count("e_bj_show_tool_bar"), 1);
    EXPECT_FALSE(tutorial.isActive());
}

TEST_F(TutorialTest, DoneStepsAndUnknownNamesShowNothing) {
    tutorial.steps["match"].done = true;
    tutorial.showStep("match");
    tutorial.showStep("no_such_step");
    // Not even the tool bar request went out, so play is not disturbed for a step that has nothing
    // to show.
    EXPECT_TRUE(screen.requests.empty());
    EXPECT_FALSE(tutorial.isActive());
}

TEST_F(TutorialTest, ActiveFromTheRequestUntilTheToolBarIsBack) {
    screen.silent = true;
    EXPECT_FALSE(tutorial.isActive());
    tutorial.showStep("chain");
    EXPECT_TRUE(tutorial.isActive());
    screen.answer(event_names::kEBjHudHidden);
    // Sent by hand, as the silent screen merely recorded the request for the popup.
    screen.answer(event_names::kEBjTutorialShowed);
    EXPECT_TRUE(tutorial.isActive());
    EXPECT_EQ(tutorial.currentStep(), "chain");
    screen.answer(event_names::kEBjTutorialHidden);
    EXPECT_EQ(screen.count("e_bj_show_tool_bar"), 1);
    EXPECT_TRUE(tutorial.isActive()) << "the tool bar is still on its way back";
    screen.answer(event_names::kEBjHudShowed);
    EXPECT_FALSE(tutorial.isActive());
    EXPECT_EQ(tutorial.currentStep(), "");
}

TEST_F(TutorialTest, SlowMotionOnlyForStepsThatHideThemselves) {
    tutorial.showStep("startup");
    EXPECT_EQ(tutorial.currentStep(), "startup");
    EXPECT_TRUE(tutorial.isActive());
    // The startup popup stays until the player acts, so it is active without slowing the board.
    EXPECT_FALSE(tutorial.wantsSlowMotion());
    // A waiting step that hides itself slows the board already.
    tutorial.showStep("new_element");
    EXPECT_TRUE(tutorial.wantsSlowMotion());
    // The player does what the startup step asks: it hides and the next one shows.
    tutorial.stepAction("startup");
    // The hide request was answered inside stepAction, so the next step is already on show here.
    EXPECT_EQ(screen.count("e_bj_hide_tutorial"), 1);
    EXPECT_EQ(tutorial.currentStep(), "new_element");
    EXPECT_TRUE(tutorial.wantsSlowMotion());
    // The screen does not answer an auto-hide request, so the test reports the popup gone.
    screen.answer(event_names::kEBjTutorialHidden);
    EXPECT_FALSE(tutorial.wantsSlowMotion());
    EXPECT_FALSE(tutorial.isActive());
}

TEST_F(TutorialTest, AnActionOfAnotherStepHidesNothing) {
    tutorial.showStep("startup");
    // Only the action named after the step on show ends it; another name or an empty one leaves
    // the popup waiting.
    tutorial.stepAction("nomatch");
    tutorial.stepAction("");
    EXPECT_EQ(screen.count("e_bj_hide_tutorial"), 0);
    EXPECT_TRUE(tutorial.isActive());
}

TEST_F(TutorialTest, WithoutALabelStepsAreDroppedAndPlayGoesOn) {
    host.layout = nullptr;
    tutorial.reset();
    tutorial.showStep("match");
    tutorial.showStep("chain");
    EXPECT_TRUE(screen.shownTexts.empty());
    // Were it still active, the tutorial would be waiting for a popup that cannot be shown.
    EXPECT_FALSE(tutorial.isActive());
    EXPECT_FALSE(tutorial.wantsSlowMotion());
    EXPECT_FALSE(tutorial.steps["match"].done) << "a later screen with a label may still show it";
    EXPECT_TRUE(tutorial.pending.empty());
}

TEST_F(TutorialTest, AScreenThatNeverAnswersIsGivenUpAfterFiveSeconds) {
    screen.silent = true;
    tutorial.showStep("match");
    // Four seconds stay under the limit and the fifth reaches it. Whole seconds add up exactly in
    // a float, so rounding cannot move the edge.
    for (int i = 0; i < 4; ++i) tutorial.update(1.0f);
    EXPECT_TRUE(tutorial.isActive());
    EXPECT_TRUE(tutorial.wantsSlowMotion());
    tutorial.update(1.0f);
    EXPECT_FALSE(tutorial.isActive());
    EXPECT_FALSE(tutorial.wantsSlowMotion());
    // A popup that never reports itself hidden is given up as well.
    screen.silent = false;
    tutorial.showStep("chain");
    ASSERT_EQ(tutorial.currentStep(), "chain");
    // The wait counts from this step's own start, not from the one given up: 4.9 seconds are still
    // within the limit, 5.1 are past it.
    tutorial.update(4.9f);
    EXPECT_TRUE(tutorial.isActive());
    tutorial.update(0.2f);
    EXPECT_FALSE(tutorial.isActive());
}

TEST_F(TutorialTest, TheStartupPopupWaitsForThePlayerWithoutTimeLimit) {
    tutorial.showStep("startup");
    // Twenty seconds is four times the limit that ended the steps above.
    for (int i = 0; i < 20; ++i) tutorial.update(1.0f);
    EXPECT_TRUE(tutorial.isActive());
    EXPECT_EQ(tutorial.currentStep(), "startup");
}

}  // namespace
