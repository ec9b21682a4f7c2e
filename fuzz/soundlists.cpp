// Any text as the sound list and as the music list, then every play list selected and played through:
// the keepers read what they can and never crash, hang or divide by zero.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/Random.h"
#include "sound/BaseSound.h"
#include "sound/MusicManager.h"
#include "sound/SoundFactory.h"
#include "sound/SoundHost.h"
#include "sound/SoundManager.h"

namespace {

// Ignores the path, so the same bytes are served as both the sound list and the music list.
class TextHost : public SoundHost {
  public:
    bool readFile(const std::string&, std::string& out) override {
        out = text;
        return true;
    }
    std::string text;
};

class QuietSound : public Sound {
  public:
    using Sound::Sound;
    void play() override {}
    void stop() override {}
    void setVolume(float) override {}
    SoundChannel playChannel(bool) override { return 1; }
    void stopChannel(SoundChannel&) override {}
};

// A track that ends after every other frame.
class ShortMusic : public Music {
  public:
    using Music::Music;
    // Two updates bring this back to zero, and isPlaying() then turns false, which lets a play
    // list move on without real audio.
    void play() override { frames = 2; }
    void stop() override { frames = 0; }
    void setVolume(float) override {}
    bool isPlaying() override { return frames > 0; }
    void pause() override {}
    double getPosition() override { return 0; }
    void update(double&) override {
        if (frames > 0) --frames;
    }
    int frames = 0;
};

class QuietFactory : public SoundFactory {
  public:
    BaseSound* createSound(const std::string& path, bool) override { return new QuietSound(path); }
    BaseSound* createMusic(const std::string& path) override { return new ShortMusic(path); }
};

}  // namespace

// The text is read first as sounds, where every sound and voice found is played once, and then as
// music, where each list found is selected and updated for eight frames.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The factory is installed once per process, while the hosts and managers are rebuilt for
    // every input.
    static bool installed = [] {
        SoundFactory::install(new QuietFactory);
        return true;
    }();
    (void)installed;
    // Reseeding on each run makes random picks repeat for the same input, whatever ran before it.
    zentriSeed(1);
    // Declared before both managers, which keep using its address, so it is destroyed after them.
    TextHost host;
    host.text.assign(reinterpret_cast<const char*>(data), size);

    SoundManager sounds(&host);
    sounds.readConfig("sounds/sounds.xml");
    for (auto& [name, variants] : sounds.getSounds()) sounds.playSound(name);
    for (auto& [name, variants] : sounds.getVoices()) sounds.playVoice(name);
    sounds.waitForLoaders();

    MusicManager music(&host);
    music.readConfig("sounds/music.xml");
    music.appState() = true;
    std::vector<std::string> lists;
    // Lists are looked up by these six names only; one named otherwise is read but not played.
    for (const char* candidate : {"a", "b", "main", "menu", "game", "l"}) {
        if (music.getPlayList(candidate) != nullptr) lists.push_back(candidate);
    }
    for (const std::string& name : lists) {
        music.setPlayList(name);
        for (int i = 0; i < 8; ++i) {
            // Set afresh for each frame because update() takes it by reference and may change it.
            double dt = 100.0;
            music.update(dt);
        }
    }
    return 0;
}
