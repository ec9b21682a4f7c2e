#include "sound/LinuxSoundFactory.h"

#include "sound/LinuxSound.h"

// Looping is chosen per playback (Sound::playChannel), so the flag does not reach the object.
BaseSound* LinuxSoundFactory::createSound(const std::string& path, bool /*loop*/) {
    return new LinuxSound(path);
}

BaseSound* LinuxSoundFactory::createMusic(const std::string& path) {
    return new LinuxMusic(path);
}
