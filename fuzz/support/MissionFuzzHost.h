/*
 * Gives the mission code a fixed world: constant time, one package, a small reaction graph, and
 * saves kept in a map that a target can fill beforehand and inspect afterwards. Config changes
 * stay in this object's own settings, and the latest bonus pack text replaces the one before it.
 */
#pragma once

// The missions' host for the fuzz targets: files in memory, settings with their defaults, a small
// main game whose results all have a planet layer.
#include <map>
#include <string>

#include "foundation/Config.h"
#include "planet/MissionHost.h"

class MissionFuzzHost : public NoMissionHost {
  public:
    MissionFuzzHost() {
        Config::registerDefaults(settings, ConfigDeviceInfo{});
        // The opened elements are a subset of the available ones, and the reactions reach all the
        // rest: Fire and Water give Steam, Air and Steam give Cloud, Cloud and Water give Rain.
        graph.available = {"Air", "Cloud", "Earth", "Fire", "Lava", "Rain", "Steam", "Stone", "Water"};
        graph.opened = {"Air", "Earth", "Fire", "Water"};
        graph.reactions = {{{"Fire", "Water"}, {"Steam"}}, {{"Earth", "Fire"}, {"Lava"}},
                           {{"Air", "Steam"}, {"Cloud"}},  {{"Air", "Lava"}, {"Stone"}},
                           {{"Cloud", "Water"}, {"Rain"}}};
    }
    std::string userFilePath(const std::string& name) const override { return "/user/" + name; }
    std::string resourcePath(const std::string& name) const override { return "/data/" + name; }
    bool loadSave(const std::string& path, std::string& text) override {
        const auto found = files.find(path);
        if (found == files.end()) return false;
        text = found->second;
        return true;
    }
    bool writeSave(const std::string& path, const std::string& text) override {
        files[path] = text;
        return true;
    }
    Config* config() override { return &settings; }
    uint32_t now() override { return 1000; }
    std::string currentPackage() override { return "main_game_1"; }
    std::set<std::string> openedElements() override { return graph.opened; }
    // Returns a copy, so a caller that changes its graph leaves the host's own untouched.
    std::optional<MissionGraph> currentGraph() override { return graph; }
    bool hasPlanetLayer(const std::string&) override { return true; }
    void addBonusPack(const std::string& json) override { lastPack = json; }
    bool grantBonusPack(const std::string&) override { return true; }

    std::map<std::string, std::string> files;
    Config settings;
    MissionGraph graph;
    std::string lastPack;
};
