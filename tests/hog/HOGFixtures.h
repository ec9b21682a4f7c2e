/*
 * Backs the HOG tests with an in-memory host, so game descriptions, saves and screen changes go
 * through maps and vectors instead of a disk or a display. A test writes XML into the host under
 * the full paths that the host's own path methods produce, lets the game code read it back, then
 * inspects what the host recorded. The host is installed globally for the length of one test, and
 * the event log hangs on the shared dispatcher, so both must be detached when they go.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fixtures/MemoryFiles.h"
#include "foundation/Config.h"
#include "foundation/EventDispatcher.h"
#include "foundation/ObjectFactory.h"
#include "foundation/Random.h"
#include "hog/HOGGame.h"
#include "hog/HOGHost.h"

namespace hogtest {

// Files, saves, settings and the program's answers, all in memory.
class FakeHost : public testfixtures::MemoryFilesHost<HOGHost> {
  public:
    // Strips one leading "data/" or one leading slash, so "data/hog/a/game.xml" and
    // "/hog/a/game.xml" both become "/root/data/hog/a/game.xml". The keys written by addGame and
    // setList rely on this form.
    std::string resourcePath(const std::string& name) const override {
        const size_t skip = name.rfind("data/", 0) == 0 ? 5 : (name.rfind('/', 0) == 0 ? 1 : 0);
        return "/root/data/" + name.substr(skip);
    }
    std::string resolutionPath(const std::string& name) const override { return "/root/data/resolution/1024x768/" + name; }
    std::string dataRoot() const override { return "/root/data/"; }
    bool isMainElementOpened(const std::string& name) override { return opened.count(name) != 0; }
    void showPlayBox(DialogDelegate*, const std::string& layout, const std::string& message,
                     const std::string& button) override {
        // Joined with bars so that a test can compare a whole request at once; an empty layout
        // leaves the string starting with a bar.
        boxes.push_back(layout + "|" + message + "|" + button);
    }
    void replaceHistory(const std::vector<std::string>& names) override { history = names; }
    void changeScreen(const std::string& screen, const std::string& animation) override {
        screens.push_back(screen + "|" + animation);
    }
    ScalingImage* takeImage(const std::string&) override { return nullptr; }
    void giveBackImage(const std::string&) override {}

    std::set<std::string> opened;
    std::vector<std::string> boxes;
    std::vector<std::string> history;
    std::vector<std::string> screens;
};

// Records the events of the names it listens to, with their senders.
class EventLog : public EventListener {
  public:
    explicit EventLog(std::initializer_list<const char*> names) {
        for (const char* name : names) EventDispatcher::instance()->addListener(name, this);
    }
    // The dispatcher outlives the log and holds its raw pointer, so the log has to leave before
    // its memory goes.
    ~EventLog() override { EventDispatcher::instance()->removeListenerFromAll(this); }
    bool onEvent(Event* event) override {
        // The name is copied and the sender kept as a bare address, good for identity checks only.
        seen.emplace_back(std::string(event->name), event->sender);
        return false;
    }
    std::vector<std::pair<std::string, const void*>> seen;
};

// A test with the fake host plugged in and the factory's names registered.
class HOGTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ObjectFactory::registerWidgets();
        setHOGHost(&host);
        // A fixed seed makes random picks repeat from run to run.
        zentriSeed(7);
    }
    // The host is a member of the fixture, so the global pointer is cleared before the fixture is
    // destroyed.
    void TearDown() override { setHOGHost(nullptr); }

    // A game description under data/hog/<folder>/game.xml with its visual and logic files.
    std::string addGame(const std::string& folder, const std::string& rootAttributes, const std::string& body,
                        const std::string& layers, const std::string& objects) {
        const std::string description = "/root/data/hog/" + folder + "/game.xml";
        host.files[description] = "<Game " + rootAttributes + "><Data visual=\"hog/" + folder +
                                  "/visual.xml\" logic=\"hog/" + folder + "/logic.xml\"/>" + body + "</Game>";
        // The description names these two files as "hog/<folder>/...", and resolutionPath turns
        // such names into the keys used here; change one side and the game no longer finds its
        // layers or objects.
        host.files["/root/data/resolution/1024x768/hog/" + folder + "/visual.xml"] = "<Layers>" + layers + "</Layers>";
        host.files["/root/data/resolution/1024x768/hog/" + folder + "/logic.xml"] = "<Objects>" + objects + "</Objects>";
        return description;
    }

    void setList(const std::vector<std::string>& folders) {
        std::string list = "<Games>";
        for (const std::string& folder : folders) list += "<Game>data/hog/" + folder + "/game.xml</Game>";
        host.files["/root/data/hog/hog.xml"] = list + "</Games>";
    }

    std::unique_ptr<HOGGame> readGame(const std::string& path) {
        return std::unique_ptr<HOGGame>(HOGGame::createFromFile(path));
    }

    // n item objects "item_00" .. with layers of their names; contours on the first c, reactions on
    // the first r.
    static std::string items(int n, int contours, int reactions, std::string* layers) {
        std::string objects;
        for (int i = 0; i < n; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "item_%02d", i);
            objects += std::string("<Object class=\"hog_item\" name=\"") + name + "\"><Clicker/>";
            // Both counts start from item 0 and therefore overlap: items(3, 1, 2, ...) gives
            // item_00 contours and a reaction, item_01 a reaction only and item_02 neither.
            if (i < contours) objects += std::string("<Contours file=\"c_") + name + ".png\"/>";
            if (i < reactions) objects += "<Reaction>fire;water;?</Reaction>";
            objects += "</Object>";
            // Layers are appended to the caller's string, so scenery placed before the call stays
            // below the items; a null pointer yields objects without layers.
            if (layers != nullptr) *layers += std::string("<Layer name=\"") + name + "\" path=\"./" + name + "\"/>";
        }
        return objects;
    }

    FakeHost host;
};

}  // namespace hogtest
