#pragma once

// The portrait groups screen over a game in memory: groups of opened elements chosen per test,
// group pictures 100 x 100 and element pictures 80 x 80, a 768 x 1024 design area, and the sounds
// the screen asks for.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ObjectFactory.h"
#include "game/FlowFixtures.h"
#include "screens/groups/LayoutGroups.h"
#include "screens/widgets/ScreenPictures.h"
#include "ui/UiTestSupport.h"

namespace groupstest {

using flowtest::FlowWorld;
using flowtest::PackageSpec;

class TestScreen : public LayoutGroups {
  public:
    using LayoutGroups::elapsed;
    using LayoutGroups::pendingClick;
    using LayoutGroups::pendingReaction1;
    using LayoutGroups::pendingReaction2;
    std::vector<std::string> sounds;
    std::vector<std::string> voices;

  protected:
    void playSound(const std::string& name) override { sounds.push_back(name); }
    void playVoice(const std::string& name) override { voices.push_back(name); }
};

// The host with the navigation, the configuration and the goods of the test's world.
class GroupsHost : public FakeUiHost {
  public:
    bool isLayoutChangeBusy() const override { return busy; }
    void changeLayout(const std::string& name, const std::string&) override { switches.push_back(name); }
    Config* getConfigStore() const override { return config; }
    FlowCommodity* findCommodity(const std::string& name) const override {
        return goods != nullptr ? goods->find(name) : nullptr;
    }

    bool busy = false;
    std::vector<std::string> switches;
    Config* config = nullptr;
    flowtest::FakeGoods* goods = nullptr;
};

// group -> its opened elements; the reactions as "a+b=c" (c joins group "g_c" unless listed).
struct GameSpec {
    std::map<std::string, std::vector<std::string>> groups;
    std::vector<std::string> reactions;
    std::map<std::string, std::string> hiddenGroups;  // element not opened at start -> its group
    std::string reactionsXml;                         // replaces the reactions file when set
};

// Air, fire and water, each in a group of its own; fire and water make steam, of a hidden group.
inline GameSpec steamGame() {
    GameSpec spec;
    spec.groups = {{"g_air", {"air"}}, {"g_fire", {"fire"}}, {"g_water", {"water"}}};
    spec.reactions = {"fire+water=steam"};
    spec.hiddenGroups = {{"steam", "g_steam"}};
    return spec;
}

inline PackageSpec packageOf(const GameSpec& spec) {
    PackageSpec package("main");
    package.elements.clear();
    package.start.clear();
    for (const auto& [group, elements] : spec.groups) {
        for (const std::string& e : elements) {
            package.elements.push_back(e);
            package.start.push_back(e);
        }
    }
    for (const auto& [element, group] : spec.hiddenGroups) package.elements.push_back(element);
    package.reactions = spec.reactions;
    return package;
}

// Sets up the world and the screen; the screen is refreshed but nothing is entered yet.
class GroupsScreenTest : public ::testing::Test {
  protected:
    void start(const GameSpec& spec) {
        screen.reset();
        ObjectFactory::registerWidgets();
        world = std::make_unique<FlowWorld>(std::vector<PackageSpec>{packageOf(spec)});
        std::string elements = "<Elements>";
        for (const auto& [group, members] : spec.groups) {
            for (const std::string& e : members)
                elements += "<Element group=\"" + group + "\">" + e + "</Element>";
        }
        for (const auto& [element, group] : spec.hiddenGroups)
            elements += "<Element group=\"" + group + "\">" + element + "</Element>";
        world->data.files["data/main_elements.xml"] = elements + "</Elements>";
        if (!spec.reactionsXml.empty()) world->data.files["data/main_reactions.xml"] = spec.reactionsXml;
        world->flow.load();
        world->flow.switchToGame("main");
        host.gameFlow = &world->flow;
        host.config = &world->config;
        host.goods = &world->goods;
        screenPictures().groupSize = [] { return ofPoint(100.9f, 100.2f); };
        screenPictures().elementSize = [] { return ofPoint(80.5f, 80.5f); };
        screen = std::make_unique<TestScreen>();
        screen->refresh();
    }
    void TearDown() override {
        screen.reset();
        screenPictures().groupSize = nullptr;
        screenPictures().elementSize = nullptr;
    }
    void frames(int count, double ms = 50) {
        for (int i = 0; i < count; ++i) {
            double dt = ms;
            screen->update(dt);
        }
    }
    // Runs any running transition to its end.
    void settle() { frames(5); }
    // Started and entered: the refresh queues the entering, the first frame begins it.
    void startEntered(const GameSpec& spec) {
        start(spec);
        frames(1);
        settle();
    }
    ofRectangle iconRect(const std::string& group) const {
        const auto& icons = screen->getGroupIcons();
        const auto found = icons.find(group);
        return found == icons.end() ? ofRectangle(-1, -1, -1, -1) : found->second->getRect();
    }

    GroupsHost host;
    ScalerScope scaler{768, 1024};
    std::unique_ptr<FlowWorld> world;
    std::unique_ptr<TestScreen> screen;
};

inline std::vector<std::string> names(int count, const std::string& prefix) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(prefix + static_cast<char>('a' + i));
    return out;
}

// n groups "g00".."g<n-1>" with one element each.
inline GameSpec manyGroups(int n) {
    GameSpec spec;
    for (int i = 0; i < n; ++i) {
        const std::string index = (i < 10 ? "0" : "") + std::to_string(i);
        spec.groups["g" + index] = {"e" + index};
    }
    return spec;
}

}  // namespace groupstest
