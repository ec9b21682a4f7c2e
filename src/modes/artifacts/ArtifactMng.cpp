/*
 * Moves artifacts from locked to available to opened and keeps that progress in a text save. The
 * constructor loads the artifact records and then lays the saved states over them. After that
 * updateStates unlocks, showLockNotices tells the player, and submit checks an attempt and opens;
 * each of them saves what it changed. Screens reach the one current manager through artifactMng().
 */
#include "modes/artifacts/ArtifactMng.h"

#include <tinyxml.h>

#include <algorithm>
#include <sstream>

#include "foundation/CountEvent.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/XmlValues.h"
#include "game/Game.h"
#include "game/GameFlowServices.h"
#include "game/GameServices.h"
#include "kit/ofUtils.h"

namespace {

// Not owned: whoever sets the manager also destroys it.
ArtifactMng* gArtifactMng = nullptr;

constexpr const char* kSaveHeader = "artifacts 1";
// Indexed by Artifact::State, so the order must follow the enum. The words also stand in the save,
// and readSave rejects a text with a word not listed here.
const char* const kStateNames[] = {"locked", "available", "opened"};

// Ids go into the save as words of their own.
bool isPlainId(const std::string& id) {
    // With the id "old vase" a save line would have four words, and readSave would refuse the
    // whole save.
    if (id.empty()) return false;
    return std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    });
}

// Taken by value, so sorting leaves the callers' lists as they are. Repeats count: {a, a, b}
// differs from {a, b, b}.
bool sameElements(std::vector<std::string> a, std::vector<std::string> b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

}  // namespace

ArtifactMng* artifactMng() {
    return gArtifactMng;
}

void setArtifactMng(ArtifactMng* manager) {
    gArtifactMng = manager;
    setArtifactProgress(manager);
}

ArtifactMng::ArtifactMng(const ProgressServices& services, OpenedLookup opened)
    : services_(completeProgressServices(services)), opened_(std::move(opened)) {
    // The data must come first: readSave looks up each id among the loaded artifacts and drops
    // those it doesn't find.
    readData();
    loadSave();
}

ArtifactMng::~ArtifactMng() {
    // Only a manager that is still set clears the pointers, so destroying an old one after its
    // successor was set leaves the new one in place.
    if (gArtifactMng == this) gArtifactMng = nullptr;
    if (artifactProgress() == this) setArtifactProgress(nullptr);
}

// The artifacts are held by pointer and the list is filled only during construction, so the result
// stays valid as long as the manager lives.
Artifact* ArtifactMng::findArtifact(const std::string& id) const {
    for (const auto& artifact : artifacts_) {
        if (artifact->id == id) return artifact.get();
    }
    return nullptr;
}

void ArtifactMng::readData() {
    std::string text;
    if (!services_.readResource(kDataFile, text)) return;
    TiXmlDocument document;
    if (!parseXmlDocument(&document, text) || document.RootElement() == nullptr) {
        ofLog(OF_LOG_WARNING, "ArtifactMng: %s cannot be read", kDataFile);
        return;
    }
    for (const TiXmlElement* entry = document.RootElement()->FirstChildElement("Artifact"); entry != nullptr;
         entry = entry->NextSiblingElement("Artifact")) {
        auto artifact = std::make_unique<Artifact>();
        artifact->id = getXmlString(entry, "id");
        // The id is the key in the save and must be unique; of two records with the same id the
        // first one counts.
        if (!isPlainId(artifact->id) || findArtifact(artifact->id) != nullptr) {
            ofLog(OF_LOG_WARNING, "ArtifactMng: an artifact with the id \"%s\" is left out",
                  artifact->id.c_str());
            continue;
        }
        artifact->Name = getXmlString(entry, "Name");
        artifact->Desc = getXmlString(entry, "Desc");
        artifact->image = getXmlString(entry, "image");
        artifact->game = getXmlString(entry, "game");
        for (const TiXmlElement* element = entry->FirstChildElement("Element"); element != nullptr;
             element = element->NextSiblingElement("Element")) {
            // GetText gives null for an element without text, which is skipped.
            if (element->GetText() != nullptr) artifact->elements.emplace_back(element->GetText());
        }
        artifacts_.push_back(std::move(artifact));
    }
}

std::string ArtifactMng::saveText() const {
    std::string text = kSaveHeader;
    text += '\n';
    for (const auto& artifact : artifacts_) {
        // One line per artifact, such as "vase available 1", where the last word tells whether the
        // notice was shown.
        text += artifact->id;
        text += ' ';
        text += kStateNames[artifact->state];
        text += artifact->noticeShown ? " 1\n" : " 0\n";
    }
    return text;
}

bool ArtifactMng::readSave(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != kSaveHeader) return false;
    struct Entry {
        Artifact* artifact;
        Artifact::State state;
        bool notice;
    };
    // Entries are collected first and applied only once the whole text has been read, so a bad
    // last line can't leave half of the states changed.
    std::vector<Entry> entries;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string id, state, notice, rest;
        // Exactly three words are accepted; a missing or a fourth one makes the save count as
        // damaged.
        if (!(words >> id >> state >> notice) || (words >> rest)) return false;
        if (notice != "0" && notice != "1") return false;
        const auto named = std::find(std::begin(kStateNames), std::end(kStateNames), state);
        if (named == std::end(kStateNames)) return false;
        // An artifact the data no longer has is forgotten.
        Artifact* artifact = findArtifact(id);
        if (artifact == nullptr) continue;
        entries.push_back(
            {artifact, static_cast<Artifact::State>(named - std::begin(kStateNames)), notice == "1"});
    }
    // Artifacts that the save doesn't mention, such as ones newly added to the data, end up locked
    // rather than keeping their present state.
    for (auto& artifact : artifacts_) {
        artifact->state = Artifact::kLocked;
        artifact->noticeShown = false;
    }
    for (const Entry& entry : entries) {
        entry.artifact->state = entry.state;
        entry.artifact->noticeShown = entry.notice;
    }
    return true;
}

void ArtifactMng::loadSave() {
    const std::string path = services_.userFilePath(kSaveFile);
    std::string text;
    if (!services_.files->loadFile(path, text)) {
        // No file at all is a normal first start. A file that exists but can't be loaded is
        // treated like a damaged one.
        if (!services_.files->fileExists(path)) return;
    } else if (readSave(text)) {
        return;
    }
    // Kept aside rather than overwritten by the next save.
    const std::string aside = services_.files->setAside(path);
    ofLog(OF_LOG_WARNING, "ArtifactMng: %s is damaged; %s, the artifacts start afresh", path.c_str(),
          aside.empty() ? "it could not be moved aside" : ("kept as " + aside).c_str());
}

bool ArtifactMng::save() {
    const std::string path = services_.userFilePath(kSaveFile);
    if (services_.files->saveFile(path, saveText())) return true;
    ofLog(OF_LOG_ERROR, "ArtifactMng: could not write %s", path.c_str());
    return false;
}

bool ArtifactMng::isOpened(const std::string& game, const std::string& element) const {
    // A given lookup replaces the game flow entirely; there is no fallback to it.
    if (opened_) return opened_(game, element);
    GameFlowView* flow = gameFlowView();
    Game* owner = flow != nullptr ? flow->getCurrentGame(game) : nullptr;
    // An element whose game can't be found counts as not opened, so the artifact stays locked.
    if (owner == nullptr) return false;
    Game::ElementInfo* info = owner->findElement(element);
    return info != nullptr && info->isOpened();
}

int32_t ArtifactMng::updateStates() {
    int32_t newly = 0;
    for (auto& artifact : artifacts_) {
        // all_of is true for an empty list, so without this test an artifact with no elements
        // would unlock at once.
        if (artifact->state != Artifact::kLocked || artifact->elements.empty()) continue;
        const bool ready = std::all_of(artifact->elements.begin(), artifact->elements.end(),
                                       [&](const std::string& e) { return isOpened(artifact->game, e); });
        if (!ready) continue;
        artifact->state = Artifact::kAvailable;
        ++newly;
    }
    if (newly == 0) return 0;
    save();
    // One event covers the whole pass: two artifacts unlocked together give a single event with
    // the number 2. The save is attempted before listeners hear of it.
    CountEvent event(kNewArtifacts, this, newly);
    EventDispatcher::instance()->dispatch(&event);
    return newly;
}

int32_t ArtifactMng::showLockNotices() {
    // Run first, so that an artifact unlocked just now is noticed in this same call.
    updateStates();
    int32_t noticed = 0;
    for (auto& artifact : artifacts_) {
        if (artifact->state != Artifact::kAvailable || artifact->noticeShown) continue;
        artifact->noticeShown = true;
        ++noticed;
    }
    if (noticed == 0) return 0;
    // A single entry is added however many artifacts are newly available, since it leads to the
    // menu that shows them.
    if (NotificationLog* log = notificationLog()) {
        NotificationInfo info;
        info.message = kNoticeKey;
        info.icon = "interface/artifact_notice.png";
        info.clickCommand = "layout";
        info.clickParam = "ArtifactsMenu";
        log->addNotification(info);
    }
    save();
    return noticed;
}

std::pair<uint32_t, uint32_t> ArtifactMng::countOpenedAndAvailable() const {
    uint32_t opened = 0;
    uint32_t available = 0;
    for (const auto& artifact : artifacts_) {
        if (artifact->state == Artifact::kOpened) ++opened;
        // One opened, one available and one locked artifact give {1, 2}.
        if (artifact->state != Artifact::kLocked) ++available;
    }
    return {opened, available};
}

bool ArtifactMng::submit(const std::string& id, const std::vector<std::string>& elements) {
    Artifact* artifact = findArtifact(id);
    if (artifact == nullptr) return false;
    // Listeners get their own copy; the comparison below uses the caller's list, whatever they do
    // with it.
    std::vector<std::string> submitted(elements);
    EventDispatcher::instance()->post(event_names::kEventArtifactCreationAttempt, artifact, &submitted);
    // The attempt event has gone out by now, so wrong tries and tries on a locked or opened
    // artifact are reported too.
    if (artifact->state != Artifact::kAvailable || !sameElements(artifact->elements, elements)) return false;
    artifact->state = Artifact::kOpened;
    save();
    EventDispatcher::instance()->post(event_names::kEventArtifactCreation, this, artifact);
    return true;
}

bool ArtifactMng::useHint(FlowCommodity* good) {
    if (good == nullptr || good->count() == 0) return false;
    // The good is used up before the event goes out.
    good->use(1);
    EventDispatcher::instance()->post(event_names::kEventHintUse, this, good);
    return true;
}
