/*
 * Holds the state of one running game: its records of the episode's elements, what has been
 * opened, and the reactions, hints and progress worked out from them. Views filtered by the adult
 * setting are caches that fill on first use, and clearCaches drops them together. init binds the
 * episode and must run before reactions can be found. react then looks one up in the index, opens
 * its results, posts events, saves and recomputes the flags. The converters apply an episode's
 * start elements to a game.
 */
#include "game/Game.h"

#include <tinyxml.h>

#include <algorithm>
#include <memory>

#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/Random.h"
#include "foundation/SharedNames.h"
#include "foundation/StringUtils.h"
#include "game/LogicCondition.h"
#include "kit/ofUtils.h"

namespace {

// The source names, each after its length: one key per multiset whatever bytes the names hold.
void sourceKey(const ReactionSource& sources, std::string& key) {
    // Clearing first lets a caller reuse one buffer. The length bytes keep different lists apart:
    // "ab", "c" becomes 2 ab 1 c and "a", "bc" becomes 1 a 2 bc, though both join to abc.
    key.clear();
    for (const std::string& name : sources.names) {
        if (name.size() < 0xFF) {
            key += static_cast<char>(name.size());
        } else {
            key += static_cast<char>(0xFF);
            const uint64_t size = name.size();
            key.append(reinterpret_cast<const char*>(&size), sizeof size);
        }
        key += name;
    }
}

const ReactionResult& emptyResult() {
    static const ReactionResult empty;
    return empty;
}

}  // namespace

// --- NewElementMng -----------------------------------------------------------------------------

uint32_t NewElementMng::getNewCount(const std::string& group) const {
    auto it = newCounts.find(group);
    return it == newCounts.end() ? 0 : it->second;
}

void NewElementMng::addNew(const std::string& group) {
    ++newCounts[group];
}

void NewElementMng::eraseNew(const std::string& group) {
    newCounts.erase(group);
}

void NewElementMng::clearNew() {
    newCounts.clear();
}

// --- Game: binding and availability --------------------------------------------------------------

Game::Game() : services(completeGameServices(gameServices())) {}

Game::~Game() {
    // allElements owns the records; the other maps and the reaction links hold the same pointers
    // and must not delete them.
    for (auto& [name, element] : allElements) delete element;
}

void Game::setServices(const GameServices& replacement) {
    services = completeGameServices(replacement);
}

// Gives the game its own record of each element, so opening and counting are not written into the
// episode. The episode is kept by pointer and must outlive its use here.
void Game::init(LogicEpisode* boundEpisode) {
    episode = boundEpisode;
    if (episode == nullptr) return;
    for (const auto& [name, info] : episode->elements.elements) {
        auto* element = new ElementInfo(info);
        auto [it, inserted] = allElements.emplace(name, element);
        // A record already present under the name wins and keeps its count and opened state; the
        // new one is freed.
        if (!inserted) delete element;
    }
    clearCaches();
}

// Every cache depends on the availability filter, so all go at once. The reaction index and links
// point into availableReactions_, and the links hold offsets into linkElements_, so these four
// must be emptied together under one flag.
void Game::clearCaches() {
    availableElements_.clear();
    availableElementsValid_ = false;
    openedAvailable_.clear();
    openedAvailableValid_ = false;
    availableGroups_.clear();
    availableGroupsValid_ = false;
    openedAvailableGroups_.clear();
    openedAvailableGroupsValid_ = false;
    openedByGroup_.clear();
    openedByGroupValid_ = false;
    availableReactions_.clear();
    reactionIndex_.clear();
    reactionLinks_.clear();
    linkElements_.clear();
    availableReactionsValid_ = false;
}

bool Game::isReady(const ElementInfo& element) const {
    // Opened alone is not enough: an element with a nonzero ghost time, or one hidden by the adult
    // filter, is not ready.
    return element.opened_ && isAvailable(element) && element.ghost_time == 0;
}

void Game::fillAvailableElements() {
    if (availableElementsValid_) return;
    for (const auto& [name, element] : allElements) {
        if (isAvailable(*element)) availableElements_.emplace_hint(availableElements_.end(), name, element);
    }
    availableElementsValid_ = true;
}

void Game::fillOpenedElements() {
    if (openedAvailableValid_) return;
    for (const auto& [name, element] : openedMap) {
        if (isAvailable(*element)) openedAvailable_.emplace_hint(openedAvailable_.end(), name, element);
    }
    openedAvailableValid_ = true;
}

void Game::fillAvailableGroups() {
    if (availableGroupsValid_) return;
    if (episode != nullptr) {
        const auto& groups = episode->elements.groups;
        // With adult content hidden, a group counts only if at least one of its elements is
        // available, so a group of adult elements alone disappears. Otherwise every group of the
        // episode is taken, even one without elements.
        if (hideAdult) {
            fillAvailableElements();
            for (const auto& [name, element] : availableElements_) {
                auto group = groups.find(element->group);
                if (group != groups.end()) availableGroups_.emplace(group->first, group->second);
            }
        } else {
            availableGroups_ = GroupMap(groups.begin(), groups.end());
        }
    }
    availableGroupsValid_ = true;
}

void Game::fillOpenedGroups() {
    if (openedAvailableGroupsValid_) return;
    fillAvailableGroups();
    for (const auto& [name, group] : openedGroups) {
        if (availableGroups_.count(name) != 0) {
            openedAvailableGroups_.emplace_hint(openedAvailableGroups_.end(), name, group);
        }
    }
    openedAvailableGroupsValid_ = true;
}

void Game::fillOpenedByGroup() {
    if (openedByGroupValid_) return;
    fillOpenedElements();
    for (const auto& [name, element] : openedAvailable_) openedByGroup_[element->group][name] = element;
    openedByGroupValid_ = true;
}

void Game::fillAvailableReactions() {
    if (availableReactionsValid_) return;
    availableReactionsValid_ = true;
    if (episode == nullptr) return;
    std::vector<ElementInfo*> members;
    std::string key;
    reactionIndex_.reserve(episode->reactions.size());
    // Collects the record as a side effect of the test, so after both loops members holds the
    // sources followed by the results.
    auto availableMember = [&](const std::string& name) {
        auto it = allElements.find(name);
        if (it == allElements.end() || !isAvailable(*it->second)) return false;
        members.push_back(it->second);
        return true;
    };
    for (const LogicReactionInfo& reaction : episode->reactions) {
        members.clear();
        bool available = true;
        for (const std::string& name : reaction.sources.names) {
            if (!(available = availableMember(name))) break;
        }
        if (!available) continue;
        for (const std::string& name : reaction.results.names) {
            if (!(available = availableMember(name))) break;
        }
        if (!available) continue;
        auto at = availableReactions_.emplace_hint(availableReactions_.end(), reaction);
        sourceKey(reaction.sources, key);
        reactionIndex_.emplace(key, &*at);
        ReactionLink link;
        link.reaction = &*at;
        // An offset, not a pointer, because linkElements_ may reallocate as it grows. If it
        // already holds 3 entries, a reaction with 2 sources and 1 result gets first 3: sources at
        // 3 and 4, the result at 5.
        link.first = static_cast<uint32_t>(linkElements_.size());
        link.sources = static_cast<uint16_t>(reaction.sources.names.size());
        link.results = static_cast<uint16_t>(reaction.results.names.size());
        reactionLinks_.push_back(link);
        linkElements_.insert(linkElements_.end(), members.begin(), members.end());
    }
}

Game::ElementInfo* Game::findElement(const std::string& name) {
    auto it = allElements.find(name);
    return it == allElements.end() ? nullptr : it->second;
}

const Game::ElementMap& Game::getAvailableElements() {
    fillAvailableElements();
    return availableElements_;
}

// The reference is to the live cache: opening an element can grow it and clearCaches empties it,
// so a caller that posts events while walking it needs a copy, as unlock makes.
const Game::ElementMap& Game::getOpenedElements() {
    fillOpenedElements();
    return openedAvailable_;
}

const Game::GroupMap& Game::getAvailableGroups() {
    fillAvailableGroups();
    return availableGroups_;
}

const Game::GroupMap& Game::getOpenedGroups() {
    fillOpenedGroups();
    return openedAvailableGroups_;
}

const Game::ElementsByGroup& Game::getOpenedElementsByGroup() {
    fillOpenedByGroup();
    return openedByGroup_;
}

const Game::ReactionSet& Game::getAvailableReactions() {
    fillAvailableReactions();
    return availableReactions_;
}

void Game::getGroupElements(const std::string& group, bool onlyCounted, std::vector<ElementInfo*>& out) {
    out.clear();
    if (!openedByGroupValid_ || openedByGroup_.count(group) == 0) return;
    fillAvailableElements();
    for (const auto& [name, element] : availableElements_) {
        if (element->group != group) continue;
        if (onlyCounted && element->count == 0) continue;
        out.push_back(element);
    }
    NameOrder* order = services.order;
    std::stable_sort(out.begin(), out.end(), [order](const ElementInfo* a, const ElementInfo* b) {
        return order->less(a->name, b->name);
    });
}

void Game::setHideAdult(bool hide) {
    if (hide == hideAdult) return;
    hideAdult = hide;
    clearCaches();
}

// --- Game: opening and reacting ------------------------------------------------------------------


void Game::openElement(const std::string& name, int64_t ghostTime, bool countRepeat) {
    // The first opening sets count to at least 1, and a later call adds 1 if countRepeat is set,
    // so two reactions yielding the same new element leave it at 2. A name the game does not know
    // does nothing.
    ElementInfo* element = findElement(name);
    if (element == nullptr) return;
    // The opened caches are brought up to date before they grow, so that a cache emptied by a
    // change of the adult filter never stays partial.
    fillOpenedElements();
    fillOpenedGroups();
    fillOpenedByGroup();

    const bool available = isAvailable(*element);
    if (!element->opened_) {
        element->count = std::max<uint32_t>(element->count, 1);
        element->ghost_time = ghostTime;
        element->opened_ = true;
        // openedMap takes every opened element, available or not, so that the caches can be
        // rebuilt from it after the adult filter changes. Only available ones enter the cache and
        // are announced.
        openedMap.emplace(name, element);
        if (available) {
            openedAvailable_.emplace(name, element);
            newElements.insert(name);
            post(event_names::kEventElementOpened, element);
        }
    } else if (countRepeat) {
        ++element->count;
    }

    if (episode != nullptr) {
        auto& groups = episode->elements.groups;
        auto group = groups.find(element->group);
        if (group != groups.end()) {
            openedGroups.emplace(group->first, group->second);
            if (availableGroups_.count(group->first) != 0) {
                const bool added = openedAvailableGroups_.emplace(group->first, group->second).second;
                if (available) openedByGroup_[group->first][name] = element;
                if (added) post(event_names::kEGroupOpened, &group->second);
            }
        }
    }
    if (element->AsLast) rememberedElement = name;
}

// The pointer leads into availableReactions_ and is valid only until the caches are cleared.
const LogicReactionInfo* Game::findAvailable(const ReactionSource& sources) {
    fillAvailableReactions();
    std::string key;
    sourceKey(sources, key);
    auto it = reactionIndex_.find(key);
    return it == reactionIndex_.end() ? nullptr : it->second;
}

const ReactionResult& Game::findReaction(const ReactionSource& sources) {
    const LogicReactionInfo* reaction = findAvailable(sources);
    return reaction == nullptr ? emptyResult() : reaction->results;
}

void Game::react(const ReactionSource& sources) {
    const LogicReactionInfo* found = findAvailable(sources);
    if (found == nullptr || found->results.names.empty()) return;
    // A copy: listeners of the events below may empty the caches.
    const LogicReactionInfo reaction(*found);
    addLastReaction(reaction);

    ReactionInfo counted(reaction);
    auto existing = allReactions.find(counted.sources);
    // Set entries cannot be changed in place, so the count is carried over, the old entry erased
    // and a new one inserted. A third use of the same sources finds 2 and stores 3.
    if (existing != allReactions.end()) {
        counted.count = existing->count;
        allReactions.erase(existing);
    }
    ++counted.count;
    allReactions.insert(counted);

    // Emptied first, so that newElements then holds what this reaction opened for the first time.
    newElements.clear();
    for (const std::string& name : reaction.results.names) openElement(name, 0, true);
    post(event_names::kEventElementReaction, &counted);
    save();
    updateFinalFlags();
}

void Game::addLastReaction(const LogicReactionInfo& reaction) {
    // An immediate repeat of the same sources adds nothing and keeps the earlier time: A+B, A+B,
    // C+D, A+B adds three entries.
    if (!lastReactions.empty() && lastReactions.back().sources.names == reaction.sources.names) return;
    LogicReactionInfo stamped(reaction);
    stamped.setTime(services.host->now());
    lastReactions.push_back(stamped);
    while (lastReactions.size() > kLastReactionsLimit) lastReactions.pop_front();
}

// Recomputes both flags of the opened elements. One stays Final until an available reaction uses
// it as a source, and gets HasPair when all sources of such a reaction are opened. With A and B
// opened and C not, a lone reaction A+C leaves A neither Final nor paired, and B Final; a further
// A+B gives both a pair.
void Game::updateFinalFlags() {
    for (auto& [name, element] : openedMap) {
        element->Final = true;
        element->HasPair = false;
    }
    fillAvailableReactions();
    for (const ReactionLink& link : reactionLinks_) {
        ElementInfo* const* sources = linkElements_.data() + link.first;
        bool allOpened = true;
        for (uint16_t i = 0; i < link.sources; ++i) {
            if (sources[i]->opened_) {
                sources[i]->Final = false;
            } else {
                allOpened = false;
            }
        }
        if (!allOpened) continue;
        for (uint16_t i = 0; i < link.sources; ++i) sources[i]->HasPair = true;
    }
}

bool Game::isElementReady(const std::string& name) {
    const ElementInfo* element = findElement(name);
    return element != nullptr && isReady(*element);
}

void Game::makeElementReady(const std::string& name) {
    ElementInfo* element = findElement(name);
    if (element == nullptr || !element->opened_) return;
    element->ghost_time = 0;
    save();
}

void Game::markInitial(const std::string& name) {
    if (ElementInfo* element = findElement(name)) element->initial = 1;
}

void Game::update(double& /*frameTime*/) {
    if (ghostQueue.empty() || !services.host->isPaidEdition()) return;
    std::multimap<int64_t, std::string> ripe;
    // The queue is swapped out first, so entries a listener adds go to a fresh queue and do not
    // disturb the loop. The stored times are not compared: every queued element the game knows is
    // released in this one update.
    ripe.swap(ghostQueue);
    for (const auto& [time, name] : ripe) {
        ElementInfo* element = findElement(name);
        if (element == nullptr) continue;
        element->ghost_time = 0;
        post(event_names::kEventElementOpened, element);
    }
    save();
}

// --- Game: hints and progress --------------------------------------------------------------------

LogicReactionInfo Game::chooseHint(bool needReady) {
    // A reaction is a candidate if it has a result not yet opened and was not already given as a
    // hint; with needReady, all its sources must be ready too.
    fillAvailableReactions();
    std::vector<const LogicReactionInfo*> candidates;
    for (const ReactionLink& link : reactionLinks_) {
        ElementInfo* const* members = linkElements_.data() + link.first;
        bool usable = true;
        if (needReady) {
            for (uint16_t i = 0; i < link.sources && usable; ++i) usable = isReady(*members[i]);
        }
        if (!usable) continue;
        bool helps = false;
        for (uint16_t i = link.sources; i < link.sources + link.results && !helps; ++i) {
            helps = !members[i]->opened_;
        }
        if (!helps || givenHints.count(*link.reaction) != 0) continue;
        candidates.push_back(link.reaction);
    }
    // When no candidate is left but hints were given, the given ones are forgotten and the choice
    // starts over. The retry happens at most once, because it finds givenHints empty and returns
    // an empty reaction if nothing helps.
    if (candidates.empty()) {
        if (givenHints.empty()) return LogicReactionInfo();
        givenHints.clear();
        return chooseHintReaction();
    }
    const LogicReactionInfo& chosen = *candidates[static_cast<size_t>(zentriRand()) % candidates.size()];
    givenHints.insert(chosen);
    return chosen;
}

LogicReactionInfo Game::chooseHintReaction() {
    return chooseHint(true);
}

LogicReactionInfo Game::chooseAnyHintReaction() {
    return chooseHint(false);
}

std::pair<uint32_t, uint32_t> Game::getProgress(bool includeStart, bool includeReset) {
    if (completed) return {1, 1};
    if (getSaveVersion() != 2) return {0, 1};
    uint32_t opened = 0;
    uint32_t total = 0;
    uint32_t questTotal = 0;
    uint32_t questOpened = 0;
    for (const auto& [name, element] : getAvailableElements()) {
        // Start elements are left out unless either flag is set. With 40 available elements, 4 of
        // them initial and 9 of the others ready, the result is 9 of 36.
        if (element->initial == 1 && !includeStart && !includeReset) continue;
        ++total;
        if (element->Quest) ++questTotal;
        if (isReady(*element)) {
            ++opened;
            if (element->Quest) ++questOpened;
        }
    }
    // specTotal replaces the counted total, so 50 turns 9 of 36 into 9 of 50.
    if (episode != nullptr && episode->specTotal > 0) total = static_cast<uint32_t>(episode->specTotal);
    // Quest elements override the rest: when there are any and all are ready, the game counts as 1
    // of 1 even if ordinary elements remain.
    if (questTotal > 0 && questTotal == questOpened) return {1, 1};
    return {opened, total};
}

// --- Game: state of the game ---------------------------------------------------------------------

void Game::unlock() {
    if (unlocked) return;
    unlocked = true;
    // A copy, because a listener may open elements or clear the cache while the loop runs.
    const ElementMap opened = getOpenedElements();
    for (const auto& [name, element] : opened) post(event_names::kEventElementOpened, element);
    if (!hasProperty("new")) setProperty("new", "1");
    post(event_names::kEGameUnlocked, nullptr);
    save();
}

bool Game::isUnlocked() const {
    return canOpened || (episode != nullptr && episode->canOpen);
}

void Game::setCompleted(bool flag) {
    if (flag) {
        // Posted while completed still has its old value; the achievement check below goes out
        // after the change, when getProgress already gives 1 of 1.
        post(event_names::kEventGameComplete, this);
        const std::string type = getName();
        std::string kind;
        if (type == game_types::kMain)
            kind = "episode";
        else if (type == game_types::kPuzzle)
            kind = "puzzle";
        else if (type == game_types::kQuest)
            kind = "quest";
        const std::string* id = episode != nullptr ? episode->findProperty("openGraphId") : nullptr;
        if (!kind.empty() && id != nullptr && !id->empty())
            services.stories->postOpenGraphComplete(kind, *id);
    }
    completed = flag;
    if (flag) post(event_names::kEventCheckAchievement, nullptr);
    save();
}

std::string Game::getName() {
    return episode != nullptr ? episode->gameType : std::string();
}

bool Game::isMainGame() {
    return getName() == game_types::kMain;
}

bool Game::isMain() {
    return episode != nullptr && getName() == game_types::kMain;
}

bool Game::hasRoomForReaction(const ReactionSource&, const ReactionResult&, int) {
    return true;
}

bool Game::hasEnoughSources(const ReactionSource&) {
    return true;
}

// The first action not yet completed of the condition that findReadyCondition picks, or null. It
// is part of the episode's own condition, so the caller must not delete it.
Command* Game::getPendingAction() {
    if (episode == nullptr) return nullptr;
    LogicCondition* condition = findReadyCondition(episode->conditions);
    if (condition == nullptr) return nullptr;
    for (ConditionAction& action : condition->actions) {
        if (!action.completed) return &action;
    }
    return nullptr;
}

int Game::getUserDataScore(Game* game) {
    if (game == nullptr) return 0;
    const std::string* packed = game->findProperty("userData");
    if (packed == nullptr) return 0;
    // The packed key/value text: entries "key = value" separated by ";", the last one of a key
    // counting.
    int score = 0;
    // For example, "score = 12; coins = 3; score=15" gives 15. A piece without an equals sign is
    // skipped, and a value that is not a number reads as 0, as atoi returns.
    forEachSplitPiece(*packed, ";", [&score](const std::string& piece) {
        const size_t equals = piece.find('=');
        if (equals == std::string::npos) return;
        if (trimString(piece.substr(0, equals)) != "score") return;
        score = std::atoi(piece.c_str() + equals + 1);
    });
    return score;
}

// --- converters and registration -----------------------------------------------------------------

void EpisodeConverter::convert(Game* game) {
    if (game == nullptr || game->episode == nullptr) return;
    addStartElements(game);
    game->episodeVersion = game->episode->version;
}

void EpisodeConverter::addStartElements(Game* game) {
    if (game == nullptr || game->episode == nullptr) return;
    for (const std::string& name : game->episode->startNames) {
        Game::ElementInfo* element = game->findElement(name);
        // An element already marked initial is passed over, so a second run does not touch it. One
        // obtained in play has a count above 0: it is marked but not opened again, which would
        // raise its count.
        if (element == nullptr || element->initial == 1) continue;
        game->markInitial(name);
        if (element->count == 0) game->openElement(name, 0, true);
    }
}

EpisodeConverter* EpisodeConverter::create(const std::string& packageName, int version) {
    ObjectFactory* factory = ObjectFactory::instance();
    // Goes from the most specific key to the general one: package demo at version 3 tries
    // episode_converter_demo_3, then episode_converter_demo, then falls back to a base converter
    // allocated here for the caller.
    if (auto* converter = factory->create<EpisodeConverter>(
            stringFormat("episode_converter_%s_%d", packageName.c_str(), version))) {
        return converter;
    }
    if (auto* converter =
            factory->create<EpisodeConverter>(stringFormat("episode_converter_%s", packageName.c_str()))) {
        return converter;
    }
    return new EpisodeConverter();
}

void registerGameClasses() {
    ObjectFactory::instance()->registerClass<Game>("Game");
    ObjectFactory::instance()->registerClass<Game>("main");
}

void makeElementInfoTable(const std::map<std::string, LogicElementInfo>& elements,
                          std::map<std::string, Game::ElementInfo>& table) {
    table.clear();
    for (const auto& [name, info] : elements) table.emplace(name, Game::ElementInfo(info));
}

void indexElementInfoTable(std::map<std::string, Game::ElementInfo>& table,
                           std::map<std::string, Game::ElementInfo*>& index) {
    index.clear();
    // The index borrows addresses of map entries. They stay valid while the table grows, but after
    // the table is cleared, as makeElementInfoTable does, the index must be rebuilt.
    for (auto& [name, info] : table) index.emplace(name, &info);
}
