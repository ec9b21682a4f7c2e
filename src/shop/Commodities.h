#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/MainThreadMailbox.h"
#include "shop/BonusPack.h"
#include "shop/Commodity.h"
#include "shop/ShopServices.h"

// The registry of the goods and of the named bonus packs. One per run, owned by the shop of the
// Application; the goods are made once, at load, and live until the registry goes.
//
// Threads: the registry belongs to the thread that made it (the main thread). Grants and spends
// asked on another thread wait in its mailbox and run at the next update; the counters' read and
// write is one step under the counter lock; the configuration packs are replaced under the pack lock.
class Commodities {
  public:
    explicit Commodities(ShopServices services = {});
    ~Commodities();
    Commodities(const Commodities&) = delete;
    Commodities& operator=(const Commodities&) = delete;

    // Fills the registry from the commodity file (read with reader), then the configuration packs.
    void load(const std::string& path, const std::function<bool(const std::string&, std::string&)>& reader);
    // The same from the file's text.
    void loadText(const std::string& text);
    // The good of that exact name, or null.
    Commodity* find(const std::string& name) const;
    // Runs the work handed over by other threads, then each good's update in name order.
    void update();
    // {"good": count, ...} in name order.
    std::string countsToJson() const;
    // A good made by the object factory, or null when the name makes none (or no good).
    static std::unique_ptr<Commodity> createCommodity(const std::string& name);
    void deleteAll();
    const std::map<std::string, std::unique_ptr<Commodity>>& goods() const { return goods_; }

    // --- bonus packs ------------------------------------------------------------------------------
    // The stored pack; "bonuspack" with none stored draws for day 5 without mana packs.
    const BonusPack* findBonusPack(const std::string& name);
    // Weighted draw among the packs of that day (day 5: every day of 5 or more asked), without the
    // packs whose name holds "mana" when excludeMana is set; null when the weights add up to 0 or less.
    const BonusPack* pickRandomBonusPack(int32_t day, bool excludeMana);
    // Reads the pack and stores it under its name in place of the earlier one.
    const BonusPack* addBonusPackFromJson(const std::string& json);
    void removeBonusPack(const std::string& name);
    // Every configuration key "bonus_pack_*" (stored or default, in key order) read as a pack.
    void loadBonusPacks();
    size_t bonusPackCount() const;

    // --- services ---------------------------------------------------------------------------------
    const ShopServices& services() const { return services_; }
    ShopServices& services() { return services_; }
    int64_t now() const { return services_.clock ? services_.clock() : 0; }
    bool isMainThread() const { return std::this_thread::get_id() == mainThread_; }
    // Runs the work at the next update on the main thread.
    void handOver(std::function<void()> work) { mailbox_.post(std::move(work)); }
    size_t pendingHandOvers() const { return mailbox_.size(); }
    std::recursive_mutex& counterLock() const { return counterLock_; }

  private:
    void storePack(std::unique_ptr<BonusPack> pack);

    ShopServices services_;
    std::thread::id mainThread_;
    std::map<std::string, std::unique_ptr<Commodity>> goods_;
    std::map<std::string, std::unique_ptr<BonusPack>> packs_;
    mutable std::recursive_mutex packLock_;
    mutable std::recursive_mutex counterLock_;
    MainThreadMailbox<std::function<void()>> mailbox_;
};
