// A game's description, layer, object and save texts as one input, cut at lines "--": the game is
// read, its scene screen shown headless and played for 500 seeded steps of taps on its layers,
// frames, hints and screen changes. The count of flights under way never falls below 0.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/EventNames.h"
#include "foundation/Random.h"
#include "hog/HOGGame.h"
#include "hog/HOGGameMng.h"
#include "hog/HOGLayer.h"
#include "hog/HOGObject.h"
#include "hog/HOGRegistration.h"
#include "hog/HOGTaskWidget.h"
#include "support/HOGFuzzHost.h"
#include "ui/MemoryUiHost.h"

namespace {

// The input's four texts become files and a save in an in-memory host, the game manager reads its
// game from there, and the screen laid out here is built on top. Seeded steps then drive that
// screen through events, updates and its task widget, with the flight count checked after each.
// Both hosts have to be installed before the manager and the screen are used, and stay installed
// until both have been torn down.
const char* kScreen = R"(<Widget name="hog" width="1000" height="800">
  <HOGWidget name="scene" width="1000" height="600"/>
  <HOGTaskWidget name="task" y="600" width="1000" height="200">
    <PageController name="mode_page" width="1000" height="200">
      <Widget name="mode_1"><HOGWorldBoard name="board" width="1000" height="200"/></Widget>
      <Widget name="mode_2"><HOGContoursBoard name="board" width="200" height="600"/></Widget>
      <Widget name="mode_4"><HOGReactionBoard name="board" width="1000" height="200"/></Widget>
    </PageController>
  </HOGTaskWidget>
  <HOGFlyController name="fly" width="1000" height="800"/>
  <HOGBlinker name="blinker"/>
  <Widget name="toolbar" x="900"><HOGHintController name="hint"><Button name="btn" width="90" height="90"/></HOGHintController></Widget>
</Widget>)";

// Cuts at most three times, so the fourth part keeps any further separators as text, and absent
// parts come back empty: callers may index 0 to 3 unchecked. For "A\n--\nB" the cut is at 1, start
// moves to 5, and the result is A, B and two empty texts.
std::vector<std::string> parts(const std::string& text) {
    std::vector<std::string> out(1);
    size_t start = 0;
    while (out.size() < 4) {
        const size_t cut = text.find("\n--\n", start);
        if (cut == std::string::npos) break;
        out.back() = text.substr(start, cut - start);
        out.emplace_back();
        start = cut + 4;
    }
    out.back() = text.substr(start);
    out.resize(4);
    return out;
}

// Walks the tree depth first, a layer before the layers below it; the widget passed in is not
// tested itself. The pointers are borrowed from the tree, so a list must not be kept across a step
// that can change it.
std::vector<HOGLayer*> layersOf(Widget* widget) {
    std::vector<HOGLayer*> found;
    for (Widget* child : widget->getChildren()) {
        if (auto* layer = dynamic_cast<HOGLayer*>(child)) found.push_back(layer);
        for (HOGLayer* below : layersOf(child)) found.push_back(below);
    }
    return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> texts = parts(std::string(reinterpret_cast<const char*>(data), size));
    HOGFuzzHost host;
    host.files["/data/hog/hog.xml"] = "<Games><Game>data/hog/g.xml</Game></Games>";
    host.files["/data/hog/g.xml"] = texts[0];
    host.files["/data/resolution/683x384/hog/hog_game_1/visual.xml"] = texts[1];
    host.files["/data/resolution/683x384/hog/hog_game_1/logic.xml"] = texts[2];
    setHOGHost(&host);
    registerHOGClasses(ObjectFactory::Group::kWidgets);
    MemoryUiHost ui;
    UiHost* previous = setUiHost(&ui);
    ui.files["hog.xml"] = kScreen;
    ui.files["hog/template_word_item.xml"] = R"(<Widget width="100" height="40"><Text name="txt"/></Widget>)";
    ui.files["hog/template_silhouette_item.xml"] = R"(<Widget width="60" height="60"><Image name="icon"/></Widget>)";
    ui.files["hog/template_reaction_item.xml"] = R"(<Widget width="180" height="60"><Widget name="slot_0"/>
<Widget name="slot_2"/><AnimController name="blink" autoPlay="0"><EfxSendEvent event="e_blink_finish"/></AnimController></Widget>)";

    HOGGameMng* manager = HOGGameMng::instance();
    // The manager is a single instance that outlives a run, so games left by an earlier input are
    // dropped before the list is read.
    manager->clearGames();
    manager->readGameList();
    HOGGame* game = manager->getCurrentGame();
    if (game != nullptr) {
        // The save can be stored only now, because its path comes from the game that was just
        // read.
        host.saves[game->getSavePath()] = texts[3];
        // Seeding from the input's length makes a run repeatable: the same bytes replay the same
        // steps.
        zentriSeed(static_cast<unsigned>(size));
        auto screen = std::make_unique<Widget>();
        Widget::loadXmlFile(screen.get(), "hog.xml");
        screen->refresh();
        screen->activate();
        auto* task = dynamic_cast<HOGTaskWidget*>(screen->findChild("task", true));
        for (int step = 0; step < 500 && task != nullptr; ++step) {
            // Of the eight values, 0 to 3 tap a layer, 4 and 5 advance time by 10 to 609, and 6
            // asks for a hint. 7 draws again and reshows the screen one time in eight, about 1
            // step in 64; otherwise that step does nothing.
            const int choice = zentriRand() % 8;
            if (choice < 4) {
                const std::vector<HOGLayer*> layers = layersOf(screen.get());
                if (!layers.empty()) {
                    Event clicked(event_names::kEClickedItem, layers[static_cast<size_t>(zentriRand()) % layers.size()]);
                    EventDispatcher::instance()->dispatch(&clicked);
                }
            } else if (choice < 6) {
                double dt = 10.0 + zentriRand() % 600;
                screen->update(dt);
            } else if (choice == 6) {
                task->showHint();
            } else if (zentriRand() % 8 == 0) {
                // The screen left and shown again.
                screen->deactivate();
                screen->refresh();
                screen->activate();
            }
            if (task->getPendingFlights() < 0) {
                std::fputs("hog_play: flights under way below 0\n", stderr);
                std::abort();
            }
        }
        screen->deactivate();
        // The screen goes first, while the games and both hosts it was built on still exist.
        screen.reset();
    }
    manager->clearGames();
    setUiHost(previous);
    setHOGHost(nullptr);
    return 0;
}
