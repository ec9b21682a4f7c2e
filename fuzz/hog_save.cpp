// Any bytes as the save of the first sample game: read into the game, a hunt started, saved, and read
// into a second copy of the game, whose save must equal the first.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "hog/HOGGame.h"
#include "hog/HOGObject.h"
#include "support/HOGFuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HOGFuzzHost host(ZENTRI_DATA_DIR);
    setHOGHost(&host);
    std::unique_ptr<HOGGame> game(HOGGame::createFromFile("/data/hog/hog_game_1/game.xml"));
    std::unique_ptr<HOGGame> copy(HOGGame::createFromFile("/data/hog/hog_game_1/game.xml"));
    if (!game || !copy || game->getLayers().empty()) {
        std::fputs("hog_save: the sample game does not read\n", stderr);
        std::abort();
    }
    game->loadText(std::string(reinterpret_cast<const char*>(data), size));
    game->getTask()->start();
    const std::string first = game->saveText();
    if (!copy->loadText(first)) std::abort();
    const std::string second = copy->saveText();
    if (second != first) {
        std::fprintf(stderr, "hog_save: the save read back differs\n--- first\n%s\n--- second\n%s\n", first.c_str(),
                     second.c_str());
        std::abort();
    }
    setHOGHost(nullptr);
    return 0;
}
