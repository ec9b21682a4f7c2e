/*
 * Keeps two maps by name: declarations, which tell how to build a screen, and created screens with
 * their holder counts. The XML fills the first, and acquiring a name turns its declaration into a
 * counted record in the second. Releasing only lowers the count, so a screen at 0 stays in memory
 * and can be taken up again until an unload deletes it. The records own their layouts through raw
 * pointers, so dropping a record has to go with deleting its layout.
 */
#include "ui/layouts/LayoutManager.h"

#include <tinyxml.h>

#include "foundation/EventNames.h"
#include "foundation/ObjectFactory.h"
#include "foundation/XmlValues.h"
#include "ui/UiHost.h"
#include "ui/layouts/Layout.h"

LayoutManager::LayoutManager() = default;

LayoutManager::~LayoutManager() {
    for (auto& [name, record] : loaded_) delete record.layout;
    loaded_.clear();
    entries_.clear();
    // The dispatcher is touched only while the event bus still lives, since this destructor may
    // run late in the shutdown.
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
}

void LayoutManager::loadLayoutsXml(const std::string& file) {
    const UiHost& host = uiHost();
    std::string text;
    host.readDataFile(host.getAspectPath(file), text);
    TiXmlDocument document;
    if (!parseXmlDocument(&document, text)) return;
    const TiXmlElement* root = document.FirstChildElement("Layouts");
    if (root == nullptr) return;
    landscape_ = getXmlString(root, "aspect", "landscape") == "landscape";
    for (const TiXmlElement* entry = root->FirstChildElement("Layout"); entry != nullptr;
         entry = entry->NextSiblingElement("Layout")) {
        addLayoutEntry(getXmlString(entry, "class", "Layout"), getXmlString(entry, "name"),
                       getXmlString(entry, "xml"));
    }
}

void LayoutManager::addLayoutEntry(const std::string& className, const std::string& name, const std::string& file) {
    if (name.empty()) return;
    entries_.emplace(name, LayoutEntry{className, file});
}

Layout* LayoutManager::acquire(const std::string& name) {
    // Also revives a screen whose count fell to 0 but that was not unloaded yet: it goes back to 1
    // without being built again.
    if (auto found = loaded_.find(name); found != loaded_.end()) {
        ++found->second.refCount;
        return found->second.layout;
    }
    const auto entry = entries_.find(name);
    if (entry == entries_.end()) return nullptr;
    Layout* layout = ObjectFactory::instance()->createOrDefault<Layout>(entry->second.className);
    layout->setRegistryName(name);
    layout->setName(name);
    layout->setXml(entry->second.file);
    loaded_[name] = Loaded{layout, 1};
    return layout;
}

Layout* LayoutManager::getLayout(const std::string& name) const {
    const auto found = loaded_.find(name);
    if (found == loaded_.end() || found->second.refCount == 0) return nullptr;
    return found->second.layout;
}

void LayoutManager::release(const std::string& name) {
    const auto found = loaded_.find(name);
    if (found != loaded_.end() && found->second.refCount > 0) --found->second.refCount;
}

void LayoutManager::unloadUnused() {
    for (auto it = loaded_.begin(); it != loaded_.end();) {
        if (it->second.refCount == 0) {
            Layout* layout = it->second.layout;
            // The record leaves the map before the layout dies, so a lookup made during the
            // destruction cannot return the dying screen. erase also hands back the next valid
            // iterator.
            it = loaded_.erase(it);
            delete layout;
        } else {
            ++it;
        }
    }
}

void LayoutManager::unloadAllExcept(const Layout* keep) {
    for (auto it = loaded_.begin(); it != loaded_.end();) {
        // Counts are ignored here, so pointers that other holders still have become stale. A null
        // keep spares nothing.
        if (it->second.layout != keep) {
            Layout* layout = it->second.layout;
            it = loaded_.erase(it);
            delete layout;
        } else {
            ++it;
        }
    }
}

uint32_t LayoutManager::refCount(const std::string& name) const {
    const auto found = loaded_.find(name);
    return found == loaded_.end() ? 0 : found->second.refCount;
}

bool LayoutManager::isCreated(const std::string& name) const {
    return loaded_.find(name) != loaded_.end();
}

bool LayoutManager::onEvent(Event* event) {
    if (event == nullptr || event->name != event_names::kSystemAspectChangingEvent) return false;
    std::map<std::string, Loaded> doomed;
    // Emptying loaded_ first means that a getLayout or release called from deactivate or
    // unloadResources finds no record of a screen that is being taken down.
    doomed.swap(loaded_);
    for (auto& [name, record] : doomed) {
        record.layout->deactivate();
        record.layout->unloadResources();
        delete record.layout;
    }
    entries_.clear();
    return false;
}
