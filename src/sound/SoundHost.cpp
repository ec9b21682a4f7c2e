#include "sound/SoundHost.h"

#include <fstream>
#include <iterator>

#include "kit/ofUtils.h"

bool SoundHost::readFile(const std::string& path, std::string& text) {
    text.clear();
    std::ifstream in(ofToDataPath(path), std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        text.clear();
        return false;
    }
    return true;
}

SoundHost& SoundHost::defaultHost() {
    static SoundHost host;
    return host;
}
