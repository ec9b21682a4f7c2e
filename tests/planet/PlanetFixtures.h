/*
 * Runs the planet code without disk or program behind it: a fake host answers its calls from plain
 * members that a test fills in and reads back. The fixture plugs that host and an in-memory
 * tutorial storage into global hooks before a test and unplugs them afterwards. A test first sets
 * the host's games, files and clock, then builds the model, which reads them, and at last checks
 * what the host recorded. Small helpers write planet descriptions and work out widget rectangles
 * from layout XML.
 */
#pragma once

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fixtures/MemoryFiles.h"
#include "foundation/Config.h"
#include "foundation/EventDispatcher.h"
#include "planet/PlanetHost.h"
#include "planet/PlanetLogic.h"
#include "screens/tutorials/TurorialMng.h"
#include "game/GameServices.h"

namespace planettest {

// A widget's rectangle as its layout file places it, its parent's corner at (left, top).
struct LaidOutBox {
    std::string name;
    float x, y, width, height;
};

// An attribute that is missing keeps the zero set beforehand, so an element without x and y sits
// on its parent's corner; one without a name is reported as "?".
inline LaidOutBox laidOutBox(const TiXmlElement* e, float left, float top) {
    double x = 0, y = 0, width = 0, height = 0;
    e->QueryDoubleAttribute("x", &x);
    e->QueryDoubleAttribute("y", &y);
    e->QueryDoubleAttribute("width", &width);
    e->QueryDoubleAttribute("height", &height);
    const char* name = e->Attribute("name");
    return {name != nullptr ? name : "?", left + static_cast<float>(x), top + static_cast<float>(y),
            static_cast<float>(width), static_cast<float>(height)};
}

// Whether the boxes share no area while a sways by up to swayX and swayY either way.
inline bool apart(const LaidOutBox& a, const LaidOutBox& b, float swayX = 0.0f, float swayY = 0.0f) {
    // One free side is enough. Edges that touch count as apart: with a from 0 to 100 and b
    // starting at 100, 100 <= 100 holds, but a swayX of 5 makes it 105 and the boxes then need
    // another free side.
    return a.x + a.width + swayX <= b.x || b.x + b.width <= a.x - swayX || a.y + a.height + swayY <= b.y ||
           b.y + b.height <= a.y - swayY;
}

// Files, saves, settings, games and the program's answers, all in memory.
class FakeHost : public testfixtures::MemoryFilesHost<PlanetHost> {
  public:
    // The parts are joined as they are, so the name has to bring its own leading slash to reach a
    // key such as /res/planet/planet.xml.
    std::string resolutionPath(const std::string& name) const override { return "/res" + name; }
    bool deleteFile(const std::string& path) override {
        deleted.push_back(path);
        return saves.erase(path) != 0;
    }
    int64_t now() override { return clock; }
    uint32_t tickMs() override { return tick; }
    std::vector<PlanetGameInfo> progressGroup() override { return games; }
    std::string currentGame() override { return current; }
    std::set<std::string> startElements() override { return starts; }
    std::string currentScreen() override { return screen; }
    std::string tutorialsSavePath() override { return "/user/tutorials.xml"; }
    ofPoint designSize() override { return design; }
    float contentScale() override { return scale; }
    std::string popMessage(const std::string& name) override {
        // Messages leave oldest first, one per call. An unknown name gets an empty queue here and
        // yields an empty string, as a used-up one does.
        auto& list = messages[name];
        if (list.empty()) return std::string();
        std::string text = list.front();
        list.erase(list.begin());
        return text;
    }
    void setMessage(const std::string& name, const std::string& text) override { messages[name] = {text}; }
    std::vector<std::string> history() override { return historyNames; }
    void replaceHistory(const std::vector<std::string>& names) override { historyNames = names; }
    void command(const std::vector<std::string>& params) override { commands.push_back(params); }
    std::vector<std::string> hiddenObjectGames() override { return hogGames; }
    void startHiddenObjectGame(const std::string& id) override { startedGames.push_back(id); }
    void updateGameFlow(double&) override {}
    void notifyEpisodeSwitched() override {}
    void requestImage(const std::string& name, int priority) override {
        requested.push_back(name + "|" + std::to_string(priority));
    }

    std::vector<std::string> deleted;
    int64_t clock = 1000;
    uint32_t tick = 0;
    std::vector<PlanetGameInfo> games;
    std::string current = "main_game_1";
    std::set<std::string> starts;
    std::string screen = "Planet";
    ofPoint design{1366.0f, 768.0f, 0.0f};
    float scale = 1.0f;
    std::map<std::string, std::vector<std::string>> messages;
    std::vector<std::string> historyNames;
    std::vector<std::vector<std::string>> commands;
    std::vector<std::string> hogGames;
    std::vector<std::string> startedGames;
    std::vector<std::string> requested;
};

// A planet description of one layer per name.
inline std::string layersXml(const std::vector<std::string>& names) {
    // The layers stand side by side without a root element around them, so a reader has to walk
    // the top-level siblings. Names go in unescaped.
    std::string text;
    for (const std::string& name : names)
        text += "<Layer path=\"planet/" + name + "\" name=\"" + name + "\" x=\"0\" y=\"0\"/>\n";
    return text;
}

// Memory for the tutorials' save file.
using MemoryTutorialFiles = testfixtures::MemorySaveFiles;

// Plugs a fake host and memory files in for a test and takes them out again.
class PlanetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setPlanetHost(&host);
        TurorialMng::instance()->setStorage(&tutorialFiles, [](const std::string& name) { return "user/" + name; });
    }
    void TearDown() override {
        // The hooks hold plain pointers to members of this fixture, which is destroyed after
        // TearDown, so they are cleared here.
        TurorialMng::instance()->setStorage(nullptr, {});
        setPlanetModel(nullptr);
        setPlanetHost(nullptr);
    }
    // One main game with every element, the given ones opened, and the start elements.
    void oneGame(const std::set<std::string>& all, const std::set<std::string>& opened) {
        PlanetGameInfo game;
        game.package = "main_game_1";
        game.unlocked = true;
        game.allElements = all;
        game.openedElements = opened;
        host.games = {game};
    }
    std::unique_ptr<PlanetLogic> makeModel() {
        auto model = std::make_unique<PlanetLogic>();
        // The caller owns the model; the global hook only gets its address.
        setPlanetModel(model.get());
        return model;
    }

    FakeHost host;
    MemoryTutorialFiles tutorialFiles;
};

}  // namespace planettest
