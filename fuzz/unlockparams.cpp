// An "unlock_params" text over any bytes through the offer's buy flow with a host of the target's
// own: the request, the offer, Yes on every box, the return from the bank and a promotion. Mana
// only ever goes down, and only by the offer's price when the game was unlocked.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Config.h"
#include "foundation/EventNames.h"
#include "foundation/JsonDocument.h"
#include "shop/Commodities.h"
#include "foundation/ObjectFactory.h"
#include "shop/UnlockGameWidget.h"
#include "ui/MemoryUiHost.h"
#include "ui/dialogs/JMessageBox.h"

namespace {

// One shown message box with the delegate and tag its answer must go back to. The pointers own
// nothing; the box itself belongs to Host::owned.
struct Box {
    DialogDelegate* delegate;
    std::intptr_t tag;
    JMessageBox* box;
};

// Records every message box instead of drawing it, so that the target can answer them in the order
// they were opened.
class Host : public MemoryUiHost {
  public:
    Host() {
        files["box.xml"] = "<Dialog><Button name=\"left\"/><Button name=\"right\"/><Button name=\"middle\"/></Dialog>";
        files["message_box/message_box_quests_advert.xml"] = "<Dialog/>";
    }
    FlowCommodity* findCommodity(const std::string& name) const override { return goods->find(name); }
    Config* getConfigStore() const override { return config; }
    std::string queryDevice(const std::string& name) const override {
        if (name == "getGameType") return "PAID";
        if (name == "hasInAppSupport") return "true";
        return "";
    }
    JMessageBox* showMessageBox(DialogDelegate* delegate, std::intptr_t tag, const std::string&, const std::string&,
                                const std::string&) override {
        return make(delegate, tag);
    }
    JMessageBox* showMessageBoxFromLayout(const std::string&, DialogDelegate* delegate, std::intptr_t tag,
                                          const std::string&, const std::string&, const std::string&) override {
        return make(delegate, tag);
    }
    // Both ways of showing a box end here and use the same three-button layout, whatever texts
    // were asked for. Boxes stay in owned until the host is destroyed, and growth of that vector
    // moves only the unique_ptrs, so the raw pointers handed out remain valid.
    JMessageBox* make(DialogDelegate* delegate, std::intptr_t tag) {
        owned.push_back(std::make_unique<JMessageBox>("box.xml"));
        owned.back()->refresh();
        boxes.push_back({delegate, tag, owned.back().get()});
        return owned.back().get();
    }
    Commodities* goods = nullptr;
    Config* config = nullptr;
    std::vector<Box> boxes;
    std::vector<std::unique_ptr<JMessageBox>> owned;
};

// Replaces the lookups of the real offer: the fuzzed text is the answer for any game, and
// unlocking only stores the name. An empty unlocked therefore means that no unlock took place,
// which the final checks rely on.
class Offer : public UnlockGameWidget {
  public:
    std::string getUnlockParams(const std::string&) override { return params; }
    bool isGameUnlocked(const std::string& name) override { return name == unlocked; }
    std::string getGameKind(const std::string&) override { return "quest"; }
    void unlockGame(const std::string& name) override { unlocked = name; }
    bool isAdultLocked(const JsonDocument&) override { return false; }
    std::string params;
    std::string unlocked;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ObjectFactory::registerWidgets();
    ObjectFactory::registerCommodities();
    const std::string text(reinterpret_cast<const char*>(data), size);
    Config store;
    // The bytes serve twice, as the offer's text and as amounts. A text that starts with {" stores
    // 123 here and adds 34 at each return from the bank.
    store.setUInt("initgame_params_mana", size > 0 ? data[0] : 0);
    ShopServices services;
    services.config = &store;
    Commodities goods(services);
    goods.loadText("<Commodities><Commodity name=\"mana\"/></Commodities>");
    Host host;
    host.goods = &goods;
    host.config = &store;
    // The host is a local object, so the previous one must be put back before returning, or the
    // global pointer would dangle.
    UiHost* previous = setUiHost(&host);
    {
        // The inner block destroys the offer while the host, goods and settings it works with
        // still exist.
        Offer offer;
        offer.params = text;
        const uint32_t before = goods.find("mana")->count();
        const JsonDocument record(text);
        const std::string game = record.find("game").asString();
        // The request carries a fixed letter instead of the game's name, so it stays valid JSON
        // whatever bytes the name holds.
        offer.onQuestUnlock(JsonDocument("{\"game\":\"" + std::string(game.empty() ? "g" : "q") + "\"}"));
        std::string name = game;
        EventDispatcher::instance()->sendEvent(event_names::kPromoteGame, nullptr, &name);
        // An answer may open further boxes, so the size is read again each round; the limit of 16
        // ends a chain in which each answer opens another.
        for (size_t i = 0; i < host.boxes.size() && i < 16; ++i) {
            // Taken by value, because a box opened during the callback can reallocate the vector
            // and leave a reference dangling.
            Box box = host.boxes[i];
            box.box->buttonClicked(box.box->getLeftButton());
            if (box.delegate != nullptr) box.delegate->onDialogResult(box.box, box.tag);
            if (box.tag == UnlockGameWidget::kBankTag) {
                goods.find("mana")->add(size > 1 ? data[1] : 0, true);
                EventDispatcher::instance()->sendEvent(event_names::kEventBankFinished, nullptr, nullptr);
            }
        }
        const uint32_t after = goods.find("mana")->count();
        const uint32_t granted = store.getUInt("initgame_params_mana_buy");
        if (after > before + granted) std::abort();
        if (offer.unlocked.empty() && after != before + granted) std::abort();
        // Starting with 50, granted 34 and a price of 60, an unlock must leave 24; without one the
        // count must be 84. Adding the price to the left side avoids an unsigned subtraction that
        // could wrap.
        if (!offer.unlocked.empty() && after + offer.getPrice() != before + granted) std::abort();
    }
    setUiHost(previous);
    return 0;
}
