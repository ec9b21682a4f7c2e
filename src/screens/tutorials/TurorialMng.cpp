/*
 * Keeps a list of owned tutorials, switches them on and off as screens change, and stores their
 * completion in an XML save file. onLayoutChanged() drives the switching, while load() matches
 * saved entries to tutorials by id, so a tutorial has to be added before load() for its entry to
 * count. clear() deletes the tutorials; reload() resets them and reads the file again.
 */
#include "screens/tutorials/TurorialMng.h"

#include <algorithm>

#include <tinyxml.h>

#include "foundation/XmlValues.h"
#include "game/GameServices.h"
#include "kit/ofUtils.h"
#include "ui/UiHost.h"

// Static, so it counts the active tutorials of all managers together.
int TurorialMng::activeCount_ = 0;

ATutorial::ATutorial(const std::string& tutorialId, const std::string& layoutName) : id(tutorialId) {
    addLayout(layoutName);
}

void ATutorial::writeState(TiXmlElement* element) {
    if (element == nullptr) return;
    element->SetAttribute("id", id);
    element->SetAttribute("complete", complete ? 1 : 0);
}

// A missing "complete" attribute reads as 0, which means not complete.
void ATutorial::readState(const TiXmlElement* element) {
    complete = getXmlInt(element, "complete", 0) != 0;
}

bool ATutorial::reset() {
    complete = false;
    active = false;
    return false;
}

// A tutorial made with an empty name has no layout until one is added, so no screen activates it.
void ATutorial::addLayout(const std::string& layoutName) {
    if (layoutName.empty() || belongsTo(layoutName)) return;
    layouts.push_back(layoutName);
}

bool ATutorial::belongsTo(const std::string& layoutName) const {
    return std::find(layouts.begin(), layouts.end(), layoutName) != layouts.end();
}

TurorialMng::TurorialMng() {
    IReload::registerInstance(this);
}

TurorialMng::~TurorialMng() {
    // Unregistered before the tutorials are deleted, so a reload cannot reach them afterwards.
    IReload::unregisterInstance(this);
    clear();
}

void TurorialMng::addTutorial(ATutorial* tutorial) {
    if (tutorial == nullptr) return;
    // The same pointer listed twice would be deleted twice in clear().
    if (std::find(tutorials_.begin(), tutorials_.end(), tutorial) != tutorials_.end()) return;
    tutorials_.push_back(tutorial);
}

ATutorial* TurorialMng::findTutorial(const std::string& tutorialId) const {
    for (ATutorial* tutorial : tutorials_) {
        if (tutorial->id == tutorialId) return tutorial;
    }
    return nullptr;
}

// Moving between two screens of one tutorial keeps it active, with no second activate(). The
// callbacks must not add or clear tutorials, since that would invalidate the running loop.
void TurorialMng::onLayoutChanged(const std::string& layoutName) {
    for (ATutorial* tutorial : tutorials_) {
        if (tutorial->belongsTo(layoutName)) {
            if (tutorial->complete || tutorial->active) continue;
            tutorial->active = true;
            tutorial->activate();
            ++activeCount_;
        } else if (tutorial->active) {
            tutorial->active = false;
            tutorial->deactivate();
            activeCount_ = std::max(0, activeCount_ - 1);
        }
    }
}

void TurorialMng::broadcastTimer(double* firedAt) {
    for (ATutorial* tutorial : tutorials_) tutorial->onTimer(firedAt);
}

bool TurorialMng::save() {
    TiXmlDocument document;
    TiXmlElement* root = appendXmlElement(&document, kRootElement);
    for (ATutorial* tutorial : tutorials_) tutorial->writeState(appendXmlElement(root, kTutorialElement));
    const std::string path = getSavePath();
    if (files().saveFile(path, printXmlDocument(document))) return true;
    ofLog(OF_LOG_ERROR, "TurorialMng: could not write %s", path.c_str());
    return false;
}

void TurorialMng::load() {
    const std::string path = getSavePath();
    SaveFileStore& store = files();
    std::string text;
    const bool read = store.loadFile(path, text);
    // With no file the tutorials keep their present state. A file that exists but cannot be read
    // goes on to be set aside below.
    if (!read && !store.fileExists(path)) return;
    TiXmlDocument document;
    if (read && parseXmlDocument(&document, text) && document.RootElement() != nullptr) {
        for (const TiXmlElement* entry = document.RootElement()->FirstChildElement(kTutorialElement);
             entry != nullptr; entry = entry->NextSiblingElement(kTutorialElement)) {
            if (ATutorial* tutorial = findTutorial(getXmlString(entry, "id"))) tutorial->readState(entry);
        }
        return;
    }
    // Kept aside rather than overwritten by the next save; the tutorials start over.
    const std::string aside = store.setAside(path);
    ofLog(OF_LOG_ERROR, "TurorialMng: %s cannot be read; %s, the tutorials start over", path.c_str(),
          aside.empty() ? "it could not be moved aside" : ("kept as " + aside).c_str());
    resetAll();
}

void TurorialMng::clear() {
    std::vector<ATutorial*> tutorials;
    // The member list is empty before the first delete, so a destructor that looks into it meets
    // no deleted tutorial.
    tutorials.swap(tutorials_);
    for (ATutorial* tutorial : tutorials) {
        if (tutorial->active) activeCount_ = std::max(0, activeCount_ - 1);
        delete tutorial;
    }
}

void TurorialMng::resetAll() {
    for (ATutorial* tutorial : tutorials_) tutorial->reset();
    activeCount_ = 0;
}

// The reset comes first because load() leaves tutorials without an entry untouched and returns
// early when there is no file.
void TurorialMng::reload() {
    resetAll();
    load();
}

std::string TurorialMng::getSavePath() const {
    if (userFilePath_) return userFilePath_(kSaveFile);
    return uiHost().getUserFilePath(kSaveFile);
}

// The store is not owned and must outlive its use here. A null store and an empty function bring
// back the fallbacks in files() and getSavePath().
void TurorialMng::setStorage(SaveFileStore* files, UserFilePath userFilePath) {
    files_ = files;
    userFilePath_ = std::move(userFilePath);
}

SaveFileStore& TurorialMng::files() const {
    if (files_ != nullptr) return *files_;
    if (SaveFileStore* store = uiHost().getSaveFiles()) return *store;
    return *defaultGameServices().files;
}
