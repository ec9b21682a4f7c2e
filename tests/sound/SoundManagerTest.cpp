/*
 * Checks how SoundManager reads its list, picks a variant, loads on demand and waits for its
 * loader threads, using a fake factory that records what is created and played. A variant without
 * an object is handed to a loader thread, and that play returns 0 because there is no channel yet.
 * Tests make the timing certain with the factory: hold() stops a load midway, waitForHeld() waits
 * until it is there, and release() lets it go on. Calls that must wait for a held loader are
 * therefore made from a second thread, so that the test itself can release it.
 */
#include <gtest/gtest.h>

#include <future>
#include <string>

#include "foundation/Random.h"
#include "sound/SoundManager.h"
#include "sound/SoundTestSupport.h"

using namespace soundtest;

namespace {

const char* kList = "sounds/sounds.xml";

class SoundManagerTest : public testing::Test {
  protected:
    void SetUp() override {
        // Ownership passes to SoundFactory on install. The raw pointer is kept to steer the fake,
        // and it dangles once null is installed.
        factory = new FakeSoundFactory(journal);
        SoundFactory::install(factory);
        zentriSeed(1);
    }
    void TearDown() override {
        // Destroying the manager waits for its loaders. If a failed assertion ended a test while a
        // load was held, the reset below would hang without this release.
        factory->release();
        keeper.reset();
        SoundFactory::install(nullptr);
    }

    SoundManager& read(const std::string& xml) {
        host.files[kList] = xml;
        // The manager is kept across calls, so a second read acts on entries that already exist.
        if (!keeper) keeper = std::make_unique<SoundManager>(&host);
        keeper->readConfig(kList);
        return *keeper;
    }
    // An unknown name or variant throws from at(), while a variant that is not loaded gives null.
    FakeSound* object(SoundManager::Group& group, const std::string& name, size_t variant = 0) {
        return dynamic_cast<FakeSound*>(group.at(name).at(variant)->sound.load());
    }

    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    FakeSoundFactory* factory = nullptr;
    FakeHost host;
    std::unique_ptr<SoundManager> keeper;
};

TEST_F(SoundManagerTest, ReadsEntriesWithTheirAttributesAndResolvedFiles) {
    SoundManager& k = read(R"(<Sounds>
        <Voice name="hello" preload="1">voice/hello.ogg</Voice>
        <Sound name="a" volume="0.5" loop="1" preload="1">a.wav</Sound>
        <Sound name="b">/other/b.wav</Sound>
        <Sound name="c" volume="loud" loop="true" preload="yes">../c.wav</Sound>
        <Sound name="d" loop="0" preload="0">d.wav</Sound>
        <Sound name="e" preload="true">e.wav</Sound>
        <Sound name="">nameless.wav</Sound>
        <Sound name="f"></Sound>
        <Sound name="g" preload="1">g1.wav</Sound>
        <Sound name="g">g2.wav</Sound>
    </Sounds>)");

    // The attributes follow different rules: a volume that is no number becomes 1.0, loop accepts
    // "1" but not "true", and preload accepts "1", "true" and "yes". A leading slash is dropped
    // from a file, and "../c.wav" climbs out of sounds/ to become c.wav.
    struct Case {
        const char* name;
        const char* file;
        float volume;
        bool loop;
        bool preload;
    } cases[] = {
        {"a", "sounds/a.wav", 0.5f, true, true},  {"b", "other/b.wav", 1.0f, false, false},
        {"c", "c.wav", 1.0f, false, true},        {"d", "sounds/d.wav", 1.0f, false, false},
        {"e", "sounds/e.wav", 1.0f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(k.getSounds().count(c.name), 1u);
        const SoundEntry& e = *k.getSounds().at(c.name).at(0);
        EXPECT_EQ(e.file, c.file);
        EXPECT_EQ(e.volume, c.volume);
        EXPECT_EQ(e.loop, c.loop);
        EXPECT_EQ(e.preload, c.preload);
        // Preloaded entries are made at once and given their volume.
        FakeSound* s = object(k.getSounds(), c.name);
        EXPECT_EQ(s != nullptr, c.preload);
        if (s != nullptr) {
            EXPECT_EQ(s->applied, c.volume);
        }
    }
    EXPECT_EQ(k.getSounds().count(""), 0u);
    EXPECT_EQ(k.getSounds().count("f"), 0u);
    // A repeated name does not replace the earlier entry: it adds a variant, in the order of the
    // list.
    ASSERT_EQ(k.getSounds().at("g").size(), 2u);
    EXPECT_EQ(k.getSounds().at("g")[1]->file, "sounds/g2.wav");
    EXPECT_EQ(k.getSounds().count("hello"), 0u);
    ASSERT_EQ(k.getVoices().count("hello"), 1u);
    EXPECT_EQ(k.getVoices().at("hello")[0]->file, "sounds/voice/hello.ogg");
}

TEST_F(SoundManagerTest, AMissingOrForeignListLeavesBothGroupsEmpty) {
    // The last text ends in 0xC3, which opens a two-byte UTF-8 sequence, with no second byte after
    // it.
    const char* lists[] = {"<Other><Sound name=\"a\">a.wav</Sound></Other>", "<Sounds><Sound name=", "",
                           "<Sounds><Sound name=\"a\">a\xC3"};
    for (const char* xml : lists) {
        SCOPED_TRACE(xml);
        // Filling both groups first shows that a failed read also drops what was there before.
        read("<Sounds><Sound name=\"old\">x.wav</Sound><Voice name=\"v\">v.wav</Voice></Sounds>");
        ASSERT_EQ(keeper->getSounds().size(), 1u);
        read(xml);
        EXPECT_TRUE(keeper->getSounds().empty());
        EXPECT_TRUE(keeper->getVoices().empty());
    }
    host.files.clear();
    keeper->readConfig("nowhere.xml");
    EXPECT_TRUE(keeper->getSounds().empty());
}

TEST_F(SoundManagerTest, ReadingAgainReplacesEverything) {
    read(R"(<Sounds><Sound name="a" preload="1">a.wav</Sound><Sound name="b">b.wav</Sound></Sounds>)");
    FakeSound* old = object(keeper->getSounds(), "a");
    read(R"(<Sounds><Sound name="a">a2.wav</Sound></Sounds>)");
    // The object is gone by now, so the pointer serves just as a key into the journal and must not
    // be dereferenced.
    EXPECT_FALSE(journal->isAlive(old));
    EXPECT_EQ(keeper->getSounds().size(), 1u);
    EXPECT_EQ(keeper->getSounds().at("a").size(), 1u);
    EXPECT_EQ(keeper->getSounds().at("a")[0]->file, "sounds/a2.wav");
}

TEST_F(SoundManagerTest, TheSwitchesSilenceTheirGroupOnly) {
    read(
        R"(<Sounds><Sound name="s" preload="1">s.wav</Sound><Voice name="v" preload="1">v.wav</Voice></Sounds>)");
    // A result of 0 means that no playback was started.
    EXPECT_NE(keeper->playSound("s"), 0u);
    EXPECT_EQ(keeper->playSound("v"), 0u);  // a voice is not an effect
    EXPECT_EQ(keeper->playSound("unknown"), 0u);
    keeper->soundOn = false;
    EXPECT_EQ(keeper->playSound("s"), 0u);
    EXPECT_NE(keeper->playVoice("v"), 0u);
    keeper->voiceOn = false;
    EXPECT_EQ(keeper->playVoice("v"), 0u);
    // One play each: the refused calls left no trace in the journal.
    EXPECT_EQ(journal->count(journal->played, "sounds/s.wav"), 1u);
    EXPECT_EQ(journal->count(journal->played, "sounds/v.wav"), 1u);
}

TEST_F(SoundManagerTest, TheVariantIsChosenFromTheProjectGenerator) {
    // All three are preloaded, so the plays happen at once on this thread and the journal keeps
    // their order.
    read(R"(<Sounds>
        <Sound name="x" preload="1">x0.wav</Sound>
        <Sound name="x" preload="1">x1.wav</Sound>
        <Sound name="x" preload="1">x2.wav</Sound>
    </Sounds>)");
    const int plays = 300;
    zentriSeed(42);
    std::vector<std::string> expected;
    for (int i = 0; i < plays; ++i) {
        // Maps a draw to a variant by its share of 32768: 16384 gives 1.5 and so variant 1, and
        // 32767 gives just under 3 and so variant 2.
        int index = int(zentriRand() / 32768.0 * 3);
        expected.push_back("sounds/x" + std::to_string(index) + ".wav");
    }
    // Seeding again replays the same draws. The manager has to use exactly one per play, or the
    // two sequences drift apart.
    zentriSeed(42);
    for (int i = 0; i < plays; ++i) EXPECT_NE(keeper->playSound("x"), 0u);
    ASSERT_EQ(journal->played, expected);
    for (int v = 0; v < 3; ++v) {
        // 300 plays give about 100 for each variant, so 60 leaves room for chance.
        EXPECT_GT(journal->count(journal->played, "sounds/x" + std::to_string(v) + ".wav"), 60u) << v;
    }
    // Playback through the keeper never loops.
    for (size_t v = 0; v < 3; ++v) EXPECT_FALSE(object(keeper->getSounds(), "x", v)->loops);
}

TEST_F(SoundManagerTest, ALazyVariantIsLoadedOnItsThreadAndHeardOnceLoaded) {
    read(R"(<Sounds><Sound name="lazy" volume="0.25">lazy.wav</Sound></Sounds>)");
    EXPECT_EQ(object(keeper->getSounds(), "lazy"), nullptr);
    EXPECT_EQ(keeper->playSound("lazy"), 0u);
    EXPECT_EQ(keeper->getLoaderCount(), 1u);
    // The object is stored by the loader's thread, so it can be looked at only after this wait.
    keeper->waitForLoaders();
    FakeSound* s = object(keeper->getSounds(), "lazy");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->applied, 0.25f);
    EXPECT_EQ(s->plays, 1);  // played by the loader
    // Now loaded: played at once, and the finished loader is gone at the next load.
    EXPECT_NE(keeper->playSound("lazy"), 0u);
    // The second play used the existing object instead of making another.
    EXPECT_EQ(journal->count(journal->created, "sounds/lazy.wav"), 1u);
}

TEST_F(SoundManagerTest, TwoRequestsDuringALoadMakeOneObject) {
    read(R"(<Sounds><Sound name="lazy">lazy.wav</Sound></Sounds>)");
    factory->hold();
    EXPECT_EQ(keeper->playSound("lazy"), 0u);
    // Makes sure that the first loader is inside the factory, so that the next request really
    // falls into a running load.
    factory->waitForHeld(1);
    EXPECT_EQ(keeper->playSound("lazy"), 0u);  // still loading: a second loader
    EXPECT_EQ(keeper->getLoaderCount(), 2u);
    factory->release();
    keeper->waitForLoaders();
    // The loader that comes second finds the object and makes none of its own.
    EXPECT_EQ(journal->count(journal->created, "sounds/lazy.wav"), 1u);
    FakeSound* s = object(keeper->getSounds(), "lazy");
    ASSERT_NE(s, nullptr);
    // How many of the two requests are heard depends on the timing of the threads, so one or two
    // plays are accepted.
    EXPECT_GE(s->plays, 1);
    EXPECT_LE(s->plays, 2);
}

TEST_F(SoundManagerTest, TheLoaderBodyPlaysOnlyWhatItHadToLoad) {
    SoundEntry entry;
    entry.file = "here.wav";
    SoundLoader loader(&entry);
    // run() is called directly, without a thread, so its result can be checked right after it
    // returns.
    loader.run();
    EXPECT_TRUE(loader.isDone());
    auto* s = dynamic_cast<FakeSound*>(entry.sound.load());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->plays, 1);

    SoundLoader late(&entry);  // the object exists: nothing to do
    late.run();
    EXPECT_TRUE(late.isDone());
    EXPECT_EQ(s->plays, 1);

    // Without an entry there is nothing to load, but the loader must still count as done, since
    // finished loaders are told apart by that.
    SoundLoader none(nullptr);
    none.run();
    EXPECT_TRUE(none.isDone());
}

TEST_F(SoundManagerTest, AVariantTheFactoryRefusesStaysUnloaded) {
    // Set before the read, because a preloaded entry asks the factory at once.
    factory->refused.insert("sounds/bad.wav");
    read(R"(<Sounds><Sound name="bad" preload="1">bad.wav</Sound></Sounds>)");
    EXPECT_EQ(object(keeper->getSounds(), "bad"), nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(keeper->playSound("bad"), 0u);
        keeper->waitForLoaders();
    }
    // Every play starts a loader; the finished ones are reaped before the next.
    EXPECT_EQ(keeper->getLoaderCount(), 1u);
    // One attempt while reading and three by the plays. The journal counts refused attempts as
    // well.
    EXPECT_EQ(journal->count(journal->created, "sounds/bad.wav"), 4u);
}

TEST_F(SoundManagerTest, FocusLossReleasesWhatIsNotPreloaded) {
    read(R"(<Sounds>
        <Sound name="kept" preload="1">kept.wav</Sound>
        <Sound name="lazy">lazy.wav</Sound>
        <Voice name="talk">talk.wav</Voice>
    </Sounds>)");
    keeper->playSound("lazy");
    keeper->playVoice("talk");
    keeper->waitForLoaders();
    // Taken before the release: "kept" must still be the same object later, while "lazy" is
    // afterwards just a key into the journal.
    FakeSound* kept = object(keeper->getSounds(), "kept");
    FakeSound* lazy = object(keeper->getSounds(), "lazy");
    ASSERT_NE(lazy, nullptr);
    ASSERT_NE(object(keeper->getVoices(), "talk"), nullptr);

    keeper->unloadSounds();
    // The loaders are gone as well, not merely finished.
    EXPECT_EQ(keeper->getLoaderCount(), 0u);
    EXPECT_EQ(object(keeper->getSounds(), "kept"), kept);
    EXPECT_TRUE(journal->isAlive(kept));
    EXPECT_FALSE(journal->isAlive(lazy));
    EXPECT_EQ(object(keeper->getSounds(), "lazy"), nullptr);
    EXPECT_EQ(object(keeper->getVoices(), "talk"), nullptr);

    EXPECT_NE(keeper->playSound("kept"), 0u);
    EXPECT_EQ(keeper->playSound("lazy"), 0u);  // loaded again on demand
    keeper->waitForLoaders();
    EXPECT_NE(object(keeper->getSounds(), "lazy"), nullptr);
}

TEST_F(SoundManagerTest, FocusLossLetsARunningLoaderFinishFirst) {
    read(R"(<Sounds><Sound name="lazy">lazy.wav</Sound></Sounds>)");
    factory->hold();
    keeper->playSound("lazy");
    factory->waitForHeld(1);
    // unloadSounds() blocks while the load is held, and release() has to come from this thread, so
    // the call runs on another one.
    auto unloading = std::async(std::launch::async, [this] { keeper->unloadSounds(); });
    // Still waiting after 100 ms, which shows that it does not free the entry under the loader.
    EXPECT_EQ(unloading.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    factory->release();
    // Joins the other thread, so the manager can be used from here again.
    unloading.get();
    // The load finished and was heard, then released with the others.
    EXPECT_EQ(journal->count(journal->played, "sounds/lazy.wav"), 1u);
    EXPECT_EQ(object(keeper->getSounds(), "lazy"), nullptr);
    EXPECT_TRUE(journal->alive.empty());
}

// Reading the list again used to free entries that a running loader was still filling.
TEST_F(SoundManagerTest, ReadingAgainWaitsForRunningLoaders) {
    read(R"(<Sounds><Sound name="lazy">lazy.wav</Sound></Sounds>)");
    factory->hold();
    keeper->playSound("lazy");
    factory->waitForHeld(1);
    auto rereading = std::async(std::launch::async, [this] { keeper->readConfig(kList); });
    // Gives the second read time to start while the load is still held.
    rereading.wait_for(std::chrono::milliseconds(100));
    factory->release();
    rereading.get();
    EXPECT_EQ(keeper->getLoaderCount(), 0u);
    // The interrupted load was completed and heard on the old entry before that entry was
    // replaced.
    EXPECT_EQ(journal->count(journal->played, "sounds/lazy.wav"), 1u);
    EXPECT_EQ(object(keeper->getSounds(), "lazy"), nullptr);  // a fresh entry
    EXPECT_TRUE(journal->alive.empty());
}

TEST_F(SoundManagerTest, DestructionWaitsForRunningLoaders) {
    read(R"(<Sounds><Sound name="lazy">lazy.wav</Sound></Sounds>)");
    factory->hold();
    keeper->playSound("lazy");
    factory->waitForHeld(1);
    // The reset leaves the pointer null, so the one in TearDown has nothing left to do.
    auto destroying = std::async(std::launch::async, [this] { keeper.reset(); });
    destroying.wait_for(std::chrono::milliseconds(50));
    factory->release();
    destroying.get();
    EXPECT_EQ(journal->count(journal->created, "sounds/lazy.wav"), 1u);
    EXPECT_TRUE(journal->alive.empty());
}

TEST_F(SoundManagerTest, StopVoiceStopsTheNewestOrTheNamedPlayback) {
    read(R"(<Sounds>
        <Voice name="line" preload="1">l0.wav</Voice>
        <Voice name="line" preload="1">l1.wav</Voice>
        <Voice name="other" preload="1">o.wav</Voice>
    </Sounds>)");
    FakeSound* v0 = object(keeper->getVoices(), "line", 0);
    FakeSound* v1 = object(keeper->getVoices(), "line", 1);
    FakeSound* other = object(keeper->getVoices(), "other");

    // With channel 0 no playback is named, so stop() is called on the variants of the voice;
    // otherwise stopChannel() passes them the channel.
    SoundChannel none = 0;
    keeper->stopVoice("line", none);
    EXPECT_EQ(v0->stops, 1);
    EXPECT_EQ(v1->stops, 1);
    EXPECT_EQ(other->stops, 0);

    SoundChannel c = 7;
    keeper->stopVoice("line", c);
    // Both variants get the channel, whichever of them it came from. A voice of another name is
    // left alone.
    EXPECT_EQ(v0->stoppedChannels, std::vector<SoundChannel>{7});
    EXPECT_EQ(v1->stoppedChannels, std::vector<SoundChannel>{7});
    EXPECT_TRUE(other->stoppedChannels.empty());
    // An unknown name is ignored.
    keeper->stopVoice("unknown", c);
}

// A loader that plays an object while the main thread plays it too: the entry's lock keeps the two
// calls apart.
class SoundManagerConcurrency : public SoundManagerTest {};

TEST_F(SoundManagerConcurrency, LoaderAndMainThreadNeverPlayOneObjectAtOnce) {
    factory->linger = true;
    read(R"(<Sounds><Sound name="lazy">lazy.wav</Sound></Sounds>)");
    for (int round = 0; round < 40; ++round) {
        // Drops the object, so that each round begins with a new load.
        keeper->unloadSounds();
        keeper->playSound("lazy");
        // These plays fall during the load or just after it, when the loader may be playing the
        // same object.
        for (int i = 0; i < 20; ++i) keeper->playSound("lazy");
        keeper->waitForLoaders();
    }
    EXPECT_FALSE(journal->overlapped.load());
    // At least one play for each of the 40 rounds, so the check above had something to observe.
    EXPECT_GE(journal->size(journal->played), 40u);
}

}  // namespace
