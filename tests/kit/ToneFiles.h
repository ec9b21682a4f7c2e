#pragma once

#include <sndfile.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

// Sound files written at test time, and a scratch folder below the working directory (so that the
// data-path lookup finds the files by their relative names).
namespace tonefiles {

// A sine tone; a frequency of 0 gives silence.
inline bool writeTone(const std::string& path, double frequency, double seconds,
                      int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16, int rate = 22050, int channels = 1,
                      double amplitude = 0.5) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) return false;
    sf_count_t frames = sf_count_t(seconds * rate);
    std::vector<float> samples(size_t(frames) * size_t(channels));
    for (sf_count_t f = 0; f < frames; ++f) {
        float v = float(amplitude * std::sin(2.0 * M_PI * frequency * double(f) / rate));
        for (int c = 0; c < channels; ++c) samples[size_t(f) * size_t(channels) + size_t(c)] = v;
    }
    sf_count_t written = sf_writef_float(file, samples.data(), frames);
    sf_close(file);
    return written == frames;
}

inline bool writeOggTone(const std::string& path, double frequency, double seconds) {
    return writeTone(path, frequency, seconds, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
}

// A folder made for one test and removed with it.
class ScratchDir {
  public:
    ScratchDir() {
        char name[] = "sound_scratch_XXXXXX";
        if (mkdtemp(name) != nullptr) path = name;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string file(const std::string& name) const { return path + "/" + name; }

    std::string path;
};

}  // namespace tonefiles

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "kit/ofSoundPlayer.h"

namespace tonefiles {

// Polls the condition, advancing the audio system between polls, until it holds or the (generous)
// deadline passes. Results never depend on how long it took.
inline bool waitFor(const std::function<bool()>& condition, int milliseconds = 5000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < deadline) {
        ofSoundUpdate();
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

// Asks for OpenAL's null device when the environment names no driver.
inline void useNullDevice() {
    setenv("ALSOFT_DRIVERS", "null", 0);
}

}  // namespace tonefiles
