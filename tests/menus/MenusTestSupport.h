#pragma once

#include <set>

// A host for the menu screens: the interface host with a configuration, the boxes it is given and
// the screen changes it is asked for; and a menu host whose offer, debug codes and language reload
// the test sets and counts.
#include <memory>
#include <string>
#include <vector>

#include "app/CheatCodes.h"
#include "foundation/Config.h"
#include "menus/MenuHost.h"
#include "ui/UiTestSupport.h"
#include "ui/dialogs/JMessageBox.h"

class MenusUiHost : public FakeUiHost {
  public:
    Config* getConfigStore() const override { return store; }
    JMessageBox* postOwnedMessageBox(std::unique_ptr<JMessageBox> box) override {
        ownedBoxes.push_back(std::move(box));
        return ownedBoxes.back().get();
    }
    void changeLayout(const std::string& name, const std::string& animation) override {
        changes.push_back(name);
        (void)animation;
    }

    bool hasScreen(const std::string& name) const override { return missingScreens.count(name) == 0; }

    Config* store = nullptr;
    std::set<std::string> missingScreens;
    std::vector<std::unique_ptr<JMessageBox>> ownedBoxes;
    std::vector<std::string> changes;
};

class TestMenuHost : public MenuHost {
  public:
    TestMenuHost() { previous_ = setMenuHost(this); }
    ~TestMenuHost() override { setMenuHost(previous_); }

    bool checkLowManaOffer() override {
        ++offerChecks;
        return offerDue;
    }
    void reloadLanguage() override { ++reloads; }
    void requestServerReward() override { ++rewardRequests; }
    const CheatCodes* getCheatCodes() override { return &codes; }

    bool offerDue = false;
    int offerChecks = 0;
    int reloads = 0;
    int rewardRequests = 0;
    CheatCodes codes;

  private:
    MenuHost* previous_ = nullptr;
};
