/*
 * Sets up one unlocked game and a matching planet layout, both built in the constructor, and
 * answers the planet code from them. Data files and saves live in the separate maps of the base
 * class. The clock in now() stands still, while the tick counter is a public field that a target
 * can move forward itself. Screen changes, messages and image requests have no effect here.
 */
#pragma once

// The planet's host for the fuzz targets: files in memory, one main game of a few elements.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/Config.h"
#include "graphics/ScreenScaler.h"
#include "planet/PlanetHost.h"
#include "MemoryFilesHost.h"

class PlanetFuzzHost : public fuzzsupport::MemoryFilesHost<PlanetHost> {
  public:
    PlanetFuzzHost() {
        // The scaler is shared by the whole process, so these values outlive the host. They agree
        // with designSize() below.
        ScreenScaler::instance().designWidth = 1366;
        ScreenScaler::instance().designHeight = 768;
        PlanetGameInfo game;
        game.package = "main_game_1";
        game.unlocked = true;
        game.allElements = {"Fire", "Water", "Earth", "Air", "Steam", "Mud", "Lava", "Dust"};
        // Lava and Dust are left out, so the game has both opened and unopened elements, each with
        // a layer of the same name below.
        game.openedElements = {"Fire", "Water", "Earth", "Air", "Steam", "Mud"};
        games.push_back(game);
        files["/res/planet/planet_meta.xml"] = "<Meta scale=\"1.0\"/>";
        std::string layers = "<Layer path=\"planet/globe\" name=\"\" width=\"600\" height=\"600\"/>";
        int i = 0;
        for (const char* name : {"Fire", "Water", "Earth", "Air", "Steam", "Mud", "Lava", "Dust"}) {
            // Each element moves 60 to the right and 30 up the y values: Fire (i = 0) is at 0,300
            // and Dust (i = 7) at 420,90.
            layers += "<Layer path=\"planet/" + std::string(name) + "\" name=\"" + name + "\" x=\"" +
                      std::to_string(60 * i) + "\" y=\"" + std::to_string(300 - 30 * i) +
                      "\" width=\"60\" height=\"60\"/>";
            ++i;
        }
        files["/res/planet/planet.xml"] = layers;
    }
    // No slash is added, so the name must bring its own: "/planet/planet.xml" becomes
    // "/res/planet/planet.xml", the key filled above.
    std::string resolutionPath(const std::string& name) const override { return "/res" + name; }
    // Erases from the saves, not the data files, and returns false when nothing was stored there.
    bool deleteFile(const std::string& path) override { return saves.erase(path) != 0; }
    int64_t now() override { return 1000; }
    uint32_t tickMs() override { return tick; }
    std::vector<PlanetGameInfo> progressGroup() override { return games; }
    std::string currentGame() override { return "main_game_1"; }
    std::set<std::string> startElements() override { return {"Fire", "Water", "Earth", "Air"}; }
    std::string currentScreen() override { return "Planet"; }
    std::string tutorialsSavePath() override { return "/user/tutorials.xml"; }
    ofPoint designSize() override { return {1366.0f, 768.0f, 0.0f}; }
    float contentScale() override { return 1.0f; }
    std::string popMessage(const std::string&) override { return std::string(); }
    void setMessage(const std::string&, const std::string&) override {}
    std::vector<std::string> history() override { return {}; }
    void replaceHistory(const std::vector<std::string>&) override {}
    void command(const std::vector<std::string>&) override {}
    std::vector<std::string> hiddenObjectGames() override { return {}; }
    void startHiddenObjectGame(const std::string&) override {}
    void updateGameFlow(double&) override {}
    void notifyEpisodeSwitched() override {}
    void requestImage(const std::string&, int) override {}

    std::vector<PlanetGameInfo> games;
    uint32_t tick = 0;
};
