#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fixtures/MemoryFiles.h"
#include "foundation/Config.h"
#include "foundation/JsonDocument.h"
#include "foundation/SimpleMessageQueue.h"
#include "planet/MissionHost.h"

namespace missiontest {

struct ShownBox {
    std::string layout;
    DialogDelegate* delegate;
    DialogTag tag;
    std::string text, first, second;
};

// Files, settings, the current game and the goods, in memory.
class FakeMissionHost : public MissionHost {
  public:
    FakeMissionHost() { Config::registerDefaults(settings, ConfigDeviceInfo{}); }
    std::string userFilePath(const std::string& name) const override { return "/user/" + name; }
    std::string resourcePath(const std::string& name) const override { return "/data/" + name; }
    bool loadSave(const std::string& path, std::string& text) override {
        return testfixtures::readStored(files, path, text);
    }
    bool writeSave(const std::string& path, const std::string& text) override {
        files[path] = text;
        ++writes;
        return true;
    }
    std::string setAsideSave(const std::string& path) override { return testfixtures::setAsideStored(files, path); }
    Config* config() override { return &settings; }
    uint32_t now() override { return clock; }
    std::string currentPackage() override { return package; }
    std::set<std::string> openedElements() override { return graph ? graph->opened : std::set<std::string>(); }
    std::optional<MissionGraph> currentGraph() override { return graph; }
    bool hasPlanetLayer(const std::string& lowerName) override { return layers.count(lowerName) != 0; }
    void addBonusPack(const std::string& json) override {
        JsonDocument document(json);
        packs[document.find("name").asString()] = json;
    }
    bool grantBonusPack(const std::string& name) override {
        if (packs.count(name) == 0) return false;
        granted.push_back(name);
        return true;
    }
    void showBonusPack(Widget*, const std::string& name) override { shownPacks.push_back(name); }
    void showMessageBox(const std::string& layout, DialogDelegate* delegate, DialogTag tag, const std::string& text,
                        const std::string& first, const std::string& second) override {
        boxes.push_back({layout, delegate, tag, text, first, second});
    }
    void setMessage(const std::string& name, const std::string& text) override {
        board.clearMessages(name);
        board.addMessage(name, text);
    }
    std::string popMessage(const std::string& name) override { return board.popMessage(name); }
    std::string localizedText(const std::string& key) override {
        const auto found = texts.find(key);
        return found != texts.end() ? found->second : std::string();
    }
    bool planetShowerBusy() override { return showerBusy; }

    std::string savedMissions() { return files["/user/mission_save.xml"]; }

    std::map<std::string, std::string> files;
    int writes = 0;
    Config settings;
    uint32_t clock = 1000;
    std::string package = "main_game_1";
    std::optional<MissionGraph> graph;
    std::set<std::string> layers;
    std::map<std::string, std::string> packs;
    std::vector<std::string> granted;
    std::vector<std::string> shownPacks;
    std::vector<ShownBox> boxes;
    SimpleMessageQueue board;
    std::map<std::string, std::string> texts;
    bool showerBusy = false;
};

// Fire, Water, Earth and Air opened. Depth 1: Steam, Lava; depth 2: Cloud, Stone; depth 3: Rain;
// depth 4: Plant. Ghost needs Void, which is not available.
inline MissionGraph smallGraph() {
    MissionGraph graph;
    graph.available = {"Air", "Cloud", "Earth", "Fire", "Ghost", "Lava", "Plant", "Rain", "Steam", "Stone", "Water"};
    graph.opened = {"Air", "Earth", "Fire", "Water"};
    graph.reactions = {
        {{"Fire", "Water"}, {"Steam"}},  {{"Earth", "Fire"}, {"Lava"}},  {{"Air", "Steam"}, {"Cloud"}},
        {{"Air", "Lava"}, {"Stone"}},    {{"Cloud", "Water"}, {"Rain"}}, {{"Earth", "Rain"}, {"Plant"}},
        {{"Fire", "Void"}, {"Ghost"}},   {{"Fire", "Fire"}, {"Steam"}},
    };
    return graph;
}

inline std::set<std::string> lowerNames(const MissionGraph& graph) {
    std::set<std::string> names;
    for (std::string name : graph.available) {
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        names.insert(name);
    }
    return names;
}

// A wide graph: from the four opened elements, depth-1 results "M0".. and depth-2 targets "T0"...
inline MissionGraph wideGraph(int targets) {
    MissionGraph graph;
    graph.available = {"Air", "Earth", "Fire", "Water"};
    graph.opened = {"Air", "Earth", "Fire", "Water"};
    for (int i = 0; i < targets; ++i) {
        const std::string middle = "M" + std::to_string(i);
        const std::string target = "T" + std::to_string(i);
        graph.available.push_back(middle);
        graph.available.push_back(target);
        graph.reactions.push_back({{"Fire", "Water"}, {middle}});
        graph.reactions.push_back({{middle, "Air"}, {target}});
    }
    return graph;
}

}  // namespace missiontest
