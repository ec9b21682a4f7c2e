/*
 * Reads a sound list into two groups of named variants and plays a random variant on request.
 * Preloaded entries get their sound object while the list is read; the others get it from a loader
 * thread started by a play, which then plays it too. Loaders hold plain pointers to entries, so
 * unloading and clearing wait for them before deleting anything. Finished loaders stay in the list
 * until reapLoaders drops them.
 */
#include "sound/SoundManager.h"

#include <algorithm>

#include "foundation/Random.h"
#include "foundation/StringUtils.h"
#include "sound/SoundFactory.h"
#include "sound/SoundHost.h"
#include "sound/SoundXml.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Asks the factory for the entry's object (under the entry's lock) unless it has one.
void loadEntry(SoundEntry& entry) {
    // Check and store share one lock, so two loaders for the same entry make a single object. If
    // the factory gives null, the entry stays unloaded and a later play tries again.
    Guard guard(entry.lock);
    if (entry.sound.load() != nullptr) return;
    SoundFactory* factory = SoundFactory::get();
    BaseSound* sound = factory != nullptr ? factory->createSound(entry.file, entry.loop) : nullptr;
    if (sound != nullptr) sound->setVolume(entry.volume);
    entry.sound.store(sound);
}

// "loop": a whole decimal number other than 0. "preload": false only for a whole decimal number 0.
bool wholeNumber(const std::string& text, uint32_t& value) {
    bool ok = false;
    value = parseUInt(text, ok);
    return ok && !text.empty();
}

}  // namespace

SoundLoader::SoundLoader(SoundEntry* entry, bool playAfterLoad)
    : entry(entry), playAfterLoad(playAfterLoad) {}

SoundLoader::~SoundLoader() {
    // Waits here because the thread uses this class's members until run ends.
    waitForThread(false);
}

void SoundLoader::run() {
    if (entry == nullptr || entry->sound.load() != nullptr) {
        // An early exit sets done too, or reapLoaders would keep this loader.
        done = true;
        return;
    }
    loadEntry(*entry);
    if (playAfterLoad) {
        Guard guard(entry->lock);
        if (BaseSound* sound = entry->sound.load()) sound->play();
    }
    // Set last: once it reads true, waitForLoaders skips this loader.
    done = true;
}

SoundManager::SoundManager(SoundHost* host) : host(host != nullptr ? host : &SoundHost::defaultHost()) {}

SoundManager::~SoundManager() {
    waitForLoaders();
    reapLoaders(true);
    clearSounds();
}

void SoundManager::readConfig(const std::string& path) {
    std::string text;
    host->readFile(path, text);
    TiXmlDocument doc;
    const TiXmlElement* root = soundxml::parse(doc, text);
    // Clears before the root is checked, so an unreadable list also drops the earlier sounds.
    clearSounds();

    Guard guard(lock);
    if (root == nullptr || root->ValueStr() != "Sounds") return;
    readGroup(root, "Sound", sounds, path);
    readGroup(root, "Voice", voices, path);
}

void SoundManager::readGroup(const TiXmlElement* root, const char* element, Group& group,
                             const std::string& path) {
    for (const TiXmlElement* e = root->FirstChildElement(element); e != nullptr;
         e = e->NextSiblingElement(element)) {
        std::string name = getXmlString(e, "name", "");
        if (name.empty()) continue;
        float volume = soundxml::volumeAttribute(e);
        uint32_t number = 0;
        bool loop = wholeNumber(getXmlString(e, "loop", "0"), number) && number != 0;
        // A missing attribute reads as "0" and means no preload, while "yes" is no whole number
        // and does preload.
        bool preload = !(wholeNumber(getXmlString(e, "preload", "0"), number) && number == 0);
        std::string file = getXmlText(e);
        if (file.empty()) continue;

        auto entry = std::make_unique<SoundEntry>();
        entry->file = normalizePath(path, file);
        entry->volume = volume;
        entry->loop = loop;
        entry->preload = preload;
        if (preload) loadEntry(*entry);
        // A repeated name adds a variant instead of replacing the first.
        group[name].push_back(std::move(entry));
    }
}

SoundChannel SoundManager::playSound(const std::string& name) {
    if (!soundOn) return 0;
    return playVariant(sounds, name);
}

SoundChannel SoundManager::playVoice(const std::string& name) {
    if (!voiceOn) return 0;
    return playVariant(voices, name);
}

SoundChannel SoundManager::playVariant(Group& group, const std::string& name) {
    auto it = group.find(name);
    if (it == group.end() || it->second.empty()) return 0;
    Variants& variants = it->second;
    double r = zentriRand() / 32768.0;
    // With three variants a draw of 16384 gives r = 0.5 and index 1; min keeps the index at 2
    // should r ever reach 1. The empty check above keeps size() - 1 from wrapping.
    size_t index = std::min(variants.size() - 1, static_cast<size_t>(r * double(variants.size())));
    SoundEntry& entry = *variants[index];

    BaseSound* sound = entry.sound.load();
    if (sound == nullptr) {
        // Dropping finished loaders first keeps the list from growing with every load. The answer
        // is 0 because the loader's thread does the playing and its channel is not passed back.
        reapLoaders(true);
        auto loader = std::make_unique<SoundLoader>(&entry, true);
        loader->startThread(true, true);
        loaders.push_back(std::move(loader));
        return 0;
    }
    auto* effect = dynamic_cast<Sound*>(sound);
    if (effect == nullptr) return 0;
    Guard guard(entry.lock);
    return effect->playChannel(false);
}

void SoundManager::stopVoice(const std::string& name, SoundChannel& channel) {
    auto it = voices.find(name);
    if (it == voices.end()) return;
    // The random pick is not remembered, so the handle is tried on each loaded variant.
    for (auto& entry : it->second) {
        auto* voice = dynamic_cast<Sound*>(entry->sound.load());
        if (voice == nullptr) continue;
        Guard guard(entry->lock);
        if (channel == 0) {
            voice->stop();
        } else {
            voice->stopChannel(channel);
        }
    }
}

void SoundManager::unloadSounds() {
    Guard guard(lock);
    // Waiting with the lock held is fine, as run takes only the entry's lock.
    waitForLoaders();
    reapLoaders(false);
    for (Group* group : {&sounds, &voices}) {
        for (auto& [name, variants] : *group) {
            for (auto& entry : variants) {
                if (entry->preload) continue;
                // Leaves null behind, so the next play loads the recording again.
                delete entry->sound.exchange(nullptr);
            }
        }
    }
}

void SoundManager::reapLoaders(bool takeLock) {
    std::unique_lock<std::recursive_mutex> guard(lock, std::defer_lock);
    // Callers already holding the lock pass false.
    if (takeLock) guard.lock();
    std::erase_if(loaders, [](const std::unique_ptr<SoundLoader>& l) { return l->isDone(); });
}

void SoundManager::waitForLoaders() {
    for (auto& loader : loaders) {
        if (!loader->isDone()) loader->waitForThread(false);
    }
}

void SoundManager::clearSounds() {
    Guard guard(lock);
    waitForLoaders();
    reapLoaders(false);
    sounds.clear();
    voices.clear();
}
