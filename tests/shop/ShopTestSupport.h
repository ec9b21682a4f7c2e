/*
 * Gives the shop's tests an in-memory world: a goods registry over a settable clock, draw and
 * config, an interface host that records what is asked of it, and doubles for the store, reward
 * box and command handler. A test loads the goods from XML text, then hands the registry and
 * config to the host, which looks goods up for the widgets. The event recorder, host and command
 * recorder hook themselves into program-wide singletons when built and unhook when destroyed, so
 * their lifetimes must nest. Boxes, events and commands are kept in order for the test to inspect.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/CommandDispatcher.h"
#include "foundation/Config.h"
#include "foundation/EventDispatcher.h"
#include "foundation/SharedNames.h"
#include "shop/Commodities.h"
#include "foundation/ObjectFactory.h"
#include "shop/BonusPack.h"
#include "shop/InAppManager.h"
#include "ui/MemoryUiHost.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/widgets/Label.h"

namespace shoptest {

// Every good of the table, with amounts of its own.
inline const char kGoodsXml[] = R"(<Commodities>
  <Commodity name="mana" icon="shop/icons/mana.png" amount="100"/>
  <Commodity name="hint1" icon="shop/icons/hint1.png" price="price_hint1" amount="3"/>
  <Commodity name="hint2" icon="shop/icons/hint2.png"/>
  <Commodity name="hint3" icon="shop/icons/hint3.png"/>
  <Commodity name="dotted" icon="shop/icons/dotted.png"/>
  <Commodity name="gray"/>
  <Commodity name="disable_repetitions"/>
  <Commodity name="undo1"/>
  <Commodity name="ha_fifty_fifty"/>
  <Commodity name="ha_show_group"/>
  <Commodity name="ha_show_ele"/>
  <Commodity name="key"/>
  <Commodity name="luck"/>
  <Commodity name="hog_hint"/>
  <Commodity name="bonuspack"/>
</Commodities>)";

// Repeats the names of kGoodsXml in the same order, so a good added to or taken from one must
// change in the other.
inline const std::vector<std::string> kGoodNames = {
    "mana", "hint1", "hint2", "hint3", "dotted", "gray", "disable_repetitions", "undo1",
    "ha_fifty_fifty", "ha_show_group", "ha_show_ele", "key", "luck", "hog_hint", "bonuspack"};

// Records the events of some names in order: name, sender and, for the goods' event, the name text.
class EventRecorder : public EventListener {
  public:
    struct Entry {
        std::string name;
        // Kept as an address to compare with; the sender may be gone by the time a test reads the
        // entry.
        const void* sender;
        std::string good;
    };
    explicit EventRecorder(std::vector<std::string> names) : names_(std::move(names)) {
        for (const std::string& name : names_) EventDispatcher::instance()->addListener(name, this);
    }
    // The dispatcher is a singleton that outlives this object, so without the removal it would
    // keep a pointer to a dead listener.
    ~EventRecorder() override { EventDispatcher::instance()->removeListenerFromAll(this); }
    bool onEvent(Event* event) override {
        std::string good;
        // Only the goods' event is taken to carry a std::string in userData; casting another
        // event's data would be undefined. The text is copied because the entry outlives the
        // event.
        if (event->name == shared_names::kCommodityChanged && event->userData != nullptr)
            good = *static_cast<const std::string*>(event->userData);
        entries.push_back({std::string(event->name), event->sender, good});
        return false;
    }
    size_t count(const std::string& name) const {
        size_t n = 0;
        for (const Entry& e : entries) n += e.name == name ? 1 : 0;
        return n;
    }
    std::vector<Entry> entries;

  private:
    std::vector<std::string> names_;
};

// A reward box that grants as the program's does and records how many boxes it was asked for.
class ShopRewardBoxStandIn : public RewardBox {
  public:
    void showBonus(const BonusPack& freePack, const BonusPack* boughtPack, const std::string&) override {
        if (boughtPack != nullptr) {
            // The packs are const, so the two are joined in a copy: two bought items and one free
            // become three, bought first, granted in a single call. The copy carries the bought
            // pack's needApply; the free pack's flag is not looked at in this branch.
            BonusPack merged = *boughtPack;
            merged.items.insert(merged.items.end(), freePack.items.begin(), freePack.items.end());
            if (merged.needApply) merged.grant(true);
        } else if (freePack.needApply) {
            freePack.grant(false);
        }
        // Counts each request, even one whose pack needs no applying.
        ++shown;
    }
    int shown = 0;
};

// A store without files, a clock the test moves, and the registry over both.
struct GoodsWorld {
    GoodsWorld() {
        ObjectFactory::registerWidgets();
        ObjectFactory::registerCommodities();
        ShopServices services;
        services.config = &config;
        // Reads the member at each call, so a test moves time by assigning now. The lambdas hold
        // this, so the world must stay at its address.
        services.clock = [this] { return now; };
        services.log = &log;
        services.rewardBox = &box;
        services.random = [this] { return draw; };
        goods = std::make_unique<Commodities>(services);
    }
    void load(const std::string& xml = kGoodsXml) { goods->loadText(xml); }
    // The name must be in the table already loaded, as the found pointer is dereferenced at once.
    Commodity& good(const std::string& name) { return *goods->find(name); }
    uint32_t value(const std::string& key) const { return config.getUInt(key); }

    Config config;
    int64_t now = 1700000000;
    float draw = 0.0f;
    ShopNotificationLogStandIn log;
    ShopRewardBoxStandIn box;
    // Declared last so that it is destroyed first, while the config, log and box it was given
    // pointers to still exist.
    std::unique_ptr<Commodities> goods;
};

// The interface host of the shop's widgets and offers: goods from a registry, a store, a clock,
// device answers, and the message boxes and screen changes asked of it.
class ShopHost : public MemoryUiHost {
  public:
    struct Box {
        DialogDelegate* delegate;
        std::intptr_t tag;
        std::string layout;
        std::string message;
        std::string first;
        std::string second;
        JMessageBox* box;
    };

    ShopHost() : previous_(setUiHost(this)) {
        // The layout behind each recorded box, whatever layout the caller asked for; the requested
        // name is only noted in Box::layout.
        files["box.xml"] = R"(<Dialog name="box" width="400" height="300">
  <Button name="left" x="20" y="220" width="100" height="50"/>
  <Button name="middle" x="150" y="220" width="100" height="50"/>
  <Button name="right" x="280" y="220" width="100" height="50"/>
</Dialog>)";
    }
    ~ShopHost() override { setUiHost(previous_); }

    FlowCommodity* findCommodity(const std::string& name) const override {
        return goods != nullptr ? goods->find(name) : nullptr;
    }
    Config* getConfigStore() const override { return config; }
    ImageManager* getImageManager() const override { return imageManager; }
    int64_t getCurrentTime() const override { return now; }
    std::string queryDevice(const std::string& name) const override {
        const auto found = device.find(name);
        return found != device.end() ? found->second : std::string();
    }
    void changeLayout(const std::string& name, const std::string&) override { layouts.push_back(name); }
    JMessageBox* showMessageBox(DialogDelegate* delegate, std::intptr_t tag, const std::string& message,
                                const std::string& first, const std::string& second) override {
        return record("", delegate, tag, message, first, second);
    }
    JMessageBox* showMessageBoxFromLayout(const std::string& layout, DialogDelegate* delegate, std::intptr_t tag,
                                          const std::string& message, const std::string& first,
                                          const std::string& second) override {
        return record(layout, delegate, tag, message, first, second);
    }

    // Answers the last box with one of its buttons (1 left, 3 right) and tells its listener.
    void answer(int button) {
        // Needs at least one recorded box, since back() on an empty vector is undefined.
        Box& last = boxes.back();
        // Any number other than kLeft and kRight presses the middle button.
        JButton* pressed = button == JMessageBox::kLeft    ? last.box->getLeftButton()
                           : button == JMessageBox::kRight ? last.box->getRightButton()
                                                           : last.box->getMiddleButton();
        last.box->buttonClicked(pressed);
        // The box handles its click before the listener hears of it. The listener may open another
        // box, which can reallocate boxes and leave last dangling, so nothing may use last after
        // this call.
        if (last.delegate != nullptr) last.delegate->onDialogResult(last.box, last.tag);
    }

    // This pointer and the two below are borrowed; while goods is null, findCommodity finds
    // nothing.
    Commodities* goods = nullptr;
    Config* config = nullptr;
    ImageManager* imageManager = nullptr;
    // Separate from GoodsWorld::now though both start at the same value: moving one leaves the
    // other behind.
    int64_t now = 1700000000;
    std::map<std::string, std::string> device;
    std::vector<std::string> layouts;
    std::vector<Box> boxes;

  private:
    JMessageBox* record(const std::string& layout, DialogDelegate* delegate, std::intptr_t tag,
                        const std::string& message, const std::string& first, const std::string& second) {
        // The box is not given the delegate, which is why answer() calls it itself. Holding boxes
        // by unique_ptr keeps the returned pointers valid as the vector grows, until the host is
        // destroyed.
        owned_.push_back(std::make_unique<JMessageBox>("box.xml"));
        JMessageBox* box = owned_.back().get();
        box->refresh();
        boxes.push_back({delegate, tag, layout, message, first, second, box});
        return box;
    }

    UiHost* previous_;
    std::vector<std::unique_ptr<JMessageBox>> owned_;
};

// A fixture over a world of goods and the host that serves them; openShop loads the goods and
// prepares the interface for a 1366 x 768 screen.
template <class Host = ShopHost>
class GoodsFixture : public ::testing::Test {
  protected:
    void openShop(const std::string& xml = kGoodsXml) {
        prepareInterface(1366, 768);
        world.load(xml);
        // Set only here, so widgets that look up goods must be made after openShop.
        host.goods = world.goods.get();
        host.config = &world.config;
    }
    // Leaves that much free and bought mana.
    void setMana(uint32_t free, uint32_t bought = 0) {
        Commodity& mana = world.good("mana");
        // Empties the mana first, so the result does not depend on the loaded amount: setMana(30,
        // 20) then adds 30 as free and 20 as bought.
        mana.use(mana.count());
        mana.add(free, false);
        mana.add(bought, true);
    }
    static std::string text(Widget& widget, const char* name) {
        auto* label = dynamic_cast<Label*>(widget.findChild(name, true));
        // A missing child and one that is no Label both give "(none)", which a test can tell from
        // an empty label.
        return label != nullptr ? label->getText() : "(none)";
    }
    static bool shown(Widget& widget, const char* name) {
        Widget* child = widget.findChild(name, true);
        return child != nullptr && child->isVisible();
    }

    // Declared before the host, so the goods and config outlive the host that points to them.
    GoodsWorld world;
    Host host;
};

// Records the commands sent to the Application's handler name, each with its parameters.
class SentCommands : public CommandHandler {
  public:
    // The old handler is saved by the initialiser before the body overwrites the slot.
    SentCommands() : previous_(CommandDispatcher::instance()->handlerSlot("")) {
        CommandDispatcher::instance()->handlerSlot("") = this;
    }
    ~SentCommands() override { CommandDispatcher::instance()->handlerSlot("") = previous_; }
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override {
        // Command "buy" with parameters "mana" and "5" is kept as "buy|mana|5".
        std::string line = cmd;
        for (const std::string& p : params) line += "|" + p;
        sent.push_back(line);
        return true;
    }
    std::vector<std::string> sent;

  private:
    CommandHandler* previous_;
};

// A store that knows the prices it is given and answers at once.
class PricedStore : public InAppStore {
  public:
    bool hasInApp() override { return connected; }
    void retrieveStoreItems(std::vector<InAppStoreRecord>& records, std::recursive_mutex& lock,
                            std::function<void()> done) override {
        {
            // The lock covers only the price filling and is released before done() runs. A record
            // whose id has no price is left as it was.
            std::lock_guard<std::recursive_mutex> guard(lock);
            for (InAppStoreRecord& record : records) {
                const auto price = prices.find(record.id);
                if (price != prices.end()) record.price = price->second;
            }
        }
        // Runs inside the call, on the caller's thread, so the caller must be ready for its
        // callback before retrieveStoreItems returns.
        done();
    }
    bool isStoreEmpty() override { return prices.empty(); }
    void buy(const std::string&) override {}
    void confirmPurchase(const std::string&, const std::string&) override {}
    void consumePurchase(const std::string&, const std::string&) override {}
    std::map<std::string, std::string> prices;
    // False stands for playing offline: no store is reached.
    bool connected = true;
};

// The saves of the offers and actions, kept in memory by path.
inline bool readKeptSave(const std::map<std::string, std::string>& saves, const std::string& path, std::string& text) {
    const auto found = saves.find(path);
    // A path never saved gives false and leaves text untouched.
    if (found == saves.end()) return false;
    text = found->second;
    return true;
}
inline bool keepSave(std::map<std::string, std::string>& saves, const std::string& path, const std::string& text) {
    // Replaces an earlier save at the same path.
    saves[path] = text;
    return true;
}

}  // namespace shoptest
