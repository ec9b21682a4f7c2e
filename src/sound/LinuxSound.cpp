/*
 * Passes the sound interfaces on to one kit player per object: effects may overlap, while music
 * remembers the channel of its last start and steers that one.
 */
#include "sound/LinuxSound.h"

#include <algorithm>

LinuxSound::LinuxSound(const std::string& path) : Sound(path), player(std::make_unique<ofSoundPlayer>()) {
    player->loadSound(path, false);
    player->setMultiPlay(true);
}

void LinuxSound::play() {
    // A paused effect resumes here; otherwise one more playback starts.
    if (player->isPlaying() && player->getPaused()) {
        player->setPaused(false);
    } else {
        player->play();
    }
}

void LinuxSound::stop() {
    player->stop();
}

void LinuxSound::setVolume(float v) {
    player->setVolume(v);
}

SoundChannel LinuxSound::playChannel(bool loop) {
    SoundChannel channel = player->play();
    player->setLoop(channel, loop);
    return channel;
}

void LinuxSound::stopChannel(SoundChannel& channel) {
    if (channel != 0) player->stopChannel(channel);
}

LinuxMusic::LinuxMusic(const std::string& path) : Music(path), player(std::make_unique<ofSoundPlayer>()) {
    player->loadSound(path, true);
}

void LinuxMusic::play() {
    // Resumes the remembered channel if it is paused; in other cases a new start replaces the
    // number.
    if (player->hasChannel(channel) && player->getPaused(channel)) {
        player->setPaused(channel, false);
    } else {
        channel = player->play();
    }
}

void LinuxMusic::stop() {
    player->stopChannel(channel);
}

void LinuxMusic::setVolume(float v) {
    // MusicManager sets the volume just before play(), when there may be no channel yet, so the
    // player gets it too.
    player->setVolume(channel, v);
    player->setVolume(v);
}

bool LinuxMusic::isPlaying() {
    return player->isPlaying() && !player->getPaused();
}

void LinuxMusic::pause() {
    player->setPaused(channel, true);
}

double LinuxMusic::getPosition() {
    return player->getPosition(channel);
}

void LinuxMusic::setPosition(double& milliseconds) {
    // Clamped first, since converting a double outside the uint32_t range is undefined: -5 gives
    // 0, and 1500.7 ends as 1500.
    double ms = milliseconds > 0.0 ? std::min(milliseconds, 4294967295.0) : 0.0;
    player->setPosition(channel, double(static_cast<uint32_t>(ms)));
}
