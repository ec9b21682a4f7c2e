#pragma once

// What the shop's fuzz targets share: the configuration's files in memory, a store that prices
// every product alike, a framework host that finds the goods and the configuration, and the split
// of an input into its first line and the rest.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Config.h"
#include "shop/Commodities.h"
#include "shop/InAppManager.h"
#include "ui/MemoryUiHost.h"

namespace fuzzsupport {

class MemoryConfigFiles : public ConfigFiles {
  public:
    bool readFile(const std::string&, std::string&) override { return false; }
    bool loadFile(const std::string& path, std::string& text) override {
        if (!files.count(path)) return false;
        text = files[path];
        return true;
    }
    bool saveFile(const std::string& path, const std::string& text) override {
        files[path] = text;
        return true;
    }
    bool renameFile(const std::string& from, const std::string& to) override {
        files[to] = files[from];
        files.erase(from);
        return true;
    }
    std::map<std::string, std::string> files;
};

// Gives every record the price; with no price the store is empty and prices nothing.
class OnePriceStore : public InAppStore {
  public:
    explicit OnePriceStore(std::string price = std::string()) : price_(std::move(price)) {}
    bool hasInApp() override { return true; }
    void retrieveStoreItems(std::vector<InAppStoreRecord>& records, std::recursive_mutex& lock,
                            std::function<void()> done) override {
        if (!price_.empty()) {
            std::lock_guard<std::recursive_mutex> guard(lock);
            for (InAppStoreRecord& record : records) record.price = price_;
        }
        done();
    }
    bool isStoreEmpty() override { return price_.empty(); }
    void buy(const std::string&) override {}
    void confirmPurchase(const std::string&, const std::string&) override {}
    void consumePurchase(const std::string&, const std::string&) override {}

  private:
    std::string price_;
};

class GoodsUiHost : public MemoryUiHost {
  public:
    FlowCommodity* findCommodity(const std::string& name) const override { return goods->find(name); }
    Config* getConfigStore() const override { return config; }
    Commodities* goods = nullptr;
    Config* config = nullptr;
};

// The input's first line (all of it when it has none) and what follows that line's end.
inline std::pair<std::string, std::string> splitFirstLine(const std::string& input) {
    const size_t line = input.find('\n');
    if (line == std::string::npos) return {input, std::string()};
    return {input.substr(0, line), input.substr(line + 1)};
}

}  // namespace fuzzsupport
