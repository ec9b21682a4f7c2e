#pragma once

#include <memory>
#include <string>

#include "kit/ofSoundPlayer.h"
#include "sound/BaseSound.h"

// The desktop sound objects over the kit's player. A file that cannot be loaded gives a silent object.

// An effect or voice: loaded whole, multi-play, so repeated plays overlap.
class LinuxSound : public Sound {
  public:
    explicit LinuxSound(const std::string& path);

    void play() override;
    void stop() override;
    void setVolume(float v) override;
    SoundChannel playChannel(bool loop) override;
    void stopChannel(SoundChannel& channel) override;

    ofSoundPlayer& getPlayer() { return *player; }

  private:
    std::unique_ptr<ofSoundPlayer> player;
};

// A music track: streamed from its file, which stays open for the object's life; one playback.
class LinuxMusic : public Music {
  public:
    explicit LinuxMusic(const std::string& path);

    void play() override;
    void stop() override;
    void setVolume(float v) override;
    bool isPlaying() override;
    void pause() override;
    double getPosition() override;
    bool supportsPosition() override { return true; }
    void setPosition(double& milliseconds) override;

    ofSoundPlayer& getPlayer() { return *player; }
    SoundChannel getChannel() const { return channel; }

  private:
    std::unique_ptr<ofSoundPlayer> player;
    SoundChannel channel = 0;
};
