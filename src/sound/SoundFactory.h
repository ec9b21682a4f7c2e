#pragma once

#include <string>

class BaseSound;

// Makes the platform's sound objects; the caller owns what it gets. The base makes nothing.
class SoundFactory {
  public:
    virtual ~SoundFactory() = default;
    // A Sound, or null.
    virtual BaseSound* createSound(const std::string& path, bool loop);
    // A Music, or null.
    virtual BaseSound* createMusic(const std::string& path);

    // The process-wide factory, or null.
    static SoundFactory* get();
    // Installs the factory (owned from now on), deleting the one installed before.
    static void install(SoundFactory* factory);
};
