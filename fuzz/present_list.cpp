// "data/present.xml" over any bytes: read, then every present applied twice over a small registry
// while a main game is current.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/Config.h"
#include "foundation/ObjectFactory.h"
#include "game/Game.h"
#include "game/ProgressServices.h"
#include "shop/Commodities.h"
#include "shop/Presents.h"

namespace {

// Gives the game a fixed name, "main", the same word the counter check further down compares with
// a present's gameType.
class MainGame : public Game {
  public:
    std::string getName() override { return "main"; }
};

class Flow : public GameFlowView {
  public:
    // The lookup knows just the name that getCurrentName() reports, so asking for the current game
    // by its current name finds one, and any other name gives null.
    Game* getCurrentGame(const std::string& name) override { return name == "main_game_1" ? &game : nullptr; }
    std::string getCurrentName() override { return "main_game_1"; }
    std::pair<uint32_t, uint32_t> countOpenedElements(const std::string&, bool) override { return {0, 0}; }
    MainGame game;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first run and kept for the life of the process, because setGameFlowView() is
    // handed the raw pointer once and later runs rely on the same object.
    static Flow* flow = [] {
        ObjectFactory::registerCommodities();
        auto* made = new Flow();
        setGameFlowView(made);
        return made;
    }();
    (void)flow;
    Config config;
    ShopServices shop;
    shop.config = &config;
    Commodities goods{shop};
    goods.loadText(R"(<Commodities><Commodity name="mana" amount="5"/><Commodity name="hint1"/></Commodities>)");
    PresentServices& services = presentServices();
    services.config = &config;
    services.goods = &goods;
    const auto presents = PresentManager::parse(std::string(reinterpret_cast<const char*>(data), size));
    for (int round = 0; round < 2; ++round) {
        for (const PresentInfo& present : presents) {
            applyPresent(present);
            // After applying, the counter must be below openedNumber: with openedNumber 3, a
            // stored 2 passes and a stored 3 aborts. Testing openedNumber > 0 first keeps a
            // negative number from turning into a huge unsigned one in the cast.
            if (present.gameID.empty() && present.gameType == "main" && present.openedNumber > 0 &&
                config.getUInt(present.counterKey()) >= static_cast<uint32_t>(present.openedNumber) &&
                goods.find(present.rewards) != nullptr && present.quantity > 0)
                std::abort();  // a full round was left uncounted
        }
    }
    // The services object is shared and outlives this call, so its pointers to the local config
    // and goods are dropped before those go out of scope.
    services = PresentServices();
    return 0;
}
