// Any bytes as the list of hidden-object games, over a small game: read, loaded, unlocked, the play
// boxes answered and started, reloaded.
#include <cstdint>
#include <string>

#include "hog/HOGGame.h"
#include "hog/HOGGameMng.h"
#include "support/HOGFuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HOGFuzzHost host;
    addFuzzGame(host, kFuzzDescription, kFuzzLayers, kFuzzObjects);
    host.files["/data/hog/hog.xml"] = std::string(reinterpret_cast<const char*>(data), size);
    setHOGHost(&host);
    {
        HOGGameMng manager;
        manager.init();
        manager.showNextPlayBox();
        for (const auto& entry : manager.getGames()) {
            manager.startGame(entry.first);
            manager.playPending(entry.first);
        }
        manager.switchLayout(nullptr, 0);
        manager.saveGames();
        manager.reload();
        manager.stopListening();
    }
    setHOGHost(nullptr);
    return 0;
}
