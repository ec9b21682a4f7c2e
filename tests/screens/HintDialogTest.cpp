// The hint dialog: its entries follow the hint goods and their recharge, "use" reports the kind,
// "buy" and an empty entry lead to the shop, and the dialog closes on a tap outside it or on the
// kill event, once.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/DurationText.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/ObjectFactory.h"
#include "game/FlowFixtures.h"
#include "screens/hints/HintDialog.h"
#include "shop/CommodityHint.h"
#include "ui/DialogTestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ProgressBar.h"

namespace {

// A hint good whose stock and recharge state are plain fields, so a test can change them between
// two frames and see the dialog follow. As it stands it holds nothing, can recharge and has an
// interval of 600.
class FakeHintGood : public CommodityHint {
  public:
    uint32_t count() override { return held; }
    void add(uint32_t amount, bool) override { held += amount; }
    void use(uint32_t amount) override { held -= amount; }
    bool canRecharge() const override { return recharges; }
    int64_t rechargeStamp() const override { return stamp; }
    int64_t rechargeInterval() const override { return interval; }

    uint32_t held = 0;
    bool recharges = true;
    // The moment the next free hint is due, on the same clock as host.now: a stamp of now + 150
    // leaves 150 to wait.
    int64_t stamp = 0;
    // The full length of one recharge, against which the bar measures the time left. A test sets
    // it to 0 for the case with nothing to divide by.
    int64_t interval = 600;
};

// Finds goods by name, the hint goods before the plain ones, and returns null for a name in
// neither map, which is how an entry without a good comes about. The maps keep ownership. A layout
// change is written down instead of carried out, so a test can see that the shop was asked for.
class HintHost : public FakeUiHost {
  public:
    FlowCommodity* findCommodity(const std::string& name) const override {
        if (const auto found = hints.find(name); found != hints.end()) return found->second.get();
        if (const auto found = plain.find(name); found != plain.end()) return found->second.get();
        return nullptr;
    }
    void changeLayout(const std::string& name, const std::string&) override { switches.push_back(name); }

    std::map<std::string, std::unique_ptr<FakeHintGood>> hints;
    std::map<std::string, std::unique_ptr<flowtest::FakeCommodity>> plain;
    std::vector<std::string> switches;
};

// Keeps the reported kinds in the order of the presses, so a test checks both the numbers and
// their sequence.
class ChosenHints : public HintDialogDelegate {
  public:
    void onHintChosen(int kind) override { kinds.push_back(kind); }
    std::vector<int> kinds;
};

// Counts the events of one name that reach it after the listeners before it.
class LateListener : public EventListener {
  public:
    // Registering here puts the listener behind those already registered for the name, so the
    // place where a test creates it matters. The name is kept as a pointer, so the text must
    // outlive the listener; the event_names constants do.
    explicit LateListener(const char* name) : name_(name) {
        EventDispatcher::instance()->addListener(name_, this);
    }
    // The dispatcher outlives the test, so the listener has to take itself out before its memory
    // goes.
    ~LateListener() override { EventDispatcher::instance()->removeListenerFromAll(this); }
    bool onEvent(Event* event) override {
        ++count;
        senders.push_back(event->sender);
        // False leaves the event untaken, so counting does not change who else receives it.
        return false;
    }
    int count = 0;
    std::vector<const void*> senders;

  private:
    const char* name_;
};

// One entry with the parts the dialog looks up by name. The name must be a number, as std::stoi
// also derives the row from it: "2" gives y 120, and with rows 60 apart and 50 high the entries do
// not overlap. The colour of "time" is the one the tests hand to formatDuration.
std::string entryXml(const std::string& name) {
    return "<StaticHintItem name=\"" + name + "\" x=\"0\" y=\"" + std::to_string(std::stoi(name) * 60) +
           "\" width=\"200\" height=\"50\">"
           "<Image name=\"icon_on\" width=\"10\" height=\"10\"/><Image name=\"icon_off\" width=\"10\" "
           "height=\"10\"/>"
           "<Button name=\"use_enable\" x=\"20\" width=\"40\" height=\"40\"/>"
           "<Button name=\"use_disable\" x=\"20\" width=\"40\" height=\"40\"><Text name=\"text\"/></Button>"
           "<Button name=\"buy\" x=\"70\" width=\"40\" height=\"40\"/>"
           "<Text name=\"remain\" x=\"120\" width=\"20\" height=\"20\"/>"
           "<Text name=\"time\" x=\"150\" width=\"40\" height=\"20\" color=\"ff112233\"/>"
           "<ProgressBarWidget name=\"bar\" x=\"0\" y=\"40\" width=\"200\" height=\"10\"/>"
           "</StaticHintItem>";
}

class HintDialogTest : public ::testing::Test {
  protected:
    // The layouts name their widgets and the EfxAlpha effector as text, so the factory must know
    // both before the first dialog is read.
    static void SetUpTestSuite() {
        ObjectFactory::registerWidgets();
        ObjectFactory::registerEffectors();
    }
    void SetUp() override {
        host.currentLayout = &screen;
        // The plain file has no animate attribute; a test that needs an appearance calls useFile
        // again before it opens the dialog.
        useFile("");
    }
    // Writes the dialog's file, leaving the attribute out altogether for an empty name. The dialog
    // covers 100 to 400 on both axes, which makes (10, 10) a tap outside and (390, 390) one
    // inside, below the entries' buttons.
    void useFile(const std::string& animate) {
        host.addFile("hint/hint.xml", "<HintDialog x=\"100\" y=\"100\" width=\"300\" height=\"300\"" +
                                          (animate.empty() ? std::string() : " animate=\"" + animate + "\"") +
                                          ">" + entryXml("1") + entryXml("2") + entryXml("3") +
                                          "</HintDialog>");
    }
    // The delegate goes in before the refresh, since the refresh reads the file and creates the
    // entries, which are expected to carry it. Goods that should show at once have to be in the
    // host before this call.
    std::unique_ptr<HintDialog> open() {
        auto dialog = std::make_unique<HintDialog>();
        dialog->setDelegate(&chosen);
        dialog->refresh();
        return dialog;
    }
    // Puts a new good under the name and destroys the one that was there, so a reference from an
    // earlier call for the same name is dead afterwards.
    FakeHintGood& hint(const std::string& name, uint32_t held) {
        auto& good = host.hints[name];
        good = std::make_unique<FakeHintGood>();
        good->held = held;
        return *good;
    }
    // Null both when the child is missing and when it is of another class.
    static StaticHintItem* entry(HintDialog& dialog, const char* name) {
        return dynamic_cast<StaticHintItem*>(dialog.findChild(name, false));
    }
    // Goes through the entry without a check, so the entry must exist.
    static Widget* part(HintDialog& dialog, const char* entryName, const char* name) {
        return entry(dialog, entryName)->findChild(name, true);
    }
    static bool shown(HintDialog& dialog, const char* entryName, const char* name) {
        return part(dialog, entryName, name)->isVisible();
    }
    static JButton* button(HintDialog& dialog, const char* entryName, const char* name) {
        return dynamic_cast<JButton*>(part(dialog, entryName, name));
    }
    static void frame(Widget& widget, double ms = 50.0) {
        double dt = ms;
        widget.update(dt);
    }

    // These members outlive a dialog opened in a test body, which is a local, so its host, screen
    // and delegate are still there when it is destroyed.
    ScalerScope scaler{768, 1024};
    HintHost host;
    Layout screen;
    ChosenHints chosen;
};

TEST_F(HintDialogTest, ItsDefaultFileAndNameAndTheEntriesItKnows) {
    // These dialogs are not refreshed, so the file they would load is still pending. No name and
    // an empty name both fall back to the default.
    EXPECT_EQ(HintDialog().getPendingXmlFile(), "hint/hint.xml");
    EXPECT_EQ(HintDialog("").getPendingXmlFile(), "hint/hint.xml");
    EXPECT_EQ(HintDialog("art/hint.xml").getPendingXmlFile(), "art/hint.xml");
    EXPECT_EQ(HintDialog().getName(), "hint_dialog");
    auto dialog = open();
    for (const char* name : {"1", "2", "3"}) {
        ASSERT_NE(entry(*dialog, name), nullptr) << name;
        EXPECT_EQ(entry(*dialog, name)->getDelegate(), &chosen) << name;
    }
}

// Entry "1" takes its numbers from the good "hint1": the digit is the link between the two. Entry
// "3" has no good here and shows the same face as an empty one that cannot recharge.
TEST_F(HintDialogTest, AnEntryWithHintsShowsTheirCountAndItsUseButton) {
    hint("hint1", 2);
    auto dialog = open();
    EXPECT_EQ(dynamic_cast<Label*>(part(*dialog, "1", "remain"))->getText(), "2");
    EXPECT_TRUE(shown(*dialog, "1", "use_enable"));
    EXPECT_TRUE(shown(*dialog, "1", "icon_on"));
    EXPECT_FALSE(shown(*dialog, "1", "use_disable"));
    EXPECT_FALSE(shown(*dialog, "1", "icon_off"));
    EXPECT_FALSE(shown(*dialog, "1", "time"));
    // an entry whose good does not exist counts 0
    EXPECT_EQ(dynamic_cast<Label*>(part(*dialog, "3", "remain"))->getText(), "0");
    EXPECT_TRUE(shown(*dialog, "3", "use_disable"));
    EXPECT_TRUE(shown(*dialog, "3", "icon_off"));
    EXPECT_FALSE(shown(*dialog, "3", "icon_on"));
}

TEST_F(HintDialogTest, AnEmptyRechargingEntryShowsTheTimeAndTheBarAndFollowsTheClock) {
    FakeHintGood& good = hint("hint2", 0);
    // With 150 of 600 still to wait the bar stands at 1 - 150 / 600 = 0.75; 60 later, 90 are left
    // and it stands at 1 - 90 / 600 = 0.85.
    good.stamp = host.now + 150;
    auto dialog = open();
    auto* time = dynamic_cast<Label*>(part(*dialog, "2", "time"));
    auto* bar = dynamic_cast<ProgressBarWidget*>(part(*dialog, "2", "bar"));
    EXPECT_TRUE(shown(*dialog, "2", "use_disable"));
    // The caption inside the disabled button gives way to the running time and comes back once a
    // hint is held.
    EXPECT_FALSE(part(*dialog, "2", "use_disable")->findChild("text", false)->isVisible());
    // While recharging both icons show, the "on" one together with the "off" one; an empty entry
    // that cannot recharge shows "icon_off" alone.
    EXPECT_TRUE(shown(*dialog, "2", "icon_on"));
    EXPECT_TRUE(shown(*dialog, "2", "icon_off"));
    EXPECT_TRUE(shown(*dialog, "2", "time"));
    // The text is already formatted, so it must not be looked up as a localization key.
    EXPECT_FALSE(time->isTextKey());
    EXPECT_EQ(time->getText(),
              formatDuration(0xff112233u, 150, true, [](const std::string& k) { return k; }));
    EXPECT_DOUBLE_EQ(bar->getValue(), 0.75);

    // a minute later, at the next frame
    host.now += 60;
    // The entry reads the good and the clock again in its update, so a change shows after one
    // frame without a refresh.
    frame(*dialog);
    EXPECT_EQ(time->getText(), formatDuration(0xff112233u, 90, true, [](const std::string& k) { return k; }));
    EXPECT_DOUBLE_EQ(bar->getValue(), 0.85);

    // the free hint has come
    good.held = 1;
    frame(*dialog);
    EXPECT_FALSE(shown(*dialog, "2", "time"));
    EXPECT_TRUE(shown(*dialog, "2", "use_enable"));
    EXPECT_TRUE(part(*dialog, "2", "use_disable")->findChild("text", false)->isVisible());
    EXPECT_EQ(dynamic_cast<Label*>(part(*dialog, "2", "remain"))->getText(), "1");
}

TEST_F(HintDialogTest, TheBarIsFullWithoutAnIntervalAndAGoodThatCannotRechargeShowsNoTime) {
    FakeHintGood& good = hint("hint1", 0);
    // An interval of 0 cannot be divided by; the bar counts as full instead, although the stamp is
    // still 30 ahead.
    good.interval = 0;
    good.stamp = host.now + 30;
    hint("hint2", 0).recharges = false;
    auto dialog = open();
    EXPECT_DOUBLE_EQ(dynamic_cast<ProgressBarWidget*>(part(*dialog, "1", "bar"))->getValue(), 1.0);
    EXPECT_FALSE(shown(*dialog, "2", "time"));
    EXPECT_TRUE(shown(*dialog, "2", "icon_off"));
    EXPECT_FALSE(shown(*dialog, "2", "icon_on"));
    EXPECT_TRUE(part(*dialog, "2", "use_disable")->findChild("text", false)->isVisible());
}

// The kind is the number in the entry's name, so pressing "3" and then "1" reports 3 and 1, and
// neither press leads to the shop.
TEST_F(HintDialogTest, UseReportsTheKindToTheDelegate) {
    hint("hint1", 1);
    hint("hint3", 4);
    auto dialog = open();
    button(*dialog, "3", "use_enable")->press();
    button(*dialog, "1", "use_enable")->press();
    EXPECT_EQ(chosen.kinds, (std::vector<int>{3, 1}));
    EXPECT_TRUE(host.switches.empty());
}

// No goods are set up, so both entries are empty. The disabled use button and the buy button take
// the same path: a message on the board naming the entry's good, then a change to the "Shop"
// layout, which reads as entry "3" giving itemID "hint3".
TEST_F(HintDialogTest, BuyAndAnEmptyEntryAskTheShopToScrollToTheirHint) {
    struct Case {
        const char* entry;
        const char* button;
        const char* request;
    };
    const Case cases[] = {
        {"3", "use_disable", R"({"scrollID":"scroll_field","itemID":"hint3"})"},
        {"2", "buy", R"({"scrollID":"scroll_field","itemID":"hint2"})"},
    };
    auto dialog = open();
    for (const Case& c : cases) {
        host.switches.clear();
        button(*dialog, c.entry, c.button)->press();
        // Popping takes the message off the board, so the next case cannot pass on what this one
        // left.
        EXPECT_EQ(host.board.popMessage("q_scroll_to_element"), c.request) << c.entry << " " << c.button;
        EXPECT_EQ(host.switches, std::vector<std::string>{"Shop"}) << c.entry << " " << c.button;
    }
    EXPECT_TRUE(chosen.kinds.empty());
}

TEST_F(HintDialogTest, ClicksNeedADelegateAndAnEntryNamedByANumber) {
    hint("hint1", 1);
    auto dialog = open();
    StaticHintItem* one = entry(*dialog, "1");
    // Without a delegate even "buy" does nothing, although a purchase is not reported to the
    // delegate.
    one->setDelegate(nullptr);
    button(*dialog, "1", "use_enable")->press();
    button(*dialog, "1", "buy")->press();
    EXPECT_TRUE(chosen.kinds.empty());
    EXPECT_TRUE(host.switches.empty());

    one->setDelegate(&chosen);
    // From "x" no kind and no good can be derived, so the click ends before either the delegate or
    // the board is reached. The buttons are now found through the kept pointer, since a search for
    // entry "1" would fail.
    one->setName("x");
    dynamic_cast<JButton*>(one->findChild("use_enable", false))->press();
    dynamic_cast<JButton*>(one->findChild("buy", false))->press();
    EXPECT_TRUE(chosen.kinds.empty());
    EXPECT_TRUE(host.switches.empty());
    EXPECT_FALSE(host.board.hasMessage("q_scroll_to_element"));
}

TEST_F(HintDialogTest, EachRefreshPostsTheOpenEventOnce) {
    LateListener opened(event_names::kEventOpenHintDialog);
    auto dialog = open();
    EXPECT_EQ(opened.count, 1);
    // Unloading and refreshing the same object counts as opening it again, hence a second event
    // with the same sender.
    dialog->unloadResources();
    dialog->refresh();
    EXPECT_EQ(opened.count, 2);
    EXPECT_EQ(opened.senders, (std::vector<const void*>{dialog.get(), dialog.get()}));
}

TEST_F(HintDialogTest, ATapOutsideClosesItAndATapInsideOrDuringTheAppearanceDoesNot) {
    useFile("EfxAlpha");
    auto dialog = open();
    screen.addChild(dialog.get());
    // the 200 ms appearance is running
    EXPECT_TRUE(dialog->touchDown({10, 10}));
    EXPECT_FALSE(dialog->isClosing());
    // 250 ms carry the dialog past the end of its appearance; from then on a tap outside counts.
    frame(*dialog, 250);
    ASSERT_FALSE(dialog->isAnimating());
    // inside, where no button is
    EXPECT_TRUE(dialog->touchDown({390, 390}));
    EXPECT_FALSE(dialog->isClosing());
    EXPECT_TRUE(dialog->touchDown({10, 10}));
    EXPECT_TRUE(dialog->isClosing());
    // The test owns the dialog, so it leaves the screen before it is destroyed.
    dialog->removeFromParent();
}

TEST_F(HintDialogTest, TheKillEventIsTakenAndADialogOffScreenNoLongerTakesIt) {
    auto dialog = open();
    // Registered after the dialog opened, and so behind it: a count of 0 means the dialog took the
    // event, and a count of 1 after the unloading means it no longer listens.
    LateListener later(event_names::kEventKillHintDialog);
    EventDispatcher::instance()->sendEvent(event_names::kEventKillHintDialog, nullptr, nullptr);
    EXPECT_TRUE(dialog->isClosing());
    EXPECT_EQ(later.count, 0);
    dialog->unloadResources();
    EventDispatcher::instance()->sendEvent(event_names::kEventKillHintDialog, nullptr, nullptr);
    EXPECT_EQ(later.count, 1);
}

// A kill event or a tap outside while the dialog is closing must not move the queue on a second
// time: the next dialog would be skipped and this one never taken off.
TEST_F(HintDialogTest, ASecondCloseDuringTheDismissalTakesTheDialogOffOnce) {
    struct Case {
        const char* animate;
        bool byTaps;
    };
    // One round with a dismissal that takes time and two without, the last closed by taps instead
    // of events.
    const Case cases[] = {{"EfxAlpha", false}, {"", false}, {"", true}};
    for (const Case& c : cases) {
        useFile(c.animate);
        // The rounds use different contents under one file name; a cached copy would bring back
        // the previous round's animation.
        Widget::clearXmlCache();
        DialogJournal journal;
        JournalDelegate listener(&journal);
        JournalHost stage(&journal);
        DialogManager queue;
        auto dialog = std::make_unique<HintDialog>();
        Dialog next("next");
        queue.postDialog(dialog.get(), &stage, &listener, 0);
        queue.postDialog(&next, &stage, &listener, 0);
        // One step of the game: the queue first, then the stage that holds the dialogs. The time
        // is set again in between so that the stage gets the full 250 whatever the queue left in
        // it.
        const auto step = [&] {
            double dt = 250;
            queue.update(dt);
            dt = 250;
            stage.stage.update(dt);
        };
        // The dialog becomes active some steps after posting; the bound keeps a dialog that never
        // does from hanging the test.
        for (int i = 0; i < 4 && !dialog->isActive(); ++i) step();
        ASSERT_TRUE(dialog->isActive()) << c.animate << c.byTaps;
        // Both closes come without a step between them, so the second meets a dialog that is
        // already closing.
        for (int i = 0; i < 2; ++i) {
            if (c.byTaps)
                dialog->touchDown({0, 0});
            else
                EventDispatcher::instance()->sendEvent(event_names::kEventKillHintDialog, nullptr, nullptr);
        }
        for (int i = 0; i < 4; ++i) step();
        EXPECT_TRUE(journal.saw("result hint_dialog")) << c.animate << c.byTaps;
        EXPECT_EQ(dialog->getParent(), nullptr) << c.animate << c.byTaps;
        EXPECT_TRUE(journal.saw("shown next")) << c.animate << c.byTaps;
        // The queue has moved on by exactly one: "next" is current and on the stage, and the first
        // dialog has no parent left.
        EXPECT_EQ(queue.getCurrentDialog(), &next) << c.animate << c.byTaps;
        EXPECT_EQ(next.getParent(), &stage.stage) << c.animate << c.byTaps;
        // A local still hanging on the stage, so it is taken off before the round ends.
        next.removeFromParent();
    }
}

// The bundled bubble of every shape: the anchor, and three entries whose buttons sit directly in
// them (a click is told the entry by the button's parent), each part of the kind its role needs.
TEST_F(HintDialogTest, TheBundledBubbleOfEveryShapeHasItsEntriesAndTheirParts) {
    for (const char* aspect : {"768x1024", "1024x768", "1366x768"}) {
        std::ifstream in(std::string(ZENTRI_DATA_DIR) + "/aspect/" + aspect + "/hint/hint.xml");
        ASSERT_TRUE(in.good()) << aspect;
        // Each shape is loaded under the same name, so the parsed copy of the one before has to go
        // first.
        Widget::clearXmlCache();
        host.addFile("hint/hint.xml",
                     std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        auto dialog = open();
        EXPECT_NE(dialog->findChild("anchor", false), nullptr) << aspect;
        EXPECT_NE(dialog->findChild("bkg", true), nullptr) << aspect;
        EXPECT_NE(dialog->findChild("bkg_tail", true), nullptr) << aspect;
        for (const char* kind : {"1", "2", "3"}) {
            StaticHintItem* item = entry(*dialog, kind);
            ASSERT_NE(item, nullptr) << aspect << " " << kind;
            for (const char* name : {"use_enable", "use_disable"})
                EXPECT_NE(dynamic_cast<JButton*>(item->findChild(name, false)), nullptr)
                    << aspect << " " << name;
            // The caption must be a child of the disabled button, as the entry hides and shows it
            // there.
            EXPECT_NE(item->findChild("use_disable", false)->findChild("text", false), nullptr) << aspect;
            for (const char* name : {"remain", "time"})
                EXPECT_NE(dynamic_cast<Label*>(item->findChild(name, false)), nullptr)
                    << aspect << " " << name;
            EXPECT_NE(dynamic_cast<ProgressBarWidget*>(item->findChild("bar", false)), nullptr) << aspect;
            EXPECT_NE(item->findChild("icon_on", false), nullptr) << aspect;
            EXPECT_NE(item->findChild("icon_off", false), nullptr) << aspect;
        }
        hint("hint2", 1);
        button(*dialog, "2", "use_enable")->press();
        // The kinds pile up over the shapes, so the last one belongs to this round.
        EXPECT_EQ(chosen.kinds.back(), 2) << aspect;
    }
}

}  // namespace
