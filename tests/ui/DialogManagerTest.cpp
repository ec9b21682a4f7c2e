/*
 * Pins, frame by frame, the order in which DialogManager shows, activates, dismisses and forgets
 * dialogs. The tests post dialogs with a host and a delegate that write to one shared journal, run
 * frames that update the queue and then the stage, and compare the entries added since the last
 * mark. Later tests cover clearing, a dismissal that stalls, posts from other threads, and who
 * deletes a dialog. A dialog without an animation is active in the third frame after its post to
 * an idle queue, and several short waits count on that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "DialogTestSupport.h"
#include "UiTestSupport.h"
#include "foundation/ObjectFactory.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/layouts/Layout.h"

namespace {

using Log = std::vector<std::string>;

class DialogManagerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ObjectFactory::registerWidgets();
        ObjectFactory::registerEffectors();
    }
    void SetUp() override { host.currentLayout = &screen; }

    // A dialog named name; with animate, read from a layout file that names that effector.
    std::unique_ptr<JournalDialog> make(const std::string& name, const std::string& animate = "") {
        auto dialog = std::make_unique<JournalDialog>(name, &journal);
        if (!animate.empty()) {
            host.addFile(name + ".xml", "<Dialog name=\"" + name +
                                            "\" width=\"100\" height=\"100\" animate=\"" + animate + "\"/>");
            dialog->setXml(name + ".xml");
        }
        return dialog;
    }
    void post(Dialog& dialog, DialogTag tag = 0) { queue.postDialog(&dialog, &stageHost, &listener, tag); }
    // One frame: the queue, then the widgets on the stage.
    void frame(double ms = 50.0) {
        double dt = ms;
        // The queue goes first, so an animation it starts gets its first step in the same frame,
        // and an animation that ends in the stage's update is noticed by the queue one frame
        // later. The frame counts in the tests rest on this order.
        queue.update(dt);
        dt = ms;
        stageHost.stage.update(dt);
    }
    // What the frame did.
    Log frameLog(double ms = 50.0) {
        frame(ms);
        // The call gives the entries after mark and moves mark to the end of the log, so each
        // entry is reported once. Tests also call since and drop the result to skip what their
        // setup logged.
        return journal.since(mark);
    }
    // Frames until the dialog is active; how many it took.
    int frameUntilActive(Dialog& dialog, int limit = 20) {
        // At least one frame runs, so a dialog that is already active gives 1. Reaching the limit
        // gives -1, which the callers' ASSERT_GT against 0 turns into a failure.
        for (int n = 1; n <= limit; ++n) {
            frame();
            if (dialog.isActive()) return n;
        }
        return -1;
    }

    ScalerScope scaler{1024, 768};
    FakeUiHost host;
    Layout screen;
    DialogJournal journal;
    size_t mark = 0;
    JournalDelegate listener{&journal};
    JournalHost stageHost{&journal};
    // Declared last and so destroyed first, while the host, the listener and the journal they
    // write to still exist.
    DialogManager queue;
};

TEST_F(DialogManagerTest, APostedDialogIsShownInTheSecondFrameAndActivatedOnceItHasAppeared) {
    struct Case {
        const char* animate;
        double stepMs;
        int activatedInFrame;
    };
    const Case cases[] = {
        {"", 50, 3},           // no animation: the third frame at the earliest
        {"EfxAlpha", 250, 3},  // the 200 ms appear ends in the frame that shows it
        {"EfxAlpha", 50, 6},   // ends in frame 5 (4 steps of 50 ms), seen in frame 6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.animate) + " " + std::to_string(c.stepMs));
        auto dialog = make("A", c.animate);
        post(*dialog, 7);
        // The first frame only moves the queue to Swapping; the dialog itself gets no call until
        // the second.
        EXPECT_EQ(frameLog(c.stepMs), Log{});
        EXPECT_EQ(queue.getState(), DialogManager::State::Swapping);
        EXPECT_EQ(frameLog(c.stepMs), (Log{"A refresh", "shown A", "show A"}));
        EXPECT_EQ(dialog->getManager(), &queue);
        EXPECT_EQ(listener.shownTags, std::vector<DialogTag>{7});
        int n = 2;
        while (!dialog->isActive() && n < 20) {
            frame(c.stepMs);
            ++n;
        }
        EXPECT_EQ(n, c.activatedInFrame);
        EXPECT_EQ(queue.getState(), DialogManager::State::Idle);
        EXPECT_EQ(journal.since(mark), Log{"A activate"});

        dialog->dismiss();
        // Runs the dismissal to its end, so that the next case starts from an empty queue and this
        // dialog is not destroyed while it is still up.
        for (int i = 0; i < 20 && queue.getState() != DialogManager::State::Idle; ++i) frame(c.stepMs);
        EXPECT_EQ(queue.getPreviousDialog(), nullptr);
        EXPECT_EQ(dialog->getManager(), nullptr);
        EXPECT_EQ(listener.resultTags, std::vector<DialogTag>{7});
        listener.shownTags.clear();
        listener.resultTags.clear();
        journal.since(mark);
    }
}

TEST_F(DialogManagerTest, TheNextIsShownInTheFrameThePreviousIsTakenOffBeforeItIsTakenOff) {
    auto a = make("A", "EfxAlpha");
    auto b = make("B", "EfxAlpha");
    post(*a);
    post(*b);
    ASSERT_GT(frameUntilActive(*a), 0);
    journal.since(mark);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(frameLog(), Log{}) << "B waits while A is up";

    a->dismiss();
    EXPECT_EQ(frameLog(), Log{"A deactivate"});  // and 50 ms of the 150 ms dismissal
    EXPECT_EQ(frameLog(), Log{});
    EXPECT_EQ(frameLog(), Log{});  // the dismissal ends here
    // The 150 ms run out in the stage update of the third frame, after the queue had its turn, so
    // the queue acts in the fourth. B is put on the stage first, and A stays there until its hide.
    EXPECT_EQ(frameLog(), (Log{"B refresh", "shown B", "show B", "A unload", "result A", "hide A"}));
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(b->getParent(), &stageHost.stage);
    EXPECT_EQ(queue.getPreviousDialog(), nullptr);
    EXPECT_EQ(queue.getCurrentDialog(), b.get());
}

// A screen that waits for a box's answer may be unloaded (and destroyed) while the box is up or
// still queued: the queue then calls nobody for it.
TEST_F(DialogManagerTest, AListenerDestroyedWhileItsDialogsAreUpOrQueuedIsNeverCalled) {
    auto a = make("A", "EfxAlpha");
    auto b = make("B");
    auto gone = std::make_unique<JournalDelegate>(&journal);
    queue.postDialog(a.get(), &stageHost, gone.get(), 0);
    queue.postDialog(b.get(), &stageHost, gone.get(), 0);
    ASSERT_GT(frameUntilActive(*a), 0);
    gone.reset();
    journal.since(mark);
    a->dismiss();
    Log log;
    for (int i = 0; i < 6; ++i) {
        const Log step = frameLog();
        log.insert(log.end(), step.begin(), step.end());
    }
    // Compared with a normal run, shown B and result A are missing, because those go to the
    // listener. The host still gets show and hide, and the dialogs still get their own calls.
    EXPECT_EQ(log, (Log{"A deactivate", "B refresh", "show B", "A unload", "hide A", "B activate"}));
    b->dismiss();
    log.clear();
    for (int i = 0; i < 3; ++i) {
        const Log step = frameLog();
        log.insert(log.end(), step.begin(), step.end());
    }
    EXPECT_EQ(log, (Log{"B deactivate", "B unload", "hide B"}));
}

TEST_F(DialogManagerTest, ADialogDismissedWhileItAppearsIsTakenOffOnceItsDismissalHasEnded) {
    auto a = make("A", "EfxAlpha");
    post(*a);
    frame();
    frame();  // shown; the appear animation runs
    ASSERT_TRUE(a->isAnimating());
    a->dismiss();
    journal.since(mark);
    // Deactivate is logged although A was never activated, so it cannot be relied on to pair with
    // an activate.
    EXPECT_EQ(frameLog(), Log{"A deactivate"});
    frame();
    frame();
    EXPECT_FLOAT_EQ(a->getAlpha(), 0.0f) << "faded out from the shown state";
    EXPECT_EQ(frameLog(), (Log{"A unload", "result A", "hide A"}));
    EXPECT_FALSE(journal.saw("A activate"));
}

TEST_F(DialogManagerTest, ASecondDismissWhileClosingDoesNotSkipTheNextDialog) {
    auto a = make("A");
    auto b = make("B");
    post(*a);
    post(*b);
    ASSERT_GT(frameUntilActive(*a), 0);
    // Only the first call counts. Were each one to move the queue on, the extra requests would use
    // up B's turn and B would not be left on the stage.
    a->dismiss();
    a->dismiss();
    a->cancel();
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_TRUE(journal.saw("result A"));
    EXPECT_TRUE(journal.saw("shown B"));
    EXPECT_EQ(queue.getCurrentDialog(), b.get());
    EXPECT_EQ(b->getParent(), &stageHost.stage);
}

// A box posted again (by a second tap) is shown again once its showing before has gone, whenever the
// second post came, on the stage and on a screen: each showing comes up whole, on its host once,
// and is taken off whole, so the box never stays listed by its host while off its host or unloaded.
TEST_F(DialogManagerTest, ADialogPostedAgainIsShownAgainEachShowingWholeAfterTheOneBefore) {
    struct Case {
        const char* name;
        int framesBeforeRepost;  // after the first post; -1: once the first showing is dismissed
    };
    // At 50 ms a frame, a dialog with EfxAlpha is shown in frame 2 and active in frame 6. So 0
    // leaves both posts waiting, 2 hits the appear animation, and 8 finds the dialog up.
    const Case cases[] = {{"twice in a row", 0},
                          {"again while it appears", 2},
                          {"again while it is up", 8},
                          {"again while it goes", -1}};
    for (bool onScreen : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (onScreen ? ", on a screen" : ", on the stage"));
            auto a = make("A", "EfxAlpha");
            // The cast gives both branches one common type, as the conditional expression needs.
            // Inside this loop the name host hides the fixture's FakeUiHost.
            DialogLayoutDelegate* host = onScreen ? static_cast<DialogLayoutDelegate*>(&screen) : &stageHost;
            const Widget* place = onScreen ? static_cast<Widget*>(&screen) : &stageHost.stage;
            // The fixture's frame updates only the stage, so the screen is updated here as well; a
            // dialog on it would otherwise never finish its animation.
            const auto run = [&](int frames) {
                for (int i = 0; i < frames; ++i) {
                    frame();
                    double dt = 50.0;
                    screen.update(dt);
                }
            };
            const auto listed = [&] {
                const std::vector<Dialog*> open = screen.getOpenDialogs();
                return static_cast<int>(std::count(open.begin(), open.end(), a.get()));
            };
            journal.log.clear();
            listener.shownTags.clear();
            listener.resultTags.clear();
            queue.postDialog(a.get(), host, &listener, 1);
            run(std::max(c.framesBeforeRepost, 0));
            if (c.framesBeforeRepost >= 0) queue.postDialog(a.get(), host, &listener, 2);
            run(10);
            ASSERT_TRUE(a->isActive());
            a->dismiss();
            // One frame takes 50 ms of the 150 ms dismissal, so the second post of the last case
            // comes while the dialog is still on its way out.
            run(1);
            if (c.framesBeforeRepost < 0) queue.postDialog(a.get(), host, &listener, 2);
            run(20);

            EXPECT_EQ(listener.shownTags, (std::vector<DialogTag>{1, 2}));
            EXPECT_EQ(listener.resultTags, std::vector<DialogTag>{1}) << "the first showing has gone";
            EXPECT_EQ(a->getParent(), place);
            EXPECT_EQ(a->getManager(), &queue);
            EXPECT_TRUE(a->isActive());
            EXPECT_EQ(journal.log.back(), "A activate") << "not unloaded after it came back";
            if (onScreen) EXPECT_EQ(listed(), 1);

            a->dismiss();
            run(20);
            EXPECT_EQ(listener.resultTags, (std::vector<DialogTag>{1, 2}));
            EXPECT_EQ(a->getParent(), nullptr);
            EXPECT_EQ(a->getManager(), nullptr);
            if (onScreen) EXPECT_EQ(listed(), 0);
            EXPECT_EQ(queue.getWaitingCount(), 0u);
            EXPECT_EQ(queue.getCurrentDialog(), nullptr);
            EXPECT_EQ(queue.getState(), DialogManager::State::Idle);
        }
    }
}

TEST_F(DialogManagerTest, ADialogWhoseFileIsMissingIsSkippedWithItsResultAndTheDialogBeforeKeepsItsOwn) {
    auto c = make("C");
    auto missing = make("M");
    missing->setXml("missing.xml");
    auto b = make("B");
    post(*c);
    post(*missing);
    post(*b);
    ASSERT_GT(frameUntilActive(*c), 0);
    c->dismiss();
    for (int i = 0; i < 6; ++i) frame();

    // M never reaches the stage, yet it goes through deactivate, unload, result and hide, so its
    // delegate still gets an answer. C's result and hide come before M is closed, so the two
    // dialogs do not mix.
    const Log expected = {"C deactivate", "M refresh", "C unload", "result C", "hide C",   "M deactivate",
                          "B refresh",    "shown B",   "show B",   "M unload", "result M", "hide M"};
    // The journal holds four entries for C's showing, then these twelve, then B activate. The
    // range leaves out that last entry and compares the twelve before it, so nothing else may have
    // come in between.
    EXPECT_EQ(
        Log(journal.log.end() - static_cast<std::ptrdiff_t>(expected.size()) - 1, journal.log.end() - 1),
        expected);
    EXPECT_EQ(journal.log.back(), "B activate");
    EXPECT_FALSE(journal.saw("shown M"));
    EXPECT_EQ(missing->getParent(), nullptr);
}

TEST_F(DialogManagerTest, ClearTakesEveryDialogOffAtOnceWithThoseItsListenersPostMeanwhile) {
    auto a = make("A", "EfxAlpha");
    auto b = make("B");
    auto c = make("C");
    auto d = make("D");
    struct Reposter : JournalDelegate {
        using JournalDelegate::JournalDelegate;
        void onDialogResult(Dialog* dialog, DialogTag tag) override {
            JournalDelegate::onDialogResult(dialog, tag);
            // The exchange empties again before the post is made, so D is posted once. Otherwise
            // D's own result would post D anew and the clear would never run out of dialogs.
            if (again != nullptr) queue->postDialog(std::exchange(again, nullptr), host, this, 0);
        }
        DialogManager* queue = nullptr;
        DialogLayoutDelegate* host = nullptr;
        Dialog* again = nullptr;
    } reposter(&journal);
    reposter.queue = &queue;
    reposter.host = &stageHost;
    reposter.again = d.get();
    queue.postDialog(a.get(), &stageHost, &reposter, 0);
    post(*b);
    post(*c);
    ASSERT_GT(frameUntilActive(*a), 0);
    a->dismiss();
    frame();
    ASSERT_TRUE(a->isAnimating());
    journal.since(mark);

    queue.clear();
    // A was already deactivated before the mark, so that entry is not in this log. B and C were
    // never shown but get the same closing calls, in posting order.
    EXPECT_EQ(journal.since(mark), (Log{"A unload", "result A", "hide A",                  //
                                        "B deactivate", "B unload", "result B", "hide B",  //
                                        "C deactivate", "C unload", "result C", "hide C",  //
                                        "D deactivate", "D unload", "result D", "hide D"}))
        << "D, posted from A's result during the clear, is closed by it too";
    EXPECT_EQ(queue.getState(), DialogManager::State::Idle);
    EXPECT_EQ(queue.getCurrentDialog(), nullptr);
    EXPECT_EQ(queue.getPreviousDialog(), nullptr);
    EXPECT_EQ(queue.getWaitingCount(), 0u);
    for (Dialog* dialog : {a.get(), b.get(), c.get(), d.get()}) EXPECT_EQ(dialog->getManager(), nullptr);

    // Posted after the clear, a dialog is shown again.
    post(*d);
    ASSERT_GT(frameUntilActive(*d), 0);
}

// A dismissal whose animation never ends (the dialog is on the stage but nothing updates it) is
// cut short, so the screen gets its input back.
TEST_F(DialogManagerTest, ADismissalThatNeverEndsIsCutShort) {
    auto a = make("A", "EfxAlpha");
    post(*a);
    ASSERT_GT(frameUntilActive(*a), 0);
    a->dismiss();
    double elapsed = 0.0;
    // The 10 second bound ends the loop when the dialog is never taken off, so the test fails
    // instead of hanging.
    for (; elapsed < 10000.0 && a->getParent() != nullptr; elapsed += 50.0) {
        double dt = 50.0;
        queue.update(dt);  // the stage is not updated: the animation stands still
    }
    EXPECT_TRUE(a->isAnimating());
    EXPECT_EQ(a->getParent(), nullptr) << "still on the stage after " << elapsed << " ms";
    EXPECT_GE(elapsed, DialogManager::kLongestDismissalMs - 100.0);
    EXPECT_TRUE(journal.saw("result A"));
}

// Each post of a dialog is one request: the clear closes and tells every one of them.
TEST_F(DialogManagerTest, ClearClosesAndTellsEveryPostOfADialog) {
    auto a = make("A");
    auto b = make("B");
    queue.postDialog(a.get(), &stageHost, &listener, 1);
    queue.postDialog(b.get(), &stageHost, &listener, 2);
    queue.postDialog(a.get(), &stageHost, &listener, 3);
    ASSERT_GT(frameUntilActive(*a), 0);
    queue.postDialog(a.get(), &stageHost, &listener, 4);
    queue.clear();
    // Tag 1 is the showing that is up, and 2 to 4 are waiting. The two waiting posts of A are not
    // merged, and the results come in posting order.
    EXPECT_EQ(listener.resultTags, (std::vector<DialogTag>{1, 2, 3, 4}));
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(a->getManager(), nullptr);
    EXPECT_EQ(queue.getWaitingCount(), 0u);
    EXPECT_EQ(queue.getCurrentDialog(), nullptr);
}

TEST_F(DialogManagerTest, NothingMovesWhileTheGameShowsNoScreen) {
    host.currentLayout = nullptr;
    auto a = make("A");
    post(*a);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(journal.log, Log{});
    EXPECT_EQ(queue.getWaitingCount(), 1u);

    host.currentLayout = &screen;
    // Frames without a screen do not count: the dialog still needs three from the moment a layout
    // is there.
    EXPECT_EQ(frameUntilActive(*a), 3);
}

TEST_F(DialogManagerTest, AHostThatShowsNothingDoesNotStallTheQueue) {
    // The plain base class puts the dialog nowhere, so no stage updates it and its effector stands
    // still. The queue must not wait for an animation that cannot run.
    DialogLayoutDelegate nowhere;
    auto a = make("A", "EfxAlpha");
    auto b = make("B", "EfxAlpha");
    queue.postDialog(a.get(), &nowhere, &listener, 0);
    queue.postDialog(b.get(), &nowhere, &listener, 0);
    EXPECT_EQ(frameUntilActive(*a), 3) << "activated although its animation never runs";
    a->dismiss();
    EXPECT_EQ(frameUntilActive(*b), 3) << "A is taken off although its dismissal never runs";
    EXPECT_TRUE(journal.saw("result A"));
}

TEST_F(DialogManagerTest, DestroyedDialogsAreForgottenAndADestroyedQueueLeavesNoneHooked) {
    auto gone = make("Gone");
    auto shown = make("Shown");
    auto next = make("Next");
    post(*gone);
    post(*shown);
    gone.reset();  // destroyed while waiting
    ASSERT_GT(frameUntilActive(*shown), 0);
    post(*next);
    shown.reset();  // destroyed while up, never dismissed
    // Shown was never dismissed, so no closing moves the queue on; it has to notice by itself that
    // its current dialog is gone.
    EXPECT_GT(frameUntilActive(*next), 0);
    EXPECT_FALSE(journal.saw("result Gone"));

    auto up = make("Up");
    {
        // Lives in an inner block, so it is destroyed while up still exists and has to clear the
        // dialog's manager pointer.
        DialogManager local;
        local.postDialog(up.get(), &stageHost, &listener, 0);
        for (int i = 0; i < 3; ++i) {
            double dt = 50;
            local.update(dt);
        }
        ASSERT_TRUE(up->isActive());
        ASSERT_EQ(up->getManager(), &local);
    }
    EXPECT_EQ(up->getManager(), nullptr);
    up->dismiss();  // no queue left to tell
    EXPECT_TRUE(up->isClosing());
}

TEST_F(DialogManagerTest, PostsFromSeveralThreadsConcurrencyAreEachShownOnceInPostingOrder) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 60;
    // Sized before the threads start and not resized afterwards; each thread appends only to its
    // own inner vector, so no lock is needed.
    std::vector<std::vector<std::unique_ptr<Dialog>>> built(kThreads);
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            ++started;
            while (started.load() < kThreads) std::this_thread::yield();
            for (int i = 0; i < kPerThread; ++i) {
                // Built and posted on the worker thread, as the cloud-save answers do.
                built[t].push_back(std::make_unique<Dialog>("w"));
                // The tag holds thread and index: thread 3, dialog 59 gives 3059, which is taken
                // apart below by / and % 1000. This needs kPerThread to stay at 1000 or less.
                queue.postDialog(built[t].back().get(), &stageHost, &listener, t * 1000 + i);
                if (i % 8 == 0) std::this_thread::yield();
            }
            ++finished;
        });
    }

    // The main thread shows and dismisses whatever comes, while the posters go on; a starved poster
    // only makes it wait, and once every post is in, the frames left are bounded.
    int framesAfterPosts = 0;
    // Ends at 4 * 60 = 240 results. The frame limit starts counting only when all posters have
    // finished, because the increment is not evaluated before that.
    while (listener.resultTags.size() < size_t(kThreads * kPerThread) &&
           (finished.load() < kThreads || framesAfterPosts++ < 100000)) {
        frame();
        if (Dialog* up = queue.getCurrentDialog(); up != nullptr && up->isActive()) up->dismiss();
    }
    // Joined before the first ASSERT, since a failing ASSERT returns from the test and destroying
    // a thread that is still joinable ends the program.
    for (std::thread& poster : posters) poster.join();

    ASSERT_EQ(listener.shownTags.size(), size_t(kThreads * kPerThread));
    EXPECT_EQ(listener.resultTags, listener.shownTags);
    std::vector<int> lastOfThread(kThreads, -1);
    for (DialogTag tag : listener.shownTags) {
        const int t = static_cast<int>(tag / 1000);
        const int i = static_cast<int>(tag % 1000);
        ASSERT_LT(t, kThreads);
        // Order is checked per thread only; how the threads interleave is free. A lost, doubled or
        // swapped dialog breaks the run of indices for its thread.
        EXPECT_EQ(i, lastOfThread[t] + 1) << "thread " << t;
        lastOfThread[t] = i;
    }
    EXPECT_EQ(queue.getWaitingCount(), 0u);
}

// --- ownership --------------------------------------------------------------------------------------

// A listener that deletes the dialog it owns once it is told the dialog has gone.
class DeletingListener : public JournalDelegate {
  public:
    using JournalDelegate::JournalDelegate;
    void onDialogResult(Dialog* dialog, DialogTag tag) override {
        // Logs the result while the dialog still exists; after the reset the pointer must not be
        // read.
        JournalDelegate::onDialogResult(dialog, tag);
        if (dialog == owned.get()) owned.reset();
    }
    std::unique_ptr<JournalDialog> owned;
};

TEST_F(DialogManagerTest, AListenerMayDeleteTheDialogOnceItIsToldTheDialogHasGone) {
    DeletingListener deleting(&journal);
    deleting.owned = make("A");
    // Points at freed memory once the listener has deleted the dialog, so nothing after the wait
    // for B may use it.
    JournalDialog* a = deleting.owned.get();
    queue.postDialog(a, &stageHost, &deleting, 0);
    auto b = make("B");
    post(*b);
    ASSERT_GT(frameUntilActive(*a), 0);
    a->dismiss();
    ASSERT_GT(frameUntilActive(*b), 0);
    EXPECT_EQ(deleting.owned, nullptr);
    EXPECT_TRUE(journal.saw("result A"));
    // The host is not asked to take off a dialog that no longer exists; it left the stage as it died.
    EXPECT_FALSE(journal.saw("hide A"));
    EXPECT_EQ(stageHost.stage.getChildren(), std::vector<Widget*>{b.get()});
}

// A dialog that says whether it still waits for dialogs of its own.
class HoldingDialog : public JournalDialog {
  public:
    using JournalDialog::JournalDialog;
    bool holdsDialogs() const override { return holding; }
    bool holding = false;
};

TEST_F(DialogManagerTest, AnAdoptedDialogIsDeletedOnceTheQueueIsDoneWithItAndItHoldsNoDialogs) {
    auto made = std::make_unique<HoldingDialog>("A", &journal);
    HoldingDialog* a = made.get();
    // Becomes null when the widget is destroyed, so the test can see the deletion without touching
    // the dialog.
    const WidgetRef ref(a);
    queue.adopt(std::move(made));
    post(*a);
    frame();
    EXPECT_NE(ref.get(), nullptr) << "waiting";
    ASSERT_GT(frameUntilActive(*a), 0);
    frame();
    EXPECT_NE(ref.get(), nullptr) << "shown";
    a->holding = true;
    a->dismiss();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_TRUE(journal.saw("result A"));
    EXPECT_NE(ref.get(), nullptr) << "still holding dialogs of its own";
    a->holding = false;
    // The queue looks at its adopted dialogs again in later frames, so one frame after the hold
    // has ended is enough to delete this one.
    frame();
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(queue.getAdoptedCount(), 0u);
}

TEST_F(DialogManagerTest, AdoptedDialogsStillQueuedGoWithTheQueue) {
    std::vector<WidgetRef> refs;
    {
        DialogManager owner;
        for (const char* name : {"A", "B"}) {
            auto made = make(name);
            refs.emplace_back(made.get());
            // Posted before the move, because made is null afterwards. The test above adopts first
            // and posts second, so either order works.
            owner.postDialog(made.get(), &stageHost, &listener, 0);
            owner.adopt(std::move(made));
        }
        double dt = 50.0;
        owner.update(dt);
        EXPECT_EQ(owner.getAdoptedCount(), 2u);
    }
    for (const WidgetRef& ref : refs) EXPECT_EQ(ref.get(), nullptr);
}

}  // namespace
