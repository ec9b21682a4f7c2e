/*
 * Carries an old configuration's values and the old progress files into the new configuration and
 * the games. convert drives it all and does nothing unless the old configuration is recognised;
 * options come first, then hints, episodes, found elements, mini-games and quests, and the new
 * configuration is saved last. Progress does not pass through the configuration: it is applied to
 * Game objects obtained from the flow, which are saved one by one. The flow, the goods and the
 * file loader all come from the context, and a step whose service is absent is passed over.
 */
#include "app/SaveConverterZA16xTo2x.h"

#include <utility>
#include <vector>

#include "foundation/Config.h"
#include "foundation/KeyValueText.h"
#include "foundation/SharedNames.h"
#include "foundation/StringUtils.h"
#include "game/GameFlow.h"

namespace {

constexpr char kMainType[] = "main";
constexpr char kConverterProperty[] = "converter";
constexpr char kUserDataProperty[] = "userData";

// Old option keys and the keys that hold them now.
const std::pair<const char*, const char*> kOptionKeys[] = {
    {"sound", "options_sound"},       {"voice", "options_voice"},         {"music", "options_music"},
    {"pin_code", "options_pin_code"}, {"kids_safe", "options_kids_safe"}, {"tap_points", "tap_points"},
};

// The found-element files of the quests.
const std::pair<const char*, const char*> kQuestFiles[] = {
    {"found_elements_save_q1.txt", "quest_1"},
    {"found_elements_save_q2.txt", "quest_2"},
    {"found_elements_save_q3.txt", "quest_3"},
};

// Hands the visitor each action by reference, so a visitor can set its completed flag in place.
// With onlyInitial set, conditions that are not Conditions::Initial are left out; empty condition
// slots are skipped in both modes.
template <class Visit>
void forEachAction(LogicEpisode& episode, bool onlyInitial, Visit visit) {
    for (auto& [id, condition] : episode.conditions) {
        if (!condition) continue;
        if (onlyInitial && dynamic_cast<Conditions::Initial*>(condition.get()) == nullptr) continue;
        for (ConditionAction& action : condition->actions) visit(action);
    }
}

}  // namespace

// Gives null without a flow, so callers test the result before using it.
Game* SaveConverterZA16xTo2x::game(const std::string& packageName) const {
    return context_.flow != nullptr ? context_.flow->getCurrentGame(packageName) : nullptr;
}

// Without a goods store, or when it does not know the commodity, the amount is dropped silently.
void SaveConverterZA16xTo2x::addFree(const std::string& commodity, uint32_t amount) {
    if (context_.goods == nullptr) return;
    if (FlowCommodity* good = context_.goods->find(commodity)) good->add(amount, false);
}

// Works in three passes whose order matters: teasers are flagged first, then every condition is
// fast-forwarded, and only then are the element actions that are still not completed carried out.
// It does not save; convert does that afterwards.
void SaveConverterZA16xTo2x::passStart(const std::string& packageName) {
    Game* g = game(packageName);
    if (g == nullptr || g->episode == nullptr) return;
    LogicEpisode& episode = *g->episode;
    forEachAction(episode, true, [](ConditionAction& action) {
        if (action.cmd == "show_teaser") action.completed = true;
    });
    for (auto& [id, condition] : episode.conditions) {
        if (condition) condition->fastForward();
    }
    // The completed test keeps an action that the earlier passes already finished from opening its
    // element again. An action without parameters is flagged but opens nothing.
    forEachAction(episode, true, [g](ConditionAction& action) {
        if (action.cmd != "open_element" || action.completed) return;
        action.completed = true;
        if (!action.params.empty()) g->openElement(action.params.front(), 0, false);
    });
}

// The check comes before any change, so a false result leaves both configurations and all games as
// they were.
bool SaveConverterZA16xTo2x::convert(Config& c, Config& o) {
    if (!isZA16xConfig(&o)) return false;

    // Only keys present in the old configuration are copied; for a missing one the new
    // configuration keeps the value it has.
    for (const auto& [oldKey, newKey] : kOptionKeys) {
        if (o.hasKey(oldKey)) c.setString(newKey, o.getString(oldKey));
    }
    // The values are read back from the new configuration, so an option the old one lacked is
    // applied with its present value there.
    if (context_.applySound) {
        context_.applySound(c.getBool("options_sound"), c.getBool("options_voice"),
                            c.getBool("options_music"));
    }

    // The old single hint count is split over two kinds by integer division, with at least one of
    // each: 5 gives 2 and 2, while 1 would give 0 and is raised to 1 and 1. Zero adds nothing.
    const int32_t hints = o.getInt("extra_hints");
    if (hints != 0) {
        int32_t each = hints / 2;
        if (each < 1) each = 1;
        addFree("hint1", static_cast<uint32_t>(each));
        addFree("hint2", static_cast<uint32_t>(each));
    }

    const int32_t maxEpisode = o.getInt("max_episode");
    const int32_t episodeIndex = o.getInt("episode");
    std::string current;
    if (context_.flow != nullptr) {
        GameFlow& flow = *context_.flow;
        const GamePackageList& packages = flow.getPackageList();
        // Counts main-type episodes from 1; packages of another type, or without an episode, are
        // skipped without using up a number. With max_episode 3 and episode 2, the first is
        // unlocked and completed, the second is unlocked and becomes current, and the third is
        // only unlocked. All three have their start passed.
        int32_t i = 1;
        for (const std::string& name : packages.getProgressGroup(packages.getFirstPackage(), true)) {
            if (i > maxEpisode) break;
            LogicEpisode* episode = packages.findEpisode(name);
            if (episode == nullptr || episode->gameType != kMainType) continue;
            flow.sendUnlockNotification(name, true);
            Game* g = flow.getCurrentGame(name);
            if (i == episodeIndex) {
                current = name;
            } else if (i < episodeIndex && g != nullptr) {
                completeEpisode(g);
            }
            ++i;
            passStart(name);
            if (g != nullptr && g->episode != nullptr) {
                // Covers every condition, not just the initial ones. The actions are flagged
                // without being run, and the save below then records this together with what
                // completeEpisode and passStart changed.
                forEachAction(*g->episode, false, [](ConditionAction& action) {
                    if (action.cmd == "show_layout" || action.cmd == "next_episode") action.completed = true;
                });
                g->save();
            }
        }
    }
    // current is still empty here if the loop ended before reaching the old episode number, for
    // instance when that number is above max_episode.
    loadFoundElements("found_elements_save.txt", current);

    if (o.getUInt("has_games") != 0) {
        convertMatchTrixSave();
        convertBejoinedSave();
    }
    if (o.getUInt("has_fan_pass") != 0) addFree("mana", 500);

    // A quest is unlocked only if its list was loaded and held at least one name. The second save
    // is needed because passStart changes the game after loadFoundElements has saved it.
    for (const auto& [file, quest] : kQuestFiles) {
        if (!loadFoundElements(file, quest)) continue;
        if (context_.flow != nullptr) context_.flow->sendUnlockNotification(quest, true);
        passStart(quest);
        if (Game* g = game(quest)) g->save();
    }
    c.save();
    return true;
}

bool SaveConverterZA16xTo2x::loadFoundElements(const std::string& fileName, const std::string& packageName) {
    Game* g = game(packageName);
    if (g == nullptr) return false;
    std::string text;
    if (!context_.loadUserFile || !context_.loadUserFile(fileName, text)) return false;
    std::vector<std::string> names;
    splitString(names, text, "\n\r", true);
    if (names.empty()) return false;
    for (const std::string& name : names) g->openElement(name, 0, false);
    // Every element found: a game whose save is not converted yet reports no progress, so the
    // elements themselves are counted.
    if (g->getOpenedElements().size() == g->getAvailableElements().size()) completeEpisode(g);
    g->save();
    return true;
}

// The completed flag makes a repeated call do nothing, so convert and loadFoundElements can both
// ask for the same game. Saving is left to the caller.
bool SaveConverterZA16xTo2x::completeEpisode(Game* g) {
    if (g == nullptr || g->completed) return false;
    g->setCompleted(true);
    if (g->episode == nullptr) return true;
    for (const auto& [name, element] : g->episode->elements.elements) g->openElement(name, 0, false);
    // Only the unlock actions of this condition are carried out here; its other commands keep
    // their state.
    auto finish = g->episode->conditions.find("check_finish");
    if (finish != g->episode->conditions.end() && finish->second) {
        for (ConditionAction& action : finish->second->actions) {
            if (action.cmd != "unlock") continue;
            action.completed = true;
            if (!action.params.empty() && context_.flow != nullptr)
                context_.flow->sendUnlockNotification(action.params.front(), true);
        }
    }
    return true;
}

bool SaveConverterZA16xTo2x::copyMiniGameSave(const std::string& fileName, SaveConverter& converter,
                                              const std::string& packageName) {
    Game* g = game(packageName);
    if (g == nullptr) return false;
    // A non-empty converter property marks the game as already taken over. It is written below
    // together with the state, so a later run does not overwrite progress made since.
    const std::string* taken = g->findProperty(kConverterProperty);
    if (taken != nullptr && !taken->empty()) return false;
    std::string text;
    if (!context_.loadUserFile || !context_.loadUserFile(fileName, text)) return false;
    std::string state;
    state.reserve(text.size());
    // A carriage return directly followed by a line feed is dropped together with it, so "a\r\nb"
    // becomes "ab"; either character on its own is kept.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        state += text[i];
    }
    if (context_.flow != nullptr) context_.flow->sendUnlockNotification(packageName, true);
    g->setProperty(kUserDataProperty, state);
    g->setProperty(kConverterProperty, converter.getVersion());
    g->save();
    return true;
}

void SaveConverterZA16xTo2x::convertBejoinedSave() {
    copyMiniGameSave("match_save.txt", *this, "bejoined");
}

void SaveConverterZA16xTo2x::convertMatchTrixSave() {
    // A false result also covers a state taken over earlier, so the renaming below is not applied
    // to it a second time.
    if (!copyMiniGameSave("tetrix_save.txt", *this, "matchtrix")) return;
    Game* g = game("matchtrix");
    const std::string* packed = g != nullptr ? g->findProperty(kUserDataProperty) : nullptr;
    if (packed == nullptr) return;
    KeyValueText state(*packed);
    const std::pair<const char*, const char*> renamed[] = {
        {"formatVersion", "version"}, {"curLevel", "level"}, {"scores", "score"}};
    // Each value is written under its new key as text; the old key is not removed here.
    for (const auto& [oldKey, newKey] : renamed) {
        if (state.has(oldKey)) state.at(newKey) = state.getString(oldKey, std::string());
    }
    std::string text;
    state.write(text);
    // Replaces the raw text that copyMiniGameSave stored and saved, hence the second save.
    g->setProperty(kUserDataProperty, text);
    g->save();
}
