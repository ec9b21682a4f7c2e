// Any bytes as a game's object file: read, linked to the layers and played through three hunts.
#include <cstdint>
#include <memory>
#include <string>

#include "support/HOGFuzzHost.h"
#include "support/HOGFuzzPlay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HOGFuzzHost host;
    addFuzzGame(host, kFuzzDescription, kFuzzLayers, std::string(reinterpret_cast<const char*>(data), size));
    setHOGHost(&host);
    std::unique_ptr<HOGGame> game(HOGGame::createFromFile("/data/hog/g.xml"));
    playFuzzGame(game.get());
    setHOGHost(nullptr);
    return 0;
}
