/*
 * Builds a hidden-object game from an XML description and carries its progress to and from a save.
 * The description names two further files: the visual one yields the layers, the logic one the
 * objects, while scenarios sit in the description itself. The game owns this content through raw
 * pointers and deletes it in clearContent. Loading a save comes after reading the description,
 * since it only updates content that already exists, matched by id. Unlocking and the "new" mark
 * report through the event bus, with the mark kept in the host's configuration rather than in the
 * save.
 */
#include "hog/HOGGame.h"

#include <atomic>

#include <tinyxml.h>

#include "foundation/Config.h"
#include "foundation/EventDispatcher.h"
#include "foundation/ObjectFactory.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "hog/HOGHost.h"
#include "hog/HOGLayer.h"
#include "hog/HOGObject.h"
#include "kit/ofUtils.h"

namespace {

constexpr char kGameUnlocked[] = "e_hog_game_unlocked";
constexpr char kGameLocked[] = "e_hog_game_locked";
constexpr char kResetNew[] = "e_hog_reset_flag_new_game";

// Shared by the descriptions read since the last reset; it is incremented before use, so the first
// number handed out is 1.
std::atomic<int> gDefaultIdCounter{0};

// Tolerates a null element, so callers can chain it on an optional parent such as "Info". A
// missing child and an empty one both come out as an empty string.
std::string childText(const TiXmlElement* element, const char* name) {
    const TiXmlElement* child = element != nullptr ? element->FirstChildElement(name) : nullptr;
    return child != nullptr ? getXmlText(child) : std::string();
}

int childInt(const TiXmlElement* element, const char* name, int fallback) {
    const TiXmlElement* child = element != nullptr ? element->FirstChildElement(name) : nullptr;
    return child != nullptr ? getXmlTextInt(child, fallback) : fallback;
}

void appendValue(TiXmlElement* parent, const char* name, int value) {
    appendXmlTextValue(appendXmlElement(parent, name), value);
}

// The host is looked up at the time of each read, not when the reader is made, so a host plugged
// in later is the one used.
FileTextReader hostReader() {
    return [](const std::string& path, std::string& text) { return hogHost().readTextFile(path, text); };
}

}  // namespace

HOGGame::HOGGame() : task_(std::make_unique<HOGTask>(this)) {}

HOGGame::~HOGGame() {
    // The task was given this game, so it goes while the objects, layers and scenarios still
    // exist.
    task_.reset();
    clearContent();
}

void HOGGame::clearContent() {
    for (auto& [name, object] : plainObjects_) delete object;
    for (auto& [name, object] : tappableObjects_) delete object;
    plainObjects_.clear();
    tappableObjects_.clear();
    for (HOGLayer* layer : layers_) delete layer;
    layers_.clear();
    for (HOGScenario* scenario : scenarios_) delete scenario;
    scenarios_.clear();
}

// The caller owns the result. Only the description and its content are read here; saved progress
// needs a separate call to load.
HOGGame* HOGGame::createFromFile(const std::string& path) {
    std::string text;
    if (path.empty() || !hogHost().readTextFile(path, text)) return nullptr;
    TiXmlDocument document;
    if (!parseXmlDocument(&document, text) || document.RootElement() == nullptr) return nullptr;
    auto* game = new HOGGame();
    game->readDescription(document.RootElement());
    return game;
}

void HOGGame::resetDefaultIds() {
    gDefaultIdCounter = 0;
}

void HOGGame::readDescription(TiXmlElement* element) {
    if (element == nullptr) return;
    // Counts descriptions that have their own id too. If the first two have ids and the third has
    // none, the third becomes "hog_game_3".
    const int number = ++gDefaultIdCounter;
    id_ = getXmlString(element, "id", "hog_game_" + std::to_string(number));
    const TiXmlElement* info = element->FirstChildElement("Info");
    name_ = childText(info, "Name");
    description_ = childText(info, "Desc");
    // The prefix is added only when "hog_" occurs nowhere in the id: "attic" gives
    // "hog_attic_save.xml", "hog_game_3" gives "hog_game_3_save.xml".
    const std::string fallbackSave = id_.find("hog_") != std::string::npos ? id_ + "_save.xml" : "hog_" + id_ + "_save.xml";
    saveFile_ = element->FirstChildElement("SaveFile") != nullptr ? childText(element, "SaveFile") : fallbackSave;
    if (saveFile_.empty()) saveFile_ = fallbackSave;
    const TiXmlElement* data = element->FirstChildElement("Data");
    const std::string visual = data != nullptr ? getXmlString(data, "visual", "") : std::string();
    const std::string logic = data != nullptr ? getXmlString(data, "logic", "") : std::string();
    // An empty name stays empty instead of being turned into the path of the image set's folder.
    visualFile_ = visual.empty() ? std::string() : hogHost().resolutionPath(visual);
    logicFile_ = logic.empty() ? std::string() : hogHost().resolutionPath(logic);
    // Open unless the description says 0. The member is written directly, so reading a description
    // sends no event and marks nothing as new.
    unlocked_ = childInt(element, "Unlocked", 1) != 0;
    loadXml(element);
    splitString(requiredElements_, childText(element, "UnlockedElements"), ",; \t\r\n", true);
    readMessageBox(element->FirstChildElement("MBoxNotice"), noticeBox_);
    readMessageBox(element->FirstChildElement("MBoxComplete"), completionBox_);
    // Layers come before objects, because an object's load is given this game and the object ends
    // up with layers that link back to it.
    readLayers(element);
    readObjects(element);
    readScenarios(element);
}

// Without the element the box keeps its defaults; with it, a missing "Reward" still counts as 1.
void HOGGame::readMessageBox(const TiXmlElement* element, HOGMessageBoxInfo& box) {
    if (element == nullptr) return;
    box.file = childText(element, "File");
    box.msg = childText(element, "Msg");
    box.reward = childInt(element, "Reward", 1) != 0;
}

// Skips the folder name after "resolution/" (11 characters) by finding its 'x' and then the next
// slash. For "data/resolution/1024x768/hog/attic.xml" the search for 'x' starts at 16 and finds it
// at 20, the slash is at 24, and the result is "/hog/attic.xml". Each search runs only if the one
// before it succeeded.
std::string HOGGame::layerBasePath(const std::string& visualFile, const std::string& dataRoot) {
    const size_t folder = visualFile.find("resolution/");
    const size_t x = folder != std::string::npos ? visualFile.find('x', folder + 11) : std::string::npos;
    const size_t slash = x != std::string::npos ? visualFile.find('/', x) : std::string::npos;
    if (slash != std::string::npos) return visualFile.substr(slash);
    // No image set in the path: the path below the data root.
    if (!dataRoot.empty() && visualFile.rfind(dataRoot, 0) == 0) return "/" + visualFile.substr(dataRoot.size());
    // Other paths only gain a leading slash if they lack one; an empty path stays empty.
    return visualFile.empty() || visualFile.front() == '/' ? visualFile : "/" + visualFile;
}

void HOGGame::readLayers(TiXmlElement* /*element*/) {
    TiXmlDocument document;
    if (!loadXmlDocument(&document, visualFile_, hostReader()) || document.RootElement() == nullptr) return;
    const std::string base = layerBasePath(visualFile_, hogHost().dataRoot());
    int zOrder = 100;
    for (TiXmlElement* entry = document.RootElement()->FirstChildElement("Layer"); entry != nullptr;
         entry = entry->NextSiblingElement("Layer")) {
        HOGLayer* layer = ObjectFactory::instance()->create<HOGLayer>(getXmlString(entry, "class", "image_layer"));
        if (layer == nullptr) continue;
        layer->load(entry, base);
        // The layer is deleted by clearContent, so it must not also count as owned elsewhere, or
        // it would be deleted twice.
        layer->setOwned(false);
        layers_.push_back(layer);
        // Set after load, in file order: 100, 110, 120. An entry whose class cannot be created
        // uses up no number.
        layer->setProperty("zOrder", std::to_string(zOrder));
        zOrder += 10;
    }
}

void HOGGame::readObjects(TiXmlElement* /*element*/) {
    TiXmlDocument document;
    if (!loadXmlDocument(&document, logicFile_, hostReader()) || document.RootElement() == nullptr) return;
    for (TiXmlElement* entry = document.RootElement()->FirstChildElement("Object"); entry != nullptr;
         entry = entry->NextSiblingElement("Object")) {
        HOGObject* object = ObjectFactory::instance()->create<HOGObject>(getXmlString(entry, "class", "hog_object"));
        if (object == nullptr) continue;
        object->load(this, entry);
        // Whether the object has a clicker is asked only after its load. The two maps are
        // separate, so a plain and a tappable object may share a name; only a clash within one map
        // drops the later object.
        ObjectMap& map = object->hasClicker() ? tappableObjects_ : plainObjects_;
        if (!map.emplace(object->getName(), object).second) {
            // A second object of the name: its layers go back to the first.
            for (HOGLayer* layer : object->getLayers()) {
                // Done before the delete, as the link would otherwise point to a freed object.
                // Layers linked to some other object are left alone.
                if (layer->getLinkedObject() == object) layer->setLinkedObject(map[object->getName()]);
            }
            delete object;
        }
    }
}

// File order is kept and matters: getCurrentScenario and getNextScenario walk the list in it.
void HOGGame::readScenarios(TiXmlElement* element) {
    if (element == nullptr) return;
    for (TiXmlElement* entry = element->FirstChildElement("Scenario"); entry != nullptr;
         entry = entry->NextSiblingElement("Scenario")) {
        if (HOGScenario* scenario = HOGScenario::create(this, entry)) scenarios_.push_back(scenario);
    }
}

// Only a real change is announced. loadText bypasses this method, so restoring a save neither
// sends an event nor marks the game as new.
void HOGGame::setUnlocked(bool unlocked) {
    if (unlocked_ == unlocked) return;
    unlocked_ = unlocked;
    onUnlockChanged();
}

void HOGGame::setFlag(bool flag) {
    if (flag_ == flag) return;
    flag_ = flag;
    onFlagChanged();
}

void HOGGame::onUnlockChanged() {
    // Marked before the event goes out, so a listener that asks isNew sees the updated mark.
    if (unlocked_) markNew();
    EventDispatcher::instance()->sendEvent(unlocked_ ? kGameUnlocked : kGameLocked, this, nullptr);
}

// True only for the call that turns a locked game into an unlocked one, which lets the manager
// announce it once. With no required elements a locked game opens at the first call.
bool HOGGame::tryUnlock() {
    if (unlocked_) return false;
    bool ok = true;
    HOGHost& host = hogHost();
    for (const std::string& name : requiredElements_) {
        if (!host.isMainElementOpened(name)) {
            ok = false;
            break;
        }
    }
    // With ok false the game is already locked, so this changes nothing and sends no event.
    setUnlocked(ok);
    return ok;
}

// The configuration value goes from 1 (new) to 2 (reset). A 2 is final here: locking and unlocking
// the game again does not make it new.
void HOGGame::markNew() {
    Config* config = hogHost().config();
    if (config == nullptr || config->getInt(id_ + "_new") == 2) return;
    config->setInt(id_ + "_new", 1);
}

bool HOGGame::isNew() const {
    Config* config = hogHost().config();
    return config != nullptr && config->getInt(id_ + "_new") == 1;
}

void HOGGame::resetNew() {
    if (!isNew()) return;
    // isNew has just answered true, which it does only with a configuration present.
    hogHost().config()->setInt(id_ + "_new", 2);
    EventDispatcher::instance()->sendEvent(kResetNew, this, nullptr);
}

std::string HOGGame::getSavePath() const {
    return hogHost().userFilePath(saveFile_);
}

// Element names must match those loadText looks for. Objects, items and layers are grouped under a
// parent, while the task and the scenarios hang directly below the root.
std::string HOGGame::saveText() {
    TiXmlDocument document;
    auto* root = new TiXmlElement("Game");
    // The document takes ownership of the root and frees it.
    document.LinkEndChild(root);
    appendValue(root, "Unlocked", unlocked_ ? 1 : 0);
    appendValue(root, "PlayedCount", playedCount_);
    appendValue(root, "VisitedCount", visitedCount_);
    TiXmlElement* objects = appendXmlElement(root, "Objects");
    for (auto& [name, object] : plainObjects_) object->saveState(appendXmlElement(objects, "Object"));
    TiXmlElement* items = appendXmlElement(root, "Items");
    for (auto& [name, object] : tappableObjects_) object->saveState(appendXmlElement(items, "Item"));
    TiXmlElement* layers = appendXmlElement(root, "Layers");
    for (HOGLayer* layer : layers_) layer->saveState(appendXmlElement(layers, "Layer"));
    task_->saveState(appendXmlElement(root, "Task"));
    for (HOGScenario* scenario : scenarios_) scenario->saveState(appendXmlElement(root, "Scenario"));
    return printXmlDocument(document);
}

void HOGGame::save() {
    hogHost().writeSave(getSavePath(), saveText());
}

// When the host delivers no save, the state from the description stays. Text that is delivered but
// does not parse is treated as damaged.
void HOGGame::load() {
    std::string text;
    const std::string path = getSavePath();
    if (!hogHost().loadSave(path, text) || loadText(text)) return;
    // Kept aside rather than overwritten by the next save.
    const std::string aside = hogHost().setAsideSave(path);
    ofLog(OF_LOG_WARNING, "HOGGame: %s is damaged; %s, the scene's progress starts afresh", path.c_str(),
          aside.empty() ? "it could not be moved aside" : ("kept as " + aside).c_str());
}

bool HOGGame::loadText(const std::string& text) {
    TiXmlDocument document;
    if (!parseXmlDocument(&document, text) || document.RootElement() == nullptr) return false;
    TiXmlElement* root = document.RootElement();
    // A save without the flag keeps the description's.
    unlocked_ = childInt(root, "Unlocked", unlocked_ ? 1 : 0) != 0;
    // Unlike the unlocked flag, missing counters fall back to 0, not to their present values.
    playedCount_ = childInt(root, "PlayedCount", 0);
    visitedCount_ = childInt(root, "VisitedCount", 0);
    if (TiXmlElement* objects = root->FirstChildElement("Objects")) {
        for (TiXmlElement* entry = objects->FirstChildElement("Object"); entry != nullptr;
             entry = entry->NextSiblingElement("Object")) {
            // Matched by id rather than position, so entries whose object is gone from the
            // description are skipped, and objects the save does not mention keep their state.
            if (HOGObject* object = findObject(plainObjects_, getXmlString(entry, "id", ""))) object->loadState(entry);
        }
    }
    if (TiXmlElement* items = root->FirstChildElement("Items")) {
        for (TiXmlElement* entry = items->FirstChildElement("Item"); entry != nullptr;
             entry = entry->NextSiblingElement("Item")) {
            // Tappable objects that are not HOGItemObject are written by saveText but not restored
            // here; an unknown id gives null as well.
            auto* item = dynamic_cast<HOGItemObject*>(findObject(tappableObjects_, getXmlString(entry, "id", "")));
            if (item != nullptr) item->loadState(entry);
        }
    }
    if (TiXmlElement* layers = root->FirstChildElement("Layers")) {
        for (TiXmlElement* entry = layers->FirstChildElement("Layer"); entry != nullptr;
             entry = entry->NextSiblingElement("Layer")) {
            if (HOGLayer* layer = findLayer(getXmlString(entry, "id", ""))) layer->loadState(entry);
        }
    }
    for (TiXmlElement* entry = root->FirstChildElement("Scenario"); entry != nullptr;
         entry = entry->NextSiblingElement("Scenario")) {
        if (HOGScenario* scenario = findScenario(getXmlString(entry, "id", ""))) scenario->loadState(entry);
    }
    // Saved before the scenarios but read after them, so the task's load runs once the other
    // content has its saved state. It is handed null when the save has no "Task".
    task_->loadState(root->FirstChildElement("Task"));
    return true;
}

// An empty name finds nothing, so a save entry without an id is ignored.
HOGObject* HOGGame::findObject(const ObjectMap& map, const std::string& name) {
    if (name.empty()) return nullptr;
    const auto found = map.find(name);
    return found != map.end() ? found->second : nullptr;
}

HOGLayer* HOGGame::findLayer(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (HOGLayer* layer : layers_) {
        if (layer->getName() == name) return layer;
    }
    return nullptr;
}

HOGScenario* HOGGame::findScenario(const std::string& id) const {
    if (id.empty()) return nullptr;
    for (HOGScenario* scenario : scenarios_) {
        if (scenario->getId() == id) return scenario;
    }
    return nullptr;
}

// The last scenario is its own successor: with a, b, c the call for a gives b and the call for c
// gives c. Null means the id is empty or unknown.
HOGScenario* HOGGame::getNextScenario(const std::string& id) const {
    if (id.empty()) return nullptr;
    for (size_t i = 0; i < scenarios_.size(); ++i) {
        if (scenarios_[i]->getId() == id) return i + 1 < scenarios_.size() ? scenarios_[i + 1] : scenarios_[i];
    }
    return nullptr;
}

// The first incomplete scenario in file order; once all are complete, the last one. Null only when
// the game has none.
HOGScenario* HOGGame::getCurrentScenario() const {
    for (HOGScenario* scenario : scenarios_) {
        if (!scenario->isComplete()) return scenario;
    }
    return scenarios_.empty() ? nullptr : scenarios_.back();
}
