#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A loaded sound and the playbacks it has started. Each playback is a channel named by an opaque
// handle (0 = none); with multi-play on, one sound can be heard several times at once. Sounds are
// decoded whole (effects, voices) or streamed from their open file (music; refilled by ofSoundUpdate).
//
// The audio system behind all players opens the default OpenAL device on the first load and mixes at
// most 32 channels. Without a device every load fails quietly and the game runs silent; that is said
// once in the log. Every operation takes one process-wide lock, so players may be loaded and played
// from several threads.

using ofSoundChannel = uint32_t;

struct ofSoundData;

class ofSoundPlayer {
  public:
    ofSoundPlayer();
    virtual ~ofSoundPlayer();
    ofSoundPlayer(const ofSoundPlayer&) = delete;
    ofSoundPlayer& operator=(const ofSoundPlayer&) = delete;

    // The path goes through ofToDataPath. Unloads what was loaded before. False when the file cannot
    // be decoded (logged) or when there is no sound device (said once for the whole run).
    bool loadSound(std::string fileName, bool stream = false);
    // Stops every channel and releases the decoded sound or the stream and its file.
    void unloadSound();

    // Starts a playback; 0 when nothing is loaded or no channel could be had. Without multi-play the
    // earlier channels stop first. A streamed sound has one channel at most.
    ofSoundChannel play();
    // Stops the newest live channel.
    void stop();
    void stopChannel(ofSoundChannel channel);
    void stopAll();

    // Channels that have ended are released and dropped from the list by these queries.
    bool hasChannel(ofSoundChannel channel);
    bool isPlaying();
    bool getPaused();
    bool getPaused(ofSoundChannel channel);
    void setPaused(bool paused);
    void setPaused(ofSoundChannel channel, bool paused);
    void setVolume(float volume);
    void setVolume(ofSoundChannel channel, float volume);
    void setLoop(ofSoundChannel channel, bool loop);
    // Milliseconds from the start of the sound.
    double getPosition(ofSoundChannel channel);
    void setPosition(ofSoundChannel channel, double milliseconds);
    void setMultiPlay(bool multiPlay);

    bool isLoaded() const { return loaded; }
    bool isStreaming() const { return streaming; }
    bool getMultiPlay() const { return multiPlay; }
    float getVolume() const { return volume; }
    // PCM frames.
    uint32_t getLength() const { return length; }
    // 0 after a successful load.
    int getLoadResult() const { return loadResult; }
    // The channels listed, live or not yet found dead.
    size_t getChannelCount() const;

  private:
    friend struct ofSoundSystem;

    void unloadLocked();
    bool liveLocked(ofSoundChannel channel);
    bool hasChannelLocked(ofSoundChannel channel);
    void pruneLocked();

    int loadResult = 0;
    ofSoundData* sound = nullptr;
    std::vector<ofSoundChannel> channels;
    uint32_t length = 0;
    bool loaded = false;
    bool streaming = false;
    bool multiPlay = false;
    bool loop = false;
    bool paused = false;
    float pan = 0.5f;
    float volume = 1.0f;
    float speed = 1.0f;
    float frequency = 44100.0f;
};

// Refills the streams and releases channels that have ended; called once per frame.
void ofSoundUpdate();
// Closes the audio system: every player is unloaded and the device closed. The next load opens it
// again. Runs by itself at exit.
void ofSoundShutdown();
// True once the audio system has tried to open a device and found none.
bool ofSoundIsSilent();
// The OpenAL device the next opening asks for; empty for the default device.
void ofSoundSetDeviceName(const std::string& name);
