// Any bytes as a game's save file: the game either reads them or starts afresh with the file set
// aside; what it writes then reads back to the same document.
#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "game/Game.h"
#include "game/LogicCondition.h"
#include "game/LogicEpisode.h"

#include "support/MemorySaveFiles.h"

namespace {

using fuzzsupport::MemoryFiles;
using fuzzsupport::wellFormedUtf8;

class FixedHost : public GameHost {
  public:
    int64_t now() override { return 5000000000; }
    std::string version() override { return "2.1.0"; }
    bool isPaidEdition() override { return true; }
};

LogicEpisode& episode() {
    static LogicEpisode* made = [] {
        auto* e = new LogicEpisode("fuzz");
        const char* names[][2] = {{"air", "nature"},   {"earth", "nature"}, {"fire", "nature"},
                                  {"water", "nature"}, {"steam", "nature"}, {"mud", "nature"},
                                  {"life", "life"},    {"wine", "night"}};
        for (auto& [name, group] : names) {
            LogicElementInfo info;
            info.name = name;
            info.group = group;
            info.Adult = std::string(name) == "wine";
            info.AsLast = std::string(name) == "mud";
            e->elements.elements[name] = info;
            e->elements.groups[group].name = group;
        }
        for (const char* start : {"air", "earth", "fire", "water"}) e->startNames.insert(start);
        e->resetNames.insert("life");
        auto add = [e](const char* a, const char* b, const char* r) {
            ReactionResult result;
            result.insert(r);
            e->reactions.insert(LogicReactionInfo(ReactionSource(a, b), result));
        };
        add("fire", "water", "steam");
        add("earth", "water", "mud");
        add("fire", "steam", "wine");
        auto condition = std::make_unique<Conditions::Initial>();
        condition->id = "intro";
        for (const char* id : {"a", "b"}) {
            ConditionAction action(Command("set_status", {id}, ""));
            action.id = id;
            condition->actions.push_back(action);
        }
        e->conditions["intro"] = std::move(condition);
        e->version = 1;
        return e;
    }();
    return *made;
}

std::unique_ptr<Game> makeGame(MemoryFiles& files, FixedHost& host) {
    auto game = std::make_unique<Game>();
    GameServices services;
    services.files = &files;
    services.host = &host;
    game->setServices(services);
    game->init(&episode());
    game->saveFileName = "save.xml";
    return game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;
    (void)quiet;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    MemoryFiles files;
    FixedHost host;
    files.files["save.xml"] = bytes;

    auto game = makeGame(files, host);
    game->reset(0);
    if (files.asides > 1) __builtin_trap();
    if (files.asides == 1) {
        // Set aside: the game began afresh with its Start elements.
        if (game->openedMap.size() != episode().startNames.size()) __builtin_trap();
    }
    // Whatever was read, the game wrote a save document of its own.
    const std::string first = files.files["save.xml"];
    Game probe;
    if (!probe.load(first)) __builtin_trap();

    // Its own document reads back to the same document.
    game->setHideAdult(size % 2 == 1);
    game->react(ReactionSource("fire", "water"));
    game->setHideAdult(false);
    const std::string written = game->saveText();
    MemoryFiles again;
    again.files["save.xml"] = written;
    auto copy = makeGame(again, host);
    copy->saveVersion = game->saveVersion;
    copy->reset(0);
    if (again.asides != 0) __builtin_trap();
    game->updateFinalFlags();
    copy->updateFinalFlags();
    // The XML reader takes bytes that are not UTF-8 apart differently on a second reading; only
    // well-formed texts must come back unchanged.
    if (wellFormedUtf8(bytes) && copy->saveText() != game->saveText()) __builtin_trap();
    double frame = 16;
    copy->update(frame);
    copy->chooseHintReaction();
    copy->getProgress(true, false);
    return 0;
}
