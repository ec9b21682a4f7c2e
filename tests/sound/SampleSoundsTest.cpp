/*
 * Reads the bundled sound and music lists with the real Linux factory and checks that the
 * recordings they name can be loaded. The fixture moves the process into the source tree, because
 * the lists and files are found by relative paths, and moves it back afterwards. Sounds are loaded
 * one by one through a loader run on the test's own thread, while music is ready as soon as its
 * list is read.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "kit/ToneFiles.h"
#include "kit/ofSoundPlayer.h"
#include "sound/LinuxSound.h"
#include "sound/LinuxSoundFactory.h"
#include "sound/MusicManager.h"
#include "sound/SoundManager.h"

namespace {

// The bundled lists and recordings, read from the source tree as the game reads them.
class SampleSoundsTest : public testing::Test {
  protected:
    void SetUp() override {
        tonefiles::useNullDevice();
        // The working directory belongs to the whole process, so it is restored for the tests that
        // follow.
        before = std::filesystem::current_path();
        std::filesystem::current_path(ZENTRI_SOURCE_DIR);
        SoundFactory::install(new LinuxSoundFactory);
    }
    void TearDown() override {
        SoundFactory::install(nullptr);
        ofSoundShutdown();
        std::filesystem::current_path(before);
    }

    // False for an entry without an object and for an object whose file could not be opened.
    static bool loaded(const SoundEntry& entry) {
        auto* sound = dynamic_cast<LinuxSound*>(entry.sound.load());
        return sound != nullptr && sound->getPlayer().isLoaded();
    }

    std::filesystem::path before;
};

TEST_F(SampleSoundsTest, EveryRecordingLoads) {
    SoundManager keeper;
    keeper.readConfig("/sounds/sounds.xml");
    ASSERT_FALSE(keeper.getSounds().empty());
    ASSERT_FALSE(keeper.getVoices().empty());
    size_t mostVariants = 0;
    for (SoundManager::Group* group : {&keeper.getSounds(), &keeper.getVoices()}) {
        for (auto& [name, variants] : *group) {
            mostVariants = std::max(mostVariants, variants.size());
            for (auto& entry : variants) {
                SCOPED_TRACE(entry->file);
                EXPECT_TRUE(std::filesystem::exists("data/" + entry->file));
                // After reading, the preloaded entries have their object and the others have none.
                EXPECT_EQ(entry->sound.load() != nullptr, entry->preload);
                // Load each by hand: what a loader would do.
                SoundLoader loader(entry.get(), false);
                loader.run();
                EXPECT_TRUE(loaded(*entry));
            }
        }
    }
    // At least one name has three recordings or more to choose from.
    EXPECT_GE(mostVariants, 3u);
}

TEST_F(SampleSoundsTest, EveryTrackLoadsAndAListIsShuffled) {
    MusicManager keeper;
    keeper.readConfig("/sounds/music.xml");
    for (const char* name : {"calm_loop", "bright_loop"}) {
        SoundEntry* entry = keeper.getMusic(name);
        ASSERT_NE(entry, nullptr) << name;
        auto* music = dynamic_cast<LinuxMusic*>(entry->sound.load());
        ASSERT_NE(music, nullptr);
        EXPECT_TRUE(music->getPlayer().isLoaded()) << name;
        EXPECT_TRUE(music->getPlayer().isStreaming());
    }
    MusicManager::PlayList* game = keeper.getPlayList("game");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->type, MusicManager::PlayList::SHUFFLE);
    EXPECT_EQ(game->items.size(), 2u);
    ASSERT_NE(keeper.getPlayList("menu"), nullptr);
    EXPECT_EQ(keeper.getCrossfade(), 500.0);
}

}  // namespace
