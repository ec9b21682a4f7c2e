// Any bytes as a layout file, loaded into a screen (also under two more names, so the file can
// include itself or a sibling), refreshed, laid out, hit-tested, scrolled, keyed and drawn headless.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "foundation/ObjectFactory.h"
#include "graphics/ScreenScaler.h"
#include "kit/NullGlBackend.h"
#include "kit/ofUtils.h"
#include "ui/MemoryUiHost.h"
#include "ui/layouts/Layout.h"

namespace {

// Gives fixed answers for the store, one config option and the offers, so that a run depends on
// the input alone.
class MemoryHost : public MemoryUiHost {
  public:
    std::string queryDevice(const std::string& name) const override { return name == "getStore" ? "steam" : ""; }
    std::string getConfigString(const std::string& key) const override { return key == "options_kids_safe" ? "1" : ""; }
    bool doWeHaveOffers() const override { return true; }
};

bool setUp() {
    prepareInterface(1366, 768);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = setUp();
    (void)ready;
    MemoryHost host;
    const std::string text(reinterpret_cast<const char*>(data), size);
    host.files["main.xml"] = text;
    host.files["a.xml"] = text;
    host.files["sub/b.xml"] = text;
    UiHost* previous = setUiHost(&host);
    NullGlBackend gl;

    auto* screen = new Layout();
    screen->setXml("main.xml");
    screen->refresh();
    screen->activate();
    double dt = 16.0;
    screen->update(dt);
    screen->update(dt);
    // The strides spread 64 points over the screen and the remainders keep them inside it: i = 15
    // gives 1455 % 1366 = 89 and 795 % 768 = 27.
    for (int i = 0; i < 64; ++i) {
        const ofPoint p(static_cast<float>((i * 97) % 1366), static_cast<float>((i * 53) % 768));
        // The host's pointer is set first, so code that asks for it sees the same place as the
        // events.
        host.pointer = p;
        if (screen->touchDown(p)) {
            screen->touchMoved(ofPoint(p.x + 5, p.y + 5));
            screen->touchUp(p);
        }
        screen->hover(p);
        screen->mouseWheel(ofPoint(0, 1));
        screen->touchesBegan({{1, p}});
        screen->touchesEnded({{1, p}});
    }
    screen->keyPressed('a');
    screen->keyReleased('a');
    screen->draw();
    Widget::WidgetQueue queue;
    queue.push_back(screen);
    // Loading a widget may queue more, and a file that includes itself could go on without end,
    // hence the cap of 10000 steps. Entries are taken from the back, newest first, and may be
    // null.
    for (int steps = 0; !queue.empty() && steps < 10000; ++steps) {
        Widget* w = queue.back().get();
        queue.pop_back();
        if (w != nullptr) w->loadPendingXml(queue, true);
    }
    screen->deactivate();
    screen->unloadResources();
    delete screen;

    // The next input uses the same file names for other text, so nothing cached may remain.
    Widget::clearXmlCache();
    setUiHost(previous);
    return 0;
}
