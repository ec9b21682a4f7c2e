/*
 * Drives a dialog through its life with hand-stepped frames and checks where it stands, who gets
 * its touches, which events it posts and what it does to sound and music. Layouts, sound lists and
 * music lists come from memory, so no test needs a real file. A test loads a layout, calls refresh
 * to read and show it, steps time in milliseconds, then dismisses or unloads it. The sound tests
 * add managers whose effects write their paths to a shared list instead of making noise.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "UiTestSupport.h"
#include "foundation/ObjectFactory.h"
#include "sound/BaseSound.h"
#include "sound/MusicManager.h"
#include "sound/SoundFactory.h"
#include "sound/SoundHost.h"
#include "sound/SoundManager.h"
#include "ui/dialogs/Dialog.h"
#include "ui/effects/Easing.h"

namespace {

// Sound and music lists kept in memory.
class MemorySoundHost : public SoundHost {
  public:
    // An unknown path clears text and returns false, so the caller never keeps the contents of an
    // earlier read.
    bool readFile(const std::string& path, std::string& text) override {
        const auto found = files.find(path);
        text = found != files.end() ? found->second : std::string();
        return found != files.end();
    }
    bool canCrossfadeMusic() override { return true; }

    std::map<std::string, std::string> files;
};

// An effect that notes the path of every playback in a list the test keeps.
class NotedSound : public Sound {
  public:
    NotedSound(const std::string& path, std::vector<std::string>* played) : Sound(path), played_(played) {}
    void play() override { played_->push_back(name); }
    void stop() override {}
    void setVolume(float) override {}
    // Notes the path just as play does, so a playback is recorded whichever of the two calls
    // starts it.
    SoundChannel playChannel(bool) override {
        played_->push_back(name);
        return 1;
    }
    void stopChannel(SoundChannel&) override {}

  private:
    // Not owned. The list has to outlive every sound that holds this pointer.
    std::vector<std::string>* played_;
};

class NotedSoundFactory : public SoundFactory {
  public:
    explicit NotedSoundFactory(std::vector<std::string>* played) : played_(played) {}
    BaseSound* createSound(const std::string& path, bool) override { return new NotedSound(path, played_); }

  private:
    std::vector<std::string>* played_;
};

class DialogTest : public ::testing::Test {
  protected:
    // Runs before the first test of each suite. DialogSoundTest inherits it, so when both suites
    // run in one process the registration happens twice and has to tolerate that.
    static void SetUpTestSuite() {
        ObjectFactory::registerWidgets();
        ObjectFactory::registerEffectors();
    }

    // A dialog whose layout file has that text; it is read at the first refresh.
    std::unique_ptr<JournalDialog> load(const std::string& xml) {
        auto dialog = std::make_unique<JournalDialog>("", &journal);
        // The counter gives each layout of a test its own file: the first load uses dialog0.xml,
        // the second dialog1.xml. Without it a second load would reuse the name of a layout that
        // the first dialog may not have read yet.
        const std::string file = "dialog" + std::to_string(files_++) + ".xml";
        host.addFile(file, xml);
        dialog->setXml(file);
        return dialog;
    }
    static void step(Widget& widget, double ms) {
        double dt = ms;
        widget.update(dt);
    }

    // Dialogs are locals of the test bodies, so they are gone before these members are destroyed
    // and their pointer to the journal stays valid.
    ScalerScope scaler{1024, 768};
    FakeUiHost host;
    DialogJournal journal;

  private:
    int files_ = 0;
};

TEST_F(DialogTest, TheFactoryNameMakesADialogAndLoadingReadsItsAttributes) {
    std::unique_ptr<Widget> made(ObjectFactory::instance()->create<Widget>("dialog"));
    EXPECT_NE(dynamic_cast<Dialog*>(made.get()), nullptr);

    auto dialog = load(R"(<Dialog name="box" x="10" y="20" width="300" height="200" animate="EfxAlpha"
                                  play_list="calm"/>)");
    dialog->refresh();
    EXPECT_EQ(dialog->getAnimate(), "EfxAlpha");
    EXPECT_EQ(dialog->getPlayList(), "calm");
    EXPECT_EQ(dialog->getRestRect(), ofRectangle(10, 20, 300, 200));

    // Absent attributes keep what the dialog had.
    host.addFile("other.xml", R"(<Dialog x="1" y="2" width="3" height="4"/>)");
    // The same dialog reads a second layout. The new rectangle replaces the resting place, while
    // the animation and play list, which the layout omits, stay.
    dialog->setXml("other.xml");
    dialog->refresh();
    EXPECT_EQ(dialog->getAnimate(), "EfxAlpha");
    EXPECT_EQ(dialog->getPlayList(), "calm");
    EXPECT_EQ(dialog->getRestRect(), ofRectangle(1, 2, 3, 4));
}

TEST_F(DialogTest, AppearsFromTheAnimationsStartAndEndsExactlyAtItsRestingPlace) {
    // move_left starts just outside the left edge of the screen: x = -width.
    auto dialog = load(R"(<Dialog x="200" y="100" width="80" height="50" animate="move_left"/>)");
    dialog->refresh();
    EXPECT_FLOAT_EQ(dialog->getRect().x, -80.0f) << "the start is applied before the first frame";
    EXPECT_TRUE(dialog->isAnimating());

    step(*dialog, 100);
    // After 100 of 200 ms the progress is 0.5. The way from -80 to 200 is 280 long, so the eased
    // share of 280 is added to the start.
    EXPECT_FLOAT_EQ(dialog->getRect().x, -80.0f + 280.0f * easingSinDiminish(0.5f));
    EXPECT_TRUE(dialog->isAnimating());
    step(*dialog, 100);
    EXPECT_FALSE(dialog->isAnimating()) << "the appear animation lasts 200 ms";
    EXPECT_EQ(dialog->getRect(), ofRectangle(200, 100, 80, 50));

    // A plain move to (0, 0) ends elsewhere; the dialog goes back to where it rests.
    auto moved = load(R"(<Dialog x="200" y="100" width="80" height="50" animate="EfxMove"/>)");
    moved->refresh();
    // One frame longer than the whole animation: the 50 ms too many must not carry the dialog past
    // its end.
    step(*moved, 250);
    EXPECT_FALSE(moved->isAnimating());
    EXPECT_EQ(moved->getRect(), ofRectangle(200, 100, 80, 50));
}

TEST_F(DialogTest, DismissRunsTheAnimationBackwardsFromTheNextFrameAndKeepsItsEnd) {
    auto dialog = load(R"(<Dialog x="200" y="100" width="80" height="50" animate="move_left"/>)");
    dialog->refresh();
    // Longer than the 200 ms appearance, so the dismissal starts from rest.
    step(*dialog, 300);

    dialog->dismiss();
    EXPECT_TRUE(dialog->isClosing());
    EXPECT_TRUE(dialog->isAnimating());
    EXPECT_FLOAT_EQ(dialog->getRect().x, 200.0f) << "the first step comes with the next frame";
    step(*dialog, 75);
    // 75 of 150 ms is again a progress of 0.5, now running from 200 down to -80, with the
    // expanding curve in place of the diminishing one.
    EXPECT_FLOAT_EQ(dialog->getRect().x, 200.0f - 280.0f * easingSinExpand(0.5f));
    step(*dialog, 75);
    EXPECT_FALSE(dialog->isAnimating()) << "the dismiss animation lasts 150 ms";
    EXPECT_FLOAT_EQ(dialog->getRect().x, -80.0f);
    // A further frame after the end must not put the dialog back at its resting place, or it would
    // flash up again before it is removed.
    step(*dialog, 100);
    EXPECT_FLOAT_EQ(dialog->getRect().x, -80.0f);

    // Shown again, it starts over from its starting state.
    dialog->refresh();
    EXPECT_FALSE(dialog->isClosing());
    EXPECT_FLOAT_EQ(dialog->getRect().x, -80.0f);
    step(*dialog, 200);
    EXPECT_EQ(dialog->getRect(), ofRectangle(200, 100, 80, 50));
}

TEST_F(DialogTest, TouchesAreSwallowedWhileItAnimatesAndReachItsWidgetsOtherwise) {
    struct Case {
        const char* animate;
        bool animates;
    };
    const Case cases[] = {
        {"", false},
        {"EfxAlpha", true},
        {"NoSuchEffect", false},
        {"Widget", false},  // a name of the factory that makes no effector
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animate);
        auto dialog =
            load(std::string(R"(<Dialog width="100" height="100" animate=")") + c.animate + R"("/>)");
        auto* button = new TouchProbe("button", ofRectangle(0, 0, 100, 100));
        button->setOwned(true);
        dialog->addChild(button);
        dialog->refresh();
        EXPECT_EQ(dialog->isAnimating(), c.animates);

        // Inside the dialog the answer is true in both cases; the button's own count tells a
        // swallowed touch from a delivered one.
        EXPECT_TRUE(dialog->touchDown({50, 50}));
        EXPECT_EQ(button->downs.size(), c.animates ? 0u : 1u);

        step(*dialog, 200);
        EXPECT_FALSE(dialog->isAnimating());
        // Here the count is 0 for the animated case, whose first touch was swallowed, and 1 for
        // the others.
        const size_t before = button->downs.size();
        EXPECT_TRUE(dialog->touchDown({50, 50}));
        EXPECT_EQ(button->downs.size(), before + 1);

        dialog->dismiss();
        EXPECT_TRUE(dialog->isClosing());
        EXPECT_TRUE(dialog->touchDown({50, 50}));
        // The animated case swallows this touch too and stays at 1. The others have nothing to
        // play, so although they are closing the button still gets it and reaches 3.
        EXPECT_EQ(button->downs.size(), before + (c.animates ? 1u : 2u));
        EXPECT_EQ(dialog->touchDown({150, 50}), c.animates) << "outside, only the guard answers";
    }
}

TEST_F(DialogTest, ShowAndHideArePostedWithTheDialogAsSender) {
    // Has to listen before the refresh, which posts the show event.
    DialogEventLog events;
    auto dialog = load(R"(<Dialog width="10" height="10"/>)");
    dialog->refresh();
    ASSERT_EQ(events.shown, std::vector<const void*>{dialog.get()});
    EXPECT_TRUE(events.hidden.empty());

    dialog->dismiss();
    EXPECT_TRUE(events.hidden.empty()) << "dismissing does not hide";
    dialog->closeNow();
    EXPECT_EQ(events.hidden, std::vector<const void*>{dialog.get()});
    EXPECT_FALSE(dialog->isActive());
    EXPECT_FALSE(events.payloads);
}

class DialogSoundTest : public DialogTest {
  protected:
    void SetUp() override {
        // Installed before the lists are read, so that sounds created during reading already come
        // from this factory.
        SoundFactory::install(new NotedSoundFactory(&played));
        soundHost.files["sounds.xml"] = R"(<Sounds><Sound name="open" preload="1">open.wav</Sound>)"
                                        R"(<Sound name="close" preload="1">close.wav</Sound></Sounds>)";
        sounds = std::make_unique<SoundManager>(&soundHost);
        sounds->readConfig("sounds.xml");
        soundHost.files["music.xml"] =
            R"(<Musics><PlayLists><List id="menu"/><List id="calm"/><List id="storm"/></PlayLists></Musics>)";
        music = std::make_unique<MusicManager>(&soundHost);
        music->readConfig("music.xml");
        host.soundManager = sounds.get();
        host.musicManager = music.get();
    }
    void TearDown() override {
        // The host holds plain pointers, so they are cleared before the managers they point to are
        // destroyed.
        host.soundManager = nullptr;
        host.musicManager = nullptr;
        sounds.reset();
        SoundFactory::install(nullptr);
    }

    // Destroyed in reverse order: the managers go before the sound host they were given and the
    // list their sounds write to.
    std::vector<std::string> played;
    MemorySoundHost soundHost;
    std::unique_ptr<SoundManager> sounds;
    std::unique_ptr<MusicManager> music;
};

TEST_F(DialogSoundTest, EachShowingAndDismissalPlaysTheSoundItsPropertyNames) {
    // The properties hold names from the sound list, not paths: "open" leads to open.wav there,
    // and that path is what gets noted.
    auto dialog = load(R"(<Dialog width="10" height="10"><Properties>
        <Property key="sfx_dlg_appear">open</Property><Property key="sfx_dlg_dismiss">close</Property>
        </Properties></Dialog>)");
    dialog->refresh();
    EXPECT_EQ(played, std::vector<std::string>{"open.wav"});
    dialog->dismiss();
    EXPECT_EQ(played, (std::vector<std::string>{"open.wav", "close.wav"}));

    // Showing and dismissing still run with the switch off, but no playback reaches an effect, so
    // the count stays at 2.
    sounds->soundOn = false;
    dialog->refresh();
    dialog->dismiss();
    EXPECT_EQ(played.size(), 2u) << "sounds switched off";

    sounds->soundOn = true;
    auto silent = load(R"(<Dialog width="10" height="10"/>)");
    silent->refresh();
    silent->dismiss();
    EXPECT_EQ(played.size(), 2u) << "no sound properties";
}

TEST_F(DialogSoundTest, ThePlayListRunsWhileTheDialogIsUpAndTheOneBeforeComesBack) {
    music->setPlayList("menu");
    auto calm = load(R"(<Dialog width="10" height="10" play_list="calm"/>)");
    host.addFile("storm.xml", R"(<Dialog width="10" height="10" play_list="storm"/>)");
    JournalDialog storm("storm", &journal);
    storm.setXml("storm.xml");
    auto quiet = load(R"(<Dialog width="10" height="10"/>)");

    // The showings nest: menu gives way to calm, then calm to storm. Unloading in the opposite
    // order brings back calm and then menu, since each dialog restores the list it found.
    calm->refresh();
    EXPECT_EQ(music->getCurrentPlayListName(), "calm");
    storm.refresh();
    EXPECT_EQ(music->getCurrentPlayListName(), "storm");
    quiet->refresh();
    quiet->unloadResources();
    EXPECT_EQ(music->getCurrentPlayListName(), "storm") << "no play list leaves the music alone";
    storm.unloadResources();
    EXPECT_EQ(music->getCurrentPlayListName(), "calm");
    calm->unloadResources();
    EXPECT_EQ(music->getCurrentPlayListName(), "menu");
    calm->unloadResources();
    EXPECT_EQ(music->getCurrentPlayListName(), "menu") << "restored once";
}

}  // namespace
