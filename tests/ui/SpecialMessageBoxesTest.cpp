/*
 * Runs the rating box, the in-app bonus box and the developer's settings list on a real layout
 * queue, frame by frame. What they do to the outside is caught by recorders: links by the device,
 * commands by handlers registered under a name, results by a dialog listener. A usual test sets
 * the host's data, posts a box, waits with showUp(), presses buttons and lets settle() run the
 * closing out before the box is destroyed. SpecialBoxTest holds that common ground, and one
 * fixture per box adds its layout and settings.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ImageWidgetSupport.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/ObjectFactory.h"
#include "foundation/TextLayoutFont.h"
#include "kit/NullGlBackend.h"
#include "platform/desktop/SteamDevice.h"
#include "ui/dialogs/MessageBoxDebugCheat.h"
#include "ui/dialogs/MessageBoxRateNew.h"
#include "ui/dialogs/MessageBoxShowInAppBonus.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/Label.h"

namespace {

// Five star buttons with a full and an empty look each, the two captions, the three buttons.
const char kRateXml[] = R"(<Dialog name="rate_box" x="200" y="100" width="600" height="400">
  <Widget name="gray" x="0" y="0" width="10" height="10"/>
  <Widget name="red" x="0" y="0" width="10" height="10"/>
  <Widget name="stars" x="50" y="100" width="500" height="100">
    <Button name="star1" x="0" y="0" width="100" height="100"><Widget name="star_full"/><Widget name="star_empty"/></Button>
    <Button name="star2" x="100" y="0" width="100" height="100"><Widget name="star_full"/><Widget name="star_empty"/></Button>
    <Button name="star3" x="200" y="0" width="100" height="100"><Widget name="star_full"/><Widget name="star_empty"/></Button>
    <Button name="star4" x="300" y="0" width="100" height="100"><Widget name="star_full"/><Widget name="star_empty"/></Button>
    <Button name="star5" x="400" y="0" width="100" height="100"><Widget name="star_full"/><Widget name="star_empty"/></Button>
  </Widget>
  <Button name="rate" x="200" y="300" width="200" height="60"/>
  <Button name="complain" x="20" y="300" width="100" height="60"/>
  <Button name="close" x="550" y="0" width="50" height="50"/>
</Dialog>)";

// Uses the same button names as the rate box, complain and close, so each lookup has to start from
// the right box. The queue test also borrows this layout for an unrelated box that merely needs a
// close button.
const char kFollowUpXml[] = R"(<Dialog name="rate_follow_up" x="200" y="100" width="600" height="300">
  <Button name="complain" x="200" y="200" width="200" height="60"/>
  <Button name="close" x="550" y="0" width="50" height="50"/>
</Dialog>)";

// A device whose links are recorded instead of opened.
class LinkRecordingDevice : public SteamDevice {
  public:
    // Repeated links are kept as separate entries, which lets a test see that a page was opened
    // twice.
    void openURL(const std::string& link) override { links.push_back(link); }
    std::vector<std::string> links;
};

// Keeps the commands sent to one handler name while it is registered there.
class CommandRecorder : public CommandHandler {
  public:
    // Takes over the slot for its name as soon as it is constructed. An empty name is a slot like
    // the others; the fixtures use it for the commands meant for the application.
    explicit CommandRecorder(std::string name) : name_(std::move(name)) {
        CommandDispatcher::instance()->handlerSlot(name_) = this;
    }
    // The slot was given this object's address, so it has to be released before the recorder is
    // gone.
    ~CommandRecorder() override { CommandDispatcher::instance()->removeHandler(name_, this); }

    // The command is stored before the hook runs, and the hook runs while the sender is still
    // inside its call. That is how a test can look at a box's state at the very moment it sends
    // something.
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override {
        commands.push_back(cmd);
        parameters.push_back(params);
        if (onCommand) onCommand(cmd);
        return true;
    }

    std::vector<std::string> commands;
    // Entry i belongs to command i as long as both lists are cleared together. Where only the
    // commands are cleared, back() still gives the parameters of the latest one.
    std::vector<std::vector<std::string>> parameters;
    // Empty unless a test sets it. A hook that captures locals must be set back to null before
    // they go out of scope, because the recorder lives as long as the fixture.
    std::function<void(const std::string&)> onCommand;

  private:
    std::string name_;
};

// Keeps each box's result as its listener reads it.
class Results : public DialogDelegate {
  public:
    // Stores -1 for a dialog that is not a JMessageBox, so an unexpected sender still leaves an
    // entry and does not go unnoticed.
    void onDialogResult(Dialog* dialog, DialogTag) override {
        auto* box = dynamic_cast<JMessageBox*>(dialog);
        results.push_back(box != nullptr ? box->getResult() : -1);
    }
    std::vector<int> results;
};

// Shared ground for the three boxes: a 1024 by 768 screen whose queue the host also uses, a
// listener for results and a device that records links. A box posted by a test and one posted
// through the host thus wait in the same queue.
class SpecialBoxTest : public ImageWidgetTest {
  protected:
    void SetUp() override {
        ImageWidgetTest::SetUp();
        scaler.emplace(1024, 768);
        ObjectFactory::registerEffectors();
        picture(JMessageBox::kBackdropImage, 8, 8);
        host.currentLayout = &screen;
        host.dialogQueue = &screen.getDialogQueue();
        host.dialogHost = &screen;
        // The global device is remembered before it is replaced. TearDown puts it back, since the
        // recording one is a member and dies with the fixture.
        previousDevice_ = gDevice;
        gDevice = &device;
    }
    void TearDown() override {
        gDevice = previousDevice_;
        ImageWidgetTest::TearDown();
        // Reset last, after the base TearDown, mirroring SetUp, where it is created after the
        // base. Being optional is what allows it to begin and end at these points instead of with
        // the fixture object.
        scaler.reset();
    }

    DialogManager& queue() { return screen.getDialogQueue(); }
    // Each frame gets a fresh copy of the step, so whatever update() may do to its argument cannot
    // shorten or lengthen the next one.
    void frames(int n = 1, double ms = 50.0) {
        for (int i = 0; i < n; ++i) {
            double dt = ms;
            screen.update(dt);
        }
    }
    // Frames until the queue shows the box and it is active; false when it does not come.
    bool showUp(Dialog& box) {
        // At most 40 frames of 50 ms, two seconds of screen time. The test comes before the frame,
        // so a box that is already up costs none. Both conditions matter: a box can be current
        // while it is still arriving.
        for (int i = 0; i < 40 && !(queue().getCurrentDialog() == &box && box.isActive()); ++i) frames();
        return queue().getCurrentDialog() == &box && box.isActive();
    }
    // Frames until nothing is shown or departing.
    void settle() {
        // Looks at the previous dialog too, because a closing box may still be on its way out when
        // none is current. If another box is waiting in the queue, that one becomes current and
        // the loop runs to its limit of 40 frames, so tests expecting a next box call showUp()
        // instead.
        for (int i = 0;
             i < 40 && (queue().getCurrentDialog() != nullptr || queue().getPreviousDialog() != nullptr); ++i)
            frames();
    }
    // Goes through the button itself, so its delegate is notified as for a real press. A failed
    // ASSERT leaves only this helper, not the test that called it.
    static void press(Widget& box, const std::string& name) {
        auto* button = dynamic_cast<JButton*>(box.findChild(name, true));
        ASSERT_NE(button, nullptr) << name;
        button->press();
    }
    // A missing child counts as not visible, so a false answer does not prove that the widget
    // exists.
    static bool visible(Widget& parent, const std::string& name) {
        Widget* child = parent.findChild(name, true);
        return child != nullptr && child->isVisible();
    }

    std::optional<ScalerScope> scaler;
    Layout screen;
    Results listener;
    LinkRecordingDevice device;

  private:
    Device* previousDevice_ = nullptr;
};

// --- rate box ---------------------------------------------------------------------------------------

class RateBoxTest : public SpecialBoxTest {
  protected:
    void SetUp() override {
        SpecialBoxTest::SetUp();
        host.addFile(MessageBoxRateNew::kLayout, kRateXml);
        host.addFile(MessageBoxRateNew::kFollowUpLayout, kFollowUpXml);
        host.config["support_url"] = "https://help.example/za";
        host.commonQuery = "udid=u1&version=2.0";
    }
    // Posted as the Application posts a box it fills: no texts, tag 0.
    void post(MessageBoxRateNew& box) { queue().postDialog(&box, &screen, &listener, 0); }
    // The star buttons whose full look shows, as "12" for the first two.
    static std::string fullStars(Widget& box) {
        std::string out;
        for (int i = 1; i <= 5; ++i) {
            Widget* star = box.findChild("star" + std::to_string(i), true);
            const bool full = star->findChild("star_full", true)->isVisible();
            const bool empty = star->findChild("star_empty", true)->isVisible();
            // Each star must show exactly one of its two looks. Both or neither is reported here,
            // whichever string the caller expects.
            EXPECT_NE(full, empty) << "star " << i;
            if (full) out += std::to_string(i);
        }
        return out;
    }

    // Both recorders are members, so they are registered before SetUp runs and stay until after
    // TearDown. Commands for the application arrive under the empty name.
    CommandRecorder blink{"blink"};
    CommandRecorder application{""};
};

TEST_F(RateBoxTest, TheChosenStarAndThoseBeforeItShowFullAndRedTakesTheGraysPlace) {
    MessageBoxRateNew box(MessageBoxRateNew::kLayout);
    post(box);
    ASSERT_TRUE(showUp(box));
    EXPECT_EQ(box.getRating(), 0);
    EXPECT_EQ(fullStars(box), "");
    EXPECT_TRUE(visible(box, "gray"));
    EXPECT_FALSE(visible(box, "red"));

    // All presses go to the same box, and the order moves up and down on purpose: star1 after
    // star5 has to empty stars 2 to 5 again, and star4 then has to refill 2 to 4.
    const struct {
        const char* star;
        const char* full;
    } cases[] = {{"star3", "123"}, {"star5", "12345"}, {"star1", "1"}, {"star4", "1234"}};
    for (const auto& c : cases) {
        press(box, c.star);
        EXPECT_EQ(fullStars(box), c.full) << c.star;
        EXPECT_FALSE(visible(box, "gray")) << c.star;
        EXPECT_TRUE(visible(box, "red")) << c.star;
    }
    // Choosing a star only changes the picture. Nothing is sent and the box stays open until
    // another button is pressed.
    EXPECT_FALSE(box.isClosing());
    EXPECT_TRUE(application.commands.empty());
}

TEST_F(RateBoxTest, RateWithoutAStarMakesTheStarsBlinkAndCloseCancels) {
    MessageBoxRateNew box(MessageBoxRateNew::kLayout);
    post(box);
    ASSERT_TRUE(showUp(box));
    press(box, "rate");
    // With the rating still 0, the rate button sends "play" to the blink handler and does nothing
    // else: the box remains open and no follow-up is made.
    EXPECT_EQ(blink.commands, std::vector<std::string>{"play"});
    EXPECT_FALSE(box.isClosing());
    EXPECT_EQ(box.getFollowUp(), nullptr);

    press(box, "close");
    settle();
    EXPECT_EQ(listener.results, std::vector<int>{JMessageBox::kClose});
    EXPECT_TRUE(application.commands.empty());
    EXPECT_TRUE(host.filledBoxes.empty());
    EXPECT_TRUE(device.links.empty());
}

TEST_F(RateBoxTest, FourOrFiveStarsAskForTheReviewPageBeforeTheBoxStartsClosing) {
    for (const char* star : {"star4", "star5"}) {
        SCOPED_TRACE(star);
        application.commands.clear();
        MessageBoxRateNew box(MessageBoxRateNew::kLayout);
        post(box);
        ASSERT_TRUE(showUp(box));
        // Starts as true so that the check below also fails when no command arrives at all; only
        // the hook can turn it false.
        bool closingAtCommand = true;
        application.onCommand = [&](const std::string&) { closingAtCommand = box.isClosing(); };
        press(box, star);
        press(box, "rate");
        // The hook refers to the box and the flag of this pass, so it is removed before either
        // goes out of scope.
        application.onCommand = nullptr;
        EXPECT_EQ(application.commands, std::vector<std::string>{"rate_game"});
        // One parameter that is an empty string, which is not the same as an empty parameter list.
        EXPECT_EQ(application.parameters.back(), std::vector<std::string>{""});
        EXPECT_FALSE(closingAtCommand);
        EXPECT_TRUE(box.isClosing());
        EXPECT_EQ(box.getFollowUp(), nullptr);
        // Lets the queue finish with the box, a local of this pass, before it is destroyed.
        settle();
        EXPECT_TRUE(blink.commands.empty());
    }
}

TEST_F(RateBoxTest, OneToThreeStarsCloseTheBoxAndTheFollowUpComesUpAfterIt) {
    for (const char* star : {"star1", "star2", "star3"}) {
        SCOPED_TRACE(star);
        // Emptied for each star so that the count of one below stands for this pass alone.
        host.filledBoxes.clear();
        auto box = std::make_unique<MessageBoxRateNew>(MessageBoxRateNew::kLayout);
        post(*box);
        ASSERT_TRUE(showUp(*box));
        press(*box, star);
        press(*box, "rate");
        EXPECT_TRUE(box->isClosing());
        // The follow-up already exists when the press returns, while the rate box is still
        // closing. It waits in the queue and comes up once the rate box has left.
        JMessageBox* followUp = box->getFollowUp();
        ASSERT_NE(followUp, nullptr);
        EXPECT_EQ(followUp->getLayoutFile(), MessageBoxRateNew::kFollowUpLayout);
        ASSERT_EQ(host.filledBoxes.size(), 1u);
        // The rate box listens to its own follow-up, so it has to stay alive until that one is
        // answered, even though it is no longer on screen.
        EXPECT_EQ(host.filledBoxes[0].delegate, box.get());
        EXPECT_EQ(host.filledBoxes[0].tag, 0);
        EXPECT_EQ(host.filledBoxes[0].message, "");
        ASSERT_TRUE(showUp(*followUp));
        EXPECT_EQ(box->getParent(), nullptr) << "the rate box has gone before its follow-up shows";
        // True for as long as a follow-up exists. An owner can ask this before deleting the rate
        // box.
        EXPECT_TRUE(box->holdsDialogs());

        // The reference turns null when the widget is deleted, whereas the raw pointer would
        // dangle. After settle() only the reference may be used.
        const WidgetRef followUpRef(followUp);
        press(*followUp, "close");
        settle();
        EXPECT_EQ(followUpRef.get(), nullptr) << "deleted once the queue let go of it";
        EXPECT_EQ(box->getFollowUp(), nullptr);
        EXPECT_FALSE(box->holdsDialogs());
        EXPECT_TRUE(device.links.empty()) << "closing the follow-up opens nothing";
        EXPECT_TRUE(application.commands.empty());
    }
}

TEST_F(RateBoxTest, ComplainOnTheFollowUpOpensTheSupportPageAndItsAnswerOpensItAgain) {
    MessageBoxRateNew box(MessageBoxRateNew::kLayout);
    post(box);
    ASSERT_TRUE(showUp(box));
    press(box, "star2");
    press(box, "rate");
    JMessageBox* followUp = box.getFollowUp();
    ASSERT_NE(followUp, nullptr);
    ASSERT_TRUE(showUp(*followUp));
    auto* complain = dynamic_cast<JButton*>(followUp->findChild("complain", true));
    ASSERT_NE(complain, nullptr);
    // The rate box handles the press on the follow-up's button as well as the follow-up's result.
    // Those are the two separate paths by which one complaint opens the page twice.
    EXPECT_EQ(complain->getDelegate(), &box);

    const WidgetRef followUpRef(followUp);
    complain->press();
    const std::string page = "https://help.example/za?udid=u1&version=2.0";
    EXPECT_EQ(device.links, std::vector<std::string>{page});
    EXPECT_TRUE(followUp->isClosing());
    settle();
    // Gone with result 0, which is not a close: the page is opened once more.
    EXPECT_EQ(device.links, (std::vector<std::string>{page, page}));
    EXPECT_EQ(followUpRef.get(), nullptr);
}

TEST_F(RateBoxTest, TheSupportPageOpensOnlyForAWebLinkAndNeverForAnEmptySetting) {
    const struct {
        const char* setting;
        const char* opened;  // null: nothing opened
    } cases[] = {
        {"https://help.example/za", "https://help.example/za?udid=u1&version=2.0"},
        {"HTTP://help.example", "HTTP://help.example?udid=u1&version=2.0"},
        {"", nullptr},
        {"javascript:alert(1)", nullptr},
        {"file:///etc/passwd", nullptr},
        {"mailto:help@example.com", nullptr},
        {"help.example/za", nullptr},
        {"https:", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        host.config["support_url"] = c.setting;
        device.links.clear();
        MessageBoxRateNew box(MessageBoxRateNew::kLayout);
        post(box);
        ASSERT_TRUE(showUp(box));
        // This is the complain button of the rate box itself. It needs neither a star nor a
        // follow-up, and the box is then closed separately.
        press(box, "complain");
        if (c.opened == nullptr) {
            EXPECT_TRUE(device.links.empty());
        } else {
            EXPECT_EQ(device.links, std::vector<std::string>{c.opened});
        }
        press(box, "close");
        settle();
    }
}

TEST_F(RateBoxTest, AFollowUpStillQueuedIsReplacedAndDeletedOnlyOnceTheQueueLetsGoOfIt) {
    // The box is shown twice, with another box between: its second showing comes before the
    // follow-up of the first.
    MessageBoxRateNew box(MessageBoxRateNew::kLayout);
    JMessageBox between(MessageBoxRateNew::kFollowUpLayout);
    post(box);
    // After these three posts the queue holds box, between, box. The follow-up of the first
    // showing is added behind them, so the full order becomes box, between, box, first follow-up,
    // second follow-up.
    queue().postDialog(&between, &screen, &listener, 0);
    post(box);
    ASSERT_TRUE(showUp(box));
    press(box, "star1");
    press(box, "rate");
    // Held by reference, because the rate box gives up this follow-up for a newer one while the
    // queue still has it.
    const WidgetRef first(box.getFollowUp());
    ASSERT_NE(first.get(), nullptr);
    ASSERT_TRUE(showUp(between));
    press(between, "close");

    ASSERT_TRUE(showUp(box));
    EXPECT_EQ(box.getRating(), 0) << "every showing starts without a star";
    press(box, "star3");
    press(box, "rate");
    // getFollowUp() now answers with the newer one. The older one can be reached only through the
    // reference kept above.
    const WidgetRef second(box.getFollowUp());
    ASSERT_NE(second.get(), nullptr);
    EXPECT_NE(second.get(), first.get());
    EXPECT_NE(first.get(), nullptr) << "still waiting in the queue: kept";

    // The queue still brings the replaced one; once it is answered it goes, then the new one.
    ASSERT_TRUE(showUp(*static_cast<Dialog*>(first.get())));
    press(*first.get(), "close");
    ASSERT_TRUE(showUp(*static_cast<Dialog*>(second.get())));
    // By the time the second follow-up is up, the first has been answered and deleted. The rate
    // box still holds dialogs because the second one remains.
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_TRUE(box.holdsDialogs());
    press(*second.get(), "close");
    settle();
    EXPECT_EQ(second.get(), nullptr);
    EXPECT_FALSE(box.holdsDialogs());
}

// --- ownership --------------------------------------------------------------------------------------

TEST_F(RateBoxTest, AnOwnedBoxIsDeletedAfterEachShowingAndNotBeforeItsFollowUpHasGone) {
    // Three rounds, so that anything left behind by one showing, such as an adopted box that was
    // never freed, would disturb the next or show in the count at the end.
    for (int showing = 0; showing < 3; ++showing) {
        SCOPED_TRACE(showing);
        auto made = std::make_unique<MessageBoxRateNew>(MessageBoxRateNew::kLayout);
        MessageBoxRateNew* box = made.get();
        const WidgetRef boxRef(box);
        // Ownership moves to the queue before the box is posted. The raw pointer taken earlier
        // stays valid because the move hands over the same object, but only until the queue
        // deletes it.
        queue().adopt(std::move(made));
        post(*box);
        ASSERT_TRUE(showUp(*box));
        press(*box, "star2");
        press(*box, "rate");
        const WidgetRef followUp(box->getFollowUp());
        ASSERT_NE(followUp.get(), nullptr);
        ASSERT_TRUE(showUp(*static_cast<Dialog*>(followUp.get())));
        // Extra frames in which the queue could delete the departed rate box. It must not, since
        // the follow-up on screen still has that box as its listener.
        frames(3);
        EXPECT_NE(boxRef.get(), nullptr) << "kept while its follow-up may still answer to it";
        press(*followUp.get(), "close");
        settle();
        // One more frame after the follow-up has gone: only from then on is the rate box free to
        // be deleted by the queue.
        frames();
        EXPECT_EQ(followUp.get(), nullptr);
        EXPECT_EQ(boxRef.get(), nullptr);
        EXPECT_EQ(queue().getAdoptedCount(), 0u);
    }
}

// --- in-app bonus box -------------------------------------------------------------------------------

// One variant per combination, each hidden until chosen, and three buttons.
std::string bonusXml() {
    // The three digits say which goods a variant shows: dotted, gray, mana from left to right, so
    // "101" is dotted and mana without gray. All variants use the same label names, so a label has
    // to be looked up inside its variant. "KEY" is filler that the box must replace.
    std::string xml = R"(<Dialog name="bonus" x="200" y="100" width="600" height="400">)";
    for (const char* variant : {"000", "001", "010", "011", "100", "101", "110", "111"}) {
        xml += std::string(R"(<Widget name=")") + variant + R"(" visible="0">)" +
               R"(<Text name="mana_amount" text="KEY"/><Text name="mana_amount_shadow" text="KEY"/>)" +
               R"(<Text name="gray_time" text="KEY"/><Text name="dotted_time" text="KEY"/></Widget>)";
    }
    xml += R"(<Button name="buy" x="200" y="300" width="200" height="60"/>)"
           R"(<Button name="middle" x="0" y="300" width="100" height="60"/>)"
           R"(<Button name="close" x="550" y="0" width="50" height="50"/></Dialog>)";
    return xml;
}

// A zero amount is left out of the map altogether, so pack("inapp2", "Bundle", 0, 0, 0) has no
// entries instead of three zeros.
InAppBonusPack pack(const std::string& id, const std::string& name, int mana, int gray, int dotted) {
    InAppBonusPack p{id, name, {}};
    if (mana != 0) p.amounts["mana"] = mana;
    if (gray != 0) p.amounts["gray"] = gray;
    if (dotted != 0) p.amounts["dotted"] = dotted;
    return p;
}

class InAppBonusTest : public SpecialBoxTest {
  protected:
    void SetUp() override {
        SpecialBoxTest::SetUp();
        host.addFile(MessageBoxShowInAppBonus::kLayout, bonusXml());
        // With the setting on and 20 opened, above the 15 at which the starter kit is offered, the
        // packs are the one thing left for a test to supply.
        host.config["messagebox_inapp_bonus_show"] = "1";
        host.mainOpened = 20;
    }
    // Gives "(none)" when the label is missing or of another type, which matches no expected
    // amount and so fails the comparison without a null access.
    static std::string label(Widget& variant, const char* name) {
        auto* text = dynamic_cast<Label*>(variant.findChild(name, true));
        return text != nullptr ? text->getText() : "(none)";
    }

    CommandRecorder application{""};
};

TEST_F(InAppBonusTest, TheBestBundleHasTheGreatestInappNumberAndTheFirstWinsAmongEquals) {
    // Numbers are compared as numbers: 12 beats 5, though "5" would sort after "12" as text. Ids
    // without a number, or with one above 19, rank below inapp0, so "zero" wins over inapp20
    // although it comes later in the list. If no pack has a usable number, the first is still
    // returned.
    const struct {
        std::vector<InAppBonusPack> packs;
        const char* best;  // the name of the pack; null: none
    } cases[] = {
        {{}, nullptr},
        {{pack("mana200", "a", 1, 0, 0), pack("inapp3", "b", 1, 0, 0), pack("inapp12", "c", 1, 0, 0),
          pack("inapp5", "d", 1, 0, 0)},
         "c"},
        {{pack("mana200", "first", 1, 0, 0), pack("inappStarterKit", "second", 1, 0, 0)}, "first"},
        {{pack("inapp4", "first", 1, 0, 0), pack("inapp4", "second", 1, 0, 0)}, "first"},
        {{pack("inapp20", "out of range", 1, 0, 0), pack("inapp0", "zero", 1, 0, 0)}, "zero"},
        {{pack("inapp19", "top", 1, 0, 0), pack("inapp7", "lower", 1, 0, 0)}, "top"},
    };
    for (const auto& c : cases) {
        host.bonusPacks = c.packs;
        // Empty only when there are no packs at all.
        const std::optional<InAppBonusPack> best = findBestInAppBundle();
        if (c.best == nullptr) {
            EXPECT_FALSE(best.has_value());
        } else {
            ASSERT_TRUE(best.has_value()) << c.best;
            EXPECT_EQ(best->name, c.best);
        }
    }
}

TEST_F(InAppBonusTest, TheOfferIsWorthShowingOnlyWhenEveryRuleHolds) {
    // Every row sets all the inputs, so none depends on the one before. The limits are tried from
    // both sides: 7 opened is too few and 8 is enough, while the starter kit is refused at 14 and
    // accepted at 15.
    const struct {
        const char* what;
        const char* setting;
        uint32_t opened;
        std::vector<InAppBonusPack> packs;
        bool show;
    } cases[] = {
        {"all hold", "1", 8, {pack("inapp2", "Bundle", 100, 0, 0)}, true},
        {"switched off", "0", 20, {pack("inapp2", "Bundle", 100, 0, 0)}, false},
        {"no setting", "", 20, {pack("inapp2", "Bundle", 100, 0, 0)}, false},
        {"too few opened", "1", 7, {pack("inapp2", "Bundle", 100, 0, 0)}, false},
        {"no bundle", "1", 20, {}, false},
        {"starter kit at 14", "1", 14, {pack("inappStarterKit", "StarterKit", 0, 24, 0)}, false},
        {"starter kit at 15", "1", 15, {pack("inappStarterKit", "StarterKit", 0, 24, 0)}, true},
        {"nothing of the three goods", "1", 20, {pack("inapp2", "Bundle", 0, 0, 0)}, false},
        {"dotted only", "1", 20, {pack("inapp2", "Bundle", 0, 0, 12)}, true},
        // The best one decides, even when a lesser one would do.
        {"best gives nothing",
         "1",
         20,
         {pack("inapp1", "Good", 50, 0, 0), pack("inapp9", "Empty", 0, 0, 0)},
         false},
    };
    for (const auto& c : cases) {
        host.config["messagebox_inapp_bonus_show"] = c.setting;
        host.mainOpened = c.opened;
        host.bonusPacks = c.packs;
        // In the last row inapp9 outranks inapp1 but gives nothing, so the answer is false
        // although the lesser pack has 50 mana.
        EXPECT_EQ(shouldShowInAppBonus(), c.show) << c.what;
    }
}

TEST_F(InAppBonusTest, TheVariantOfTheBestBundleShowsWithItsAmounts) {
    // A variant's digits follow from the amounts that are present: 24 gray alone gives "010", and
    // all three give "111". Times carry an "h" and mana does not. Without a pack the box can still
    // be shown, as "000" with zeros.
    const struct {
        std::vector<InAppBonusPack> packs;
        const char* variant;
        const char* mana;
        const char* gray;
        const char* dotted;
    } cases[] = {
        {{pack("inapp1", "Bundle", 250, 0, 0)}, "001", "250", "0h", "0h"},
        {{pack("inapp1", "Bundle", 0, 24, 0)}, "010", "0", "24h", "0h"},
        {{pack("inapp1", "Bundle", 500, 48, 12)}, "111", "500", "48h", "12h"},
        {{pack("inapp1", "Bundle", 0, 0, 6)}, "100", "0", "0h", "6h"},
        {{}, "000", "0", "0h", "0h"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        host.bonusPacks = c.packs;
        MessageBoxShowInAppBonus box(MessageBoxShowInAppBonus::kLayout);
        queue().postDialog(&box, &screen, &listener, 0);
        ASSERT_TRUE(showUp(box));
        // Going through all eight names proves that the chosen variant is visible and that the
        // other seven stay hidden.
        for (const char* name : {"000", "001", "010", "011", "100", "101", "110", "111"})
            EXPECT_EQ(visible(box, name), std::string(name) == c.variant) << name;
        Widget& variant = *box.findChild(c.variant, true);
        EXPECT_EQ(label(variant, "mana_amount"), c.mana);
        EXPECT_EQ(label(variant, "mana_amount_shadow"), c.mana);
        EXPECT_EQ(label(variant, "gray_time"), c.gray);
        EXPECT_EQ(label(variant, "dotted_time"), c.dotted);
        // The amount has to be set as literal text. Left as a key, "250" would be treated as the
        // name of a text to look up.
        EXPECT_FALSE(dynamic_cast<Label*>(variant.findChild("mana_amount", true))->isTextKey());
        press(box, "close");
        settle();
    }
}

TEST_F(InAppBonusTest, AnyButtonClosesTheBoxAndAllButCloseLeadToTheShop) {
    // The buy button closes with kNone, so the shop cannot depend on a positive answer: every
    // result other than kClose leads there.
    const struct {
        const char* button;
        int result;
        bool shop;
    } cases[] = {{"buy", JMessageBox::kNone, true},
                 {"middle", JMessageBox::kMiddle, true},
                 {"close", JMessageBox::kClose, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        application.commands.clear();
        application.parameters.clear();
        listener.results.clear();
        host.bonusPacks = {pack("inapp1", "Bundle", 250, 0, 0)};
        MessageBoxShowInAppBonus box(MessageBoxShowInAppBonus::kLayout);
        queue().postDialog(&box, &screen, &listener, 0);
        ASSERT_TRUE(showUp(box));
        press(box, c.button);
        press(box, c.button);  // a second press while it closes changes nothing
        EXPECT_TRUE(box.isClosing());
        settle();
        // Exactly one entry although the button was pressed twice, so the listener hears a single
        // answer per showing.
        EXPECT_EQ(listener.results, std::vector<int>{c.result});
        if (c.shop) {
            EXPECT_EQ(application.commands, std::vector<std::string>{"layout"});
            EXPECT_EQ(application.parameters.back(), std::vector<std::string>{"ShopMoney"});
        } else {
            EXPECT_TRUE(application.commands.empty());
        }
    }
}

// --- developer box ----------------------------------------------------------------------------------

// Keeps what is drawn with it; 1 pixel per design unit.
class ListFont : public TextLayoutFont {
  public:
    // One recorded draw call: the text and the position it was given.
    struct Line {
        std::string text;
        float x;
        float y;
    };
    // Every character is 8 wide whatever it is, so a five-letter text measures 40 and no real font
    // file is needed.
    float charAdvance(std::string_view) override { return 8.0f; }
    float stringWidth(const std::string& text) override { return 8.0f * static_cast<float>(text.size()); }
    float getLineHeight() override { return 18.0f; }
    // Ignored, so the line height remains 18 whatever the box asks for.
    void setLineHeight(float) override {}
    ofRectangle getStringBoundingBox(const std::string& text, float x, float y, float line) override {
        return {x, y, stringWidth(text), line};
    }
    // Nothing is drawn. The calls pile up in order until drawnTexts() clears them.
    void drawString(const std::string& text, float x, float y) override { lines.push_back({text, x, y}); }
    void setDrawingColor(int red, int green, int blue, int alpha) override {
        // Packs the colour as alpha, red, green, blue from the highest byte down: opaque red would
        // be 0xFFFF0000. Each part is made unsigned before the shift, since 255 shifted by 24 does
        // not fit in a signed 32-bit int. Only the latest colour is kept.
        colour = static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(red) << 16 |
                 static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue);
    }
    float getContentScale() override { return 1.0f; }

    std::vector<Line> lines;
    uint32_t colour = 0;
};

// The developer box with its list font swapped for the recording one; all other behaviour is
// inherited.
class DebugBox : public MessageBoxDebugCheat {
  public:
    // The base class is constructed before font_ is bound, so the override can serve only once
    // construction is over.
    explicit DebugBox(ListFont& font) : MessageBoxDebugCheat(kLayout), font_(font) {}

  protected:
    TextLayoutFont* listFont() const override { return &font_; }

  private:
    ListFont& font_;
};

class DebugBoxTest : public SpecialBoxTest {
  protected:
    void SetUp() override {
        SpecialBoxTest::SetUp();
        // Made after the base SetUp, when the scaler for the 1024 by 768 screen is in place. The
        // box is asked for its rectangle in one test before it is ever posted.
        made = std::make_unique<DebugBox>(font);
        host.addFile(MessageBoxDebugCheat::kLayout, R"(<Dialog name="debug">
  <Button name="close" x="10" y="10" width="60" height="40"/>
</Dialog>)");
    }
    // Draws the box directly, without posting it. The lines stay in the font afterwards, so a
    // caller can go on to check positions and colour from the same draw.
    std::vector<std::string> drawnTexts() {
        font.lines.clear();
        box().drawSelf();
        std::vector<std::string> texts;
        for (const ListFont::Line& line : font.lines) texts.push_back(line.text);
        return texts;
    }

    void TearDown() override {
        // The box goes first, while the scaler and the recording device that the base TearDown
        // takes away are still there.
        made.reset();
        SpecialBoxTest::TearDown();
    }

    NullGlBackend gl;
    ListFont font;
    std::unique_ptr<DebugBox> made;
    DebugBox& box() { return *made; }
};

TEST_F(DebugBoxTest, EveryKeyIsListedWithItsValueAndSecretsAreMasked) {
    // Assigning the whole map drops any earlier settings, so the list can be compared exactly.
    // Keys are given out of order here and expected back in byte order, where capitals sort before
    // small letters.
    host.config = {{"a_volume", "0.8"},
                   {"social_net_FaceBookToken", "fb-token-value"},
                   {"social_net_TwitterSecret", "tw-secret-value"},
                   {"cloud_PASSWORD_hash", "pw-value"},
                   {"server_query_salt", "salt-value"},
                   {"save_file_key", "key-value"},
                   {"social_net_cloud_account", "zentrialtosaves"},
                   {"social_net_cloud_sas_ZADebugSaves", "sas-debug-value"},
                   {"social_net_cloud_sas_ZAFacebookSaves", "sas-facebook-value"},
                   {"support_url", "https://help.example"}};
    // The key's name decides on masking, not the value: the account name is shown while both sas
    // entries are hidden. Capitals do not matter, as PASSWORD and Token show. The mask is eight
    // asterisks for every value, so it does not reveal the length.
    const std::vector<std::string> expected = {"a_volume = 0.8",
                                               "cloud_PASSWORD_hash = ********",
                                               "save_file_key = ********",
                                               "server_query_salt = ********",
                                               "social_net_FaceBookToken = ********",
                                               "social_net_TwitterSecret = ********",
                                               "social_net_cloud_account = zentrialtosaves",
                                               "social_net_cloud_sas_ZADebugSaves = ********",
                                               "social_net_cloud_sas_ZAFacebookSaves = ********",
                                               "support_url = https://help.example"};
    EXPECT_EQ(drawnTexts(), expected);
    for (const ListFont::Line& line : font.lines) {
        // Searches for the bare values in every drawn line, so a secret appearing in some other
        // form than "key = value" would be caught as well.
        for (const char* secret : {"fb-token-value", "tw-secret-value", "pw-value", "salt-value", "key-value",
                                   "sas-debug-value", "sas-facebook-value"})
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    }
    EXPECT_EQ(font.colour, 0xFFFFFFFFu);
    ASSERT_EQ(font.lines.size(), 10u);
    EXPECT_FLOAT_EQ(font.lines[0].y, 20.0f);
    // Lines are 20 apart and the first stands at 20, so the tenth is at 200.
    EXPECT_FLOAT_EQ(font.lines[9].y, 200.0f);
}

TEST_F(DebugBoxTest, OnlyLinesInsideTheWindowAreDrawn) {
    // The numbers run from 100 to 149, all with three digits, so the sorted order is also the
    // numeric one and line k holds key 99 + k.
    for (int i = 0; i < 50; ++i) host.config["key" + std::to_string(100 + i)] = "v";
    // Line k (from 1) stands at offset + 20 k and is drawn while -20 < y < 768.
    EXPECT_EQ(drawnTexts().size(), 38u);
    // The finger is not lifted, so this also shows that the list follows a drag while it is still
    // going on.
    box().touchDown({0, 0});
    box().touchMoved({0, -100});
    const std::vector<std::string> texts = drawnTexts();
    ASSERT_EQ(texts.size(), 39u);
    EXPECT_EQ(texts.front(), "key104 = v");
    EXPECT_EQ(texts.back(), "key142 = v");
    EXPECT_FLOAT_EQ(font.lines.front().y, 0.0f);
}

TEST_F(DebugBoxTest, TheBoxCoversTheScreenWithCloseInTheTopRightCorner) {
    // Checked before the box is posted: it has the size of the screen from the start, without its
    // layout giving one.
    EXPECT_EQ(box().getRect(), ofRectangle(0, 0, 1024, 768));
    queue().postDialog(&box(), &screen, &listener, 0);
    ASSERT_TRUE(showUp(box()));
    // The layout puts the button at 10, 10 with a width of 60. Showing the box moves it against
    // the right edge, 1024 - 60 = 964, and up to 0.
    const ofRectangle close = box().findChild("close", true)->getRect();
    EXPECT_FLOAT_EQ(close.x, 1024.0f - 60.0f);
    EXPECT_FLOAT_EQ(close.y, 0.0f);
    press(box(), "close");
    settle();
    EXPECT_EQ(listener.results, std::vector<int>{JMessageBox::kClose});
}

TEST_F(DebugBoxTest, AFlickKeepsTheListGlidingAndSlowingAfterTheRelease) {
    EXPECT_TRUE(box().touchDown({100, 100}));
    box().touchMoved({100, 110});
    box().touchMoved({100, 130});
    // The drag adds up over the moves, 10 + 20 = 30, while the velocity is that of the last move
    // alone, 20.
    EXPECT_EQ(box().getDragDelta(), ofPoint(0, 30));
    EXPECT_EQ(box().getVelocity(), ofPoint(0, 20));
    double dt = 100.0;
    box().update(dt);
    EXPECT_EQ(box().getOffset(), ofPoint(0, 0)) << "held: no glide";
    box().touchUp({100, 130});
    EXPECT_FALSE(box().isDragging());
    // Letting go adds the 30 of the drag to the offset and clears the drag. The finger did not
    // move on release, and the speed of 20 is kept for the glide.
    EXPECT_EQ(box().getOffset(), ofPoint(0, 30));
    EXPECT_EQ(box().getDragDelta(), ofPoint(0, 0));

    // At 100 ms steps with friction 1 the speed halves each step; the offset moves by speed × 5.
    const float speeds[] = {10.0f, 5.0f, 2.5f};
    // The speed is halved before it is applied: 20 becomes 10 and the offset goes from 30 to 30 +
    // 10 × 5 = 80, then 5 adds 25 for 105, then 2.5 adds 12.5 for 117.5.
    const float offsets[] = {80.0f, 105.0f, 117.5f};
    for (int i = 0; i < 3; ++i) {
        double step = 100.0;
        box().update(step);
        EXPECT_FLOAT_EQ(box().getVelocity().y, speeds[i]) << i;
        EXPECT_FLOAT_EQ(box().getOffset().y, offsets[i]) << i;
    }
}

}  // namespace
