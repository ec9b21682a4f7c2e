/*
 * Plays sound files through OpenAL, decoding them with libsndfile and sharing one small pool of
 * sources among the players. loadSound either decodes a whole file into one buffer or opens it as
 * a stream; play then borrows a slot from the pool and returns a handle to it. A handle carries
 * the slot's generation, so it stops resolving once the slot is released. ofSoundUpdate has to run
 * regularly, because it refills streams and gives back the slots of ended whole sounds. One lock
 * guards the shared state and is let go while a file is decoded.
 */
#include "kit/ofSoundPlayer.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>

#include "kit/ofUtils.h"

namespace {

// Index + 1 has to fit into kSlotBits: 32 channels use the values 1 to 32 of the 63 that 6 bits
// offer beside 0.
constexpr int kMaxChannels = 32;
constexpr int kSlotBits = 6;  // slot index + 1 in the low bits of a handle
// The 26 bits left above the slot bits, so at most 67,108,863; a larger generation would lose bits
// when shifted into a handle.
constexpr uint32_t kMaxGeneration = (1u << (32 - kSlotBits)) - 1;
constexpr int kStreamBuffers = 4;
// Four buffers of 8192 frames hold 32,768 frames, about 0.74 seconds at 44.1 kHz: that is how long
// a stream plays on without a refill.
constexpr sf_count_t kStreamFrames = 8192;
// Refuses decoded sounds above this many samples (about 25 minutes of 44.1 kHz stereo).
constexpr size_t kMaxSamples = size_t(1) << 27;
constexpr sf_count_t kReadBlock = 4096;

// Stored in loadResult, where 0 means that the sound was loaded.
constexpr int kLoadFailed = -1;
constexpr int kNoDevice = -2;

// Reads up to `frames` frames as 16-bit samples of outChannels (1 or 2) channels, appended to out;
// files of more than two channels are mixed down to one. Returns the frames read.
sf_count_t readFrames(SNDFILE* file, int fileChannels, sf_count_t frames, std::vector<int16_t>& out) {
    if (fileChannels <= 2) {
        size_t at = out.size();
        // Makes room for the full request, then cuts back to what was read, so a short or failed
        // read leaves no silent tail in out.
        out.resize(at + size_t(frames) * size_t(fileChannels));
        sf_count_t got = sf_readf_short(file, out.data() + at, frames);
        if (got < 0) got = 0;
        out.resize(at + size_t(got) * size_t(fileChannels));
        return got;
    }
    std::vector<int16_t> wide(size_t(frames) * size_t(fileChannels));
    sf_count_t got = sf_readf_short(file, wide.data(), frames);
    if (got < 0) got = 0;
    // Averaging keeps the mix within 16 bits, where a plain sum could overflow: samples 300, 0 and
    // -60 give 240 / 3 = 80.
    for (sf_count_t f = 0; f < got; ++f) {
        long sum = 0;
        for (int c = 0; c < fileChannels; ++c) sum += wide[size_t(f) * size_t(fileChannels) + size_t(c)];
        out.push_back(static_cast<int16_t>(sum / fileChannels));
    }
    return got;
}

// A file held in memory for libsndfile.
struct MemoryFile {
    std::string bytes;
    // memSeek and memRead keep this between 0 and the number of bytes, both included.
    sf_count_t position = 0;
};

sf_count_t memLength(void* user) {
    return sf_count_t(static_cast<MemoryFile*>(user)->bytes.size());
}

// Any whence other than SEEK_CUR and SEEK_END counts from the start. With 100 bytes, SEEK_END and
// -10 lead to 90; a target of 100 is allowed, and one outside 0 to 100 returns -1 and leaves the
// position alone.
sf_count_t memSeek(sf_count_t offset, int whence, void* user) {
    auto* m = static_cast<MemoryFile*>(user);
    sf_count_t base = whence == SEEK_CUR ? m->position : whence == SEEK_END ? memLength(user) : 0;
    sf_count_t target = base + offset;
    if (target < 0 || target > memLength(user)) return -1;
    m->position = target;
    return target;
}

sf_count_t memRead(void* ptr, sf_count_t count, void* user) {
    auto* m = static_cast<MemoryFile*>(user);
    // Cuts the request to what is left: at position 90 of 100 bytes a request for 64 copies 10,
    // and the next one returns 0, which marks the end.
    sf_count_t n = std::max<sf_count_t>(0, std::min(count, memLength(user) - m->position));
    std::memcpy(ptr, m->bytes.data() + m->position, size_t(n));
    m->position += n;
    return n;
}

// Fills the write entry of the callback table; the file is opened for reading, so it accepts
// nothing.
sf_count_t memWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t memTell(void* user) {
    return static_cast<MemoryFile*>(user)->position;
}

bool readWholeFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Later code divides by the rate and the channel count, so neither may be 0. A frame count of 0
// passes here; decodeWhole refuses it by its own count.
bool usableInfo(const SF_INFO& info) {
    return info.channels > 0 && info.samplerate > 0 && info.frames >= 0;
}

struct StreamBuffer {
    ALuint id;
    // getPosition adds the source's offset to this value to find the place in the file.
    sf_count_t start;  // file frame of the buffer's first sample
};

}  // namespace

// Holds either a whole sound in buffer or a stream, and a non-null file marks the stream. The
// destructor closes the file but does not delete OpenAL buffers, so releaseData has to run before
// the record goes.
struct ofSoundData {
    int rate = 0;
    int fileChannels = 0;
    ALenum format = AL_FORMAT_MONO16;
    sf_count_t frames = 0;
    // A whole sound.
    ALuint buffer = 0;
    std::vector<int16_t> pcm;  // between decoding and upload
    // A stream.
    SNDFILE* file = nullptr;
    // Owns the buffer names for deletion; queued and spare pass the same ids back and forth as the
    // stream plays.
    std::array<ALuint, kStreamBuffers> streamBuffers{};
    std::deque<StreamBuffer> queued;  // in queue order
    std::vector<ALuint> spare;
    sf_count_t readFrame = 0;  // the next file frame to read
    // Stops queueStream from reading on. It is set at the end of a sound that does not loop, and
    // also when a seek or an upload fails.
    bool eof = false;

    ~ofSoundData() {
        if (file != nullptr) sf_close(file);
    }
};

namespace {

struct Slot {
    ALuint source = 0;
    uint32_t generation = 0;  // 0 while free
    // Set whenever generation is not 0; pump and acquire follow it without a null check on such
    // slots.
    ofSoundPlayer* owner = nullptr;
    // Number of the play call that took the slot; the lowest one marks the oldest sound.
    uint64_t started = 0;
    bool paused = false;
    bool loop = false;
};

}  // namespace

struct ofSoundSystem {
    std::recursive_mutex lock;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Means that open has run, even when it found no device: created together with silent keeps
    // each load from trying the device again.
    bool created = false;
    bool silent = false;
    bool silenceLogged = false;
    bool exitHook = false;
    std::string deviceName;
    std::array<Slot, kMaxChannels> slots{};
    int slotCount = 0;
    uint32_t nextGeneration = 1;
    uint64_t plays = 0;
    std::set<ofSoundPlayer*> players;

    // Never destroyed: players that outlive static destruction still find it.
    static ofSoundSystem& get() {
        static ofSoundSystem* system = new ofSoundSystem;
        return *system;
    }

    void open() {
        created = true;
        // Null asks OpenAL for the default device.
        device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
        if (device != nullptr) {
            context = alcCreateContext(device, nullptr);
            if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
                if (context != nullptr) alcDestroyContext(context);
                context = nullptr;
                alcCloseDevice(device);
                device = nullptr;
            }
        }
        if (device != nullptr) {
            alDistanceModel(AL_NONE);
            // Clears any earlier error, so that the check in the loop reports on alGenSources
            // alone.
            alGetError();
            slotCount = 0;
            for (int i = 0; i < kMaxChannels; ++i) {
                ALuint source = 0;
                alGenSources(1, &source);
                // A driver may grant fewer sources than asked for. The pool is then as large as
                // what it gave: a refusal at i = 16 leaves slots 0 to 15 in use.
                if (alGetError() != AL_NO_ERROR) break;
                // Positions are taken relative to the listener and without fall-off over distance,
                // so they serve for panning only.
                alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
                alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
                slots[size_t(i)] = Slot{};
                slots[size_t(i)].source = source;
                ++slotCount;
            }
        }
        if (device == nullptr || slotCount == 0) {
            closeDevice();
            // closeDevice clears both flags, so they have to be set after it.
            created = true;
            silent = true;
            if (!silenceLogged) {
                silenceLogged = true;
                ofLog(OF_LOG_WARNING, "ofSoundPlayer: no sound device, the game runs silent");
            }
            return;
        }
        if (!exitHook) {
            // Remembered across a shutdown and reopening, so the exit handler is registered once.
            exitHook = true;
            std::atexit(ofSoundShutdown);
        }
    }

    void closeDevice() {
        // The sources belong to the context and are deleted while it is still current; after that
        // the context goes, and the device last.
        for (int i = 0; i < slotCount; ++i) alDeleteSources(1, &slots[size_t(i)].source);
        slots = {};
        slotCount = 0;
        if (context != nullptr) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device != nullptr) alcCloseDevice(device);
        context = nullptr;
        device = nullptr;
        created = false;
        silent = false;
    }

    void close() {
        // Players give back their channels and buffers first, since deleting those needs the
        // context that closeDevice destroys.
        for (ofSoundPlayer* player : players) player->unloadLocked();
        closeDevice();
    }

    // Takes a handle apart: slot 4 with generation 3 is (3 << 6) | 5 = 197, and back again 197 &
    // 63 = 5 gives index 4 and 197 >> 6 gives 3. Handle 0 yields index -1 and so null, as does a
    // handle whose slot has been released or given out again.
    Slot* slotOf(ofSoundChannel channel) {
        int index = int(channel & ((1u << kSlotBits) - 1)) - 1;
        uint32_t generation = channel >> kSlotBits;
        if (index < 0 || index >= slotCount || generation == 0) return nullptr;
        Slot& slot = slots[size_t(index)];
        return slot.generation == generation ? &slot : nullptr;
    }

    void release(Slot& slot) {
        // The source must be stopped first, because OpenAL refuses to change the buffer of a
        // playing or paused one. Setting buffer 0 also empties a stream's queue.
        alSourceStop(slot.source);
        alSourcei(slot.source, AL_BUFFER, 0);
        // Returns the source to AL_INITIAL. A sound that later starts paused on it then counts as
        // live, which it would not in the state AL_STOPPED.
        alSourceRewind(slot.source);
        alSourcei(slot.source, AL_LOOPING, AL_FALSE);
        if (slot.owner != nullptr && slot.owner->sound != nullptr && slot.owner->streaming) {
            ofSoundData& data = *slot.owner->sound;
            // A stream has one channel at a time, so the whole queue belonged to this slot; its
            // ids go back to spare for the next play.
            for (const StreamBuffer& b : data.queued) data.spare.push_back(b.id);
            data.queued.clear();
        }
        // From here on slotOf rejects the old handle, so players still holding it find out at
        // their next check.
        slot.generation = 0;
        slot.owner = nullptr;
        slot.paused = false;
        slot.loop = false;
    }

    ALint state(const Slot& slot) {
        ALint value = AL_STOPPED;
        alGetSourcei(slot.source, AL_SOURCE_STATE, &value);
        return value;
    }

    // Fills one stream buffer from the file, from the start again when looping; false at the end.
    bool fillBuffer(ofSoundData& data, ALuint buffer, bool loop) {
        std::vector<int16_t> pcm;
        // Taken before reading, because a loop may wrap inside the buffer. With 10,000 frames the
        // second buffer starts at 8192, reads 1808 frames, rewinds and adds 6384 from the
        // beginning; start stays 8192 and readFrame ends at 6384.
        sf_count_t start = data.readFrame;
        sf_count_t total = 0;
        bool rewound = false;
        while (total < kStreamFrames) {
            sf_count_t got = readFrames(data.file, data.fileChannels, kStreamFrames - total, pcm);
            total += got;
            data.readFrame += got;
            if (total >= kStreamFrames) break;
            // An empty read right after a rewind means that the file yields no frames, and looping
            // on would never end. An empty read before any rewind is normal: the previous buffer
            // stopped exactly at the end of the file.
            if (!loop || (got == 0 && rewound) || sf_seek(data.file, 0, SEEK_SET) < 0) {
                data.eof = true;
                break;
            }
            rewound = true;
            data.readFrame = 0;
        }
        if (total == 0) return false;
        ALsizei bytes = ALsizei(pcm.size() * sizeof(int16_t));
        alBufferData(buffer, data.format, pcm.data(), bytes, data.rate);
        if (alGetError() != AL_NO_ERROR) {
            // Ends the stream, so that queueStream does not try the same upload over and over.
            data.eof = true;
            return false;
        }
        data.queued.push_back({buffer, start});
        return true;
    }

    void queueStream(Slot& slot, ofSoundData& data) {
        while (!data.spare.empty() && !data.eof) {
            ALuint buffer = data.spare.back();
            // The buffer leaves spare only once it is filled; after a failure it is still there
            // for a later play.
            if (!fillBuffer(data, buffer, slot.loop)) break;
            data.spare.pop_back();
            alSourceQueueBuffers(slot.source, 1, &buffer);
        }
    }

    // Returns finished buffers, refills them and restarts a source that ran dry before the end.
    void pumpStream(Slot& slot) {
        ofSoundData& data = *slot.owner->sound;
        ALint processed = 0;
        alGetSourcei(slot.source, AL_BUFFERS_PROCESSED, &processed);
        for (; processed > 0 && !data.queued.empty(); --processed) {
            ALuint buffer = 0;
            // OpenAL returns buffers in the order they were queued, so the front entry of queued
            // is the one that belongs to this buffer.
            alSourceUnqueueBuffers(slot.source, 1, &buffer);
            data.queued.pop_front();
            data.spare.push_back(buffer);
        }
        queueStream(slot, data);
        // A source that runs out of buffers stops by itself and does not resume when new ones are
        // queued. The paused flag keeps a held stream from being started here.
        if (!slot.paused && !data.queued.empty() && state(slot) == AL_STOPPED) alSourcePlay(slot.source);
    }

    // Playing, paused, or started paused; a stream also while it has sound left to play.
    bool live(Slot& slot) {
        if (state(slot) != AL_STOPPED) return true;
        if (slot.owner == nullptr || !slot.owner->streaming || slot.owner->sound == nullptr) return false;
        // Asking has an effect for a stopped stream: it is refilled and restarted first, and
        // counts as ended only if its queue is still empty.
        pumpStream(slot);
        return !slot.owner->sound->queued.empty();
    }

    void pump() {
        for (int i = 0; i < slotCount; ++i) {
            Slot& slot = slots[size_t(i)];
            if (slot.generation == 0) continue;
            // Finished streams keep their slot here; they are released when their owner checks the
            // channel or when acquire needs the slot.
            if (slot.owner->streaming) {
                pumpStream(slot);
            } else if (state(slot) == AL_STOPPED) {
                release(slot);
            }
        }
    }

    // A free channel: an unused one, else one that has ended, else the oldest one of a sound that is
    // not streamed. 0 when all are taken by streams.
    ofSoundChannel acquire(ofSoundPlayer* owner) {
        int chosen = -1;
        for (int i = 0; i < slotCount && chosen < 0; ++i) {
            if (slots[size_t(i)].generation == 0) chosen = i;
        }
        for (int i = 0; i < slotCount && chosen < 0; ++i) {
            if (!live(slots[size_t(i)])) chosen = i;
        }
        for (int i = 0; i < slotCount && chosen < 0; ++i) {
            // (this loop runs only when every channel is live)
            const Slot& s = slots[size_t(i)];
            if (s.owner->streaming) continue;
            // Starts from the first whole sound and moves on to any later one with a lower play
            // number, so the longest-running one is cut off.
            chosen = i;
            for (int j = i + 1; j < slotCount; ++j) {
                const Slot& t = slots[size_t(j)];
                if (!t.owner->streaming && t.started < slots[size_t(chosen)].started) chosen = j;
            }
        }
        if (chosen < 0) return 0;
        Slot& slot = slots[size_t(chosen)];
        if (slot.generation != 0) release(slot);
        slot.generation = nextGeneration;
        // Wraps to 1, not 0, because generation 0 marks a free slot.
        nextGeneration = nextGeneration >= kMaxGeneration ? 1 : nextGeneration + 1;
        slot.owner = owner;
        slot.started = ++plays;
        return (slot.generation << kSlotBits) | uint32_t(chosen + 1);
    }
};

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

ofSoundSystem& sys() {
    return ofSoundSystem::get();
}

bool decodeWhole(const std::string& path, ofSoundData& data) {
    MemoryFile memory;
    if (!readWholeFile(path, memory.bytes)) return false;
    SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
    SF_INFO info{};
    // libsndfile reads through memory until sf_close, so memory has to outlive file.
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (file == nullptr) return false;
    bool ok = usableInfo(info);
    if (ok) {
        data.rate = info.samplerate;
        data.fileChannels = info.channels;
        data.format = info.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        // Must match what readFrames appends: two samples per frame for stereo, one for mono and
        // for files mixed down.
        size_t outChannels = info.channels == 2 ? 2 : 1;
        while (true) {
            // Reads until nothing more comes and counts the frames from the samples, not from the
            // header: 20,000 stereo samples make 10,000 frames. The size limit is checked after
            // each block, so it is passed by one block at most.
            sf_count_t got = readFrames(file, info.channels, kReadBlock, data.pcm);
            if (got <= 0) break;
            if (data.pcm.size() > kMaxSamples) {
                ok = false;
                break;
            }
        }
        data.frames = sf_count_t(data.pcm.size() / outChannels);
    }
    sf_close(file);
    return ok && data.frames > 0;
}

bool openStream(const std::string& path, ofSoundData& data) {
    SF_INFO info{};
    data.file = sf_open(path.c_str(), SFM_READ, &info);
    if (data.file == nullptr) return false;
    // The file stays open in data here and is closed by the destructor of ofSoundData.
    if (!usableInfo(info)) return false;
    data.rate = info.samplerate;
    data.fileChannels = info.channels;
    data.format = info.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    data.frames = info.frames;
    return true;
}

bool upload(ofSoundData& data) {
    // Discards an older error, which the check after alGenBuffers would otherwise take for its
    // own.
    alGetError();
    if (data.file != nullptr) {
        alGenBuffers(kStreamBuffers, data.streamBuffers.data());
        if (alGetError() != AL_NO_ERROR) {
            data.streamBuffers = {};
            return false;
        }
        data.spare.assign(data.streamBuffers.begin(), data.streamBuffers.end());
        return true;
    }
    alGenBuffers(1, &data.buffer);
    if (alGetError() != AL_NO_ERROR) {
        data.buffer = 0;
        return false;
    }
    alBufferData(data.buffer, data.format, data.pcm.data(), ALsizei(data.pcm.size() * sizeof(int16_t)),
                 data.rate);
    // OpenAL has copied the samples, so the memory can go; swapping with an empty vector frees it,
    // where clear would keep the capacity.
    std::vector<int16_t>().swap(data.pcm);
    return alGetError() == AL_NO_ERROR;
}

// The buffers must be off their sources by now, because OpenAL refuses to delete one that is
// attached; unloadLocked releases the channels first.
void releaseData(ofSoundData& data) {
    if (data.buffer != 0) alDeleteBuffers(1, &data.buffer);
    if (data.file != nullptr && data.streamBuffers[0] != 0) {
        alDeleteBuffers(kStreamBuffers, data.streamBuffers.data());
    }
    data.buffer = 0;
    data.streamBuffers = {};
}

void setPausedOn(Slot& slot, bool paused) {
    slot.paused = paused;
    ALint state = AL_STOPPED;
    alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(slot.source);
    // alSourcePlay on a playing source would start it over, hence the test. A paused source goes
    // on where it was, and one that was started paused begins now.
    if (!paused && state != AL_PLAYING) alSourcePlay(slot.source);
}

}  // namespace

ofSoundPlayer::ofSoundPlayer() {
    Guard guard(sys().lock);
    // Registered so that a shutdown can unload this player while the device is still open.
    sys().players.insert(this);
}

ofSoundPlayer::~ofSoundPlayer() {
    Guard guard(sys().lock);
    unloadLocked();
    sys().players.erase(this);
}

bool ofSoundPlayer::loadSound(std::string fileName, bool stream) {
    std::string path = ofToDataPath(fileName);
    {
        Guard guard(sys().lock);
        // Each load turns multi-play off, so setMultiPlay(true) has to follow loadSound.
        multiPlay = false;
        if (!sys().created) sys().open();
        // The old sound goes before the new one is decoded, so a failed load leaves the player
        // empty.
        unloadLocked();
        if (sys().silent) {
            loadResult = kNoDevice;
            return false;
        }
    }
    // Decoding is slow: other players go on meanwhile.
    auto data = std::make_unique<ofSoundData>();
    bool ok = stream ? openStream(path, *data) : decodeWhole(path, *data);

    Guard guard(sys().lock);
    // The lock was free during decoding, so the device may have been shut down since; its state is
    // checked afresh.
    if (!sys().created) sys().open();
    if (sys().silent) {
        loadResult = kNoDevice;
        return false;
    }
    if (ok) ok = upload(*data);
    if (!ok) {
        // The record's destructor closes the file only; buffers already made have to be given back
        // here.
        releaseData(*data);
        loadResult = kLoadFailed;
        ofLog(OF_LOG_ERROR, "ofSoundPlayer: Could not load sound file %s", path.c_str());
        return false;
    }
    // Another thread may have loaded a sound into this player during decoding; it is released
    // before the pointer is replaced.
    unloadLocked();
    sound = data.release();
    loaded = true;
    loadResult = 0;
    streaming = stream;
    // Counted in frames, capped at the largest 32-bit value.
    length = uint32_t(std::min<sf_count_t>(sound->frames, UINT32_MAX));
    return true;
}

void ofSoundPlayer::unloadSound() {
    Guard guard(sys().lock);
    unloadLocked();
}

void ofSoundPlayer::unloadLocked() {
    if (sound == nullptr) {
        loaded = false;
        return;
    }
    // Expects the lock to be held. Channels are released while sound is still set, because release
    // returns a stream's buffers to it; then the buffers are deleted, and the record last.
    for (ofSoundChannel channel : channels) {
        Slot* slot = sys().slotOf(channel);
        if (slot != nullptr && slot->owner == this) sys().release(*slot);
    }
    channels.clear();
    releaseData(*sound);
    delete sound;
    sound = nullptr;
    loaded = false;
}

bool ofSoundPlayer::liveLocked(ofSoundChannel channel) {
    Slot* slot = sys().slotOf(channel);
    if (slot == nullptr || slot->owner != this) return false;
    if (sys().live(*slot)) return true;
    // Gives an ended slot back but leaves the handle in channels, since callers may be walking
    // that list; removing it is up to them.
    sys().release(*slot);
    return false;
}

void ofSoundPlayer::pruneLocked() {
    std::erase_if(channels, [this](ofSoundChannel c) { return !liveLocked(c); });
}

// Accepts only handles this player got from play. After true, slotOf is sure to find the slot, so
// callers use its result unchecked.
bool ofSoundPlayer::hasChannelLocked(ofSoundChannel channel) {
    if (!loaded || channel == 0) return false;
    auto it = std::find(channels.begin(), channels.end(), channel);
    if (it == channels.end()) return false;
    if (liveLocked(channel)) return true;
    channels.erase(it);
    return false;
}

ofSoundChannel ofSoundPlayer::play() {
    Guard guard(sys().lock);
    if (!loaded) return 0;
    // A stream has one file position and one buffer queue, so it cannot play twice at once,
    // whatever multiPlay says.
    if (!multiPlay || streaming) {
        for (ofSoundChannel c : channels) {
            Slot* slot = sys().slotOf(c);
            if (slot != nullptr && slot->owner == this) sys().release(*slot);
        }
        channels.clear();
    } else {
        pruneLocked();
    }
    // With every channel busy this may cut off a sound of any player, this one included; the stale
    // handle is dropped at its owner's next prune.
    ofSoundChannel channel = sys().acquire(this);
    if (channel == 0) return 0;
    Slot& slot = *sys().slotOf(channel);
    slot.paused = paused;
    slot.loop = loop;
    frequency = float(sound->rate);
    // Maps pan 0 to 1 onto x from -1 to 1 and places the source on a unit half circle before the
    // listener, which keeps the distance at 1: pan 0.75 gives x = 0.5 and z of about -0.87.
    float x = std::clamp((pan - 0.5f) * 2.0f, -1.0f, 1.0f);
    alSource3f(slot.source, AL_POSITION, x, 0.0f, -std::sqrt(1.0f - x * x));
    alSourcef(slot.source, AL_GAIN, volume);
    alSourcef(slot.source, AL_PITCH, speed);
    if (streaming) {
        // The file stands where the last play left it. eof must be cleared too, or queueStream
        // would queue nothing.
        sf_seek(sound->file, 0, SEEK_SET);
        sound->readFrame = 0;
        sound->eof = false;
        sys().queueStream(slot, *sound);
    } else {
        alSourcei(slot.source, AL_BUFFER, ALint(sound->buffer));
        // Set for whole sounds only. Streams loop in fillBuffer, because a looping source does not
        // report its buffers as processed.
        alSourcei(slot.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
    if (!paused) alSourcePlay(slot.source);
    sys().pump();
    channels.push_back(channel);
    return channel;
}

void ofSoundPlayer::stop() {
    Guard guard(sys().lock);
    // Goes from the newest channel backwards and stops the first live one; older ones play on.
    for (size_t i = channels.size(); i-- > 0;) {
        if (liveLocked(channels[i])) {
            sys().release(*sys().slotOf(channels[i]));
            channels.erase(channels.begin() + long(i));
            return;
        }
    }
}

void ofSoundPlayer::stopChannel(ofSoundChannel channel) {
    Guard guard(sys().lock);
    auto it = std::find(channels.begin(), channels.end(), channel);
    if (channel == 0 || it == channels.end() || !liveLocked(channel)) return;
    // liveLocked does not change channels, so the iterator found above is still valid here.
    channels.erase(it);
    sys().release(*sys().slotOf(channel));
}

void ofSoundPlayer::stopAll() {
    Guard guard(sys().lock);
    for (ofSoundChannel c : channels) {
        Slot* slot = sys().slotOf(c);
        if (slot != nullptr && slot->owner == this) sys().release(*slot);
    }
    channels.clear();
}

bool ofSoundPlayer::hasChannel(ofSoundChannel channel) {
    Guard guard(sys().lock);
    return hasChannelLocked(channel);
}

bool ofSoundPlayer::isPlaying() {
    Guard guard(sys().lock);
    if (!loaded) return false;
    // Paused channels stay in the list, so they count as playing.
    pruneLocked();
    return !channels.empty();
}

bool ofSoundPlayer::getPaused() {
    Guard guard(sys().lock);
    pruneLocked();
    if (channels.empty()) return false;
    // Answers for the newest channel; without a live one the result is false, whatever is stored
    // for the next play.
    return sys().slotOf(channels.back())->paused;
}

bool ofSoundPlayer::getPaused(ofSoundChannel channel) {
    Guard guard(sys().lock);
    if (!hasChannelLocked(channel)) return false;
    return sys().slotOf(channel)->paused;
}

void ofSoundPlayer::setPaused(bool p) {
    Guard guard(sys().lock);
    pruneLocked();
    for (ofSoundChannel c : channels) setPausedOn(*sys().slotOf(c), p);
    // Kept for later plays too: play starts a channel paused while this is set. The overload for
    // one channel leaves it alone, and setVolume works the same way.
    paused = p;
}

void ofSoundPlayer::setPaused(ofSoundChannel channel, bool p) {
    Guard guard(sys().lock);
    if (hasChannelLocked(channel)) setPausedOn(*sys().slotOf(channel), p);
}

void ofSoundPlayer::setVolume(float v) {
    Guard guard(sys().lock);
    pruneLocked();
    for (ofSoundChannel c : channels) alSourcef(sys().slotOf(c)->source, AL_GAIN, v);
    volume = v;
}

void ofSoundPlayer::setVolume(ofSoundChannel channel, float v) {
    Guard guard(sys().lock);
    if (hasChannelLocked(channel)) alSourcef(sys().slotOf(channel)->source, AL_GAIN, v);
}

void ofSoundPlayer::setLoop(ofSoundChannel channel, bool on) {
    Guard guard(sys().lock);
    if (!hasChannelLocked(channel)) return;
    Slot& slot = *sys().slotOf(channel);
    // Applies to this channel only; the next play takes the player's own loop setting. For a
    // stream, fillBuffer reads the flag, so switching it off lets what is queued play out.
    slot.loop = on;
    if (!streaming) {
        alSourcei(slot.source, AL_LOOPING, on ? AL_TRUE : AL_FALSE);
    } else if (on && sound->eof) {
        // The end was read already: go on from the start after what is queued.
        sound->eof = false;
        sf_seek(sound->file, 0, SEEK_SET);
        sound->readFrame = 0;
        sys().queueStream(slot, *sound);
    }
}

double ofSoundPlayer::getPosition(ofSoundChannel channel) {
    Guard guard(sys().lock);
    if (!hasChannelLocked(channel)) return 0.0;
    Slot& slot = *sys().slotOf(channel);
    ALint offset = 0;
    alGetSourcei(slot.source, AL_SAMPLE_OFFSET, &offset);
    sf_count_t frame = offset;
    if (streaming) {
        // For a queue the offset counts from the first buffer still in it. In a looped file of
        // 10,000 frames, start 8192 plus offset 3000 is 11,192, and the remainder below gives
        // frame 1192.
        frame = sound->queued.empty() ? sound->readFrame : sound->queued.front().start + offset;
        if (sound->frames > 0) frame %= sound->frames;
    }
    return double(frame) * 1000.0 / double(sound->rate);
}

void ofSoundPlayer::setPosition(ofSoundChannel channel, double milliseconds) {
    Guard guard(sys().lock);
    if (!hasChannelLocked(channel)) return;
    Slot& slot = *sys().slotOf(channel);
    double wanted = std::max(0.0, milliseconds) * double(sound->rate) / 1000.0;
    sf_count_t last = std::max<sf_count_t>(0, sound->frames - 1);
    // Negative times go to the start and times past the end to the last frame: 1500 ms at 44,100
    // Hz is frame 66,150, or 9999 in a sound of 10,000 frames.
    sf_count_t frame = std::min<sf_count_t>(sf_count_t(wanted), last);
    if (!streaming) {
        alSourcei(slot.source, AL_SAMPLE_OFFSET, ALint(frame));
        return;
    }
    // Back to the initial state, so that a paused stream reads its new position before it plays.
    alSourceStop(slot.source);
    alSourcei(slot.source, AL_BUFFER, 0);
    alSourceRewind(slot.source);
    for (const StreamBuffer& b : sound->queued) sound->spare.push_back(b.id);
    sound->queued.clear();
    // If the seek fails, the position is recorded as 0 and reading goes on from wherever the file
    // stands.
    sound->readFrame = sf_seek(sound->file, frame, SEEK_SET) < 0 ? 0 : frame;
    sound->eof = false;
    sys().queueStream(slot, *sound);
    if (!slot.paused) alSourcePlay(slot.source);
}

void ofSoundPlayer::setMultiPlay(bool on) {
    Guard guard(sys().lock);
    multiPlay = on;
}

size_t ofSoundPlayer::getChannelCount() const {
    Guard guard(sys().lock);
    // Counts handles without checking them, so sounds that have ended are included until the next
    // prune.
    return channels.size();
}

// To be called more often than a stream's queue runs dry; a late call restarts the stream, but
// with an audible gap.
void ofSoundUpdate() {
    Guard guard(sys().lock);
    if (sys().created && !sys().silent) sys().pump();
}

void ofSoundShutdown() {
    Guard guard(sys().lock);
    // A second call, such as the one at exit after an explicit shutdown, finds created cleared and
    // does nothing. A later loadSound opens the device again.
    if (sys().created) sys().close();
}

bool ofSoundIsSilent() {
    Guard guard(sys().lock);
    // False also before the first load, when no device has been tried yet.
    return sys().silent;
}

void ofSoundSetDeviceName(const std::string& name) {
    Guard guard(sys().lock);
    // Read by open, so a device already in use stays until it is shut down and opened again.
    sys().deviceName = name;
}
