/*
 * Plays background music either from play lists or as one single track that takes precedence over
 * them. readConfig() creates the tracks and the lists that point to them; update() then drives
 * everything: it fades, moves on to the next track, switches lists and follows the enable flags.
 * playMusic() enters single mode, in which lists are held paused, and stopping that track or its
 * natural end leaves the mode so that update() can bring the list back. List changes overlap when
 * the host can crossfade, and otherwise run one after the other.
 */
#include "sound/MusicManager.h"

#include <algorithm>

#include "foundation/Random.h"
#include "foundation/StringUtils.h"
#include "sound/SoundFactory.h"
#include "sound/SoundHost.h"
#include "sound/SoundXml.h"

namespace {

// Gives null for no entry, for an entry without a sound and for a sound that is not Music, so
// callers need just one check.
Music* musicOf(const SoundEntry* entry) {
    return entry != nullptr ? dynamic_cast<Music*>(entry->sound.load()) : nullptr;
}

}  // namespace

// --- play lists -----------------------------------------------------------------------------------

Music* MusicManager::PlayList::currentMusic() {
    return validIndex() ? musicOf(items[index].entry) : nullptr;
}

void MusicManager::PlayList::advance() {
    if (items.empty()) return;
    ++playCount;
    // The current item stays until it has been played repeatTarget times. With a target of 3, the
    // calls after plays 1 and 2 return here and the one after play 3 picks another item.
    if (playCount <= repeatTarget) return;
    uint32_t count = uint32_t(items.size());
    // Sequential lists wrap round at the end and play each item once; the min and max of their
    // items have no effect.
    if (type != SHUFFLE) {
        index = (index == kNoItem || index + 1 >= count) ? 0 : index + 1;
        repeatTarget = 1;
        playCount = 1;
        return;
    }
    // The loop below draws until the item differs from the previous one, so it would never end
    // with a single item.
    if (count > 1) {
        uint32_t previous = index;
        do {
            index = uint32_t(zentriRand()) % count;
        } while (index == previous);
        const Item& item = items[index];
        // Computed in 64 bits, because min 0 with the largest max would wrap to 0 in 32 bits and
        // the modulo would divide by zero. Min 2 and max 4 give a range of 3, hence 2 to 4 plays.
        uint64_t range = uint64_t(item.max) - item.min + 1;
        repeatTarget = item.min + uint32_t(uint64_t(zentriRand()) % range);
    } else {
        index = 0;
    }
    playCount = 1;
}

// A list that already has an item keeps it, so after a pause the same track is played again rather
// than the next one.
void MusicManager::PlayList::start() {
    active = true;
    if (!validIndex()) advance();
    playCurrent();
}

void MusicManager::PlayList::playCurrent() {
    Music* music = currentMusic();
    if (music == nullptr) return;
    // The configured track volume is scaled by the list volume: 0.8 in a list at 0.5 sounds at
    // 0.4. The track's own field stays unchanged.
    music->setVolume(music->volume * volume);
    music->play();
}

// Without a current item nothing changes, the active flag included.
void MusicManager::PlayList::pause() {
    if (!validIndex()) return;
    active = false;
    if (Music* music = currentMusic()) music->pause();
}

bool MusicManager::PlayList::isPlaying() {
    Music* music = currentMusic();
    return music != nullptr && music->isPlaying();
}

void MusicManager::PlayList::setListVolume(float v) {
    volume = v;
    if (Music* music = currentMusic()) music->setVolume(music->volume * v);
}

void MusicManager::PlayList::setFadeState(int32_t state) {
    fadeState = state;
    elapsed = 0.0;
    // No fade means full volume and a fade-in starts from silence, but a fade-out starts from the
    // present volume, so a half-finished fade-in turns round without a jump.
    float target = state == FADE_NONE ? 1.0f : state == FADE_IN ? 0.0f : volume;
    if (target != volume) setListVolume(target);
}

void MusicManager::PlayList::update(double& dt) {
    if (!active || !validIndex()) return;
    double remaining = duration - elapsed;
    double v = volume;
    if (fadeState == FADE_IN) {
        // Ending the fade when no time remains also keeps a duration of 0 away from the division
        // below.
        if (remaining <= 0.0 || volume >= 1.0f) {
            elapsed = 0.0;
            fadeState = FADE_NONE;
            v = 1.0;
        } else {
            // Covers the remaining distance in the remaining time, which makes the fade linear
            // from whatever volume it starts at. With a duration of 500 and steps of 100, volume 0
            // goes to 0.2, then 0.2 + 0.8 * 100 / 400 = 0.4.
            v = v + (1.0 - volume) * dt / remaining;
            elapsed += dt;
        }
    } else if (fadeState == FADE_OUT) {
        if (remaining <= 0.0 || volume <= 0.0f) {
            elapsed = 0.0;
            // Set directly, since setFadeState(FADE_NONE) would put the volume back to 1.
            fadeState = FADE_NONE;
            v = 0.0;
            pause();
        } else {
            v = v - volume * dt / remaining;
            elapsed += dt;
        }
    }
    // A step longer than the remaining time overshoots, so the result is limited before it is
    // used.
    float clamped = float(std::clamp(v, 0.0, 1.0));
    if (clamped != volume) setListVolume(clamped);
    // The end of a track is found by polling. A list paused by the fade-out above is no longer
    // active and does not move on.
    if (active && !isPlaying()) {
        advance();
        playCurrent();
    }
    if (Music* music = currentMusic()) music->update(dt);
}

// --- the keeper -----------------------------------------------------------------------------------

MusicManager::MusicManager(SoundHost* host) : host(host != nullptr ? host : &SoundHost::defaultHost()) {}

MusicManager::~MusicManager() {
    // List items hold plain pointers to the entries in musics, so the lists go first.
    playLists.clear();
    musics.clear();
}

void MusicManager::readConfig(const std::string& path) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    std::string text;
    host->readFile(path, text);
    TiXmlDocument doc;
    const TiXmlElement* root = soundxml::parse(doc, text);
    if (root == nullptr || root->ValueStr() != "Musics") return;

    for (const TiXmlElement* e = root->FirstChildElement("Music"); e != nullptr;
         e = e->NextSiblingElement("Music")) {
        std::string name = getXmlString(e, "name", "");
        if (name.empty()) continue;
        float volume = soundxml::volumeAttribute(e);
        std::string file = getXmlText(e);
        if (file.empty()) continue;
        std::string resolved = normalizePath(path, file);
        SoundFactory* factory = SoundFactory::get();
        BaseSound* sound = factory != nullptr ? factory->createMusic(resolved) : nullptr;
        if (sound == nullptr) continue;
        sound->volume = volume;
        // Tracks report their end to onMusicFinished(), whether they are played singly or from a
        // list.
        if (auto* music = dynamic_cast<Music*>(sound)) music->delegate = this;
        // A name read again keeps its record (play lists point to it) with the new contents.
        std::unique_ptr<SoundEntry>& entry = musics[name];
        if (!entry) entry = std::make_unique<SoundEntry>();
        entry->file = resolved;
        entry->volume = volume;
        entry->loop = false;
        entry->preload = true;
        delete entry->sound.exchange(sound);
    }

    if (const TiXmlElement* lists = root->FirstChildElement("PlayLists")) {
        // The attribute is in seconds and is kept in milliseconds. A host that cannot overlap
        // tracks fades out and then in, so each half gets half the time: 0.5 becomes 500, or 250
        // and 250.
        crossfade = getXmlFloat(lists, "crossfade", 0.5f) * 1000.0;
        if (!host->canCrossfadeMusic()) crossfade /= 2.0;
        for (const TiXmlElement* l = lists->FirstChildElement("List"); l != nullptr;
             l = l->NextSiblingElement("List")) {
            std::string id = getXmlString(l, "id", "");
            // The first list with an id wins, also when the configuration is read again, so
            // pointers to existing lists stay valid.
            if (id.empty() || playLists.count(id) != 0) continue;
            auto list = std::make_unique<PlayList>();
            list->name = id;
            list->type =
                toUpper(getXmlString(l, "type", "")) == "SHUFFLE" ? PlayList::SHUFFLE : PlayList::SEQUENTIAL;
            for (const TiXmlElement* item = l->FirstChildElement("Item"); item != nullptr;
                 item = item->NextSiblingElement("Item")) {
                auto track = musics.find(getXmlString(item, "name", ""));
                if (track == musics.end()) continue;
                uint32_t min = uint32_t(getXmlInt(item, "min", 1));
                uint32_t max = uint32_t(getXmlInt(item, "max", 1));
                // A range that ends before it starts is read as that one count.
                max = std::max(max, min);
                list->items.push_back({track->second.get(), min, max});
                list->duration = crossfade;
            }
            playLists.emplace(id, std::move(list));
        }
    }
    current = nullptr;
}

void MusicManager::update(double& dt) {
    if (singleMode) {
        if (Music* music = currentTrackMusic()) music->update(dt);
        // Repeated on each update, so a list started during single mode is silenced again.
        for (auto& [name, list] : playLists) {
            if (list->active) list->pause();
        }
        return;
    }
    bool shouldPlay = isEnabled();
    // Must come before the active check below: a list that has faded out is inactive, and that
    // check would start it again instead of letting the waiting list take over.
    if (pendingPlayList != nullptr) {
        if (currentPlayList == nullptr) {
            currentPlayList = pendingPlayList;
            pendingPlayList = nullptr;
        } else if (currentPlayList->fadeState == PlayList::FADE_NONE) {
            currentPlayList = pendingPlayList;
            pendingPlayList = nullptr;
            currentPlayList->start();
            currentPlayList->setListVolume(0.0f);
            currentPlayList->setFadeState(PlayList::FADE_IN);
        }
    }
    // Brings the list in line with the enable flags. This also starts a list again after single
    // mode, which had left it paused.
    if (currentPlayList != nullptr && currentPlayList->active != shouldPlay) {
        if (shouldPlay) {
            currentPlayList->start();
        } else {
            currentPlayList->pause();
        }
        return;
    }
    // Every list is updated, not just the current one, because during a crossfade the previous
    // list is still fading out.
    for (auto& [name, list] : playLists) list->update(dt);
}

Music* MusicManager::currentTrackMusic() const {
    return current != nullptr ? musicOf(current->second.get()) : nullptr;
}

// False means that nothing was started: music is disabled, the name is unknown, or the entry has
// no sound.
bool MusicManager::playMusic(const std::string& name) {
    if (!isEnabled()) return false;
    auto it = musics.find(name);
    if (it == musics.end()) {
        current = nullptr;
        return false;
    }
    BaseSound* sound = it->second->sound.load();
    if (sound == nullptr) return false;
    if (!singleMode && currentPlayList != nullptr) currentPlayList->pause();
    current = &*it;
    sound->setVolume(sound->volume);
    sound->play();
    singleMode = true;
    return true;
}

// Ignored unless this very track is the current single one, so a late stop cannot end a track that
// has replaced it.
void MusicManager::stopMusicNamed(const std::string& name) {
    if (!singleMode || current == nullptr || current->first != name) return;
    if (BaseSound* sound = current->second->sound.load()) sound->stop();
    current = nullptr;
    singleMode = false;
}

std::string MusicManager::getCurrentName() const {
    return current != nullptr ? current->first : std::string();
}

double MusicManager::getPosition() {
    Music* music = currentTrackMusic();
    return singleMode && music != nullptr ? music->getPosition() : 0.0;
}

void MusicManager::setPosition(double milliseconds) {
    Music* music = currentTrackMusic();
    if (singleMode && music != nullptr) music->setPosition(milliseconds);
}

bool MusicManager::currentSupportsPosition() {
    Music* music = currentTrackMusic();
    return music != nullptr && music->supportsPosition();
}

bool MusicManager::isMusicPlaying() {
    Music* music = currentTrackMusic();
    return singleMode && music != nullptr && music->isPlaying();
}

void MusicManager::setPlayList(const std::string& name) {
    auto it = playLists.find(name);
    if (it == playLists.end() || it->second.get() == currentPlayList) return;
    PlayList* next = it->second.get();
    double zero = 0.0;
    // With crossfading, both lists run at once, one falling and one rising. The first list of all
    // starts at full volume without a fade.
    if (host->canCrossfadeMusic()) {
        if (currentPlayList != nullptr) {
            currentPlayList->setFadeState(PlayList::FADE_OUT);
            next->setFadeState(PlayList::FADE_IN);
        } else {
            next->setFadeState(PlayList::FADE_NONE);
            next->setListVolume(1.0f);
        }
        currentPlayList = next;
        next->start();
        // A step of zero moves no fade but applies the mode and flags at once, so a list started
        // during single mode or while music is disabled is paused right away.
        update(zero);
        return;
    }
    if (currentPlayList != nullptr) {
        currentPlayList->setFadeState(PlayList::FADE_OUT);
        // The new list waits until update() sees the fade-out finished; a further request before
        // then replaces it. Until the switch, getCurrentPlayListName() still gives the old name.
        pendingPlayList = next;
        return;
    }
    next->setFadeState(PlayList::FADE_NONE);
    next->setListVolume(1.0f);
    currentPlayList = next;
    next->start();
    update(zero);
}

std::string MusicManager::getCurrentPlayListName() const {
    return currentPlayList != nullptr ? currentPlayList->name : std::string();
}

// One false flag is enough to silence music; with no flags at all it counts as enabled.
bool MusicManager::isEnabled() const {
    return std::all_of(enableFlags.begin(), enableFlags.end(), [](const auto& f) { return f.second; });
}

// The first call creates the flag as false, which disables music until the caller writes true
// through the reference.
bool& MusicManager::appState() {
    return enableFlags.try_emplace("app", false).first->second;
}

void MusicManager::onMusicFinished(Music* music) {
    // Tracks of play lists arrive here too and are ignored, as PlayList::update() notices their
    // end itself.
    if (current != nullptr && musicOf(current->second.get()) == music) {
        current = nullptr;
        singleMode = false;
    }
}

// The list stays owned by the manager; an unknown name gives null.
MusicManager::PlayList* MusicManager::getPlayList(const std::string& name) {
    auto it = playLists.find(name);
    return it != playLists.end() ? it->second.get() : nullptr;
}

SoundEntry* MusicManager::getMusic(const std::string& name) {
    auto it = musics.find(name);
    return it != musics.end() ? it->second.get() : nullptr;
}
