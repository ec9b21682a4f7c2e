#pragma once

#include <sndfile.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// OpenAL's wave writer as the sound device: the mix goes to a file that the tests measure. The
// library reads its configuration once per process, so one folder with the configuration and the
// capture serves every test of the process; each test closes the device (which completes the file)
// before it reads the capture.
namespace capture {

inline const std::string& folder() {
    // Never destroyed: the exit handler below still needs it.
    static const std::string& path = *new std::string([] {
        char name[] = "/tmp/zentri-capture-XXXXXX";
        std::string made = mkdtemp(name) != nullptr ? name : "";
        std::ofstream(made + "/alsoft.conf") << "[general]\ndrivers = wave\nsample-type = int16\n"
                                             << "[wave]\nfile = " << made << "/mix.wav\n";
        setenv("ALSOFT_CONF", (made + "/alsoft.conf").c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        setenv("ALSOFT_LOGLEVEL", "0", 1);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder(), ec);
        });
        return made;
    }());
    return path;
}

// Call before the first sound is loaded.
inline void useWaveDevice() {
    folder();
}

struct Mix {
    int rate = 0;
    std::vector<float> samples;  // mono
};

// The capture, channels averaged.
inline Mix readMix() {
    Mix mix;
    SF_INFO info{};
    SNDFILE* file = sf_open((folder() + "/mix.wav").c_str(), SFM_READ, &info);
    if (file == nullptr) return mix;
    mix.rate = info.samplerate;
    std::vector<float> frame(size_t(info.channels));
    while (sf_readf_float(file, frame.data(), 1) == 1) {
        float sum = 0;
        for (float v : frame) sum += v;
        mix.samples.push_back(sum / float(info.channels));
    }
    sf_close(file);
    return mix;
}

// Amplitude of one frequency in samples [begin, begin + count), Hann-windowed.
inline double toneLevel(const Mix& mix, size_t begin, size_t count, double frequency) {
    double coefficient = 2.0 * std::cos(2.0 * M_PI * frequency / mix.rate);
    double s1 = 0, s2 = 0, weight = 0;
    for (size_t i = 0; i < count && begin + i < mix.samples.size(); ++i) {
        double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / double(count - 1));
        weight += w;
        double s = mix.samples[begin + i] * w + coefficient * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    return weight > 0 ? 2.0 * std::sqrt(std::max(0.0, power)) / weight : 0.0;
}

// The level of each tone in consecutive windows of the given length.
inline std::vector<std::vector<double>> toneLevels(const Mix& mix, double windowSeconds,
                                                   const std::vector<double>& frequencies) {
    std::vector<std::vector<double>> levels(frequencies.size());
    size_t window = size_t(windowSeconds * mix.rate);
    for (size_t at = 0; window > 0 && at + window <= mix.samples.size(); at += window) {
        for (size_t f = 0; f < frequencies.size(); ++f)
            levels[f].push_back(toneLevel(mix, at, window, frequencies[f]));
    }
    return levels;
}

}  // namespace capture
