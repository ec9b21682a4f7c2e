#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/IUpdatable.h"
#include "sound/BaseSound.h"
#include "sound/SoundManager.h"

class SoundHost;

// The background music: named tracks, play lists that chain them (in order, or shuffled with a number
// of plays in a row per track) and crossfade into one another, and single tracks played by name while
// the play lists wait. Main thread only.
class MusicManager : public IUpdatable, public MusicDelegate {
  public:
    class PlayList : public IUpdatable {
      public:
        enum Type : int32_t { SEQUENTIAL = 0, SHUFFLE = 1 };
        enum Fade : int32_t { FADE_NONE = 0, FADE_IN = 1, FADE_OUT = 2 };
        static constexpr uint32_t kNoItem = 0xFFFFFFFF;

        struct Item {
            SoundEntry* entry;
            uint32_t min;
            uint32_t max;
        };

        // Moves to the next item, or stays for another play of the current one.
        void advance();
        void start();
        void playCurrent();
        void pause();
        bool isPlaying();
        void setListVolume(float v);
        void setFadeState(int32_t state);
        void update(double& dt) override;
        // The current item's track, or null.
        Music* currentMusic();

        int32_t type = SEQUENTIAL;
        std::vector<Item> items;
        bool active = false;
        uint32_t index = kNoItem;
        uint32_t playCount = 0;
        uint32_t repeatTarget = 0;
        std::string name;
        float volume = 1.0f;
        int32_t fadeState = FADE_NONE;
        double elapsed = 0.0;
        double duration = 0.0;

      private:
        bool validIndex() const { return index < items.size(); }
    };

    // Without a host the list is read from the data folder and crossfades are allowed.
    explicit MusicManager(SoundHost* host = nullptr);
    ~MusicManager() override;
    MusicManager(const MusicManager&) = delete;
    MusicManager& operator=(const MusicManager&) = delete;

    // Reads the music list ("Musics" with "Music" children and "PlayLists").
    void readConfig(const std::string& path);
    void update(double& dt) override;

    bool playMusic(const std::string& name);
    void stopMusicNamed(const std::string& name);
    std::string getCurrentName() const;
    double getPosition();
    void setPosition(double milliseconds);
    bool currentSupportsPosition();
    bool isMusicPlaying();

    void setPlayList(const std::string& name);
    std::string getCurrentPlayListName() const;

    // True while every enable flag is.
    bool isEnabled() const;
    // The "app" enable flag, made false when missing.
    bool& appState();

    void onMusicFinished(Music* music) override;

    PlayList* getPlayList(const std::string& name);
    SoundEntry* getMusic(const std::string& name);
    double getCrossfade() const { return crossfade; }
    bool isSingleMode() const { return singleMode; }

  private:
    using Track = std::pair<const std::string, std::unique_ptr<SoundEntry>>;

    Music* currentTrackMusic() const;

    std::recursive_mutex lock;
    std::map<std::string, std::unique_ptr<SoundEntry>> musics;
    Track* current = nullptr;
    bool singleMode = false;
    std::map<std::string, bool> enableFlags;
    std::map<std::string, std::unique_ptr<PlayList>> playLists;
    PlayList* currentPlayList = nullptr;
    PlayList* pendingPlayList = nullptr;
    double crossfade = 0.0;
    SoundHost* host;
};
