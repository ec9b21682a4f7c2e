/*
 * Reads the package list, an XML file, into episodes and works out how they follow one another.
 * load() empties the list, loads an episode for each entry it accepts and records the links in
 * both directions in nextOf_ and previousOf_. buildChains() then turns the links into chains, and
 * countChains() writes each chain's totals into its episodes, so they run in that order once the
 * last entry is in. The lookup methods work from these maps and do not read the files again.
 */
#include "game/GamePackageList.h"

#include <tinyxml.h>

#include "foundation/ExpressionContext.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "kit/ofUtils.h"
#include "platform/Device.h"

namespace {

// "$device.<query>" answered by the device; every other symbol is empty.
class DeviceOnlyResolver : public SymbolResolver {
  public:
    // The prefix is cut off before the query, so "$device.abc" asks the device for "abc". Without
    // a device these symbols are empty too.
    std::string resolve(const std::string& symbol) override {
        static const std::string kDevice = "$device.";
        if (gDevice != nullptr && symbol.compare(0, kDevice.size(), kDevice) == 0) {
            return gDevice->query(symbol.substr(kDevice.size()));
        }
        return std::string();
    }
};

}  // namespace

GamePackageList::GamePackageList(FileTextReader reader, SymbolResolver* resolver)
    : reader_(reader ? std::move(reader) : gamexml::defaultReader()), resolver_(resolver) {}

GamePackageList::~GamePackageList() {
    clear();
}

void GamePackageList::clear() {
    episodes_.clear();
    nextOf_.clear();
    previousOf_.clear();
    chains_.clear();
    firstPackage_.clear();
}

bool GamePackageList::evaluate(const std::string& expression) const {
    DeviceOnlyResolver fallback;
    return evaluateConditionSafe(expression, resolver_ != nullptr ? resolver_ : &fallback);
}

void GamePackageList::load(const std::string& listPath) {
    clear();
    path_ = listPath;

    TiXmlDocument document;
    if (!loadXmlDocument(&document, listPath, reader_)) return;
    const TiXmlElement* game = document.FirstChildElement("Game");
    if (game == nullptr) return;

    int index = 0;
    for (const TiXmlElement* package = game->FirstChildElement("Package"); package != nullptr;
         package = package->NextSiblingElement("Package"), ++index) {
        const std::string name = getXmlString(package, "name");
        const std::string file = getXmlString(package, "file");
        const std::string next = getXmlString(package, "next");
        const std::string reset = getXmlString(package, "reset");
        const std::string inherit = getXmlString(package, "inherit_progress");

        bool unlocked = gamexml::intAttribute(package, "unlocked", 0) == 1;
        const std::string unlockedIf = getXmlString(package, "unlocked_if");
        // The condition can only add to the "unlocked" attribute: an entry with unlocked="1" stays
        // unlocked when unlocked_if is false.
        if (!unlockedIf.empty() && evaluate(unlockedIf)) unlocked = true;
        const bool canOpen = gamexml::intAttribute(package, "canopened", 1) == 1;
        const std::string createIf = getXmlString(package, "create_if");
        if (!createIf.empty() && !evaluate(createIf)) continue;

        // index counts the dropped entries too, so only the first Package element can set this.
        // When its create_if drops it, firstPackage_ stays empty.
        if (index == 0) firstPackage_ = name;
        if (name.empty() || file.empty()) continue;
        if (episodes_.count(name) != 0) {
            ofLog(OF_LOG_WARNING, "package list %s: package \"%s\" is listed again; the first entry stays",
                  listPath.c_str(), name.c_str());
            continue;
        }

        auto episode = std::make_unique<LogicEpisode>(name, reader_);
        episode->load(normalizePath(listPath, file));
        episode->unlockedAtStart = unlocked;
        episode->canOpen = canOpen;
        episode->resetToNext = reset == "next";
        episode->inheritProgress = inherit;
        episodes_.emplace(name, std::move(episode));
        nextOf_.emplace(name, next);
        // emplace keeps the first value, so when two packages name the same next, the earlier
        // entry is its previous. An entry without a next is filed under the empty name, which no
        // episode has.
        previousOf_.emplace(next, name);
    }

    buildChains();
    countChains();
}

// A chain starts at each episode that no other names as its next, and follows nextOf_ until the
// name is not a listed package. With A to B, B to C and C without a next, the chain is A, B, C.
// Packages that only form a ring have no head and so get no chain. Two heads that lead to the same
// package give two chains with a shared tail.
void GamePackageList::buildChains() {
    for (const auto& [name, episode] : episodes_) {
        if (previousOf_.count(name) != 0) continue;
        Chain chain;
        std::set<std::string> seen;
        std::string cur = name;
        for (auto next = nextOf_.find(cur); next != nextOf_.end(); next = nextOf_.find(cur)) {
            // With X to A, A to B and B to A, the second visit to A ends the walk, leaving X, A,
            // B. Without this check the loop would not end.
            if (!seen.insert(cur).second) {
                ofLog(OF_LOG_WARNING,
                      "package list %s: the chain from \"%s\" comes back to \"%s\"; it ends there",
                      path_.c_str(), name.c_str(), cur.c_str());
                break;
            }
            chain.push_back(cur);
            cur = next->second;
        }
        chains_.push_back(std::move(chain));
    }
}

// The sets count a name once however many episodes have it: episodes with {a, b} and {b, c} both
// get 3. The first pass must finish before the second, since each episode receives the total of
// the whole chain. findEpisode() cannot be null here, because load() fills nextOf_ and episodes_
// with the same names.
void GamePackageList::countChains() {
    for (const Chain& chain : chains_) {
        std::set<std::string> elementNames;
        std::set<std::string> groupNames;
        for (const std::string& name : chain) {
            const LogicEpisode* episode = findEpisode(name);
            for (const auto& [element, info] : episode->elements.elements) elementNames.insert(element);
            for (const auto& [group, info] : episode->elements.groups) groupNames.insert(group);
        }
        for (const std::string& name : chain) {
            LogicEpisode* episode = findEpisode(name);
            episode->chainElementCount = static_cast<uint32_t>(elementNames.size());
            episode->chainGroupCount = static_cast<uint32_t>(groupNames.size());
        }
    }
}

std::set<std::string> GamePackageList::getPackageNames() const {
    std::set<std::string> names;
    for (const auto& [name, episode] : episodes_) names.insert(name);
    return names;
}

LogicEpisode* GamePackageList::findEpisode(const std::string& packageName) const {
    auto found = episodes_.find(packageName);
    return found == episodes_.end() ? nullptr : found->second.get();
}

std::string GamePackageList::getNext(const std::string& packageName) const {
    auto found = nextOf_.find(packageName);
    return found == nextOf_.end() ? std::string() : found->second;
}

std::string GamePackageList::getPrevious(const std::string& packageName) const {
    auto found = previousOf_.find(packageName);
    return found == previousOf_.end() ? std::string() : found->second;
}

// For the chain A, B, C and the name B the result is A, B, or A, B, C when whole is set. A name in
// several chains is answered from the first one, in the order of the chains' heads by name.
GamePackageList::Chain GamePackageList::getProgressGroup(const std::string& packageName, bool whole) const {
    for (const Chain& chain : chains_) {
        Chain head;
        for (const std::string& name : chain) {
            head.push_back(name);
            if (name == packageName) return whole ? chain : head;
        }
    }
    return Chain();
}
