/*
 * Lets a Game run on an episode built in code, with saves, clock, settings and stories kept in
 * plain members that a test can read and change. GameTest::SetUp() fills the episode and the
 * service pointers, and makeGame() then binds a new Game to them. Games made within one test share
 * the same files, so one can save and another can load the result. EventLog listens beside them
 * and turns events into texts, which take() hands over step by step.
 */
#pragma once

// Doubles of the services a game uses, an event recorder and a small episode builder.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "game/Game.h"
#include "game/GameServices.h"
#include "game/LogicEpisode.h"

namespace gametest {

// Save files in memory.
class FakeFiles : public SaveFileStore {
  public:
    bool loadFile(const std::string& path, std::string& text) override {
        // The attempt is counted and the text cleared before the lookup, so a failed load still
        // raises loads and leaves the caller with an empty text. A path listed in unreadable fails
        // here although fileExists() reports it as present.
        ++loads;
        text.clear();
        auto it = files.find(path);
        if (it == files.end() || unreadable.count(path) != 0) return false;
        text = it->second;
        return true;
    }
    bool saveFile(const std::string& path, const std::string& text) override {
        // A refused save leaves the earlier text in place and is not counted, so saves is the
        // number of successful writes.
        if (failSaves) return false;
        ++saves;
        files[path] = text;
        return true;
    }
    bool fileExists(const std::string& path) override { return files.count(path) != 0; }
    // Moves the text: "/saves/nature.xml" becomes "/saves/nature.xml.damaged" and the old path no
    // longer exists. With nothing to move the result is an empty string. A second call for the
    // same path overwrites the first copy, though asides then lists the name twice.
    std::string setAside(const std::string& path) override {
        auto it = files.find(path);
        if (it == files.end()) return {};
        const std::string target = path + ".damaged";
        files[target] = it->second;
        files.erase(path);
        asides.push_back(target);
        return target;
    }

    std::map<std::string, std::string> files;
    std::set<std::string> unreadable;
    std::vector<std::string> asides;
    bool failSaves = false;
    int saves = 0;
    int loads = 0;
};

class FakeHost : public GameHost {
  public:
    int64_t now() override { return clock; }
    std::string version() override { return "2.1.0"; }
    bool isPaidEdition() override { return paid; }

    // Time stands still until a test changes this value, so results that depend on time can be
    // repeated exactly.
    int64_t clock = 1700000000;
    bool paid = true;
};

class RecordingStories : public GameStories {
  public:
    void postOpenGraphComplete(const std::string& kind, const std::string& id) override {
        stories.push_back(kind + ":" + id);
    }
    std::vector<std::string> stories;
};

class MapLookup : public GameLookup {
  public:
    Game* findGame(const std::string& name) override {
        auto it = games.find(name);
        return it == games.end() ? nullptr : it->second;
    }
    // Holds borrowed pointers and starts empty. makeGame() does not enter its games here, so a
    // test that needs one found by name adds it.
    std::map<std::string, Game*> games;
};

// Records the game's events as "event:detail" texts.
class EventLog : public EventListener {
  public:
    EventLog() {
        for (const char* name : {event_names::kEventElementOpened, event_names::kEGroupOpened,
                                 event_names::kEventElementReaction, event_names::kEGameUnlocked,
                                 event_names::kEventGameComplete, event_names::kEventCheckAchievement,
                                 event_names::kEventGameReset}) {
            EventDispatcher::instance()->addListener(name, this);
        }
    }
    ~EventLog() override { EventDispatcher::instance()->removeListenerFromAll(this); }

    // The type behind userData is chosen by the event's name, so these casts must agree with what
    // the game sends. Of the seven events listened to, three get a detail and the other four are
    // logged by name only. The text is built during delivery and does not change if the element or
    // reaction does later.
    bool onEvent(Event* event) override {
        std::string entry(event->name);
        if (event->name == event_names::kEventElementOpened) {
            entry += ":" + static_cast<Game::ElementInfo*>(event->userData)->name;
        } else if (event->name == event_names::kEGroupOpened) {
            entry += ":" + static_cast<GroupInfo*>(event->userData)->name;
        } else if (event->name == event_names::kEventElementReaction) {
            auto* reaction = static_cast<Game::ReactionInfo*>(event->userData);
            entry += ":" + reaction->toString() + " x" + std::to_string(reaction->count);
        }
        entries.push_back(entry);
        return false;
    }

    // Swapping empties the log, so each call returns just the events since the previous one.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(entries);
        return out;
    }

    std::vector<std::string> entries;
};

// "a+b" or "a+b+c" into names.
template <class Names>
Names namesOf(const std::string& text) {
    Names names;
    size_t start = 0;
    // For "fire+water" the first pass ends at 4 and stores "fire"; the second starts at 5, finds
    // no further plus, ends at 10 and stores "water"; start is then 11 and the loop stops. Empty
    // parts are skipped, so an empty text gives no names. Whether a repeat such as "water+water"
    // is kept depends on the container.
    while (start <= text.size()) {
        size_t end = text.find('+', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) names.insert(text.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

inline ReactionSource sources(const std::string& text) {
    return namesOf<ReactionSource>(text);
}

// Builds episodes in memory.
class EpisodeBuilder {
  public:
    explicit EpisodeBuilder(LogicEpisode& episode) : episode_(episode) {}

    EpisodeBuilder& element(const std::string& name, const std::string& group, bool adult = false,
                            bool quest = false, bool asLast = false) {
        LogicElementInfo info;
        info.name = name;
        info.group = group;
        info.Adult = adult;
        info.Quest = quest;
        info.AsLast = asLast;
        // Adding a name again replaces its earlier entry. The group is created on first use, and
        // its adultOnly mark is not derived from the elements here, as it is when a table is read
        // from a file.
        episode_.elements.elements[name] = info;
        if (!group.empty()) {
            GroupInfo& groupInfo = episode_.elements.groups[group];
            groupInfo.name = group;
        }
        return *this;
    }
    // An element whose group is missing from the group table.
    EpisodeBuilder& strayElement(const std::string& name, const std::string& group) {
        LogicElementInfo info;
        info.name = name;
        info.group = group;
        episode_.elements.elements[name] = info;
        return *this;
    }
    EpisodeBuilder& reaction(const std::string& from, const std::string& to) {
        // reactions is a set, so a second reaction with the same sources is ignored and the first
        // one stays.
        episode_.reactions.insert(LogicReactionInfo(sources(from), namesOf<ReactionResult>(to)));
        return *this;
    }
    EpisodeBuilder& start(const std::string& name) {
        episode_.startNames.insert(name);
        return *this;
    }
    EpisodeBuilder& resetElement(const std::string& name) {
        episode_.resetNames.insert(name);
        return *this;
    }

  private:
    LogicEpisode& episode_;
};

// The small episode most tests use:
//   groups nature (fire, water, earth, air, steam, mud, lava), life (life, fish), night (vine, adult)
//   start: fire, water, earth, air; reset: life
inline void buildNature(LogicEpisode& episode) {
    // Sea can be reached by two reactions, and wine needs steam to be made first. No reaction
    // yields life, which is named only in the reset list, so fish depends on life having been
    // opened in another way.
    EpisodeBuilder(episode)
        .element("air", "nature")
        .element("earth", "nature")
        .element("fire", "nature")
        .element("water", "nature")
        .element("steam", "nature")
        .element("mud", "nature")
        .element("lava", "nature")
        .element("sea", "nature")
        .element("life", "life")
        .element("fish", "life")
        .element("wine", "night", true)
        .element("stone", "mineral", false, false, true)
        .start("air")
        .start("earth")
        .start("fire")
        .start("water")
        .resetElement("life")
        .reaction("fire+water", "steam")
        .reaction("earth+water", "mud+sea")
        .reaction("earth+fire", "lava")
        .reaction("water+water", "sea")
        .reaction("life+sea", "fish")
        .reaction("earth+earth", "stone")
        .reaction("fire+steam", "wine");
}

// A game over its own episode with doubles for every service.
class GameTest : public ::testing::Test {
  protected:
    static constexpr const char* kSave = "/saves/nature.xml";

    void SetUp() override {
        // Only data and pointers are prepared here. No game exists until a test calls makeGame(),
        // so a test can still alter the episode, the clock or the save files beforehand.
        buildNature(episode);
        services.files = &files;
        services.host = &host;
        services.settings = &settings;
        services.stories = &stories;
    }

    // A new game bound to the episode, reset with mode 0.
    std::unique_ptr<Game> makeGame(int startMode = 0) {
        auto made = std::make_unique<Game>();
        made->setServices(services);
        made->setGameLookup(&lookup);
        made->init(&episode);
        made->saveFileName = kSave;
        // A negative mode skips the reset and leaves the game merely bound, for tests that go on
        // to load a save. The save path is already set at this point. The game only borrows the
        // episode and the services, so it must not outlive the test.
        if (startMode >= 0) made->reset(startMode);
        return made;
    }

    std::set<std::string> opened(Game& game) {
        // Copied into a sorted set so that it can be compared with a plain list of names, whatever
        // the order of opening.
        std::set<std::string> names;
        for (const auto& [name, element] : game.openedMap) names.insert(name);
        return names;
    }

    LogicEpisode episode{"nature"};
    FakeFiles files;
    FakeHost host;
    MemoryGameSettings settings;
    RecordingStories stories;
    MapLookup lookup;
    GameServices services;
};

}  // namespace gametest
