// Any bytes as the action of an animation controller on a small widget tree: loaded, bound, played
// for a few hundred frames with play, pause and stop commands and events in between, the tree
// marking and deleting widgets as its actions say.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/CommandDispatcher.h"
#include "foundation/EventDispatcher.h"
#include "foundation/JEvent.h"
#include "foundation/ObjectFactory.h"
#include "kit/NullGlBackend.h"
#include "ui/MemoryUiHost.h"
#include "ui/effects/AnimationController.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/JButton.h"

namespace {

// Puts one input text in three places: the body of the animation controller, both press animations
// of the button, and the payload of an event sent during play. Each run installs its own memory
// host, builds a Layout on it, drives that through 300 frames and takes it down again. The
// installed host and the widget XML cache outlive a run, so the end of each run clears the cache
// and puts the former host back.
bool setUp() {
    prepareInterface(1024, 768);
    ObjectFactory::registerEffectors();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The local static runs setUp on the first input only; later inputs reuse the prepared
    // interface and the registered effectors.
    static const bool ready = setUp();
    (void)ready;
    MemoryUiHost host;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The controller file holds the bytes; so do the press animations of the button.
    host.files["anim.xml"] = "<AnimController handler=\"fz\" events=\"fz_ev\">" + text + "</AnimController>";
    host.files["interface/button_down_effect.xml"] = text;
    host.files["interface/button_up_effect.xml"] = text;
    host.files["screen.xml"] = R"(<Layout><Widget name="box" x="10" y="10" width="200" height="100">
        <Image name="img" width="40" height="40"/><Text name="label" no_format="1" text="x"/>
        <Button name="button" x="50" y="20" width="60" height="30"/>
        <AnimController name="anim" xml="/anim.xml"/></Widget></Layout>)";
    UiHost* previous = setUiHost(&host);
    NullGlBackend gl;

    auto* screen = new Layout();
    screen->setName("Groups");
    screen->setXml("screen.xml");
    screen->refresh();
    screen->activate();
    CommandDispatcher* commands = CommandDispatcher::instance();
    EventDispatcher* events = EventDispatcher::instance();
    for (int frame = 0; frame < 300; ++frame) {
        // Every seventh frame passes no time at all, so actions must cope with a zero step. The
        // others take 16 to 20: frame 8 gives 16 + 3 = 19.
        double dt = (frame % 7 == 0) ? 0.0 : 16.0 + frame % 5;
        screen->update(dt);
        // The pattern repeats every 50 frames, so each case comes up six times, at different ages
        // of the animations.
        switch (frame % 50) {
            case 10:
                commands->send(Command("pause", {}, "fz"));
                break;
            case 12:
                commands->send(Command("play", {}, "fz"));
                break;
            case 20:
                commands->send(Command("play", {"force"}, "fz"));
                break;
            case 30: {
                std::vector<std::string> stop{"stop"};
                // The event holds a pointer to the list, so the list must stay alive until
                // dispatch returns.
                Event event("fz_ev", nullptr, &stop);
                events->dispatch(&event);
                break;
            }
            case 31: {
                JEvent event("fz_ev", text);
                events->dispatch(&event);
                break;
            }
            case 40:
                // With child positions counted from the top left of the parent, the button spans
                // 60 to 120 by 30 to 60, and this point is its middle.
                screen->touchDown(ofPoint(90, 45));
                break;
            case 42:
                screen->touchUp(ofPoint(90, 45));
                break;
            default:
                break;
        }
        if (frame % 60 == 0) screen->draw();
    }
    // The screen goes down while the host and the GL backend, both locals of this run, still
    // exist.
    screen->deactivate();
    screen->unloadResources();
    delete screen;

    // File names are the same in every run, so XML kept from this input could otherwise stand in
    // for that of the next.
    Widget::clearXmlCache();
    setUiHost(previous);
    return 0;
}
