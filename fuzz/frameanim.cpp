// Any bytes as a frame-animation file, loaded by an animation widget with a few events and played
// for a few hundred steps of varied length.
#include <cstddef>
#include <cstdint>
#include <string>

#include <tinyxml.h>

#include "kit/NullGlBackend.h"
#include "ui/MemoryUiHost.h"
#include "ui/widgets/SWFAnim.h"
#include "ui/widgets/Widget.h"

namespace {

bool setUp() {
    prepareInterface(1366, 768);
    return true;
}

const char kLayout[] =
    R"(<SWFAnim ani="anims/a.ani" x="10" y="10"><Event id="a" percent="0"/><Event id="b" percent="0.5">{"x": 1}</Event>)"
    R"(<Event id="c" percent="0.99" once="1"/></SWFAnim>)";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = setUp();
    (void)ready;
    MemoryUiHost host;
    host.files["anims/a.ani"] = std::string(reinterpret_cast<const char*>(data), size);
    UiHost* previous = setUiHost(&host);
    NullGlBackend gl;

    TiXmlDocument layout;
    layout.Parse(kLayout);
    auto* anim = new SWFAnim();
    anim->load("main.xml", layout.RootElement());
    anim->refresh();
    const double steps[] = {16.0, 33.3, 0.0, 250.0, 1.0, 1000.0};
    for (int i = 0; i < 300; ++i) {
        double dt = steps[i % 6];
        anim->update(dt);
        if (i % 50 == 0) anim->draw();
    }
    delete anim;

    Widget::clearXmlCache();
    setUiHost(previous);
    return 0;
}
