#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kit/ofxThread.h"
#include "sound/BaseSound.h"

class SoundHost;
class TiXmlElement;

// One recording: its file, how to play it, and its sound object once loaded.
struct SoundEntry {
    SoundEntry() = default;
    ~SoundEntry() { delete sound.load(); }
    SoundEntry(const SoundEntry&) = delete;
    SoundEntry& operator=(const SoundEntry&) = delete;

    std::string file;
    float volume = 1.0f;
    bool loop = false;
    bool preload = true;
    // Serialises the making of the object and its playing.
    std::recursive_mutex lock;
    // Owned; null while not loaded. Stored by a loader thread, read by the main thread.
    std::atomic<BaseSound*> sound{nullptr};
};

// Loads one variant on its own thread and plays it once loaded.
class SoundLoader : public ofxThread {
  public:
    explicit SoundLoader(SoundEntry* entry, bool playAfterLoad = true);
    ~SoundLoader() override;

    // The body: makes the entry's object unless it has one, then plays it.
    void run();
    bool isDone() const { return done.load(); }

  protected:
    void threadedFunction() override { run(); }

  private:
    std::atomic<bool> done{false};
    SoundEntry* entry;
    bool playAfterLoad;
};

// The game's short sounds under their names: effects and voice lines, each name with one or more
// recordings of which one is picked at random. Recordings not preloaded are loaded on first use by a
// loader thread and released again on every focus loss.
class SoundManager {
  public:
    using Variants = std::vector<std::unique_ptr<SoundEntry>>;
    using Group = std::map<std::string, Variants>;

    // Without a host the list is read from the data folder.
    explicit SoundManager(SoundHost* host = nullptr);
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Replaces both groups with those of the sound list ("Sounds" with "Sound" and "Voice" children).
    void readConfig(const std::string& path);
    // 0 when the group is off, the name unknown or the recording still loading.
    SoundChannel playSound(const std::string& name);
    SoundChannel playVoice(const std::string& name);
    // Plays a random variant of the name; the caller has checked the group's flag.
    SoundChannel playVariant(Group& group, const std::string& name);
    // Handle 0 stops the newest playback of every variant of the voice; any other stops that playback.
    void stopVoice(const std::string& name, SoundChannel& channel);
    // Waits for running loaders, then releases every recording that is not preloaded.
    void unloadSounds();
    void reapLoaders(bool takeLock);
    // Waits for running loaders (they use the entries), then deletes every entry.
    void clearSounds();
    // Waits until every loader started so far has finished.
    void waitForLoaders();

    Group& getSounds() { return sounds; }
    Group& getVoices() { return voices; }
    size_t getLoaderCount() const { return loaders.size(); }

    // Effects may play / voices may play.
    bool soundOn = true;
    bool voiceOn = true;

  private:
    void readGroup(const TiXmlElement* root, const char* element, Group& group, const std::string& path);

    Group sounds;
    Group voices;
    std::vector<std::unique_ptr<SoundLoader>> loaders;
    std::recursive_mutex lock;
    SoundHost* host;
};
