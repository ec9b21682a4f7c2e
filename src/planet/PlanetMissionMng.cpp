/*
 * Counts the main game's reactions and turns them into missions, each asking for an element to be
 * opened and carrying a bonus pack. A reaction first completes missions whose element is now open,
 * which can free a slot, and then may add one new mission for a target picked by the search
 * engine. Completed missions stay in the list until they are removed. Bonus packs aren't saved:
 * they are derived again from the mission's id and reaction number on loading. The counters and
 * missions share one XML save.
 */
#include "planet/PlanetMissionMng.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <tinyxml.h>

#include "foundation/Config.h"
#include "foundation/JsonDocument.h"
#include "foundation/Utf8.h"
#include "foundation/XmlValues.h"
#include "kit/ofUtils.h"
#include "planet/MissionHost.h"

namespace {

// A decimal attribute as 32-bit unsigned; the fallback when it is absent, 0 when it is no number.
uint32_t unsignedAttribute(const TiXmlElement* element, const char* name, uint32_t fallback) {
    // Parsed as 64-bit so that the whole unsigned range survives, such as 4000000000, which would
    // not fit an int. errno is cleared first because strtoll sets it only on failure and an old
    // value would look like an overflow.
    const char* text = element != nullptr ? element->Attribute(name) : nullptr;
    if (text == nullptr) return fallback;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text || errno != 0) return 0;
    return static_cast<uint32_t>(value);
}

// Absent, empty, non-numeric and overflowing text give 0, which for a mission's last show time
// means that it hasn't been shown.
uint32_t unsignedText(const TiXmlElement* element) {
    const char* text = element != nullptr ? element->GetText() : nullptr;
    if (text == nullptr) return 0;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text || errno != 0) return 0;
    return static_cast<uint32_t>(value);
}

// Counters stop at the largest value rather than wrap.
void bump(int& counter) {
    if (counter < INT32_MAX) counter += 1;
}

MissionHost* gPluggedHost = nullptr;

}  // namespace

MissionHost& missionHost() {
    static NoMissionHost none;
    return gPluggedHost != nullptr ? *gPluggedHost : none;
}

void setMissionHost(MissionHost* host) {
    gPluggedHost = host;
}

// The number of full blocks k sets the reward: k = 3 gives 16 mana, while k = 5, as a multiple of
// five, gives 20 mana plus two hints and the "p_extra_bonus_" prefix. Below one block, k is 0 and
// the pack holds 10 mana. The name depends only on the id and number, so loading a mission yields
// the same name again.
PlanetBonus planetBonusFor(uint32_t reactionNumber, const std::string& id) {
    const uint32_t k = reactionNumber / PlanetMissionMng::kReactionsPerBlock;
    const bool extra = k > 0 && k % 5 == 0;
    PlanetBonus bonus;
    bonus.name = (extra ? "p_extra_bonus_" : "p_bonus_") + id + "_" + std::to_string(reactionNumber);
    // Written by the JSON writer, so any id gives a valid pack.
    JsonDocument document("{}");
    document.getOrAdd("name", JsonKind::String).setString(bonus.name);
    JsonNode items = document.getOrAdd("items", JsonKind::Array);
    JsonNode mana = items.getOrAdd("", JsonKind::Object);
    mana.getOrAdd("name", JsonKind::String).setString("mana");
    mana.getOrAdd("amount", JsonKind::Int).setInt(static_cast<int32_t>(std::min<uint32_t>(10 + 2 * k, INT32_MAX)));
    if (extra) {
        JsonNode hints = items.getOrAdd("", JsonKind::Object);
        hints.getOrAdd("name", JsonKind::String).setString("hint1");
        hints.getOrAdd("amount", JsonKind::Int).setInt(2);
    }
    bonus.json = document.toString();
    return bonus;
}

// The pack goes to missionHost(), so the host has to be plugged in before missions are created or
// loaded if it is to receive their packs.
std::string makePlanetBonusJson(uint32_t reactionNumber, const std::string& id) {
    PlanetBonus bonus = planetBonusFor(reactionNumber, id);
    missionHost().addBonusPack(bonus.json);
    return bonus.name;
}

// A number of 0 registers no pack, which lets loadText() create a mission first and fill it in
// afterwards. The info document is only pointed to and must outlive the mission.
PlanetMission::PlanetMission(const std::string& missionId, uint32_t number, const JsonDocument* info)
    : id(missionId), reactionNumber(number), missionInfo(info) {
    updateBonus();
}

PlanetMission::~PlanetMission() = default;

void PlanetMission::save(TiXmlElement* element) const {
    element->SetAttribute("id", id);
    element->SetAttribute("complete", complete ? 1 : 0);
    // Written as text because the number is unsigned; as an int, values above 2147483647 would
    // come out negative.
    element->SetAttribute("reaction_number", std::to_string(reactionNumber));
    appendXmlText(appendXmlElement(element, "LastShowTime"), std::to_string(lastShowTime));
}

void PlanetMission::load(const TiXmlElement* element) {
    complete = getXmlInt(element, "complete", 0) != 0;
    reactionNumber = unsignedAttribute(element, "reaction_number", 0);
    lastShowTime = unsignedText(element->FirstChildElement("LastShowTime"));
    // Must follow the reading of reactionNumber, from which the pack and its name are derived.
    updateBonus();
}

void PlanetMission::updateBonus() {
    if (reactionNumber > 0) bonusName = makePlanetBonusJson(reactionNumber, id);
}

PlanetMissionMng::PlanetMissionMng(MissionHost* host)
    : host_(host != nullptr ? *host : missionHost()), searchEngine_(host_) {
    std::string text;
    // Info that can't be read or has no root leaves missionInfo_ null, and missions are then
    // created with a null pointer.
    if (host_.loadSave(host_.resourcePath(kInfoFile), text)) {
        auto info = std::make_unique<JsonDocument>(text);
        if (info->root() != nullptr) missionInfo_ = std::move(info);
    }
    // Comes after missionInfo_ is set, because loaded missions take their pointer to it when they
    // are created.
    load();
}

PlanetMissionMng::~PlanetMissionMng() = default;

// The first reaction only counts. missionCreatedNumber_ goes up with reactions, not with missions,
// and stands still while the open missions are at their maximum. Completions are checked first so
// that a mission finished by this very reaction no longer fills a slot.
void PlanetMissionMng::onMainGameReaction() {
    bump(reactionCount_);
    if (reactionCount_ < 2) return;
    checkCompletions();
    if (countIncomplete() >= kMaxOpenMissions) return;
    bump(missionCreatedNumber_);
    if (canCreateMission()) createMissions();
}

void PlanetMissionMng::checkCompletions() {
    const std::set<std::string> opened = host_.openedElements();
    bool changed = false;
    for (auto& mission : missions_) {
        if (mission->complete || opened.count(mission->id) == 0) continue;
        mission->complete = true;
        changed = true;
    }
    if (changed) save();
}

// With an incomplete mission at hand, another one has to wait for a new block. Supposing blocks of
// 10 and missionCount_ 2, a created number of 25 gives 2 and is refused, while 30 gives 3 and
// passes. With none incomplete, that wait is skipped. A reset count stored for the current package
// stops new missions.
bool PlanetMissionMng::canCreateMission() const {
    Config* config = host_.config();
    if (config != nullptr && config->hasKey(host_.currentPackage() + "_reset_count")) return false;
    if (reactionCount_ < 2) return false;
    if (countIncomplete() > 0 && missionCreatedNumber_ / kReactionsPerBlock <= missionCount_) return false;
    return countIncomplete() < kMaxOpenMissions;
}

void PlanetMissionMng::createMissions() {
    // Counts completed missions too, unlike countIncomplete(), so a completed mission that hasn't
    // been removed still takes up room here.
    if (missions_.size() >= static_cast<size_t>(kMaxOpenMissions)) return;
    std::vector<std::string> excluded;
    for (const auto& mission : missions_) excluded.push_back(mission->id);
    // Not counted, since onMainGameReaction() has already raised the number. An empty target ends
    // in createMission() without a mission.
    createMission(searchEngine_.chooseTarget(excluded), false);
}

// The returned pointer stays valid while the list grows, because the list holds owning pointers,
// and dies with removeMission() or reset().
PlanetMission* PlanetMissionMng::createMission(const std::string& name, bool counted) {
    if (name.empty()) return nullptr;
    if (counted) bump(missionCreatedNumber_);
    missions_.push_back(std::make_unique<PlanetMission>(name, static_cast<uint32_t>(missionCreatedNumber_),
                                                        missionInfo_.get()));
    PlanetMission* mission = missions_.back().get();
    // Holds the block in which the newest mission was made, not how many missions there are;
    // canCreateMission() compares later blocks with it.
    missionCount_ = missionCreatedNumber_ / kReactionsPerBlock;
    save();
    return mission;
}

PlanetMission* PlanetMissionMng::getMission(const std::string& id) const {
    if (id.empty()) return nullptr;
    for (const auto& mission : missions_) {
        if (mission->id == id) return mission.get();
    }
    return nullptr;
}

// Destroys the mission, so pointers to it end here. Nothing is saved; an unknown id changes
// nothing.
void PlanetMissionMng::removeMission(const std::string& id) {
    if (id.empty()) return;
    // The id may be the removed mission's own: compare before anything is destroyed.
    auto found = std::find_if(missions_.begin(), missions_.end(), [&id](const auto& m) { return m->id == id; });
    if (found != missions_.end()) missions_.erase(found);
}

// Active here means completed and not yet removed; with several, the one earliest in the list is
// returned.
PlanetMission* PlanetMissionMng::getActiveMission() const {
    for (const auto& mission : missions_) {
        if (mission->complete) return mission.get();
    }
    return nullptr;
}

int PlanetMissionMng::countNewMissions() const {
    return static_cast<int>(std::count_if(missions_.begin(), missions_.end(), [](const auto& m) {
        return !m->complete && m->lastShowTime == 0;
    }));
}

int PlanetMissionMng::countIncomplete() const {
    return static_cast<int>(
        std::count_if(missions_.begin(), missions_.end(), [](const auto& m) { return !m->complete; }));
}

// Clears memory only: the file keeps the old state until save() runs. The info document stays
// loaded for later missions.
void PlanetMissionMng::reset() {
    missionCreatedNumber_ = 0;
    missionCount_ = 0;
    reactionCount_ = 0;
    enabled_ = false;
    searchEngine_.reset();
    missions_.clear();
}

// The header and the missions inside it share the tag "Mission" and differ only in depth, which
// loadText() relies on.
std::string PlanetMissionMng::saveText() const {
    TiXmlDocument document;
    auto* root = new TiXmlElement("Planet");
    document.LinkEndChild(root);
    TiXmlElement* header = appendXmlElement(root, "Mission");
    header->SetAttribute("reactionCount", reactionCount_);
    header->SetAttribute("missionCreatedNumber", missionCreatedNumber_);
    header->SetAttribute("enabled", enabled_ ? 1 : 0);
    header->SetAttribute("missionCount", missionCount_);
    for (const auto& mission : missions_) mission->save(appendXmlElement(header, "Mission"));
    return printXmlDocument(document);
}

void PlanetMissionMng::save() {
    host_.writeSave(host_.userFilePath(kSaveFile), saveText());
}

void PlanetMissionMng::load() {
    std::string text;
    const std::string path = host_.userFilePath(kSaveFile);
    if (!host_.loadSave(path, text) || loadText(text)) return;
    // Kept aside rather than overwritten by the next save.
    const std::string aside = host_.setAsideSave(path);
    ofLog(OF_LOG_WARNING, "PlanetMissionMng: %s is damaged; %s, the missions start afresh", path.c_str(),
          aside.empty() ? "it could not be moved aside" : ("kept as " + aside).c_str());
}

// The checks that can fail come before the first assignment, so a false result leaves the counters
// and missions as they were. Missions already held aren't cleared: an entry with a known id
// updates that mission, and of two entries with the same non-empty id the later one wins.
bool PlanetMissionMng::loadText(const std::string& text) {
    TiXmlDocument document;
    if (!parseXmlDocument(&document, text)) return false;
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr) return false;
    const TiXmlElement* header = root->FirstChildElement("Mission");
    if (header == nullptr) return false;
    enabled_ = getXmlInt(header, "enabled", 0) != 0;
    missionCreatedNumber_ = getXmlInt(header, "missionCreatedNumber", 0);
    reactionCount_ = getXmlInt(header, "reactionCount", 0);
    missionCount_ = getXmlInt(header, "missionCount", 0);
    for (const TiXmlElement* entry = header->FirstChildElement("Mission"); entry != nullptr;
         entry = entry->NextSiblingElement("Mission")) {
        std::string id = getXmlString(entry, "id", "");
        // A stray byte would swallow the markup after it once saved again.
        keepWellFormedUtf8(id);
        PlanetMission* mission = getMission(id);
        if (mission == nullptr) {
            // Starting from 0 means that no bonus pack is registered until load() has read the
            // real number.
            missions_.push_back(std::make_unique<PlanetMission>(id, 0, missionInfo_.get()));
            mission = missions_.back().get();
        }
        mission->load(entry);
    }
    return true;
}
