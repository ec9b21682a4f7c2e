/*
 * Holds the process-wide factory pointer, plus base creators that return null.
 */
#include "sound/SoundFactory.h"

#include <atomic>

namespace {

std::atomic<SoundFactory*> g_factory{nullptr};

}  // namespace

BaseSound* SoundFactory::createSound(const std::string&, bool) {
    return nullptr;
}

BaseSound* SoundFactory::createMusic(const std::string&) {
    return nullptr;
}

SoundFactory* SoundFactory::get() {
    return g_factory.load();
}

void SoundFactory::install(SoundFactory* factory) {
    SoundFactory* before = g_factory.exchange(factory);
    // Installing the factory already in place must not delete it, since it stays in use.
    if (before != factory) delete before;
}
