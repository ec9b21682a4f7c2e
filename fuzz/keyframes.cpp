// Any bytes as a keyframe animation player, put on a small screen that is shown, activated and run
// for a few hundred frames of varied lengths; start events of every kind arrive on the way, and a
// target widget is deleted halfway.
#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "foundation/JEvent.h"
#include "foundation/XmlValues.h"
#include "graphics/ScreenScaler.h"
#include "ui/MemoryUiHost.h"
#include "ui/effects/JAnimPlayer.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/SkeletonWidget.h"

namespace {

// Hands out the screen under test as the current layout. The pointer is null until the screen has
// been built and is only borrowed: the fuzz function deletes the screen itself.
class ScreenHost : public MemoryUiHost {
  public:
    Layout* getCurrentLayout() const override { return screen; }
    Layout* screen = nullptr;
};

// Returns a value only so that a static local can be initialised with it, which runs the setup
// once per process.
bool setUp() {
    prepareInterface(1366, 768);
    return true;
}

// Marks the child as owned before adding it, so that deleting the screen also frees what hangs
// below it. The typed pointer is returned for further use.
template <class W>
W* adopt(Widget* parent, W* child) {
    child->setOwned(true);
    parent->addChild(child);
    return child;
}

void post(const std::string& name, const std::string& json) {
    JEvent event(name, json);
    EventDispatcher::instance()->dispatch(&event);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = setUp();
    (void)ready;
    TiXmlDocument document;
    // Leaving here is simple because no host has been installed and no widget made yet.
    if (!parseXmlDocument(&document, std::string(reinterpret_cast<const char*>(data), size))) return 0;

    ScreenHost host;
    UiHost* previous = setUiHost(&host);
    auto* screen = new Layout();
    screen->setName("Main");
    // These names are the targets an animation can find: box and hero inside panel, label directly
    // on the screen.
    Widget* panel = adopt(screen, new Widget("panel"));
    Widget* box = adopt(panel, new Widget("box"));
    adopt(panel, new SkeletonWidget("hero"));
    adopt(screen, new Widget("label"));
    host.screen = screen;

    auto* player = new JAnimPlayer();
    player->load("main.xml", document.RootElement());
    adopt(screen, player);
    screen->activate();

    std::vector<std::string> names;
    for (const auto& entry : player->getAnims()) names.push_back(entry.first);
    std::vector<std::string> texts{"text"};
    // The zero step runs an update in which no time passes. Over 300 frames the seven lengths add
    // up to 17935.
    const double steps[] = {16.0, 33.0, 0.0, 100.0, 250.0, 1.0, 17.5};
    for (int frame = 0; frame < 300; ++frame) {
        double dt = steps[frame % 7];
        screen->update(dt);
        // The pointer to box must not be used after this; the remaining 149 frames run with that
        // target gone.
        if (frame == 150) panel->removeChild(box);
        // Events go out at frames 25, 75, 125, 175, 225 and 275, three times before box is removed
        // and three times after. With two animations the index alternates 0, 1, 0, 1, 0, 1.
        if (frame % 50 == 25 && !player->getEventName().empty()) {
            const std::string& event = player->getEventName();
            const std::string name = names.empty() ? std::string() : names[(frame / 50) % names.size()];
            post(event, "{\"name\":\"" + name + "\",\"loop\":true}");
            post(event, "{\"name\":7}");
            post(event, "not json");
            Event list(event, nullptr, &texts);
            EventDispatcher::instance()->dispatch(&list);
            Event bare(event);
            EventDispatcher::instance()->dispatch(&bare);
        }
    }
    screen->deactivate();
    delete screen;
    setUiHost(previous);
    return 0;
}
