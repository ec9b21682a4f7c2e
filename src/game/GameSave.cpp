// The save document of a game: writing, reading, the save format version, resets and the
// conversion of older episode versions.
#include <tinyxml.h>

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <memory>

#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/SharedNames.h"
#include "foundation/StringUtils.h"
#include "foundation/Utf8.h"
#include "foundation/XmlValues.h"
#include "game/Game.h"

#include "foundation/Utf8.h"
#include "game/GameXml.h"
#include "game/LogicCondition.h"
#include "kit/ofUtils.h"

namespace {

namespace sn = save_names;

// These names are part of the save format: a changed spelling would make existing saves lose the
// value on reading. kVersion holds the host's version text, while the other two versions are
// numbers that steer loading and conversion.
constexpr char kCompleted[] = "completed";
constexpr char kSaveVersion[] = "save_version";
constexpr char kEpisodeVersion[] = "episode_version";
constexpr char kVersion[] = "version";
constexpr char kFinal[] = "Final";
constexpr char kHasPair[] = "HasPair";
// A converter that leaves more steps than this is taken to loop.
constexpr int kMaxConversionSteps = 1000;

// A whole signed decimal number of up to 64 bits; false for anything else.
bool parseInt64(const char* text, int64_t& value) {
    if (text == nullptr) return false;
    const char* start = text;
    while (*start == ' ' || *start == '\t') ++start;
    if (*start == '\0') return false;
    char* end = nullptr;
    // strtoll sets errno only on failure, so an ERANGE left by an earlier call would otherwise
    // reject a good number.
    errno = 0;
    const long long parsed = std::strtoll(start, &end, 10);
    if (end == start || errno == ERANGE) return false;
    while (*end == ' ' || *end == '\t') ++end;
    // Blanks around the number are accepted, anything else is not: " 12 " gives 12, "12x" fails.
    // On failure value keeps what it had.
    if (*end != '\0') return false;
    value = parsed;
    return true;
}

// A whole unsigned decimal number (not the empty text); false for anything else.
bool parseWholeUInt(const char* text, uint32_t& value) {
    if (text == nullptr || *text == '\0') return false;
    bool ok = false;
    // value is overwritten even when the text turns out not to be a number, so a caller must not
    // rely on its old value after false.
    value = parseUInt(text, ok);
    return ok;
}

// A time in seconds since 1970 as saves hold it: the whole 64-bit value, or, in files of older
// releases, its low 32 bits as a signed number (negative from 2038 on), taken back as unsigned.
// 0 when missing or not a number.
int64_t readSavedTime(const char* text) {
    int64_t value = 0;
    if (!parseInt64(text, value)) return 0;
    // The time 2147483648 in its low 32 bits reads as -2147483648, and adding 4294967296 gives
    // 2147483648 again. Negative values below the 32-bit range cannot come from this and end as 0.
    if (value < 0 && value >= std::numeric_limits<int32_t>::min()) value += int64_t{1} << 32;
    return value < 0 ? 0 : value;
}

std::string int64Text(int64_t value) {
    return std::to_string(value);
}

void appendNames(TiXmlElement* reaction, const char* listName, const ReactionInfoBase& names) {
    TiXmlElement* list = appendXmlElement(reaction, listName);
    for (const std::string& name : names.names) {
        appendXmlElement(list, sn::kElement)->SetAttribute(sn::kElementName, name);
    }
}

void readNames(const TiXmlElement* list, ReactionInfoBase& names) {
    // Emptied first, so when an entry holds two lists of the same kind, the last one counts.
    names.names.clear();
    for (const TiXmlElement* child = list->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (child->ValueStr() != sn::kElement) continue;
        if (const char* name = child->Attribute(sn::kElementName)) names.insert(name);
    }
}

// A "Reaction" entry: its count (1 when not a number), sources, results and time.
bool readReaction(const TiXmlElement* entry, LogicReactionInfo& reaction, uint32_t& count) {
    // Serves both reaction lists of a save: the last reactions carry a time but no count, all
    // reactions a count but no time. What an entry lacks is left at its default, and the caller
    // ignores what its list does not use.
    if (entry->ValueStr() != sn::kReaction) return false;
    if (!parseWholeUInt(entry->Attribute(sn::kReactionCount), count)) count = 1;
    reaction = LogicReactionInfo();
    for (const TiXmlElement* child = entry->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (child->ValueStr() == sn::kSource) {
            readNames(child, reaction.sources);
        } else if (child->ValueStr() == sn::kResult) {
            readNames(child, reaction.results);
        } else if (child->ValueStr() == sn::kTime) {
            reaction.setTime(readSavedTime(child->GetText()));
        }
    }
    return true;
}

// The "value" of an element as a whole unsigned number; false when it is none.
bool readValue(const TiXmlElement* element, uint32_t& value) {
    return parseWholeUInt(element->Attribute(sn::kUnlockedValue), value);
}

}  // namespace

// --- the element entry ---------------------------------------------------------------------------

bool Game::ElementInfo::saveXml(TiXmlElement* element) {
    if (element == nullptr) return false;
    element->SetAttribute(sn::kElementGhostTime, int64Text(ghost_time));
    element->SetAttribute(sn::kElementCount, uintToString(count));
    element->SetAttribute(sn::kElementInitial, initial == 1 ? "1" : "0");
    // These two flags are child elements, not attributes like the values above, and loadXml()
    // looks for them there. The base class adds its own part last.
    appendXmlText(appendXmlElement(element, kFinal), Final ? "1" : "0");
    appendXmlText(appendXmlElement(element, kHasPair), HasPair ? "1" : "0");
    return LogicElementInfo::saveXml(element);
}

bool Game::ElementInfo::loadXml(TiXmlElement* element) {
    if (element == nullptr) return false;
    ghost_time = readSavedTime(element->Attribute(sn::kElementGhostTime));
    // Text that is not a whole unsigned number goes through the signed reader instead, which gives
    // 0 for a missing attribute.
    if (!parseWholeUInt(element->Attribute(sn::kElementCount), count)) {
        count = static_cast<uint32_t>(gamexml::intAttribute(element, sn::kElementCount, 0));
    }
    initial = static_cast<uint32_t>(gamexml::intAttribute(element, sn::kElementInitial, 0));
    Final = getXmlTextInt(element->FirstChildElement(kFinal), 0) != 0;
    HasPair = getXmlTextInt(element->FirstChildElement(kHasPair), 0) != 0;
    return LogicElementInfo::loadXml(element);
}

// --- writing -------------------------------------------------------------------------------------

bool Game::saveXml(TiXmlElement* root) {
    // Fills an element supplied by the caller and renames it to the save's root name. The element
    // list is written before the unlocked state, an order that load() has to allow for. Without an
    // episode the actions element is still written, but empty.
    if (root == nullptr) return false;
    root->SetValue(sn::kSave);
    root->SetAttribute(kCompleted, completed ? "1" : "0");
    root->SetAttribute(kSaveVersion, saveVersion);
    root->SetAttribute(kEpisodeVersion, episodeVersion);

    TiXmlElement* list = appendXmlElement(root, sn::kElementList);
    for (const auto& [name, element] : openedMap) element->saveXml(appendXmlElement(list, sn::kElement));

    TiXmlElement* last = appendXmlElement(root, sn::kLastReactions);
    for (const LogicReactionInfo& reaction : lastReactions) {
        TiXmlElement* entry = appendXmlElement(last, sn::kReaction);
        appendNames(entry, sn::kSource, reaction.sources);
        appendNames(entry, sn::kResult, reaction.results);
        appendXmlText(appendXmlElement(entry, sn::kTime), int64Text(reaction.getTime()));
    }

    TiXmlElement* all = appendXmlElement(root, sn::kAllReactions);
    for (const ReactionInfo& reaction : allReactions) {
        TiXmlElement* entry = appendXmlElement(all, sn::kReaction);
        entry->SetAttribute(sn::kReactionCount, uintToString(reaction.count));
        appendNames(entry, sn::kSource, reaction.sources);
        appendNames(entry, sn::kResult, reaction.results);
    }

    TiXmlElement* actions = appendXmlElement(root, sn::kActions);
    if (episode != nullptr) saveConditionStates(episode->conditions, actions);

    if (!rememberedElement.empty()) {
        appendXmlElement(root, sn::kRememeber)->SetAttribute(sn::kElementName, rememberedElement);
    }
    appendXmlElement(root, sn::kUnlocked)->SetAttribute(sn::kUnlockedValue, unlocked ? "1" : "0");
    appendXmlElement(root, sn::kCanOpened)->SetAttribute(sn::kCanOpenedValue, canOpened ? "1" : "0");
    return StringStringProperty::saveXml(root);
}

std::string Game::saveText() {
    TiXmlDocument document;
    // LinkEndChild hands the element to the document, which deletes it, so it must not be deleted
    // here.
    auto* root = new TiXmlElement(sn::kSave);
    document.LinkEndChild(root);
    saveXml(root);
    root->SetAttribute(kVersion, services.host->version());
    std::string text = printXmlDocument(document);
    // The text is corrected in place, and the result tells whether anything had to be replaced. It
    // runs on the printed document, so names and properties are covered alike.
    if (keepWellFormedUtf8(text)) {
        ofLog(OF_LOG_WARNING, "Game: texts of %s that are not UTF-8 were saved with replacement characters",
              saveFileName.c_str());
    }
    return text;
}

// While saves are held, true means only that the write is due, not that it was done. The text is
// made at release time, so it shows the game as it is then.
bool Game::save() {
    if (saveFileName.empty()) return false;
    if (saveHolds_ > 0) {
        saveDue_ = true;
        return true;
    }
    if (services.files->saveFile(saveFileName, saveText())) return true;
    ofLog(OF_LOG_ERROR, "Game: could not write the save file %s; the previous one is kept",
          saveFileName.c_str());
    return false;
}

void Game::holdSaves() {
    ++saveHolds_;
}

// Holds nest: after two holds and several saves, the first release does nothing and the second
// writes once. The test for 0 comes before the decrement, so a release without a hold does not
// take the counter below zero. A failed write shows only in the log, as the result of save() is
// dropped.
void Game::releaseSaves() {
    if (saveHolds_ == 0 || --saveHolds_ > 0 || !saveDue_) return;
    saveDue_ = false;
    save();
}

// --- reading -------------------------------------------------------------------------------------

void Game::readElementEntry(TiXmlElement* entry) {
    if (entry->ValueStr() != sn::kElement) return;
    const char* name = entry->Attribute(sn::kElementName);
    if (name == nullptr) return;
    openElement(name, readSavedTime(entry->Attribute(sn::kElementGhostTime)), false);
    ElementInfo* element = findElement(name);
    // openElement() may leave the element closed or unknown; its saved count and initial mark are
    // then ignored.
    if (element == nullptr || !element->opened_) return;
    uint32_t count = 0;
    // An entry without a valid count keeps the count the element already has, which reset() has
    // just set from the episode. The local variable keeps a failed parse away from the element.
    if (parseWholeUInt(entry->Attribute(sn::kElementCount), count)) element->count = count;
    const char* initialText = entry->Attribute(sn::kElementInitial);
    if (initialText != nullptr && *initialText != '\0') {
        bool ok = false;
        const int32_t value = parseInt(initialText, ok);
        if (ok) element->initial = value == 1 ? 1 : 0;
    }
}

// Adds to the game's state without clearing it first, so reset() empties the maps and lists before
// it loads. False is returned only before anything has been changed: the text is not XML or its
// root is not a save.
bool Game::load(const std::string& text) {
    TiXmlDocument document;
    if (!parseXmlDocument(&document, text)) return false;
    TiXmlElement* root = document.RootElement();
    if (root == nullptr || root->ValueStr() != sn::kSave) return false;

    if (gamexml::hasAttribute(root, kCompleted)) completed = gamexml::intAttribute(root, kCompleted, 0) != 0;
    // A negative saveVersion means not known yet. Once getSaveVersion() or an earlier load has set
    // it, the file no longer changes it.
    if (saveVersion < 0) saveVersion = gamexml::intAttribute(root, kSaveVersion, 0);
    if (gamexml::hasAttribute(root, kEpisodeVersion)) {
        episodeVersion = gamexml::intAttribute(root, kEpisodeVersion, episodeVersion);
    }
    uint32_t value = 0;
    // In a save the unlocked state follows the element list. It is read ahead here so that the
    // elements in the loop below are opened with the saved state already in place.
    if (TiXmlElement* first = root->FirstChildElement(sn::kUnlocked);
        first != nullptr && readValue(first, value)) {
        unlocked = value == 1;
    }

    for (TiXmlElement* child = root->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const std::string& name = child->ValueStr();
        if (name == sn::kElementList) {
            for (TiXmlElement* entry = child->FirstChildElement(); entry != nullptr;
                 entry = entry->NextSiblingElement()) {
                readElementEntry(entry);
            }
        } else if (name == sn::kLastReactions) {
            for (TiXmlElement* entry = child->FirstChildElement(); entry != nullptr;
                 entry = entry->NextSiblingElement()) {
                LogicReactionInfo reaction;
                uint32_t count = 0;
                if (readReaction(entry, reaction, count)) lastReactions.push_back(reaction);
            }
        } else if (name == sn::kAllReactions) {
            for (TiXmlElement* entry = child->FirstChildElement(); entry != nullptr;
                 entry = entry->NextSiblingElement()) {
                ReactionInfo reaction;
                uint32_t count = 0;
                if (!readReaction(entry, reaction, count)) continue;
                // Reactions whose sources the game does not have, for example after a change of
                // the episode's data, are dropped and so vanish from the next save.
                if (getAvailableReactions().count(reaction.sources) == 0) continue;
                reaction.count = count;
                allReactions.insert(reaction);
            }
        } else if (name == sn::kActions) {
            if (episode != nullptr) loadConditionStates(episode->conditions, child);
        } else if (name == sn::kRememeber) {
            if (const char* remembered = child->Attribute(sn::kElementName)) rememberedElement = remembered;
        } else if (name == sn::kUnlocked) {
            if (readValue(child, value)) unlocked = value == 1;
        } else if (name == sn::kCanOpened) {
            if (readValue(child, value)) canOpened = value == 1;
        }
    }

    // The names and times are copied out first because openElement() can change openedMap, which
    // must not happen while it is being walked. This second opening runs when reactions and
    // conditions have been read as well.
    std::vector<std::pair<std::string, int64_t>> opened;
    opened.reserve(openedMap.size());
    for (const auto& [name, element] : openedMap) opened.emplace_back(name, element->ghost_time);
    for (const auto& [name, ghostTime] : opened) {
        openElement(name, ghostTime, false);
        // A ghost time of 0 means there is none to wait for, so such elements do not enter the
        // queue.
        if (ghostTime > 0) ghostQueue.emplace(ghostTime, name);
    }
    StringStringProperty::loadXml(root);
    return true;
}

// Tells three cases apart: false with fileRead false when no text could be read, false with
// fileRead true when the text is no save, and true when it was loaded. A file that simply does not
// exist is not logged.
bool Game::loadSaveFile(bool* fileRead) {
    if (fileRead != nullptr) *fileRead = false;
    std::string text;
    if (!services.files->loadFile(saveFileName, text)) {
        if (!saveFileName.empty() && services.files->fileExists(saveFileName)) {
            const std::string aside = services.files->setAside(saveFileName);
            ofLog(OF_LOG_ERROR, "Game: the save file %s cannot be read; %s, the game starts afresh",
                  saveFileName.c_str(),
                  aside.empty() ? "it could not be moved aside" : ("kept as " + aside).c_str());
        }
        return false;
    }
    if (fileRead != nullptr) *fileRead = true;
    if (load(text)) return true;
    // The damaged file is moved away before returning, because reset() saves afterwards in mode 0
    // and would overwrite it.
    const std::string aside = services.files->setAside(saveFileName);
    ofLog(OF_LOG_ERROR, "Game: the save file %s is damaged; %s, the game starts afresh", saveFileName.c_str(),
          aside.empty() ? "it could not be moved aside" : ("kept as " + aside).c_str());
    return false;
}

int Game::getSaveVersion() {
    if (saveVersion >= 0) return saveVersion;
    // Set before reading, so each early return below leaves 2 as the version of a game without a
    // usable save. A proper save that lacks the attribute counts as 0. The result is kept, so the
    // file is parsed here at most once.
    saveVersion = 2;
    std::string text;
    if (!services.files->loadFile(saveFileName, text)) return saveVersion;
    TiXmlDocument document;
    if (!parseXmlDocument(&document, text)) return saveVersion;
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr || root->ValueStr() != sn::kSave) return saveVersion;
    saveVersion = gamexml::intAttribute(root, kSaveVersion, 0);
    return saveVersion;
}

// --- resets --------------------------------------------------------------------------------------

void Game::openStartElements(bool force) {
    if (episode == nullptr) return;
    // A locked game opens nothing here unless its episode is unlocked from the start or the caller
    // forces it.
    if (!unlocked && !episode->unlockedAtStart && !force) return;
    for (const std::string& name : episode->startNames) {
        openElement(name, 0, false);
        markInitial(name);
    }
}

void Game::openResetElements() {
    if (episode == nullptr) return;
    for (const std::string& name : episode->resetNames) {
        openElement(name, 0, false);
        markInitial(name);
    }
}

void Game::inheritOpenedElements(Game* other) {
    if (other == nullptr || other == this) return;
    // The loop walks its own copy of the map, so changes made by openElement() cannot disturb it.
    // Unlike the inheritance in reset(), the ghost times are taken over too.
    const ElementMap opened = other->getOpenedElements();
    for (const auto& [name, element] : opened) {
        openElement(name, element->ghost_time, false);
        markInitial(name);
    }
}

// Mode 0 loads the save, converts it and writes it back; mode 1 starts over and saves that; mode 2
// loads without converting or saving. The clearing up to the mode test is common to them, and
// other modes do only that and the final flags. The fields unlocked and canOpened are not reset,
// though a loaded file can set them.
void Game::reset(int mode) {
    if (episode != nullptr) {
        for (const auto& [name, info] : episode->elements.elements) {
            // The episode's counts go in before any file is read, so that saved counts replace
            // them and not the other way round.
            if (ElementInfo* element = findElement(name)) element->count = info.count;
        }
    }
    // The flags must be cleared while openedMap still lists the elements that carry them.
    for (auto& [name, element] : openedMap) element->opened_ = false;
    openedMap.clear();
    ghostQueue.clear();
    allReactions.clear();
    lastReactions.clear();
    openedGroups.clear();
    clearCaches();
    completed = false;
    rememberedElement.clear();

    if (mode == 0) {
        // A file that was read gives the Reset elements, a damaged one (set aside) too.
        bool read = false;
        loadSaveFile(&read);
        convertEpisodeVersion();
        if (getName() != game_types::kPuzzle) {
            // With 4 start names and only 3 opened elements after loading, the start elements are
            // opened again, even for a locked game. The check follows the conversion, which may
            // itself change what is open. A puzzle gets them only when nothing at all is open.
            if (episode != nullptr && openedMap.size() < episode->startNames.size()) {
                openStartElements(true);
                if (read) openResetElements();
            }
        } else if (openedMap.empty()) {
            openStartElements(true);
        }
        save();
    } else if (mode == 1) {
        clearNew();
        // The properties are cleared before the hint mark is set, or the mark would be lost with
        // them.
        clearProperties();
        setProperty(shared_names::kHintUsed, "0");
        openStartElements(true);
        openResetElements();
        // Progress is inherited by opening what the other game has open, with a ghost time of 0.
        // This happens before save(), so the new file already holds it.
        if (episode != nullptr && !episode->inheritProgress.empty() && gameLookup != nullptr) {
            Game* other = gameLookup->findGame(episode->inheritProgress);
            if (other != nullptr && other != this) {
                const ElementMap opened = other->getOpenedElements();
                for (const auto& [name, element] : opened) {
                    openElement(name, 0, false);
                    markInitial(name);
                }
            }
        }
        if (episode != nullptr) resetConditions(episode->conditions, false);
        givenHints.clear();
        save();
        // Posted after save(), so listeners meet a game that is completely reset and already
        // saved, or due to be when saves are held.
        post(event_names::kEventGameReset, this);
        if (episode != nullptr) {
            const std::string key = episode->name + "_reset_count";
            services.settings->setUInt(key, services.settings->getUInt(key) + 1);
        }
    } else if (mode == 2) {
        // A missing or damaged file opens the start elements without force, so a locked game can
        // stay empty.
        if (!loadSaveFile()) openStartElements(false);
        if (episode != nullptr) resetConditions(episode->conditions, true);
    }
    updateFinalFlags();
}

// Each round makes a converter for the current version and relies on it to change episodeVersion.
// From version 1 to 3 this can be two rounds, 1 to 2 and 2 to 3, or one that goes straight there.
void Game::convertEpisodeVersion() {
    if (episode == nullptr) return;
    for (int step = 0; episodeVersion != episode->version; ++step) {
        const int before = episodeVersion;
        std::unique_ptr<EpisodeConverter> converter(EpisodeConverter::create(episode->name, episodeVersion));
        converter->convert(this);
        // The first test catches a converter that leaves the version as it was, the second one
        // that goes round in circles, such as 1 to 2 and back to 1. What earlier rounds converted
        // is kept.
        if (episodeVersion == before || step >= kMaxConversionSteps) {
            ofLog(OF_LOG_ERROR,
                  "Game: the converter of %s from episode version %d does not advance; conversion stopped",
                  episode->name.c_str(), before);
            return;
        }
    }
}
