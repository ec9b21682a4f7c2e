#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/SimpleMessageQueue.h"
#include "graphics/ScreenScaler.h"
#include "screens/GameUiHost.h"
#include "ui/UiHost.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/dialogs/WaitScreen.h"
#include "ui/widgets/Widget.h"

// A host whose layout files live in memory (by aspect path "aspect/" + name) and whose condition
// values, pointer and current layout the test sets. Installed for its lifetime; the layout-XML
// cache is cleared on both ends so that tests never see each other's files.
class FakeUiHost : public GameUiHost {
  public:
    FakeUiHost() {
        previous_ = setUiHost(this);
        Widget::clearXmlCache();
    }
    ~FakeUiHost() override {
        waitScreen.reset();
        Widget::clearXmlCache();
        setUiHost(previous_);
    }

    // A layout file under the name widgets use for it.
    void addFile(const std::string& name, const std::string& text) { files[getAspectPath(name)] = text; }

    std::string getAspectPath(const std::string& name) const override {
        return "aspect/" + (name.empty() || name[0] != '/' ? name : name.substr(1));
    }
    bool readDataFile(const std::string& path, std::string& text) const override {
        ++reads[path];
        const auto found = files.find(path);
        if (found == files.end()) {
            text.clear();
            return false;
        }
        text = found->second;
        return true;
    }
    ofPoint getPointerPosition() const override { return pointer; }
    int64_t getCurrentTime() const override { return now; }
    Layout* getCurrentLayout() const override { return currentLayout; }
    std::string queryDevice(const std::string& name) const override { return lookup(device, name); }
    std::string getConfigString(const std::string& key) const override { return lookup(config, key); }
    bool getShowCrossPromo() const override { return crossPromo; }
    bool doWeHaveOffers() const override { return offers; }
    bool isStarterKitOfferAvailable() const override { return starterKitAvailable; }
    std::string findInAppStoreId(const std::string& key) const override { return lookup(inAppStoreIds, key); }
    bool hasInAppBonus(const std::string& storeId) const override { return inAppBonuses.count(storeId) != 0; }
    SimpleMessageQueue& getMessageBoard() const override { return board; }
    uint32_t getMilliseconds() const override { return clockMs; }
    ImageManager* getImageManager() const override { return imageManager; }
    GameFlow* getGameFlow() const override { return gameFlow; }
    FontManager* getFontManager() const override { return fontManager; }
    SoundManager* getSoundManager() const override { return soundManager; }
    MusicManager* getMusicManager() const override { return musicManager; }
    void confirmExit() override { ++exitConfirmations; }
    bool hasStarted() const override { return started; }
    JMessageBox* showMessageBox(DialogDelegate* delegate, std::intptr_t tag, const std::string& message,
                                const std::string& first, const std::string& second) override {
        messageBoxes.push_back({delegate, tag, message, first, second});
        return nullptr;
    }
    // Posts to dialogQueue (with dialogHost) when the test gives one.
    JMessageBox* fillMessageBox(JMessageBox* box, DialogDelegate* delegate, std::intptr_t tag,
                                const std::string& message, const std::string& first,
                                const std::string& second) override {
        filledBoxes.push_back({delegate, tag, message, first, second});
        if (dialogQueue == nullptr || box == nullptr) return nullptr;
        dialogQueue->postDialog(box, dialogHost, delegate, tag);
        return box;
    }
    std::vector<std::string> listConfigKeys() const override {
        std::vector<std::string> keys;
        for (const auto& [key, value] : config) keys.push_back(key);
        return keys;
    }
    uint32_t countMainOpenedElements() const override { return mainOpened; }
    std::string getCommonServerQuery() const override { return commonQuery; }
    std::vector<InAppBonusPack> getInAppBonusPacks() const override { return bonusPacks; }
    std::unique_ptr<WaitScreen>& getWaitScreenSlot() override { return waitScreen; }

    // How often the file of that name was read.
    int readCount(const std::string& name) const {
        const auto found = reads.find(getAspectPath(name));
        return found == reads.end() ? 0 : found->second;
    }

    std::map<std::string, std::string> files;
    std::map<std::string, std::string> device;
    std::map<std::string, std::string> config;
    mutable std::map<std::string, int> reads;
    ofPoint pointer;
    int64_t now = 1'700'000'000;
    Layout* currentLayout = nullptr;
    bool crossPromo = false;
    bool offers = false;
    // The shop: whether the starter kit is on offer, store ids by configuration key, and the
    // store ids of the products that carry a bonus.
    bool starterKitAvailable = false;
    std::map<std::string, std::string> inAppStoreIds;
    std::set<std::string> inAppBonuses;
    mutable SimpleMessageQueue board;
    // The millisecond clock; tests move it.
    uint32_t clockMs = 0;
    // The managers widgets reach through the host; not owned, none unless a test sets them.
    ImageManager* imageManager = nullptr;
    GameFlow* gameFlow = nullptr;
    FontManager* fontManager = nullptr;
    SoundManager* soundManager = nullptr;
    MusicManager* musicManager = nullptr;
    // How often the player was asked whether to leave the game.
    int exitConfirmations = 0;
    // Whether the Application counts as started.
    bool started = true;
    // The message boxes asked for, in order; none is shown.
    struct MessageBoxRequest {
        DialogDelegate* delegate;
        std::intptr_t tag;
        std::string message, first, second;
    };
    std::vector<MessageBoxRequest> messageBoxes;
    // The boxes filled through the host, in order, and the queue and host they go to.
    std::vector<MessageBoxRequest> filledBoxes;
    DialogManager* dialogQueue = nullptr;
    DialogLayoutDelegate* dialogHost = nullptr;
    // The opened elements of the main games, the common server query, the products with a bonus pack.
    uint32_t mainOpened = 0;
    std::string commonQuery;
    std::vector<InAppBonusPack> bonusPacks;
    // The current wait screen.
    std::unique_ptr<WaitScreen> waitScreen;

  private:
    static std::string lookup(const std::map<std::string, std::string>& map, const std::string& key) {
        const auto found = map.find(key);
        return found == map.end() ? std::string() : found->second;
    }

    UiHost* previous_ = nullptr;
};

// Sets the screen scaler's design and window sizes for a test and puts the old ones back.
class ScalerScope {
  public:
    ScalerScope(uint32_t designWidth, uint32_t designHeight, uint32_t screenWidth = 0, uint32_t screenHeight = 0)
        : saved_(ScreenScaler::instance()) {
        ScreenScaler& s = ScreenScaler::instance();
        s.designWidth = designWidth;
        s.designHeight = designHeight;
        s.screenWidth = screenWidth != 0 ? screenWidth : designWidth;
        s.screenHeight = screenHeight != 0 ? screenHeight : designHeight;
        s.contentScale = 1.0f;
        s.update();
    }
    ~ScalerScope() { ScreenScaler::instance() = saved_; }

  private:
    ScreenScaler saved_;
};
