#pragma once

#include <string>

// What the sound and music keepers need of the platform: reading their list files and whether two
// music streams may sound at once. The Application hands the device's answers in; the default reads
// files from the data folder and allows crossfades, as the desktop does.
class SoundHost {
  public:
    virtual ~SoundHost() = default;
    // The whole file; false (and the text empty) when it cannot be read.
    virtual bool readFile(const std::string& path, std::string& text);
    virtual bool canCrossfadeMusic() { return true; }

    // A host of the defaults, for keepers made without one.
    static SoundHost& defaultHost();
};
