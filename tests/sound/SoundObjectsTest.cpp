/*
 * Tests the real Linux sound and music objects on tone files written to a scratch folder for each
 * test. Effects may have several playbacks at once, told apart by their channels, while music
 * keeps a single channel that can be paused, moved and started over. The tests act through the
 * objects' own methods and check the outcome on the player underneath.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/ToneFiles.h"
#include "kit/ofSoundPlayer.h"
#include "sound/LinuxSound.h"
#include "sound/LinuxSoundFactory.h"
#include "sound/SoundFactory.h"

using tonefiles::ScratchDir;
using tonefiles::waitFor;

namespace {

class SoundObjectsTest : public testing::Test {
  protected:
    void SetUp() override {
        tonefiles::useNullDevice();
        // The lengths matter: a 2 s effect keeps sounding while its channels are compared, and a 1
        // s track is short enough for a test to wait for its end. A failed assertion here keeps
        // the test body from running.
        ASSERT_TRUE(tonefiles::writeTone(dir.file("effect.wav"), 660, 2.0));
        ASSERT_TRUE(tonefiles::writeOggTone(dir.file("track.ogg"), 220, 1.0));
    }
    void TearDown() override { ofSoundShutdown(); }

    std::unique_ptr<LinuxSound> sound(const std::string& name) {
        return std::unique_ptr<LinuxSound>(
            dynamic_cast<LinuxSound*>(factory.createSound(dir.file(name), true)));
    }
    std::unique_ptr<LinuxMusic> music(const std::string& name) {
        return std::unique_ptr<LinuxMusic>(dynamic_cast<LinuxMusic*>(factory.createMusic(dir.file(name))));
    }

    ScratchDir dir;
    LinuxSoundFactory factory;
};

TEST_F(SoundObjectsTest, TheFactoryMakesMultiPlaySoundsAndStreamedMusic) {
    auto s = sound("effect.wav");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, dir.file("effect.wav"));
    EXPECT_EQ(s->volume, 1.0f);
    EXPECT_TRUE(s->getPlayer().isLoaded());
    EXPECT_FALSE(s->getPlayer().isStreaming());
    EXPECT_TRUE(s->getPlayer().getMultiPlay());

    auto m = music("track.ogg");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->delegate, nullptr);
    EXPECT_EQ(m->getChannel(), 0u);
    EXPECT_TRUE(m->getPlayer().isStreaming());
    EXPECT_FALSE(m->getPlayer().getMultiPlay());
    EXPECT_TRUE(m->supportsPosition());

    // Files that cannot be opened still give (silent) objects.
    testing::internal::CaptureStdout();
    auto missing = sound("missing.wav");
    auto missingMusic = music("missing.ogg");
    testing::internal::GetCapturedStdout();
    ASSERT_NE(missing, nullptr);
    ASSERT_NE(missingMusic, nullptr);
    // Channel 0 stands for no playback, so callers need no separate check for a file that failed
    // to open.
    EXPECT_EQ(missing->playChannel(false), 0u);
    missing->play();
    missing->stop();
    EXPECT_FALSE(missing->getPlayer().isPlaying());
    missingMusic->play();
    EXPECT_FALSE(missingMusic->isPlaying());
    EXPECT_EQ(missingMusic->getPosition(), 0.0);
}

TEST_F(SoundObjectsTest, TheBaseFactoryMakesNothingAndInstallingReplacesTheOldOne) {
    SoundFactory base;
    EXPECT_EQ(base.createSound("x.wav", false), nullptr);
    EXPECT_EQ(base.createMusic("x.ogg"), nullptr);

    // Static, because the destructor of a local class cannot use an ordinary local variable of the
    // function.
    static int destroyed = 0;
    struct Counted : SoundFactory {
        ~Counted() override { ++destroyed; }
    };
    auto* first = new Counted;
    SoundFactory::install(first);
    EXPECT_EQ(SoundFactory::get(), first);
    SoundFactory::install(new Counted);
    EXPECT_EQ(destroyed, 1);
    // Null destroys the current factory too and leaves none installed for later tests.
    SoundFactory::install(nullptr);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(SoundFactory::get(), nullptr);
}

TEST_F(SoundObjectsTest, PlaybacksOfOneSoundOverlapAndStopOneByOne) {
    auto s = sound("effect.wav");
    SoundChannel a = s->playChannel(false);
    SoundChannel b = s->playChannel(true);
    ASSERT_NE(a, 0u);
    EXPECT_NE(a, b);
    s->stopChannel(a);
    EXPECT_FALSE(s->getPlayer().hasChannel(a));
    EXPECT_TRUE(s->getPlayer().hasChannel(b));
    // Channel 0 names no playback, so the call must leave the others running.
    SoundChannel none = 0;
    s->stopChannel(none);
    EXPECT_TRUE(s->getPlayer().hasChannel(b));

    s->play();  // one more, overlapping
    // The channels are now b and the new one, since a was stopped. The next stop() ends the new
    // one, the one after it ends b, and the third finds none.
    EXPECT_EQ(s->getPlayer().getChannelCount(), 2u);
    s->stop();  // the newest
    EXPECT_TRUE(s->getPlayer().hasChannel(b));
    s->stop();
    s->stop();  // nothing left: nothing happens
    EXPECT_FALSE(s->getPlayer().isPlaying());
}

TEST_F(SoundObjectsTest, PlayResumesAPausedSoundInsteadOfStartingAnother) {
    auto s = sound("effect.wav");
    SoundChannel a = s->playChannel(false);
    // Paused on the player itself, since play() decides by the player's state whether to resume.
    s->getPlayer().setPaused(true);
    s->play();
    EXPECT_FALSE(s->getPlayer().getPaused(a));
    EXPECT_EQ(s->getPlayer().getChannelCount(), 1u);
}

TEST_F(SoundObjectsTest, SetVolumeReachesLivePlaybacksAndLaterOnes) {
    auto s = sound("effect.wav");
    s->setVolume(0.3f);
    EXPECT_EQ(s->getPlayer().getVolume(), 0.3f);
    auto m = music("track.ogg");
    m->setVolume(0.4f);  // never played: nothing to hear yet
    EXPECT_EQ(m->getPlayer().getVolume(), 0.4f);
    m->play();
    EXPECT_TRUE(m->isPlaying());
    EXPECT_EQ(m->getPlayer().getVolume(), 0.4f);
}

TEST_F(SoundObjectsTest, MusicPausedResumesWhereItStoppedAndEndedStartsAgain) {
    auto m = music("track.ogg");
    m->play();
    SoundChannel first = m->getChannel();
    double at = 500.0;
    m->setPosition(at);
    m->pause();
    EXPECT_FALSE(m->isPlaying());
    double held = m->getPosition();
    // Playback may have moved on from 500 before the pause, and a millisecond below it is
    // tolerated.
    EXPECT_GE(held, 499.0);
    m->play();
    EXPECT_EQ(m->getChannel(), first);
    EXPECT_TRUE(m->isPlaying());
    EXPECT_GE(m->getPosition(), held);

    // About half a second of the track is left after the jump to 500 ms, so it ends by itself.
    ASSERT_TRUE(waitFor([&] { return !m->isPlaying(); }));
    EXPECT_EQ(m->getPosition(), 0.0);
    m->getPlayer().setPaused(true);  // the new playback starts paused, to read where it starts
    m->play();
    // An ended track gets a new channel, where the paused one above kept its own.
    EXPECT_NE(m->getChannel(), first);
    EXPECT_EQ(m->getPosition(), 0.0);
    m->getPlayer().setPaused(false);
    m->stop();
    EXPECT_FALSE(m->isPlaying());
    EXPECT_EQ(m->getPosition(), 0.0);
}

TEST_F(SoundObjectsTest, APlayingTrackStartsOverWhenPlayedAgain) {
    ASSERT_TRUE(tonefiles::writeOggTone(dir.file("long.ogg"), 220, 3.0));
    auto m = music("long.ogg");
    m->play();
    SoundChannel first = m->getChannel();
    // Half a second before the end of the 3 s track, so it is still playing when play() is called
    // again.
    double at = 2500.0;
    m->setPosition(at);
    m->play();
    EXPECT_NE(m->getChannel(), first);
    EXPECT_FALSE(m->getPlayer().hasChannel(first));
    // Started over from the beginning, so the position is far below where it was moved to.
    EXPECT_LT(m->getPosition(), 2500.0);
    EXPECT_EQ(m->getPlayer().getChannelCount(), 1u);
}

}  // namespace
