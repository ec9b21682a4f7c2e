/*
 * Reads list files and answers the crossfade question through the device when there is one.
 */
#include "sound/SoundHost.h"

#include <fstream>
#include <iterator>

#include "kit/ofUtils.h"
#include "platform/Device.h"

bool SoundHost::readFile(const std::string& path, std::string& text) {
    text.clear();
    std::string resolved = ofToDataPath(path);
    // The device gets the path already resolved in the data folder.
    if (gDevice != nullptr) return gDevice->readFile(resolved, text);
    std::ifstream in(resolved, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        text.clear();
        return false;
    }
    return true;
}

bool SoundHost::canCrossfadeMusic() {
    return gDevice != nullptr ? gDevice->canCrossfadeMusic() : true;
}

SoundHost& SoundHost::defaultHost() {
    // Built on the first call and shared by later ones.
    static SoundHost host;
    return host;
}
