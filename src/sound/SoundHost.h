#pragma once

#include <string>

// What the sound and music keepers need of the platform: reading their list files and whether two
// music streams may sound at once. The default asks the device (`gDevice`) for both; without a
// device it reads the data folder itself and allows crossfades, as the desktop does. Tests hand in
// their own.
class SoundHost {
  public:
    virtual ~SoundHost() = default;
    // The whole file (a resource path, resolved in the data folder); false and the text empty when it
    // cannot be read.
    virtual bool readFile(const std::string& path, std::string& text);
    virtual bool canCrossfadeMusic();

    // A host of the defaults, for keepers made without one.
    static SoundHost& defaultHost();
};
