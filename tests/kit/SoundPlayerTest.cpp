/*
 * Plays generated tones through ofSoundPlayer and checks what it reports about them. play()
 * returns a handle, or 0 when nothing was started; the other calls act on one playback when given
 * its handle and on the player without it. Sounds are loaded whole or as a stream, and the tests
 * cover where the two differ: refills, the number of channels and the open file. Playback runs on
 * its own clock, so a test that expects a change polls with waitFor, and one that expects none
 * sleeps briefly and compares. The device is shared between players, so each test ends by shutting
 * sound down.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "kit/ToneFiles.h"
#include "kit/ofSoundPlayer.h"
#include "kit/ofUtils.h"

using tonefiles::ScratchDir;
using tonefiles::waitFor;

namespace {

// Gives each test a scratch folder with one tone that outlasts the checks (3 s) and one that ends
// almost at once (0.05 s).
class SoundPlayerTest : public testing::Test {
  protected:
    void SetUp() override {
        // The device is chosen before any load, because loading a sound is what opens it.
        tonefiles::useNullDevice();
        ASSERT_FALSE(dir.path.empty());
        ASSERT_TRUE(tonefiles::writeTone(dir.file("long.wav"), 440, 3.0));
        ASSERT_TRUE(tonefiles::writeTone(dir.file("short.wav"), 440, 0.05));
    }
    // Runs before dir is destroyed, so the players' files are released while the folder still
    // exists.
    void TearDown() override { ofSoundShutdown(); }

    ScratchDir dir;
};

// Open descriptors of this process that name the file.
int openDescriptors(const std::string& file) {
    std::error_code ec;
    // The links under /proc name resolved absolute paths, so the file's path must be resolved too
    // or a symlink in it would prevent a match.
    std::filesystem::path target = std::filesystem::canonical(file, ec);
    int count = 0;
    // Linux lists each open descriptor here as a symlink to its file.
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        // With an error code, a descriptor closed between listing and reading is passed over
        // instead of throwing.
        std::error_code linkError;
        if (std::filesystem::read_symlink(fd.path(), linkError) == target) ++count;
    }
    return count;
}

TEST_F(SoundPlayerTest, LoadsEachFormatWholeAndAsStreamWithItsLength) {
    struct Case {
        const char* name;
        int format;
    } cases[] = {{"t.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                 {"t.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                 {"t.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(tonefiles::writeTone(dir.file(c.name), 330, 0.5, c.format));
        for (bool stream : {false, true}) {
            ofSoundPlayer player;
            EXPECT_TRUE(player.loadSound(dir.file(c.name), stream));
            EXPECT_TRUE(player.isLoaded());
            EXPECT_EQ(player.isStreaming(), stream);
            // 11025 for half a second is 22050 a second; the length must not depend on the format
            // or on streaming.
            EXPECT_EQ(player.getLength(), 11025u);
            EXPECT_EQ(player.getLoadResult(), 0);
        }
    }
}

TEST_F(SoundPlayerTest, AFileThatCannotBeLoadedLeavesASilentPlayer) {
    std::ofstream(dir.file("junk.wav")) << "not a sound";
    // One name has no file and the other has a file that is not audio; both must fail in the same
    // way.
    for (std::string name : {dir.file("missing.wav"), dir.file("junk.wav")}) {
        SCOPED_TRACE(name);
        ofSoundPlayer player;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(player.loadSound(name));
        std::string log = testing::internal::GetCapturedStdout();
        // The message names the path after the resource lookup, not the name as given, so the test
        // resolves it the same way.
        EXPECT_NE(log.find("ofSoundPlayer: Could not load sound file " + ofToDataPath(name)),
                  std::string::npos)
            << log;
        EXPECT_FALSE(player.isLoaded());
        EXPECT_NE(player.getLoadResult(), 0);
        // From here on each call must do nothing and answer with a neutral value. Handle 1 below
        // was never given out by this player.
        EXPECT_EQ(player.play(), 0u);
        EXPECT_FALSE(player.isPlaying());
        EXPECT_FALSE(player.getPaused());
        EXPECT_EQ(player.getPosition(1), 0.0);
        player.stop();
        player.setPaused(false);
        EXPECT_EQ(player.getChannelCount(), 0u);
    }
}

TEST_F(SoundPlayerTest, MultiPlayKeepsEveryPlaybackAndStopsThemOneByOne) {
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound(dir.file("long.wav")));
    player.setMultiPlay(true);
    ofSoundChannel a = player.play();
    ofSoundChannel b = player.play();
    ofSoundChannel c = player.play();
    ASSERT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_TRUE(player.hasChannel(a) && player.hasChannel(b) && player.hasChannel(c));

    // The middle playback goes first, so the stop() calls below must find the newest one still
    // live, c and then a, rather than count back from the last handle.
    player.stopChannel(b);
    EXPECT_FALSE(player.hasChannel(b));
    EXPECT_TRUE(player.hasChannel(a));
    EXPECT_TRUE(player.hasChannel(c));

    player.stop();  // the newest live one
    EXPECT_FALSE(player.hasChannel(c));
    EXPECT_TRUE(player.hasChannel(a));
    player.stop();
    EXPECT_FALSE(player.isPlaying());
    player.stop();  // none left: nothing happens
    player.stopChannel(0);
    EXPECT_EQ(player.getChannelCount(), 0u);
}

TEST_F(SoundPlayerTest, WithoutMultiPlayANewPlaybackStopsTheOldOne) {
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound(dir.file("long.wav")));
    ofSoundChannel first = player.play();
    // Multi play is off unless it is asked for, so this call ends the first playback although its
    // 3 s are not over.
    ofSoundChannel second = player.play();
    EXPECT_NE(first, second);
    EXPECT_FALSE(player.hasChannel(first));
    EXPECT_TRUE(player.hasChannel(second));
    EXPECT_EQ(player.getChannelCount(), 1u);
}

TEST_F(SoundPlayerTest, EndedPlaybacksArePrunedAndTheirHandlesNeverComeBack) {
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound(dir.file("short.wav")));
    player.setMultiPlay(true);
    ofSoundChannel a = player.play();
    ofSoundChannel b = player.play();
    EXPECT_EQ(player.getChannelCount(), 2u);
    ASSERT_TRUE(waitFor([&] { return !player.isPlaying(); }));
    // Ended playbacks drop out of the count without a stop() call.
    EXPECT_EQ(player.getChannelCount(), 0u);
    EXPECT_FALSE(player.hasChannel(a));
    EXPECT_FALSE(player.hasChannel(b));

    // The new playback may take a channel that has become free, but not its old handle. Otherwise
    // code still holding a or b would control a sound it did not start.
    ofSoundChannel c = player.play();
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_FALSE(player.hasChannel(a));
    EXPECT_TRUE(player.hasChannel(c));
}

TEST_F(SoundPlayerTest, HandlesBelongToTheirOwnPlayer) {
    ofSoundPlayer one;
    ofSoundPlayer two;
    // Both players load the same file, so only the owner of the handle can make the difference.
    ASSERT_TRUE(one.loadSound(dir.file("long.wav")));
    ASSERT_TRUE(two.loadSound(dir.file("long.wav")));
    ofSoundChannel c = one.play();
    EXPECT_FALSE(two.hasChannel(c));
    // Calls with another player's handle are ignored: c must stay live and unpaused.
    two.stopChannel(c);
    two.setPaused(c, true);
    EXPECT_TRUE(one.hasChannel(c));
    EXPECT_FALSE(one.getPaused(c));
}

TEST_F(SoundPlayerTest, APausedPlaybackHoldsItsPositionAndResumes) {
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound(dir.file("long.wav")));
    ofSoundChannel c = player.play();
    player.setPosition(c, 1000.0);
    player.setPaused(c, true);
    EXPECT_TRUE(player.getPaused(c));
    EXPECT_TRUE(player.getPaused());
    EXPECT_TRUE(player.isPlaying());  // a paused playback counts as live
    // Playback may move on between the seek and the pause, so the position is at least 1000 ms,
    // not exactly that.
    double held = player.getPosition(c);
    EXPECT_GE(held, 1000.0);
    // Long enough for a running playback to move on, so the exact match below shows that it stands
    // still.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(player.getPosition(c), held);

    player.setPaused(c, false);
    EXPECT_FALSE(player.getPaused(c));
    EXPECT_TRUE(waitFor([&] { return player.getPosition(c) > held; }));
}

TEST_F(SoundPlayerTest, ThePlayersPausedFlagStartsLaterPlaybacksPaused) {
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound(dir.file("long.wav")));
    player.setMultiPlay(true);
    ofSoundChannel a = player.play();
    // Without a handle this pauses the playbacks already there and is also kept for later ones, so
    // b starts paused.
    player.setPaused(true);
    ofSoundChannel b = player.play();
    EXPECT_TRUE(player.getPaused(a));
    EXPECT_TRUE(player.getPaused(b));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Exactly 0: b was paused from its start, not started and then stopped a moment later.
    EXPECT_EQ(player.getPosition(b), 0.0);
    player.setPaused(false);
    EXPECT_FALSE(player.getPaused(a));
    EXPECT_FALSE(player.getPaused(b));
    EXPECT_TRUE(waitFor([&] { return player.getPosition(b) > 0.0; }));
}

TEST_F(SoundPlayerTest, VolumeIsKeptForLaterPlaybacks) {
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound(dir.file("long.wav")));
    player.setVolume(0.25f);
    EXPECT_EQ(player.getVolume(), 0.25f);
    ofSoundChannel c = player.play();
    // The volume given for a handle leaves the player's own volume at 0.25, which later playbacks
    // take.
    player.setVolume(c, 0.5f);  // one playback only
    EXPECT_EQ(player.getVolume(), 0.25f);
    // Handle 0 names no playback, so the call must not disturb c.
    player.setVolume(0, 0.75f);
    EXPECT_TRUE(player.hasChannel(c));
}

TEST_F(SoundPlayerTest, AStreamIsRefilledUntilItsEnd) {
    ASSERT_TRUE(tonefiles::writeOggTone(dir.file("music.ogg"), 220, 2.0));
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound(dir.file("music.ogg"), true));
    ofSoundChannel c = player.play();
    ASSERT_NE(c, 0u);
    // What is queued at the start lasts less than 1.5 s: the rest has to come from the refills.
    player.setPaused(c, true);
    // The seek is made while paused, so that the position can be read back before playback moves
    // it.
    player.setPosition(c, 250.0);
    // A position falls on a frame: at 22050 frames a second, 250 ms would be 5512.5 frames, and
    // 5512 of them are 249.98 ms.
    EXPECT_NEAR(player.getPosition(c), 250.0, 0.1);  // whole frames
    player.setPaused(c, false);
    // The position counts from the start of the file across refills. One counted within the queued
    // part alone would not reach 1850 of the 2000 ms.
    EXPECT_TRUE(waitFor([&] { return player.getPosition(c) >= 1850.0; }));
    EXPECT_TRUE(waitFor([&] { return !player.isPlaying(); }));
    // The handle of an ended playback answers 0, not the place where it ended.
    EXPECT_EQ(player.getPosition(c), 0.0);

    // Started again, it plays from the beginning (started paused, to read where).
    player.setPaused(true);
    c = player.play();
    EXPECT_EQ(player.getPosition(c), 0.0);
}

TEST_F(SoundPlayerTest, ALoopingStreamGoesBackToItsStart) {
    ASSERT_TRUE(tonefiles::writeOggTone(dir.file("loop.ogg"), 220, 0.5));
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound(dir.file("loop.ogg"), true));
    ofSoundChannel c = player.play();
    // Looping is set before the jump, since after it only 100 ms of the 500 are left and the
    // stream could end first.
    player.setLoop(c, true);
    player.setPosition(c, 400.0);
    double before = player.getPosition(c);
    // Without a loop the position would also fall to 0 at the end, so the check that the handle is
    // still live is needed as well.
    EXPECT_TRUE(waitFor([&] { return player.getPosition(c) < before; }));
    EXPECT_TRUE(player.hasChannel(c));
}

TEST_F(SoundPlayerTest, AStreamHasOneChannelEvenWithMultiPlay) {
    ASSERT_TRUE(tonefiles::writeOggTone(dir.file("music.ogg"), 220, 1.0));
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound(dir.file("music.ogg"), true));
    player.setMultiPlay(true);
    ofSoundChannel a = player.play();
    // Multi play does not apply to a stream: the second playback replaces the first.
    ofSoundChannel b = player.play();
    EXPECT_FALSE(player.hasChannel(a));
    EXPECT_TRUE(player.hasChannel(b));
}

TEST_F(SoundPlayerTest, UnloadingReleasesTheStreamsFile) {
    ASSERT_TRUE(tonefiles::writeOggTone(dir.file("music.ogg"), 220, 1.0));
    {
        ofSoundPlayer player;
        ASSERT_TRUE(player.loadSound(dir.file("music.ogg"), true));
        // A stream keeps its file open while loaded, even before it plays.
        EXPECT_EQ(openDescriptors(dir.file("music.ogg")), 1);
        ofSoundChannel c = player.play();
        // Unloading in the middle of a playback must end it and close the file.
        player.unloadSound();
        EXPECT_FALSE(player.isLoaded());
        EXPECT_FALSE(player.hasChannel(c));
        EXPECT_EQ(openDescriptors(dir.file("music.ogg")), 0);

        ASSERT_TRUE(player.loadSound(dir.file("music.ogg"), true));
        EXPECT_EQ(openDescriptors(dir.file("music.ogg")), 1);
        ASSERT_TRUE(player.loadSound(dir.file("long.wav"), true));  // a new load releases the old one
        EXPECT_EQ(openDescriptors(dir.file("music.ogg")), 0);
        // Left loaded on purpose: the end of this block destroys the player, and the check after
        // it shows that this too closes the file.
        ASSERT_TRUE(player.loadSound(dir.file("music.ogg"), true));
    }
    EXPECT_EQ(openDescriptors(dir.file("music.ogg")), 0);
}

TEST_F(SoundPlayerTest, At32ChannelsTheOldestEffectGivesWayButAStreamDoesNot) {
    ASSERT_TRUE(tonefiles::writeOggTone(dir.file("music.ogg"), 220, 2.0));
    ofSoundPlayer music;
    ASSERT_TRUE(music.loadSound(dir.file("music.ogg"), true));
    // The stream starts first and is therefore the oldest playback. Choosing by age alone would
    // take its channel.
    ofSoundChannel track = music.play();

    ofSoundPlayer effect;
    ASSERT_TRUE(effect.loadSound(dir.file("long.wav")));
    effect.setMultiPlay(true);
    std::vector<ofSoundChannel> handles;
    // 33 effects for 31 channels: the last two calls each take over the oldest effect, so 33 - 31
    // = 2 handles die while each call still returns one.
    for (int i = 0; i < 33; ++i) handles.push_back(effect.play());
    for (ofSoundChannel h : handles) EXPECT_NE(h, 0u);
    // 31 channels are left beside the stream: the two oldest effects were taken over.
    EXPECT_FALSE(effect.hasChannel(handles[0]));
    EXPECT_FALSE(effect.hasChannel(handles[1]));
    for (size_t i = 2; i < handles.size(); ++i) EXPECT_TRUE(effect.hasChannel(handles[i])) << i;
    EXPECT_TRUE(music.hasChannel(track));
}

TEST_F(SoundPlayerTest, ShutdownUnloadsEveryPlayerAndTheNextLoadOpensAgain) {
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound(dir.file("long.wav")));
    ofSoundChannel c = player.play();
    // The player outlives the shutdown but loses its sound and its handles; it must be loaded
    // again before it can play.
    ofSoundShutdown();
    EXPECT_FALSE(player.isLoaded());
    EXPECT_FALSE(player.hasChannel(c));
    ASSERT_TRUE(player.loadSound(dir.file("long.wav")));
    EXPECT_NE(player.play(), 0u);
}

TEST_F(SoundPlayerTest, WithoutASoundDeviceTheGameRunsSilentAndSaysSoOnce) {
    // The device must be closed first, because a new name counts only when it is opened again.
    ofSoundShutdown();
    ofSoundSetDeviceName("No Such Device 42");
    testing::internal::CaptureStdout();
    ofSoundPlayer one;
    ofSoundPlayer two;
    EXPECT_FALSE(one.loadSound(dir.file("long.wav")));
    EXPECT_FALSE(two.loadSound(dir.file("short.wav"), true));
    ofSoundShutdown();  // opening again finds no device again, without another message
    EXPECT_FALSE(one.loadSound(dir.file("long.wav")));
    EXPECT_TRUE(ofSoundIsSilent());
    std::string log = testing::internal::GetCapturedStdout();
    // These two calls come before the ASSERT below, which leaves the test when it fails and would
    // skip them.
    ofSoundSetDeviceName("");
    ofSoundShutdown();

    size_t first = log.find("no sound device");
    ASSERT_NE(first, std::string::npos) << log;
    // The search goes on one character after the first match, so a second message would be found,
    // also one written after the shutdown in between.
    EXPECT_EQ(log.find("no sound device", first + 1), std::string::npos) << log;
    // A missing device must not be reported as a bad file: the sounds themselves are fine.
    EXPECT_EQ(log.find("Could not load"), std::string::npos) << log;
    EXPECT_EQ(one.play(), 0u);
    EXPECT_FALSE(one.isPlaying());

    // With the device back, sound returns.
    EXPECT_TRUE(one.loadSound(dir.file("long.wav")));
    EXPECT_FALSE(ofSoundIsSilent());
}

// Does not use the fixture, so it chooses the device, makes its folder and shuts sound down by
// itself.
TEST(SoundPlayerConcurrency, OnePlayerPlayedFromTwoThreads) {
    tonefiles::useNullDevice();
    ScratchDir dir;
    ASSERT_TRUE(tonefiles::writeTone(dir.file("click.wav"), 880, 0.02));
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound(dir.file("click.wav")));
    player.setMultiPlay(true);
    // Runs in two threads on one player. The other thread's stop() may end c right after play()
    // returns it, so setVolume and stopChannel must accept a handle that is already dead.
    auto hammer = [&player] {
        for (int i = 0; i < 300; ++i) {
            ofSoundChannel c = player.play();
            player.setVolume(c, 0.5f);
            if (i % 3 == 0) player.stopChannel(c);
            player.isPlaying();
            if (i % 7 == 0) player.stop();
        }
    };
    std::thread other(hammer);
    // Updates run beside the playing threads, so channels are also serviced while they are started
    // and stopped.
    std::thread pump([] {
        for (int i = 0; i < 300; ++i) ofSoundUpdate();
    });
    hammer();
    other.join();
    pump.join();
    // 600 playbacks were started, yet no more than the 32 channels may be live. The clicks last
    // 0.02 s, so the rest end by themselves.
    EXPECT_LE(player.getChannelCount(), 32u);
    EXPECT_TRUE(waitFor([&] { return !player.isPlaying(); }));
    ofSoundShutdown();
}

}  // namespace
