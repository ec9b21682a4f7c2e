#pragma once

#include <cstdint>
#include <string>

#include "foundation/IUpdatable.h"

// One playback started by a sound; 0 means none.
using SoundChannel = uint32_t;

// Something audible made by the SoundFactory. The volume field is the configured volume of the
// entry that owns the object; the keepers read and write it, the object does not apply it itself.
class BaseSound {
  public:
    explicit BaseSound(std::string name) : name(std::move(name)) {}
    virtual ~BaseSound() = default;
    BaseSound(const BaseSound&) = delete;
    BaseSound& operator=(const BaseSound&) = delete;

    virtual void play() = 0;
    virtual void stop() = 0;
    virtual void setVolume(float v) = 0;

    std::string name;
    float volume = 1.0f;
};

// A short effect or voice line that can sound several times at once.
class Sound : public BaseSound {
  public:
    using BaseSound::BaseSound;
    // Starts one more playback; 0 when nothing could be played.
    virtual SoundChannel playChannel(bool loop) = 0;
    virtual void stopChannel(SoundChannel& channel) = 0;
};

class Music;

// Told when a music track has ended by itself.
class MusicDelegate {
  public:
    virtual ~MusicDelegate() = default;
    virtual void onMusicFinished(Music* music) = 0;
};

// A streamed background track with one playback at most.
class Music : public BaseSound, public IUpdatable {
  public:
    using BaseSound::BaseSound;
    virtual bool isPlaying() = 0;
    virtual void pause() = 0;
    // Milliseconds.
    virtual double getPosition() = 0;
    virtual bool supportsPosition() { return false; }
    virtual void setPosition(double& /*milliseconds*/) {}
    void update(double& /*dt*/) override {}

    MusicDelegate* delegate = nullptr;
};
