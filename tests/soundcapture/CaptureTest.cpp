/*
 * Plays real files through the Linux sound classes into a wave file and then measures which tone
 * sounded when. Every clip is a single tone of its own frequency, so the level at that frequency
 * in each 20 ms window stands for the clip. The tests run in real time: they write clips, let a
 * keeper play them, poll until playback has got far enough, shut the device and only then read the
 * mix.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "foundation/Random.h"
#include "kit/ToneFiles.h"
#include "kit/ofSoundPlayer.h"
#include "sound/LinuxSound.h"
#include "sound/LinuxSoundFactory.h"
#include "sound/MusicManager.h"
#include "sound/SoundManager.h"
#include "soundcapture/CaptureSupport.h"

using tonefiles::ScratchDir;
using tonefiles::waitFor;

namespace {

class CaptureTest : public testing::Test {
  protected:
    void SetUp() override {
        capture::useWaveDevice();
        ASSERT_FALSE(capture::folder().empty());
        SoundFactory::install(new LinuxSoundFactory);
    }
    void TearDown() override {
        SoundFactory::install(nullptr);
        // A test that reached its measurements has shut the device already; this covers one that
        // an ASSERT ended early.
        ofSoundShutdown();
    }

    // A seed whose first draw picks the given variant of two.
    static unsigned seedFor(size_t variant) {
        // Repeats the sum that turns a draw into an index: 16383 gives 0, 16384 gives 1. The
        // search uses up a draw, so the caller has to seed again with the result.
        for (unsigned seed = 1;; ++seed) {
            zentriSeed(seed);
            if (size_t(zentriRand() / 32768.0 * 2) == variant) return seed;
        }
    }

    ScratchDir dir;
};

TEST_F(CaptureTest, TheChosenVariantsToneIsWhatSounds) {
    ASSERT_TRUE(tonefiles::writeTone(dir.file("low.wav"), 500, 0.3));
    ASSERT_TRUE(tonefiles::writeTone(dir.file("high.wav"), 1300, 0.3));
    std::ofstream(dir.file("sounds.xml")) << R"(<Sounds>
        <Sound name="chime" preload="1">low.wav</Sound>
        <Sound name="chime" preload="1">high.wav</Sound>
    </Sounds>)";
    SoundManager keeper;
    keeper.readConfig(dir.file("sounds.xml"));
    auto player = [&](size_t v) -> ofSoundPlayer& {
        return dynamic_cast<LinuxSound*>(keeper.getSounds().at("chime")[v]->sound.load())->getPlayer();
    };
    ASSERT_TRUE(player(0).isLoaded());

    // First the second variant, then the first, one after the other.
    zentriSeed(seedFor(1));
    ASSERT_NE(keeper.playSound("chime"), 0u);
    // Waiting for the end of the clip keeps the two from overlapping in the mix.
    ASSERT_TRUE(waitFor([&] { return !player(1).isPlaying(); }));
    EXPECT_FALSE(player(0).isPlaying());
    zentriSeed(seedFor(0));
    ASSERT_NE(keeper.playSound("chime"), 0u);
    ASSERT_TRUE(waitFor([&] { return !player(0).isPlaying(); }));
    ofSoundShutdown();

    capture::Mix mix = capture::readMix();
    ASSERT_GT(mix.samples.size(), 0u);
    // A 20 ms window holds 10 periods of 500 Hz and 26 of 1300 Hz, far enough apart for the window
    // not to mix them up.
    auto levels = capture::toneLevels(mix, 0.02, {500, 1300});
    double lowMax = *std::max_element(levels[0].begin(), levels[0].end());
    double highMax = *std::max_element(levels[1].begin(), levels[1].end());
    // The thresholds below are fractions of these peaks and would mean nothing if the capture were
    // silent.
    ASSERT_GT(lowMax, 0.1);
    ASSERT_GT(highMax, 0.1);
    // Windows where one tone sounds: the high tone's all come before the low tone's.
    size_t firstLow = levels[0].size(), lastHigh = 0;
    for (size_t w = 0; w < levels[0].size(); ++w) {
        bool low = levels[0][w] > 0.5 * lowMax;
        bool high = levels[1][w] > 0.5 * highMax;
        EXPECT_FALSE(low && high) << w;
        if (low) firstLow = std::min(firstLow, w);
        if (high) lastHigh = w;
    }
    EXPECT_LT(lastHigh, firstLow);
}

TEST_F(CaptureTest, ACrossfadeLowersTheOldTrackWhileTheNewOneRises) {
    // Three seconds outlast the 400 ms before the fade, the fade and the 300 ms after it, so
    // neither track runs out during the test.
    ASSERT_TRUE(tonefiles::writeOggTone(dir.file("a.ogg"), 440, 3.0));
    ASSERT_TRUE(tonefiles::writeOggTone(dir.file("b.ogg"), 990, 3.0));
    std::ofstream(dir.file("music.xml")) << R"(<Musics>
        <Music name="a">a.ogg</Music>
        <Music name="b">b.ogg</Music>
        <PlayLists crossfade="0.6"><List id="first"><Item name="a"/></List><List id="second"><Item name="b"/></List></PlayLists>
    </Musics>)";
    MusicManager keeper;
    keeper.readConfig(dir.file("music.xml"));
    keeper.appState() = true;
    auto* a = dynamic_cast<LinuxMusic*>(keeper.getMusic("a")->sound.load());
    auto* b = dynamic_cast<LinuxMusic*>(keeper.getMusic("b")->sound.load());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);

    // The frame loop: the keeper gets the time that really passed.
    auto last = std::chrono::steady_clock::now();
    // Returns false so that "frame() || condition" advances the keeper on every poll and then
    // still checks the condition.
    auto frame = [&] {
        auto now = std::chrono::steady_clock::now();
        double dt = std::chrono::duration<double, std::milli>(now - last).count();
        last = now;
        keeper.update(dt);
        return false;
    };
    keeper.setPlayList("first");
    ASSERT_TRUE(waitFor([&] { return frame() || a->getPosition() >= 400.0; }));
    keeper.setPlayList("second");
    MusicManager::PlayList* first = keeper.getPlayList("first");
    ASSERT_TRUE(waitFor([&] { return frame() || !first->active; }));
    double fadeEnd = b->getPosition();
    ASSERT_TRUE(waitFor([&] { return frame() || b->getPosition() >= fadeEnd + 300.0; }));
    ofSoundShutdown();

    capture::Mix mix = capture::readMix();
    auto levels = capture::toneLevels(mix, 0.02, {440, 990});
    const auto& la = levels[0];
    const auto& lb = levels[1];
    double aMax = *std::max_element(la.begin(), la.end());
    double bMax = *std::max_element(lb.begin(), lb.end());
    ASSERT_GT(aMax, 0.1);
    ASSERT_GT(bMax, 0.1);

    bool aAlone = false, bAlone = false, both = false;
    size_t lastFullA = 0, firstFullB = la.size();
    for (size_t w = 0; w < la.size(); ++w) {
        // Each track is measured against its own peak, so a difference in loudness between the two
        // files does not matter.
        double ra = la[w] / aMax, rb = lb[w] / bMax;
        aAlone = aAlone || (ra > 0.8 && rb < 0.05);
        bAlone = bAlone || (rb > 0.8 && ra < 0.05);
        both = both || (ra > 0.25 && rb > 0.25);
        if (ra > 0.9) lastFullA = w;
        if (rb > 0.9) firstFullB = std::min(firstFullB, w);
    }
    EXPECT_TRUE(aAlone);
    EXPECT_TRUE(bAlone);
    EXPECT_TRUE(both);
    // The old track goes down in steps, not at once: between its last full window and silence
    // several windows sit in between, falling.
    size_t gone = lastFullA;
    while (gone < la.size() && la[gone] / aMax > 0.05) ++gone;
    ASSERT_LT(gone, la.size());
    size_t between = 0;
    // Adds 1 for each window between 20 and 80 percent; five of them are 100 ms of falling level.
    for (size_t w = lastFullA; w < gone; ++w) between += la[w] / aMax > 0.2 && la[w] / aMax < 0.8;
    EXPECT_GE(between, 5u);
    // With the last full window at 20 and silence at 40, this compares windows 25 and 35.
    EXPECT_GT(la[lastFullA + (gone - lastFullA) / 4], la[lastFullA + 3 * (gone - lastFullA) / 4]);
    // And the new one reaches full volume only after the old one has started to fall.
    EXPECT_GT(firstFullB, lastFullA);
}

}  // namespace
