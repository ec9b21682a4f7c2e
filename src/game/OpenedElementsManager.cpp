/*
 * Collects a copy of each newly obtained element by name, in one list for the main game and one
 * per quest, and keeps the lists as XML. Events and direct calls both reach registerElement, which
 * picks the list by game type; add then stores the copy and marks the records dirty for the next
 * save. The visible map holds raw pointers into the main records, so the two must change together.
 * Loading leaves the dirty flag as it was.
 */
#include "game/OpenedElementsManager.h"

#include <tinyxml.h>

#include <cstdint>

#include "foundation/Config.h"
#include "foundation/EventNames.h"
#include "foundation/SharedNames.h"
#include "foundation/XmlValues.h"
#include "game/GameServices.h"
#include "kit/ofUtils.h"

namespace {

constexpr char kElements[] = "Elements";
constexpr char kQuests[] = "Quests";
constexpr char kElement[] = "Element";
constexpr char kName[] = "name";
constexpr char kKidsSafe[] = "options_kids_safe";

}  // namespace

// Completing an empty set fills in the default file store and path function, which loading and
// saving use without testing them first.
OpenedElementsManager::OpenedElementsManager() : services_(completeProgressServices({})) {}

OpenedElementsManager::~OpenedElementsManager() {
    stop();
}

void OpenedElementsManager::setServices(const ProgressServices& services) {
    services_ = completeProgressServices(services);
}

// Without a config the answer is false, so adult records stay visible.
bool OpenedElementsManager::readKidsSafe() const {
    return services_.config != nullptr && services_.config->getBool(kKidsSafe);
}

void OpenedElementsManager::start() {
    // Read before load, because readRecords consults the flag when it decides which records become
    // visible.
    kidsSafe = readKidsSafe();
    load();
    // A second start loads the files again but does not add the listener twice.
    if (!subscribed_) {
        EventDispatcher* bus = EventDispatcher::instance();
        bus->addListener(event_names::kEventElementOpened, this);
        bus->addListener(event_names::kEventElementReaction, this);
        subscribed_ = true;
    }
}

void OpenedElementsManager::stop() {
    // The alive flag is tested before instance(), so a manager destroyed after the bus does not
    // call into it.
    if (subscribed_ && eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
    subscribed_ = false;
}

bool OpenedElementsManager::add(Records& records, const Game::ElementInfo& record, bool main) {
    if (record.ghost_time != 0 || record.name.empty() || records.count(record.name) != 0) return false;
    auto copy = std::make_unique<Game::ElementInfo>(record);
    // These two flags are forced on the stored copy whatever the source says; the caller's record
    // is not changed.
    copy->Final = false;
    copy->HasPair = true;
    // The pointer is taken before the move below empties copy. The element itself stays at the
    // same address, so the pointer remains good while the main map owns it.
    if (main && !(kidsSafe && copy->Adult)) visibleElements[copy->name] = copy.get();
    records.emplace(copy->name, std::move(copy));
    dirty = true;
    return true;
}

bool OpenedElementsManager::registerElement(Game* game, const Game::ElementInfo* record) {
    if (game == nullptr || record == nullptr) return false;
    const LogicEpisode* episode = game->getEpisode();
    // The game's own flag or its episode's unlockedAtStart is enough; without an episode only the
    // first can apply.
    const bool unlocked = game->unlocked || (episode != nullptr && episode->unlockedAtStart);
    if (!unlocked) return false;
    const std::string type = game->getName();
    if (type == game_types::kQuest && episode != nullptr) {
        // add makes the same tests, but here they must come before questElements[...], which would
        // otherwise create an empty list for the quest and so an empty node in the quest file.
        if (record->ghost_time != 0 || record->name.empty()) return false;
        return add(questElements[episode->name], *record, false);
    }
    if (type == game_types::kMain) return add(mainElements, *record, true);
    return false;
}

// add and readRecords filter only the record they are inserting, so a changed setting reaches the
// records already held through this rebuild.
void OpenedElementsManager::refreshVisible() {
    kidsSafe = readKidsSafe();
    visibleElements.clear();
    for (const auto& [name, record] : mainElements) {
        if (!(kidsSafe && record->Adult)) visibleElements.emplace(name, record.get());
    }
}

void OpenedElementsManager::clearMain() {
    // The borrowed pointers go first, so none is left in the map after its record is destroyed.
    visibleElements.clear();
    mainElements.clear();
}

void OpenedElementsManager::clearAll() {
    clearMain();
    questElements.clear();
}

bool OpenedElementsManager::onEvent(Event* event) {
    if (event->name == event_names::kEventElementOpened) {
        auto* game = const_cast<Game*>(static_cast<const Game*>(event->sender));
        // The result is dropped: this event records the element and announces nothing.
        registerElement(game, event->payloadAs<const Game::ElementInfo>());
    } else if (event->name == event_names::kEventElementReaction) {
        auto* game = const_cast<Game*>(static_cast<const Game*>(event->sender));
        const auto* reaction = event->payloadAs<const Game::ReactionInfo>();
        if (game == nullptr || reaction == nullptr) return false;
        uint32_t count = 0;
        for (const std::string& name : reaction->results.names) {
            const Game::ElementInfo* element = game->findElement(name);
            // Only records accepted as new are counted. In an unlocked main game that already
            // holds water, the results water, steam, steam give 1: water and the second steam are
            // refused as repeated names.
            if (element != nullptr && registerElement(game, element)) ++count;
        }
        if (count > 0) {
            EventDispatcher::instance()->post(event_names::kEventElementAbsolutelyNewDiscovered, this,
                                                   &count);
        }
    }
    return false;
}

// --- files ---------------------------------------------------------------------------------------

bool OpenedElementsManager::saveXml(TiXmlElement* parent) {
    if (parent == nullptr) return true;
    for (const auto& [name, record] : mainElements) record->saveXml(appendXmlElement(parent, kElement));
    return true;
}

void OpenedElementsManager::readRecords(TiXmlElement* list, Records& records, bool main) {
    if (list == nullptr) return;
    for (TiXmlElement* entry = list->FirstChildElement(kElement); entry != nullptr;
         entry = entry->NextSiblingElement(kElement)) {
        auto record = std::make_unique<Game::ElementInfo>();
        record->loadXml(entry);
        if (record->name.empty() || records.count(record->name) != 0) continue;
        if (main && !(kidsSafe && record->Adult)) visibleElements[record->name] = record.get();
        records.emplace(record->name, std::move(record));
    }
}

// Adds to the records already held, and a name that is present keeps its old record; load clears
// first to get a replacement instead.
bool OpenedElementsManager::loadXml(TiXmlElement* root) {
    readRecords(root, mainElements, true);
    return true;
}

// False covers both a file that cannot be loaded and one that does not parse or has no root
// element; only the second kind is set aside and logged.
bool OpenedElementsManager::readFile(const std::string& name, TiXmlDocument& document) {
    const std::string path = services_.userFilePath(name);
    std::string text;
    if (!services_.files->loadFile(path, text)) return false;
    if (parseXmlDocument(&document, text) && document.RootElement() != nullptr) return true;
    // Kept aside rather than overwritten by the next save.
    const std::string aside = services_.files->setAside(path);
    ofLog(OF_LOG_WARNING, "OpenedElementsManager: %s cannot be read%s%s", path.c_str(),
          aside.empty() ? "" : "; moved to ", aside.c_str());
    return false;
}

void OpenedElementsManager::load() {
    TiXmlDocument mainDocument;
    // Records in memory are cleared only once the file has parsed, so a missing or broken file
    // leaves them as they were. The quest file is handled the same way, independently of this one.
    if (readFile(kMainFile, mainDocument)) {
        clearMain();
        loadXml(mainDocument.RootElement());
    }
    TiXmlDocument questDocument;
    if (readFile(kQuestFile, questDocument)) {
        questElements.clear();
        for (TiXmlElement* list = questDocument.RootElement()->FirstChildElement(kElements); list != nullptr;
             list = list->NextSiblingElement(kElements)) {
            const char* quest = list->Attribute(kName);
            if (quest == nullptr) continue;
            // Two lists with the same quest name merge into one, keeping the first record of each
            // element name.
            readRecords(list, questElements[quest], false);
        }
    }
}

std::string OpenedElementsManager::mainFileText() {
    TiXmlDocument document;
    auto* root = new TiXmlElement(kElements);
    // The document owns root from here on and deletes it, so nothing else may.
    document.LinkEndChild(root);
    saveXml(root);
    return printXmlDocument(document);
}

std::string OpenedElementsManager::questFileText() {
    TiXmlDocument document;
    auto* root = new TiXmlElement(kQuests);
    document.LinkEndChild(root);
    for (const auto& [quest, records] : questElements) {
        TiXmlElement* list = appendXmlElement(root, kElements);
        list->SetAttribute(kName, quest);
        for (const auto& [name, record] : records) record->saveXml(appendXmlElement(list, kElement));
    }
    return printXmlDocument(document);
}

bool OpenedElementsManager::writeFile(const std::string& name, const std::string& text) {
    const std::string path = services_.userFilePath(name);
    if (services_.files->saveFile(path, text)) return true;
    ofLog(OF_LOG_ERROR, "OpenedElementsManager: could not write %s; the records stay unsaved", path.c_str());
    return false;
}

bool OpenedElementsManager::save() {
    if (!dirty) return true;
    // Both writes run before either result is tested, so a failure of the main file does not hold
    // back the quest file. After any failure the next save writes both again.
    const bool mainWritten = writeFile(kMainFile, mainFileText());
    const bool questWritten = writeFile(kQuestFile, questFileText());
    if (!mainWritten || !questWritten) return false;
    dirty = false;
    return true;
}
