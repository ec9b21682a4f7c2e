/*
 * Checks a button from its XML to its effects: what a click sets off, which picture each state
 * shows, how long pictures are held, and how the hover glow and press scale are drawn. The fixture
 * joins real image and sound managers to fakes: a recording GL backend, sounds that write to a
 * log, and a recorder that is command handler, event listener and delegate at once. Sounds and
 * recorder share one log, so its order is the order in which a click does its work. The
 * dispatchers are process-wide, so the recorder has to be taken out of them after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <tinyxml.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CommandDispatcher.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "foundation/ObjectFactory.h"
#include "foundation/XmlValues.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/ImageManager.h"
#include "graphics/ImageManagerSupport.h"
#include "graphics/RecordingGlBackend.h"
#include "graphics/ScalingImage.h"
#include "kit/ofGraphics.h"
#include "sound/BaseSound.h"
#include "sound/SoundFactory.h"
#include "sound/SoundManager.h"
#include "sound/SoundTestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/widgets/JButton.h"

namespace {

using Log = std::vector<std::string>;

// A sound that writes "sound:" and its file to the log when it plays.
class LoggedSound : public Sound {
  public:
    // The base keeps the path as its name, which is what play() logs: "click.wav" gives
    // "sound:click.wav". The log is held by reference and must outlive the sound.
    LoggedSound(const std::string& path, Log& log) : Sound(path), log_(log) {}
    void play() override { log_.push_back("sound:" + name); }
    void stop() override {}
    void setVolume(float) override {}
    // Goes through play(), so a sound leaves the same log entry whichever way it is started.
    SoundChannel playChannel(bool) override {
        play();
        return 1;
    }
    void stopChannel(SoundChannel&) override {}

  private:
    Log& log_;
};

class LoggedSoundFactory : public SoundFactory {
  public:
    explicit LoggedSoundFactory(Log& log) : log_(log) {}
    // Every path gives a logging sound, so no audio file has to exist.
    BaseSound* createSound(const std::string& path, bool) override { return new LoggedSound(path, log_); }

  private:
    Log& log_;
};

// Writes what reaches it, with "+msg" when the board already holds the button's message.
class Recorder : public CommandHandler, public EventListener, public JButtonDelegate {
  public:
    Recorder(Log& log, SimpleMessageQueue& board) : log_(log), board_(board) {}

    // Joins the command and its parameters with colons: "go" with a and b becomes "cmd:go:a:b".
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override {
        std::string entry = "cmd:" + cmd;
        for (const std::string& p : params) entry += ":" + p;
        note(entry);
        return true;
    }
    // Notes the sender of every event, but a payload only for a JEvent: "{}" for an empty
    // document, else the number under "k", such as "k=1".
    bool onEvent(Event* event) override {
        senders.push_back(event->sender);
        if (auto* json = dynamic_cast<JEvent*>(event)) {
            const JsonDocument* document = json->document();
            payloads.push_back(document->isEmpty() ? "{}" : "k=" + std::to_string(document->find("k").asInt()));
        }
        note("event:" + std::string(event->name));
        return false;
    }
    void buttonClicked(JButton* button) override {
        clicked.push_back(button);
        note("delegate");
        // Must stay last: the callback may delete the button, so nothing may use it afterwards.
        if (onClick) onClick(button);
    }

    std::vector<const void*> senders;
    std::vector<std::string> payloads;
    // Kept for comparing addresses only, as a button in this list may be gone already.
    std::vector<JButton*> clicked;
    std::function<void(JButton*)> onClick;

  private:
    // The board is looked at when the entry is written, so the suffix shows which steps of a click
    // run after its messages are posted.
    void note(const std::string& entry) { log_.push_back(entry + (board_.hasMessage("note") ? "+msg" : "")); }

    Log& log_;
    SimpleMessageQueue& board_;
};

void loadXml(Widget& widget, const std::string& xml) {
    TiXmlDocument doc;
    // A failed ASSERT leaves this helper only; the calling test runs on with a widget that was not
    // loaded.
    ASSERT_TRUE(parseXmlDocument(&doc, xml)) << xml;
    widget.load("screens/test.xml", doc.RootElement());
}

// Pictures under resolution/A/buttons/ (normal 40 x 20, pressed and disabled), the sounds "click",
// "boop" and "tick", a command handler "test", and a recorder on the click events.
class JButtonTest : public testing::Test {
  protected:
    void SetUp() override {
        ObjectFactory::registerWidgets();
        resetDrawingLayer();
        writeSolidPng("resolution/A/buttons/ok.png", 40, 20);
        writeSolidPng("resolution/A/buttons/ok_down.png", 40, 20);
        writeSolidPng("resolution/A/buttons/ok_off.png", 40, 20);
        writeSolidPng("resolution/A/buttons/other.png", 30, 30);
        images = std::make_unique<ImageManager>(&paths);
        // The manager is built on the paths and the paths point back to the manager, so this link
        // can only be set once the manager exists.
        paths.manager = images.get();
        images->setResolutionInfo(0, {"A", 1.0f});
        host.imageManager = images.get();

        // Has to be in place before readConfig, as the sounds marked preload="1" are created
        // through the factory.
        SoundFactory::install(new LoggedSoundFactory(log));
        soundHost.files["sounds.xml"] = R"(<Sounds>
            <Sound name="click" preload="1">click.wav</Sound><Sound name="boop" preload="1">boop.wav</Sound>
            <Sound name="tick" preload="1">tick.wav</Sound></Sounds>)";
        sounds = std::make_unique<SoundManager>(&soundHost);
        sounds->readConfig("sounds.xml");
        host.soundManager = sounds.get();

        // The slot is a reference into the dispatcher, so the assignment registers the recorder.
        CommandDispatcher::instance()->handlerSlot("test") = &recorder;
        for (const char* name : {"ev_one", "ev_two", event_names::kEUserInteraction})
            EventDispatcher::instance()->addListener(name, &recorder);
    }
    void TearDown() override {
        // Both dispatchers outlive the fixture, so a recorder left in them would be a dangling
        // pointer for the next test.
        CommandDispatcher::instance()->removeHandler("test", &recorder);
        EventDispatcher::instance()->removeListenerFromAll(&recorder);
        // The sounds go before the factory that made them is replaced.
        sounds.reset();
        SoundFactory::install(nullptr);
        images.reset();
        resetDrawingLayer();
    }

    // A button read from XML and refreshed (its pictures fetched), at (100, 50) unless the XML
    // places it.
    std::unique_ptr<JButton> button(const std::string& xml) {
        // Loading comes before the refresh, since the refresh fetches the pictures the XML named.
        // From then on each picture holds one reference.
        auto b = std::make_unique<JButton>();
        loadXml(*b, xml);
        b->setDelegate(&recorder);
        b->refresh();
        return b;
    }
    // Takes a reference and gives it back at once, so the counts the tests check stay as they
    // were. A picture with no references stays cached until a purge, so the pointer can still be
    // compared.
    ScalingImage* picture(const std::string& file) {
        ScalingImage* image = images->getImage("buttons/" + file);
        images->releaseImage("buttons/" + file);
        return image;
    }
    // Gives 0 both for a picture with no references and for one the cache does not know.
    uint32_t references(const std::string& file) {
        auto record = images->findRecord(images->cacheKeyOf("buttons/" + file, false, 0));
        return record ? record->refCount : 0;
    }
    // Asks the base class for the picture on screen; the button's own getImage() gives the one of
    // the normal state, whatever is shown.
    static ScalingImage* shown(const JButton& b) { return b.JImage::getImage(); }

    ScratchDir dir;
    RecordingGlBackend gl;
    FakeUiHost host;
    ScalerScope scaler{1024, 768};
    TestResolutionPaths paths;
    std::unique_ptr<ImageManager> images;
    soundtest::FakeHost soundHost;
    std::unique_ptr<SoundManager> sounds;
    Log log;
    // Stays below log and host: members are constructed in the order they are declared, and this
    // one is handed references to both.
    Recorder recorder{log, host.board};
};

// Names no sound, and a click on it plays "click".
const char* const kPlain = R"(<Button x="100" y="50" width="40" height="20" image="/buttons/ok.png"/>)";
const ofPoint kInside(110, 60);
// 10 to the right of the button, whose right edge is at 140.
const ofPoint kOutside(150, 60);

// --- clicks -----------------------------------------------------------------------------------------

TEST_F(JButtonTest, AClickPlaysCommandsEventsMessagesDelegateThenTheInteractionEventInOrder) {
    // Two entries are meant to leave no trace: the click for "nobody", which has no handler, and
    // the message without a value. Neither keeps the rest from running.
    auto b = button(R"(<Button x="100" y="50" width="40" height="20" image="/buttons/ok.png">
        <Click cmd="go" handler="test" param="a"><Param value="b"/></Click>
        <Click cmd="stop" handler="test"/>
        <Click cmd="lost" handler="nobody"/>
        <Event id="ev_one">{"k": 1}</Event>
        <Event id="ev_two"/>
        <Message name="note" value="first"/>
        <Message name="note" value="second"/>
        <Message name="note"/>
      </Button>)");
    ASSERT_TRUE(b->touchDown(kInside));
    EXPECT_TRUE(b->isPressed());
    b->touchUp(kInside);
    EXPECT_FALSE(b->isPressed());

    // The messages are posted after the events of the XML and before the delegate is called, so
    // "+msg" begins at the delegate.
    EXPECT_EQ(log, (Log{"sound:click.wav", "cmd:go:a:b", "cmd:stop", "event:ev_one", "event:ev_two", "delegate+msg",
                        "event:e_user_interaction+msg"}));
    // Two events from the XML and the interaction event, each sent in the button's name.
    EXPECT_EQ(recorder.senders, (std::vector<const void*>{b.get(), b.get(), b.get()}));
    EXPECT_EQ(recorder.payloads, (std::vector<std::string>{"k=1", "{}", "{}"}));
    // Messages of one name come out in the order they were posted. The board is empty after two,
    // so the third posted nothing.
    EXPECT_EQ(host.board.popMessage("note"), "first");
    EXPECT_EQ(host.board.popMessage("note"), "second");
    EXPECT_FALSE(host.board.hasMessage("note"));
}

TEST_F(JButtonTest, OnlyAPressAndReleaseInsideWithNoMoveOutsideClick) {
    struct Step {
        char kind;  // d down, m move, u up, c cancel
        ofPoint at;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        size_t clicks;
    };
    // Leaving the button ends the press for good, so coming back in does not click. The edge
    // itself is outside: x = 100 on a button starting at 100 does not count.
    const Case cases[] = {
        {"in, up in", {{'d', kInside}, {'u', kInside}}, 1},
        {"in, move in, up in", {{'d', kInside}, {'m', {130, 65}}, {'u', {130, 65}}}, 1},
        {"in, out, back in, up in", {{'d', kInside}, {'m', kOutside}, {'m', kInside}, {'u', kInside}}, 0},
        {"in, up out", {{'d', kInside}, {'u', kOutside}}, 0},
        {"out, up in", {{'d', kOutside}, {'u', kInside}}, 0},
        {"on the left edge", {{'d', {100, 60}}, {'u', {100, 60}}}, 0},
        {"in, cancel", {{'d', kInside}, {'c', kInside}}, 0},
    };
    for (const Case& c : cases) {
        // A new button for each case, so no press carries over; the recorder is shared and has to
        // be emptied.
        auto b = button(kPlain);
        recorder.clicked.clear();
        for (const Step& s : c.steps) {
            if (s.kind == 'd') b->touchDown(s.at);
            if (s.kind == 'm') b->touchMoved(s.at);
            if (s.kind == 'u') b->touchUp(s.at);
            if (s.kind == 'c') b->touchCancel(s.at);
        }
        EXPECT_EQ(recorder.clicked.size(), c.clicks) << c.name;
        EXPECT_FALSE(b->isPressed()) << c.name;
    }
}

TEST_F(JButtonTest, ADisabledButtonPassesTouchesToItsChildrenAndNeverClicks) {
    // The inner button is placed relative to the outer one and covers x 120 to 140, so a touch at
    // 110 misses it and one at 130 hits it.
    auto b = button(R"(<Button x="100" y="50" width="40" height="20" image="/buttons/ok.png">
        <Button name="inner" x="20" y="0" width="20" height="20" image="/buttons/ok.png"/>
      </Button>)");
    auto* inner = dynamic_cast<JButton*>(b->findChild("inner", false));
    ASSERT_NE(inner, nullptr);
    // The helper gave the delegate to the outer button only; this hands it to the direct child
    // too.
    b->setButtonDelegate(&recorder, false);
    b->setEnabled(false);

    EXPECT_FALSE(b->touchDown(kInside));  // not over the child
    b->touchUp(kInside);
    EXPECT_TRUE(b->touchDown({130, 60}));  // over the child
    b->touchUp({130, 60});
    EXPECT_EQ(recorder.clicked, (std::vector<JButton*>{inner}));
}

// Without a pressed picture the button is back in its normal state after the call. With one it
// clicks as well, but stays in "pressed" until a touch ends it.
TEST_F(JButtonTest, PressFromCodeClicksAndWithAPressedPictureStaysPressed) {
    auto plain = button(kPlain);
    plain->press();
    EXPECT_EQ(recorder.clicked, (std::vector<JButton*>{plain.get()}));
    EXPECT_EQ(plain->getState(), "");
    EXPECT_EQ(shown(*plain), picture("ok.png"));

    auto framed = button(R"(<Button width="40" height="20" image="/buttons/ok.png" pressed="/buttons/ok_down.png"/>)");
    framed->press();
    EXPECT_EQ(recorder.clicked.size(), 2u);
    EXPECT_EQ(framed->getState(), "pressed");
    EXPECT_TRUE(framed->isPressed());
    // Here the button itself shows the pressed picture as its state, unlike a touch, which lays an
    // overlay on top.
    EXPECT_EQ(shown(*framed), picture("ok_down.png"));

    framed->touchMoved(kOutside);  // the held press ends: back to the normal state
    EXPECT_EQ(framed->getState(), "");
    EXPECT_EQ(shown(*framed), picture("ok.png"));
}

TEST_F(JButtonTest, ClickSoundsFollowTheAttributeTheOverrideAndTheSoundSwitch) {
    auto b = button(R"(<Button x="100" y="50" width="40" height="20" sound="tick"/>)");
    b->click();
    // The override wins over the sound attribute.
    b->setClickSoundOverride("boop");
    b->click();
    EXPECT_EQ(b->getSound(), "boop");
    sounds->soundOn = false;
    b->click();
    // Drops the delegate and event entries, which come with each click. rfind from position 0
    // tests whether the entry starts with the prefix.
    std::erase_if(log, [](const std::string& e) { return e.rfind("sound:", 0) != 0; });
    EXPECT_EQ(log, (Log{"sound:tick.wav", "sound:boop.wav"}));
}

TEST_F(JButtonTest, ADelegateThatDeletesTheButtonEndsTheClick) {
    // Released from the unique_ptr because the delegate deletes the button; two owners would
    // delete it twice.
    auto* b = button(kPlain).release();
    recorder.onClick = [](JButton* clicked) { delete clicked; };
    b->touchDown(kInside);
    b->touchUp(kInside);
    // No interaction event follows: after the delegate returns, the click must not touch the
    // deleted button.
    EXPECT_EQ(log, (Log{"sound:click.wav", "delegate"}));
}

// --- states and pictures ----------------------------------------------------------------------------

TEST_F(JButtonTest, StatesShowTheirPicturesAndKeepThePictureWhenTheyHaveNone) {
    // The unnamed state is the normal one, and the image attribute wins over its picture. The
    // state "other" has no picture and gets no path.
    auto b = button(R"(<Button image="/buttons/ok.png" pressed="/buttons/ok_down.png">
        <State name="disabled" image="/buttons/ok_off.png"/>
        <State image="/buttons/other.png"/>
        <State name="other"/>
      </Button>)");
    // The stored paths have lost their leading slash.
    EXPECT_EQ(b->getStatePaths(), (std::map<std::string, std::string>{{"", "buttons/ok.png"},
                                                                       {"disabled", "buttons/ok_off.png"},
                                                                       {"pressed", "buttons/ok_down.png"}}));
    EXPECT_EQ(b->getImage(), picture("ok.png"));
    EXPECT_EQ(shown(*b), picture("ok.png"));
    EXPECT_EQ(b->getRect(), ofRectangle(0, 0, 40, 20));  // read without a size: the picture's

    b->setState("disabled");
    EXPECT_EQ(shown(*b), picture("ok_off.png"));
    EXPECT_EQ(b->getImage(), picture("ok.png"));  // still the normal state's
    b->setState("selected");                      // no picture: the one on screen stays
    EXPECT_EQ(shown(*b), picture("ok_off.png"));
    b->setState("");
    EXPECT_EQ(shown(*b), picture("ok.png"));
    EXPECT_EQ(b->findStateImage("pressed"), picture("ok_down.png"));
    EXPECT_EQ(b->findStateImage("selected"), nullptr);
}

TEST_F(JButtonTest, AStateNamedPressedReplacesThePressedAttributeAndItsOverlay) {
    auto b = button(R"(<Button x="100" y="50" width="40" height="20" image="/buttons/ok.png"
                               pressed="/buttons/ok_down.png">
        <State name="pressed" image="/buttons/other.png"/>
      </Button>)");
    // The overlay belongs to the attribute alone; a picture that comes from a state is not laid
    // over the button.
    EXPECT_FALSE(b->isPressedFromAttribute());
    EXPECT_EQ(b->getStatePaths().at("pressed"), "buttons/other.png");
    ASSERT_TRUE(b->touchDown(kInside));
    EXPECT_EQ(b->getPressedOverlay(), nullptr);
    // Only the two press animations.
    ASSERT_EQ(b->getChildren().size(), 2u);
    EXPECT_EQ(b->findChild("pressed", false), nullptr);
}

TEST_F(JButtonTest, APressedPictureIsLaidOverTheButtonWhileTheTouchStaysInside) {
    auto b = button(R"(<Button x="100" y="50" width="40" height="20" image="/buttons/ok.png"
                               pressed="/buttons/ok_down.png"><Widget/></Button>)");
    ASSERT_TRUE(b->isPressedFromAttribute());
    // Counted before the press, so the check after it shows that the overlay left nothing behind.
    const size_t children = b->getChildren().size();
    ASSERT_TRUE(b->touchDown(kInside));
    JImage* overlay = b->getPressedOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getName(), "pressed");
    EXPECT_EQ(overlay->getImage(), picture("ok_down.png"));
    EXPECT_EQ(overlay->getRect(), ofRectangle(0, 0, 40, 20));
    EXPECT_EQ(b->getChildren().front(), overlay);  // z 0: under the other children
    EXPECT_EQ(shown(*b), picture("ok.png"));

    b->touchMoved(kOutside);
    EXPECT_EQ(b->getPressedOverlay(), nullptr);
    EXPECT_EQ(b->getChildren().size(), children);

    b->touchDown(kInside);
    b->touchUp(kInside);
    EXPECT_EQ(b->getPressedOverlay(), nullptr);
    // One click in all: the first press ended by moving out and did not count.
    EXPECT_EQ(recorder.clicked.size(), 1u);

    b->setState("disabled");  // survives a press that leaves the button
    b->touchDown(kInside);
    EXPECT_NE(b->getPressedOverlay(), nullptr);
    b->touchMoved(kOutside);
    EXPECT_EQ(b->getPressedOverlay(), nullptr);
    EXPECT_EQ(b->getState(), "disabled");
}

// A press whose release never reaches the button (a dialog or a screen switch took the touch), then
// its screen is unloaded: the pressed picture goes back, the cache deletes it, and the screen comes
// back. Nothing may still draw the deleted picture.
TEST_F(JButtonTest, AnUnloadEndsAPressThatNeverWasReleased) {
    auto b = button(R"(<Button x="100" y="50" width="40" height="20" image="/buttons/ok.png"
                               pressed="/buttons/ok_down.png"/>)");
    ASSERT_TRUE(b->touchDown(kInside));
    ASSERT_NE(b->getPressedOverlay(), nullptr);

    b->unloadResources();
    // The unload must remove the overlay along with the reference, as the overlay points at the
    // same picture.
    EXPECT_EQ(references("ok_down.png"), 0u);
    EXPECT_EQ(b->getPressedOverlay(), nullptr);
    EXPECT_EQ(b->findChild("pressed", false), nullptr);
    // Deletes the pictures that nobody holds, so a pointer kept from before the unload would now
    // dangle.
    ASSERT_TRUE(images->purgeUnused());

    b->refresh();
    EXPECT_EQ(references("ok_down.png"), 1u);
    // Empties the record, so the count below covers this one draw.
    gl.reset();
    b->draw();  // an overlay left from the press would draw the deleted picture here
    EXPECT_EQ(gl.draws().size(), 1u);  // the normal picture only
    EXPECT_EQ(shown(*b), picture("ok.png"));

    // The next press lays the picture fetched again over the button.
    ASSERT_TRUE(b->touchDown(kInside));
    ASSERT_NE(b->getPressedOverlay(), nullptr);
    EXPECT_EQ(b->getPressedOverlay()->getImage(), picture("ok_down.png"));
}

TEST_F(JButtonTest, PicturesAreHeldFromLoadToUnloadAndACodePictureStays) {
    auto b = button(R"(<Button image="/buttons/ok.png"><State name="disabled" image="/buttons/ok_off.png"/></Button>)");
    EXPECT_EQ(references("ok.png"), 1u);
    EXPECT_EQ(references("ok_off.png"), 1u);
    // The state outlives the unload: after the refresh the button shows the disabled picture
    // again, not the normal one.
    b->setState("disabled");

    b->unloadResources();
    EXPECT_EQ(references("ok.png"), 0u);
    EXPECT_EQ(references("ok_off.png"), 0u);
    EXPECT_EQ(shown(*b), nullptr);  // nothing given back stays on screen
    b->refresh();
    EXPECT_EQ(shown(*b), picture("ok_off.png"));

    // The fetched picture is given back at once, and later refreshes do not fetch it again: a
    // picture set from code takes its place for good.
    b->setImage(picture("other.png"));  // replaces the fetched normal picture
    EXPECT_EQ(references("ok.png"), 0u);
    b->unloadResources();
    b->refresh();
    EXPECT_EQ(b->getImage(), picture("other.png"));
    EXPECT_EQ(references("ok.png"), 0u);
    // The code picture belongs to the normal state, so it appears only when the button returns to
    // that state.
    b->setState("");
    EXPECT_EQ(shown(*b), picture("other.png"));
}

// --- hover and glow ---------------------------------------------------------------------------------

TEST_F(JButtonTest, HoveringPlaysTheHoverSoundOncePerEntry) {
    auto b = button(R"(<Button x="100" y="50" width="40" height="20" image="/buttons/ok.png">
        <Properties><Property key="sfx_btn_hover">tick</Property></Properties></Button>)");
    // hover() answers whether the pointer is over the button. The second call is still the same
    // visit and plays nothing.
    EXPECT_TRUE(b->hover(kInside));
    EXPECT_TRUE(b->hover({120, 62}));
    EXPECT_FALSE(b->hover(kOutside));
    EXPECT_TRUE(b->hover(kInside));
    // The third entry comes with sound off, so the log stays at two.
    sounds->soundOn = false;
    b->hover(kOutside);
    b->hover(kInside);
    EXPECT_EQ(log, (Log{"sound:tick.wav", "sound:tick.wav"}));

    b->setHoverable(false);
    b->hover(kOutside);
    EXPECT_FALSE(b->hover(kInside));
    // With hovering off the calls change nothing, so the state of the last entry stays, even
    // though the pointer was reported outside in between.
    EXPECT_TRUE(b->isHovered());

    b->setButtonFlags(JButton::kPressEffects);
    EXPECT_FALSE(b->hover(kInside));
}

// The level moves in a straight line: 200 of 400 ms up gives 0.5, and 250 of 500 ms down takes it
// from 1 to 0.5.
TEST_F(JButtonTest, TheGlowRisesIn400MsAndFadesIn500Ms) {
    struct Step {
        double ms;
        float level;
    };
    auto run = [](JButton& b, const std::vector<Step>& steps, const char* what) {
        for (const Step& s : steps) {
            double dt = s.ms;
            b.update(dt);
            EXPECT_NEAR(b.getHoverLevel(), s.level, 1e-5) << what;
        }
    };
    auto b = button(kPlain);
    // update() compares this pointer with the button, so a pointer that leaves is noticed without
    // another hover() call.
    host.pointer = kInside;
    b->hover(kInside);
    run(*b, {{200, 0.5f}, {100, 0.75f}, {100, 1.0f}, {300, 1.0f}}, "hovered");

    host.pointer = kOutside;  // left without a hover call
    run(*b, {{250, 0.5f}, {250, 0.0f}, {100, 0.0f}}, "left");
    EXPECT_FALSE(b->isHovered());

    host.pointer = kInside;
    b->hover(kInside);
    run(*b, {{400, 1.0f}}, "again");
    // Replaces the whole set of flags. The glow then fades although the pointer is still inside: 1
    // - 100 / 500 = 0.8.
    b->setButtonFlags(JButton::kPressEffects);  // hover tracking off
    run(*b, {{100, 0.8f}}, "not tracked");
    b->setButtonFlags(JButton::kHoverTracking);
    // 0.8 + 100 / 400 would be 1.05; the level stops at 1.
    run(*b, {{100, 1.0f}}, "tracked");
    b->setEnabled(false);  // the glow stays as it was, whether the pointer stays or goes
    run(*b, {{250, 1.0f}}, "disabled");
    host.pointer = kOutside;
    run(*b, {{250, 1.0f}, {1000, 1.0f}}, "disabled, left");
    b->setEnabled(true);
    // The fade goes on from the frozen 1.0, as the pointer left while the button was disabled.
    run(*b, {{250, 0.5f}}, "enabled again");
}

TEST_F(JButtonTest, TheGlowDrawsThePictureAgainAdditivelyAtAFractionOfTheAlpha) {
    auto b = button(kPlain);
    ofEnableAlphaBlending();
    b->draw();
    EXPECT_EQ(gl.draws().size(), 1u);

    host.pointer = kInside;
    b->hover(kInside);
    double dt = 200;  // level 0.5
    b->update(dt);
    // 204 * 0.5 * 0.3 is 30.6, and the byte drops the fraction.
    b->setAlpha(0.8f);  // alpha byte 204: glow alpha 204 * 0.5 * 0.3 = 30
    gl.reset();
    b->draw();
    const auto draws = gl.draws();
    ASSERT_EQ(draws.size(), 2u);

    // The calls in order, and the alpha each picture was drawn in (its quads carry their colour).
    std::vector<std::string> order;
    std::vector<double> colourAtDraw;
    // The list of names carries no arguments, so the two counters match each name with the
    // recorded call or draw of the same rank.
    const auto blends = gl.calls("blendFunc");
    size_t blend = 0;
    size_t drawn = 0;
    for (const std::string& name : gl.callNames()) {
        if (name == "blendFunc") {
            // The second argument is the factor for what is already on screen; GL_ONE keeps it in
            // full, so the picture is added to it.
            order.push_back(blends[blend++].args[1] == GL_ONE ? "additive" : "alpha");
        } else if (name == "drawArrays") {
            order.push_back("picture");
            ASSERT_GE(draws[drawn].colours.size(), 4u);
            colourAtDraw.push_back(draws[drawn].colours[3] / 255.0);
            ++drawn;
        }
    }
    // The last change sets normal blending again; without it, whatever is drawn next would be
    // added as well.
    EXPECT_EQ(order, (std::vector<std::string>{"picture", "additive", "picture", "alpha"}));
    ASSERT_EQ(colourAtDraw.size(), 2u);
    EXPECT_NEAR(colourAtDraw[0], 204.0 / 255.0, 1e-3);
    // Under the widget's alpha, as a byte.
    EXPECT_NEAR(colourAtDraw[1], std::round(204.0 * 30.0 / 255.0) / 255.0, 1e-3);
}

TEST_F(JButtonTest, ThePressScaleScalesTheDrawingOnlyAndRefreshResetsIt) {
    auto b = button(kPlain);
    b->setPressScale({0.5f, 0.8f, 0.0f});
    b->draw();
    const auto scales = gl.calls("scalef");
    ASSERT_EQ(scales.size(), 1u);
    // The z of 0 is not passed on: GL gets 1 there. The expected values carry the f suffix because
    // 0.8f widened to double differs from 0.8.
    EXPECT_EQ(scales[0].args, (std::vector<double>{0.5f, 0.8f, 1.0f}));
    // The widget's own transform keeps its full size; the press scale is applied on top of it
    // while drawing.
    EXPECT_FLOAT_EQ(b->getTransform().getScale().x, 1.0f);
    EXPECT_FLOAT_EQ(b->getTransform().getScale().y, 1.0f);
    b->refresh();
    EXPECT_FLOAT_EQ(b->getPressScale().x, 1.0f);
    EXPECT_FLOAT_EQ(b->getPressScale().y, 1.0f);
}

TEST_F(JButtonTest, TheFactoryMakesButtonsAndParentsHandThemTheirDelegate) {
    Widget root;
    loadXml(root, R"(<Widget><Widget><Button name="deep"/></Widget><Button name="top"/></Widget>)");
    auto* deep = dynamic_cast<JButton*>(root.findChild("deep", true));
    auto* top = dynamic_cast<JButton*>(root.findChild("top", true));
    ASSERT_NE(deep, nullptr);
    ASSERT_NE(top, nullptr);
    // With false the delegate reaches direct children only, so "deep", one level further down,
    // gets it with true.
    root.setButtonDelegate(&recorder, false);
    EXPECT_EQ(top->getDelegate(), &recorder);
    EXPECT_EQ(deep->getDelegate(), nullptr);
    root.setButtonDelegate(&recorder, true);
    EXPECT_EQ(deep->getDelegate(), &recorder);
}

}  // namespace
