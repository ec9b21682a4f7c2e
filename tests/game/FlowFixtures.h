/*
 * Runs a real GameFlow with no disk, screen or shop behind it. FlowWorld turns each PackageSpec
 * into XML documents in memory, hands the flow a reader for them together with the doubles, and
 * leaves its members public so that a test can change them and read back what was recorded. Raised
 * flags and event listeners are shared by the whole process, so FlowWorld clears the flags when it
 * is built and FlowEvents unhooks itself when it is destroyed. The doubles must outlive the flow,
 * which the order of FlowWorld's members takes care of.
 */
#pragma once

// Doubles of what the game flow uses (the shell, the shop's goods, the opened-element records), a
// flag condition kind, and a small world of packages in memory.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GameFixtures.h"
#include "GameTestSupport.h"
#include "foundation/Config.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/ObjectFactory.h"
#include "foundation/SimpleMessageQueue.h"
#include "foundation/XmlValues.h"
#include "game/GameFlow.h"
#include "game/LogicCondition.h"

namespace flowtest {

using namespace gametest;

// Carries nothing out: requests are kept in call order in the public vectors or maps, or merely
// counted, so a test can assert on what the flow asked for and how often.
class FakeShell : public FlowShell {
  public:
    // The delegate is a borrowed pointer. showMessageBox() returns without answering it, so a test
    // that wants an answer calls the stored delegate itself, while its owner still exists.
    struct Box {
        FlowDialogDelegate* delegate;
        std::string message, first, second;
    };

    // resourceRoot is empty by default, so a resource name comes back unchanged, while a user file
    // such as "a_save.xml" becomes "/user/a_save.xml".
    std::string getResourcePath(const std::string& name) override { return resourceRoot + name; }
    std::string getUserFilePath(const std::string& name) override { return userRoot + name; }
    SimpleMessageQueue& messageBoard() override { return board; }
    void gotoLayout(const std::string& layout, const std::string& param) override {
        // The parameter is written in brackets, for example "Game(fire)"; without one the bare
        // layout name is stored.
        layouts.push_back(param.empty() ? layout : layout + "(" + param + ")");
    }
    void setPendingLayoutFile(const std::string& layout, const std::string& file) override {
        // One file is kept for each layout, so a later call for the same layout replaces the
        // earlier file.
        layoutFiles[layout] = file;
    }
    void showMessageBox(FlowDialogDelegate* delegate, const std::string& message, const std::string& first,
                        const std::string& second) override {
        boxes.push_back({delegate, message, first, second});
    }
    void updateFirstShowPlanet(const std::string& name) override { firstShowPlanet.push_back(name); }
    bool hasInAppSupport() override { return inApp; }
    void loadImageInBackground(const std::string& name) override { images.push_back(name); }
    void playSound(const std::string& name) override { sounds.push_back(name); }
    void unloadUnusedLayouts() override { ++layoutUnloads; }
    void addNotification(const std::string& message, const std::string& value,
                         const std::string& icon) override {
        // The bars are written even around empty parts, so an expected text with no value reads
        // "message||icon".
        notifications.push_back(message + "|" + value + "|" + icon);
    }

    std::string resourceRoot;
    std::string userRoot = "/user/";
    SimpleMessageQueue board;
    std::vector<std::string> layouts;
    std::map<std::string, std::string> layoutFiles;
    std::vector<Box> boxes;
    std::vector<std::string> firstShowPlanet;
    std::vector<std::string> images;
    std::vector<std::string> sounds;
    std::vector<std::string> notifications;
    bool inApp = false;
    int layoutUnloads = 0;
};

class FakeCommodity : public FlowCommodity {
  public:
    // The starting amount goes into held alone; bought and free count only what add() brings in
    // later.
    explicit FakeCommodity(uint32_t held = 0) : held(held) {}
    uint32_t count() override { return held; }
    void add(uint32_t amount, bool isBought) override {
        held += amount;
        (isBought ? bought : free) += amount;
    }
    // used grows by the full request, but held stops at zero, because an unsigned subtraction
    // would otherwise wrap round. With 2 held, use(5) leaves used at 5 and held at 0.
    void use(uint32_t amount) override {
        used += amount;
        held -= amount < held ? amount : held;
    }

    uint32_t held;
    uint32_t bought = 0;
    uint32_t free = 0;
    uint32_t used = 0;
};

// Something that lives as long as the flow keeps it.
class FakeUnlockWidget : public im::FactoryObject {
  public:
    // Refers to a counter owned by FakeGoods, so the goods must still exist when the last widget
    // is destroyed.
    explicit FakeUnlockWidget(int& alive) : alive_(alive) { ++alive_; }
    ~FakeUnlockWidget() override { --alive_; }

  private:
    int& alive_;
};

class FakeGoods : public FlowGoods {
  public:
    // Goods must be put into the map by the test; any other name gives nullptr. The returned
    // pointer leads into a std::map, so it stays valid when more goods are added and ends only
    // when that entry is erased.
    FlowCommodity* find(const std::string& name) override {
        auto it = goods.find(name);
        return it == goods.end() ? nullptr : &it->second;
    }
    std::unique_ptr<im::FactoryObject> createUnlockWidget() override {
        ++widgetsMade;
        return std::make_unique<FakeUnlockWidget>(widgetsAlive);
    }

    std::map<std::string, FakeCommodity> goods;
    // widgetsMade only grows, while widgetsAlive falls again as widgets are destroyed. Together
    // they tell a widget that was kept from one that was dropped and made anew.
    int widgetsMade = 0;
    int widgetsAlive = 0;
};

// Counts what the flow asks of the records; the counters outlive the records.
struct RecordsLog {
    int starts = 0;
    int stops = 0;
    int saves = 0;
    int filters = 0;
    std::vector<std::string> registered;
};

// The flow owns this object and may destroy it, which is why the counts live in a RecordsLog held
// by reference. save() and registerElement() report success every time.
class FakeOpenedElements : public FlowOpenedElements {
  public:
    explicit FakeOpenedElements(RecordsLog& log) : log_(log) {}
    void start() override { ++log_.starts; }
    void stop() override { ++log_.stops; }
    bool save() override {
        ++log_.saves;
        return true;
    }
    void applyAdultFilter() override { ++log_.filters; }
    bool registerElement(Game* game, const Game::ElementInfo* element) override {
        log_.registered.push_back(game->episode->name + ":" + element->name);
        return true;
    }

  private:
    RecordsLog& log_;
};

// A condition kind for tests: met while its "flag" attribute is among the raised flags.
class FlagCondition : public LogicCondition {
  public:
    void load(const TiXmlElement* element) override {
        flag = getXmlString(element, "flag");
        LogicCondition::load(element);
    }
    // The flag is looked up on each call, so raising or lowering it changes the answer without
    // loading the condition again.
    bool isMet() override { return raised().count(flag) != 0; }

    // One set serves all conditions in the process and outlives a single test. Flags should be
    // raised after a FlowWorld is built, because its constructor empties the set.
    static std::set<std::string>& raised() {
        static std::set<std::string> flags;
        return flags;
    }

    std::string flag;
};

// Must run before a document that names "initial" or "test_flag" is read. It is called for each
// FlowWorld, so the same names are registered repeatedly.
inline void registerTestConditions() {
    ObjectFactory::instance()->registerClass<Conditions::Initial>("initial");
    ObjectFactory::instance()->registerClass<FlagCondition>("test_flag");
}

// Records events by name with the sender, and the text payloads of some.
class FlowEvents : public EventListener {
  public:
    explicit FlowEvents(std::vector<const char*> names) {
        // The dispatcher is given the address of this object, so it must stay in place until the
        // destructor removes it.
        for (const char* name : names) EventDispatcher::instance()->addListener(name, this);
    }
    ~FlowEvents() override { EventDispatcher::instance()->removeListenerFromAll(this); }

    bool onEvent(Event* event) override {
        entries.push_back({std::string(event->name), event->sender, event->userData});
        // The cast is unchecked, so textPayloads may hold only events whose userData points to a
        // std::string. Entry::payload keeps just the pointer, which is good for comparing but may
        // no longer be readable after delivery; the text itself is copied here.
        if (textPayloads.count(entries.back().name) != 0 && event->userData != nullptr)
            texts.push_back(*static_cast<const std::string*>(event->userData));
        return false;
    }
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& entry : entries) n += entry.name == name ? 1 : 0;
        return n;
    }
    // Gives one sender per matching event in delivery order, repeats included, so its size equals
    // count(name).
    std::vector<const void*> senders(const std::string& name) const {
        std::vector<const void*> out;
        for (const auto& entry : entries) {
            if (entry.name == name) out.push_back(entry.sender);
        }
        return out;
    }

    struct Entry {
        std::string name;
        const void* sender;
        void* payload;
    };
    std::vector<Entry> entries;
    // Names whose payload is a text, copied while the event is delivered.
    std::set<std::string> textPayloads;
    std::vector<std::string> texts;
};

// One package of the in-memory world.
struct PackageSpec {
    // A spec with only a name is already playable: four start elements and two reactions that
    // yield steam and mud. The texts are pasted into XML as they are, so names must need no
    // escaping.
    explicit PackageSpec(std::string packageName, std::string gameType = "main")
        : name(std::move(packageName)), type(std::move(gameType)) {}

    std::string name;
    std::string type;
    std::string listAttributes;  // further attributes of its "Package" entry
    std::string actions;         // the "Condition" elements of its "Actions"
    std::string properties;      // the "Property" elements of its "Properties"
    std::vector<std::string> elements = {"fire", "water", "earth", "air", "steam", "mud"};
    std::vector<std::string> reactions = {"fire+water=steam", "earth+water=mud"};
    std::vector<std::string> start = {"fire", "water", "earth", "air"};
    std::string layout;
    // The group of an element, where it is not "g_" followed by the element's name.
    std::map<std::string, std::string> groups;
};

// A game flow over packages held in memory, with every double plugged in.
class FlowWorld {
  public:
    // Writes the documents first, then plugs in the doubles. The only calls made on the flow are
    // setServices() and setOpenedElements(). Passing withConfig as false gives the flow a null
    // config.
    explicit FlowWorld(const std::vector<PackageSpec>& packages, bool withConfig = true) {
        registerTestConditions();
        FlagCondition::raised().clear();
        std::string list = "<Game>";
        for (const PackageSpec& package : packages) {
            list += "<Package name=\"" + package.name + "\" file=\"" + package.name + ".xml\" " +
                    package.listAttributes + "/>";
            data.files["data/" + package.name + ".xml"] = episodeText(package);
            std::string elements = "<Elements>";
            for (const std::string& element : package.elements) {
                const auto group = package.groups.find(element);
                elements += "<Element group=\"" +
                            (group != package.groups.end() ? group->second : "g_" + element) + "\">" +
                            element + "</Element>";
            }
            data.files["data/" + package.name + "_elements.xml"] = elements + "</Elements>";
            std::string reactions = "<Reactions>";
            for (const std::string& reaction : package.reactions) {
                // Expects exactly two sources and one result. In "fire+water=steam" plus is 4 and
                // equals is 10, so e0 takes the first 4 characters, e1 takes 10 - 4 - 1 = 5
                // characters from position 5, and r0 takes the rest from position 11.
                const size_t equals = reaction.find('=');
                const size_t plus = reaction.find('+');
                reactions += "<Reaction e0=\"" + reaction.substr(0, plus) + "\" e1=\"" +
                             reaction.substr(plus + 1, equals - plus - 1) + "\" r0=\"" +
                             reaction.substr(equals + 1) + "\"/>";
            }
            data.files["data/" + package.name + "_reactions.xml"] = reactions + "</Reactions>";
        }
        data.files["data/zentri_alto.xml"] = list + "</Game>";

        gameServices.files = &files;
        gameServices.host = &host;
        gameServices.settings = &settings;
        gameServices.stories = &stories;
        GameFlowServices services;
        services.shell = &shell;
        services.goods = &goods;
        services.config = withConfig ? &config : nullptr;
        services.dataReader = data.reader();
        // Copies the struct, so gameServices has to be filled in above; changing its pointers
        // later would not reach the flow. The pointers lead to members of this world, which must
        // therefore not be copied or moved.
        services.games = gameServices;
        flow.setServices(services);
        flow.setOpenedElements(std::make_unique<FakeOpenedElements>(records));
    }

    // The table names are relative and resolve beside the episode: for a package "p",
    // p_elements.xml is found at data/p_elements.xml. Layout and Properties are left out when
    // empty, whereas Actions and Start are written even with nothing inside.
    static std::string episodeText(const PackageSpec& package) {
        std::string text = "<Episode version=\"0\"><GameType>" + package.type + "</GameType>";
        if (!package.layout.empty()) text += "<Layout>" + package.layout + "</Layout>";
        text += "<Elements>" + package.name + "_elements.xml</Elements>";
        text += "<Reactions>" + package.name + "_reactions.xml</Reactions>";
        text += "<Save>" + package.name + "_save.xml</Save>";
        text += "<Actions>" + package.actions + "</Actions><Start>";
        for (const std::string& element : package.start) text += "<Element>" + element + "</Element>";
        text += "</Start>";
        if (!package.properties.empty()) text += "<Properties>" + package.properties + "</Properties>";
        return text + "</Episode>";
    }

    Game* game(const std::string& name) { return flow.getCurrentGame(name); }
    // Has to match the Save name written by episodeText(): package "p" gives "/user/p_save.xml".
    std::string savePath(const std::string& name) { return shell.userRoot + name + "_save.xml"; }
    // False covers both a package with no current game and an element that isn't opened yet.
    bool isOpen(const std::string& package, const std::string& element) {
        Game* g = game(package);
        return g != nullptr && g->openedMap.count(element) != 0;
    }

    MemoryFiles data;
    FakeFiles files;
    FakeHost host;
    MemoryGameSettings settings;
    RecordingStories stories;
    GameServices gameServices;
    Config config;
    FakeShell shell;
    FakeGoods goods;
    RecordsLog records;
    // Stays the last member: members are destroyed in reverse order, so the flow goes first, while
    // the services, goods and counters it points to still exist.
    GameFlow flow;
};

// Frames of the game screens: the flow's update with a frame time.
inline void frames(GameFlow& flow, int count) {
    for (int i = 0; i < count; ++i) {
        // Set anew on each pass, so that nothing update() may do to the variable carries into the
        // next frame. Ten frames pass 160 in all.
        double dt = 16;
        flow.update(dt);
    }
}

}  // namespace flowtest
