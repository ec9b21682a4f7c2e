#pragma once

#include "sound/SoundFactory.h"

// Makes LinuxSound and LinuxMusic objects, also for files that cannot be loaded (they stay silent).
class LinuxSoundFactory : public SoundFactory {
  public:
    BaseSound* createSound(const std::string& path, bool loop) override;
    BaseSound* createMusic(const std::string& path) override;
};
