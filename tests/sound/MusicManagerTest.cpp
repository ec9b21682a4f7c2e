/*
 * Drives a MusicManager through lists held in memory, with fake tracks that log to a shared
 * journal instead of sounding. A test passes XML to read(), which builds a fresh manager with its
 * app flag on, then selects a list or a single track and moves time on by calling update() with a
 * number of milliseconds. Track ends are caused by hand through the fake track, and the following
 * update lets the manager react. Results are read from the manager's getters, from the fields of
 * its play lists and from the fake tracks, so read() has to come before the other helpers that use
 * the manager.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/Random.h"
#include "sound/MusicManager.h"
#include "sound/SoundTestSupport.h"

using namespace soundtest;

namespace {

// Doubles as the key of the text in the fake host. Track files resolve against its folder, so
// a.ogg becomes sounds/a.ogg.
const char* kList = "sounds/music.xml";

// The lists cover different cases: "seq" runs in order, "mix" repeats a choice two or three times,
// "solo" has nothing else to change to, and "empty" names an unknown track and so has no items.
// The crossfade is in seconds: 0.2 means 200 ms, or 100 ms when the host cannot overlap streams.
// Several tests depend on the volume of 0.5 and on these times, so changing them here changes the
// expected numbers there.
const char* kThreeTracks = R"(<Musics>
    <Music name="one" volume="0.5">one.ogg</Music>
    <Music name="two">two.ogg</Music>
    <Music name="three">three.ogg</Music>
    <PlayLists crossfade="0.2">
        <List id="seq"><Item name="one" min="3" max="4"/><Item name="two"/><Item name="three"/></List>
        <List id="mix" type="shuffle">
            <Item name="one" min="2" max="3"/><Item name="two" min="2" max="3"/><Item name="three" min="2" max="3"/>
        </List>
        <List id="solo" type="SHUFFLE"><Item name="two"/></List>
        <List id="empty"><Item name="nothing"/></List>
    </PlayLists>
</Musics>)";

class MusicManagerTest : public testing::Test {
  protected:
    void SetUp() override {
        // Has to happen before read(), because the tracks are made while the list is read. The
        // installed factory belongs to SoundFactory, which destroys it when another one or null is
        // installed.
        SoundFactory::install(new FakeSoundFactory(journal));
        // A fixed seed makes draws from the project's generator repeat from run to run.
        zentriSeed(1);
    }
    void TearDown() override {
        // The manager goes first, while the factory is still installed.
        keeper.reset();
        SoundFactory::install(nullptr);
    }

    // A second call within a test replaces the manager, so references obtained from the first call
    // dangle afterwards.
    MusicManager& read(const std::string& xml) {
        host.files[kList] = xml;
        keeper = std::make_unique<MusicManager>(&host);
        keeper->readConfig(kList);
        // Without this the flag would be false from its first use, and playMusic() would refuse
        // while lists stay paused.
        keeper->appState() = true;
        return *keeper;
    }
    // Gives null both for an unknown name and for an entry without a fake track, so a test that
    // dereferences the result relies on the name being in its list.
    FakeMusic* track(const std::string& name) {
        SoundEntry* e = keeper->getMusic(name);
        return e != nullptr ? dynamic_cast<FakeMusic*>(e->sound.load()) : nullptr;
    }
    void update(double dt) { keeper->update(dt); }
    // The track that sounds now; null when none.
    FakeMusic* sounding() {
        FakeMusic* found = nullptr;
        // Just these names are searched, so a list that uses others would look silent. During a
        // crossfade two tracks play by design, which would fail the check below; such tests ask
        // track() instead.
        for (const char* name : {"one", "two", "three"}) {
            FakeMusic* m = track(name);
            if (m != nullptr && m->isPlaying()) {
                EXPECT_EQ(found, nullptr) << "two tracks at once";
                found = m;
            }
        }
        return found;
    }
    // Ends the sounding track n times, returning the names of the tracks started.
    std::vector<std::string> playThrough(int n) {
        // The journal keeps growing through a test, so the result is cut from its size at this
        // point. A track that was already sounding is therefore not part of it.
        size_t before = journal->played.size();
        for (int i = 0; i < n; ++i) {
            FakeMusic* m = sounding();
            // With nothing sounding there is nothing to end, so the result can hold fewer than n
            // names.
            if (m == nullptr) break;
            m->end();
            // The frame after the end is where the next track is expected to have started.
            update(16);
        }
        return {journal->played.begin() + long(before), journal->played.end()};
    }

    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    // Declared before the manager, which keeps a pointer to it, so that it is destroyed after the
    // manager.
    FakeHost host;
    std::unique_ptr<MusicManager> keeper;
};

// Duplicates are settled in opposite ways: for tracks the last one of a name counts, for lists the
// first. Tracks without a name or a file and lists without an id are dropped without harming their
// neighbours.
TEST_F(MusicManagerTest, ReadsTracksAndListsWithTheirRules) {
    MusicManager& k = read(R"(<Musics>
        <Music name="a" volume="0.75">a.ogg</Music>
        <Music name="b">/elsewhere/b.ogg</Music>
        <Music name="">x.ogg</Music>
        <Music name="c"></Music>
        <Music name="b">b2.ogg</Music>
        <PlayLists>
            <List id="l1" type="Shuffle"><Item name="a" min="3" max="1"/><Item name="zz"/><Item name="b"/></List>
            <List id="l1"><Item name="b"/></List>
            <List id=""><Item name="a"/></List>
            <List id="none"><Item name="zz"/></List>
            <List id="plain"><Item name="a"/></List>
        </PlayLists>
    </Musics>)");
    ASSERT_NE(k.getMusic("a"), nullptr);
    EXPECT_EQ(k.getMusic("a")->file, "sounds/a.ogg");
    // 0.75 is exact in binary, so the parsed float can be compared without a tolerance.
    EXPECT_EQ(track("a")->volume, 0.75f);
    // Being the delegate is what lets the manager hear through onMusicFinished() that a track has
    // ended.
    EXPECT_EQ(track("a")->delegate, &k);
    EXPECT_EQ(k.getMusic("b")->file, "sounds/b2.ogg");  // the later one replaces
    EXPECT_EQ(k.getMusic(""), nullptr);
    EXPECT_EQ(k.getMusic("c"), nullptr);
    EXPECT_EQ(k.getCrossfade(), 500.0);  // the default half second

    MusicManager::PlayList* l1 = k.getPlayList("l1");
    ASSERT_NE(l1, nullptr);
    EXPECT_EQ(l1->type, MusicManager::PlayList::SHUFFLE);
    ASSERT_EQ(l1->items.size(), 2u);  // the unknown track is left out; the first "l1" wins
    EXPECT_EQ(l1->items[0].entry, k.getMusic("a"));
    EXPECT_EQ(l1->items[0].min, 3u);
    EXPECT_EQ(l1->items[0].max, 3u);  // a max below its min is read as the min
    EXPECT_EQ(l1->items[1].min, 1u);
    EXPECT_EQ(l1->items[1].max, 1u);
    EXPECT_EQ(l1->duration, 500.0);
    EXPECT_EQ(k.getPlayList("plain")->type, MusicManager::PlayList::SEQUENTIAL);
    EXPECT_EQ(k.getPlayList(""), nullptr);
    // A list whose items are all unknown is kept and can be selected, but it has no fade time.
    ASSERT_NE(k.getPlayList("none"), nullptr);
    EXPECT_EQ(k.getPlayList("none")->duration, 0.0);
}

TEST_F(MusicManagerTest, CrossfadeTimeAndForeignLists) {
    read(R"(<Musics><PlayLists crossfade="0.3"/></Musics>)");
    // 0.3 has no exact float value, so the product with 1000 is compared with a small tolerance.
    EXPECT_NEAR(keeper->getCrossfade(), 300.0, 1e-3);
    host.crossfade = false;
    read(R"(<Musics><PlayLists crossfade="0.3"/></Musics>)");
    EXPECT_NEAR(keeper->getCrossfade(), 150.0, 1e-3);  // halved where streams cannot overlap

    // A foreign root, text that breaks off and empty text give no tracks, even where "a" was named
    // before the break.
    for (const char* xml :
         {"<Sounds><Music name=\"a\">a.ogg</Music></Sounds>", "<Musics><Music name=\"a\">a", ""}) {
        read(xml);
        EXPECT_EQ(keeper->getMusic("a"), nullptr) << xml;
    }
}

TEST_F(MusicManagerTest, ASequentialListPlaysEachItemOnceInTurn) {
    read(kThreeTracks);
    keeper->setPlayList("seq");
    EXPECT_EQ(keeper->getCurrentPlayListName(), "seq");
    // Selecting the list has already started its first track, so one entry is here before
    // playThrough() adds five: six starts, which is two full rounds. The min of 3 on "one" has no
    // effect in a sequential list.
    std::vector<std::string> started = journal->played;
    std::vector<std::string> more = playThrough(5);
    started.insert(started.end(), more.begin(), more.end());
    std::vector<std::string> expected = {"sounds/one.ogg", "sounds/two.ogg", "sounds/three.ogg",
                                         "sounds/one.ogg", "sounds/two.ogg", "sounds/three.ogg"};
    EXPECT_EQ(started, expected);
    EXPECT_EQ(track("one")->applied, 0.5f);  // its own volume times the list's
}

TEST_F(MusicManagerTest, AShuffledListRepeatsEachChoiceWithinItsRangeAndNeverPicksTheSameNext) {
    read(kThreeTracks);
    keeper->setPlayList("mix");
    std::vector<std::string> started = journal->played;
    std::vector<std::string> more = playThrough(120);
    started.insert(started.end(), more.begin(), more.end());
    // One start from the selection and up to 120 from the ends make 121 at most.
    ASSERT_GE(started.size(), 100u);

    // Runs of one track: 2 or 3 long (the last one may be cut off).
    std::vector<size_t> runs;
    std::set<std::string> heard;
    // For example, one, one, two, two, two, three gives runs of 2, 3 and 1.
    for (size_t i = 0; i < started.size(); ++i) {
        heard.insert(started[i]);
        if (i == 0 || started[i] != started[i - 1]) {
            runs.push_back(1);
        } else {
            ++runs.back();
        }
    }
    runs.pop_back();
    // This also proves that a track is not chosen twice in a row: two choices of at least 2 plays
    // each would merge into a run of 4 or more.
    for (size_t r : runs) {
        EXPECT_GE(r, 2u);
        EXPECT_LE(r, 3u);
    }
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_GT(std::count(runs.begin(), runs.end(), 2u), 0);
    EXPECT_GT(std::count(runs.begin(), runs.end(), 3u), 0);
}

TEST_F(MusicManagerTest, AShuffledListOfOneRepeatsIt) {
    read(kThreeTracks);
    keeper->setPlayList("solo");
    // With a single item the rule against choosing the same track next has to give way. The start
    // made by the selection is not counted, so six ends give six names.
    std::vector<std::string> more = playThrough(6);
    EXPECT_EQ(more, std::vector<std::string>(6, "sounds/two.ogg"));
}

TEST_F(MusicManagerTest, AHugeRepeatRangeDoesNotDivideByZero) {
    // Read into an unsigned count, -1 becomes the largest value. The size of the range, max - min
    // + 1, then wraps round to 0, which must not be used as a divisor.
    read(R"(<Musics><Music name="one">one.ogg</Music><Music name="two">two.ogg</Music>
        <PlayLists><List id="l" type="shuffle"><Item name="one" min="0" max="-1"/><Item name="two" min="0" max="-1"/></List></PlayLists></Musics>)");
    keeper->setPlayList("l");
    EXPECT_NE(sounding(), nullptr);
    EXPECT_GE(keeper->getPlayList("l")->repeatTarget, 0u);
}

TEST_F(MusicManagerTest, SwitchingListsCrossfadesOverTheCrossfadeTime) {
    read(kThreeTracks);  // 200 ms
    keeper->setPlayList("seq");
    MusicManager::PlayList* seq = keeper->getPlayList("seq");
    MusicManager::PlayList* solo = keeper->getPlayList("solo");
    // The first list has nothing to fade against, so it starts at full volume.
    EXPECT_EQ(seq->volume, 1.0f);
    update(16);

    keeper->setPlayList("solo");
    EXPECT_EQ(keeper->getCurrentPlayListName(), "solo");
    EXPECT_FLOAT_EQ(solo->volume, 0.0f);
    EXPECT_FLOAT_EQ(seq->volume, 1.0f);
    EXPECT_TRUE(track("one")->isPlaying());
    EXPECT_TRUE(track("two")->isPlaying());
    // 40 ms of a 200 ms fade is 0.2 per step. After step 3 "seq" is at 0.4 and "solo" at 0.6, and
    // track "one", with its own volume of 0.5, is heard at 0.2.
    for (int step = 1; step <= 4; ++step) {
        update(40);
        SCOPED_TRACE(step);
        EXPECT_NEAR(seq->volume, 1.0 - step * 0.2, 1e-5);
        EXPECT_NEAR(solo->volume, step * 0.2, 1e-5);
        EXPECT_NEAR(track("one")->applied, 0.5 * seq->volume, 1e-5);
        EXPECT_NEAR(track("two")->applied, solo->volume, 1e-5);
    }
    // The last step, and the one that finds the fade over (the time is a float read from the file).
    for (int i = 0; i < 3; ++i) update(40);
    EXPECT_FLOAT_EQ(seq->volume, 0.0f);
    EXPECT_FLOAT_EQ(solo->volume, 1.0f);
    // The old list is paused rather than stopped, which is what makes the resume below possible.
    EXPECT_FALSE(seq->active);
    EXPECT_TRUE(track("one")->paused);
    EXPECT_EQ(seq->fadeState, MusicManager::PlayList::FADE_NONE);
    EXPECT_EQ(solo->fadeState, MusicManager::PlayList::FADE_NONE);

    // Back again: the paused track resumes where it was.
    keeper->setPlayList("seq");
    EXPECT_TRUE(track("one")->isPlaying());
    EXPECT_EQ(track("one")->resumes, 1);
    EXPECT_EQ(track("one")->starts, 1);
}

TEST_F(MusicManagerTest, WithoutCrossfadesTheNextListWaitsForTheFadeOut) {
    host.crossfade = false;
    read(kThreeTracks);  // 100 ms
    keeper->setPlayList("seq");
    keeper->setPlayList("solo");
    // Until the fade out is over, the getter still names the old list.
    EXPECT_EQ(keeper->getCurrentPlayListName(), "seq");
    update(50);
    EXPECT_FALSE(track("two")->isPlaying());
    EXPECT_NEAR(keeper->getPlayList("seq")->volume, 0.5, 1e-5);
    // The waiting list starts once the fade is over and the old list paused.
    for (int i = 0; i < 20 && keeper->getCurrentPlayListName() == "seq"; ++i) {
        EXPECT_FALSE(track("two")->isPlaying());
        update(10);
    }
    EXPECT_TRUE(track("one")->paused);
    EXPECT_EQ(keeper->getCurrentPlayListName(), "solo");
    EXPECT_TRUE(track("two")->isPlaying());
    // Started at 0, then one 10 ms step of its 100 ms fade.
    EXPECT_NEAR(keeper->getPlayList("solo")->volume, 0.1, 1e-5);
    update(40);
    // 10 ms and 40 ms make half of the 100 ms fade.
    EXPECT_NEAR(keeper->getPlayList("solo")->volume, 0.5, 1e-5);
}

TEST_F(MusicManagerTest, TheAppFlagPausesAndResumesTheSameTrack) {
    read(kThreeTracks);
    keeper->setPlayList("seq");
    // A position that playback from the start would not have, to tell a resume from a restart.
    track("one")->position = 1234;
    keeper->appState() = false;
    EXPECT_FALSE(keeper->isEnabled());
    update(16);
    EXPECT_TRUE(track("one")->paused);
    // A second frame with the flag off must neither wake the paused track nor start another.
    update(16);
    EXPECT_EQ(sounding(), nullptr);
    keeper->appState() = true;
    update(16);
    EXPECT_TRUE(track("one")->isPlaying());
    EXPECT_EQ(track("one")->position, 1234.0);
    EXPECT_EQ(track("one")->starts, 1);

    MusicManager fresh(&host);
    // The order matters: asking for the flag creates it, so isEnabled() has to be checked before
    // appState() is called.
    EXPECT_TRUE(fresh.isEnabled());  // no flag yet
    EXPECT_FALSE(fresh.appState());  // made false when asked for
    EXPECT_FALSE(fresh.isEnabled());
}

TEST_F(MusicManagerTest, ASingleTrackHoldsThePlayListsPaused) {
    read(kThreeTracks);
    keeper->setPlayList("seq");
    // Outside single mode the position reads as 0 and setting it is ignored, so the list's own
    // track does not move.
    EXPECT_EQ(keeper->getPosition(), 0.0);  // not in single mode
    keeper->setPosition(500);
    EXPECT_EQ(track("one")->position, 0.0);

    ASSERT_TRUE(keeper->playMusic("three"));
    EXPECT_EQ(keeper->getCurrentName(), "three");
    EXPECT_TRUE(keeper->isMusicPlaying());
    EXPECT_TRUE(keeper->currentSupportsPosition());
    EXPECT_TRUE(track("one")->paused);
    keeper->setPosition(700);
    EXPECT_EQ(keeper->getPosition(), 700.0);
    update(30);
    EXPECT_EQ(keeper->getPosition(), 730.0);  // the track gets the frame updates

    // Another list becomes current but stays paused.
    keeper->setPlayList("solo");
    update(16);
    EXPECT_EQ(keeper->getCurrentPlayListName(), "solo");
    EXPECT_FALSE(track("two")->isPlaying());
    EXPECT_TRUE(track("three")->isPlaying());

    keeper->stopMusicNamed("one");  // not the current track
    EXPECT_TRUE(keeper->isSingleMode());
    keeper->stopMusicNamed("three");
    EXPECT_FALSE(keeper->isSingleMode());
    EXPECT_EQ(keeper->getCurrentName(), "");
    EXPECT_FALSE(track("three")->isPlaying());
    // Leaving single mode does not lose the list chosen meanwhile: it is sounding after the next
    // frame.
    update(16);
    EXPECT_TRUE(track("two")->isPlaying());
}

TEST_F(MusicManagerTest, PlayMusicRefusesWhenDisabledOrUnknown) {
    read(kThreeTracks);
    ASSERT_TRUE(keeper->playMusic("two"));
    // The request fails, and yet "two" is no longer the current track afterwards.
    EXPECT_FALSE(keeper->playMusic("nothing"));
    EXPECT_EQ(keeper->getCurrentName(), "");
    keeper->appState() = false;
    EXPECT_FALSE(keeper->playMusic("one"));
    EXPECT_FALSE(track("one")->isPlaying());
}

TEST_F(MusicManagerTest, TheTrackReportingItsEndLeavesSingleMode) {
    read(kThreeTracks);
    keeper->playMusic("two");
    // A report from a track that is not the current one must not end single mode.
    keeper->onMusicFinished(track("one"));
    EXPECT_TRUE(keeper->isSingleMode());
    keeper->onMusicFinished(track("two"));
    EXPECT_FALSE(keeper->isSingleMode());
    EXPECT_EQ(keeper->getCurrentName(), "");
}

TEST_F(MusicManagerTest, SelectingTheCurrentOrAnUnknownListDoesNothing) {
    read(kThreeTracks);
    keeper->setPlayList("seq");
    // Moves the list on to its second track, so that a wrongful restart would show up as "one"
    // playing.
    playThrough(1);
    keeper->setPlayList("seq");
    keeper->setPlayList("nothing");
    EXPECT_EQ(keeper->getCurrentPlayListName(), "seq");
    EXPECT_TRUE(track("two")->isPlaying());
    EXPECT_EQ(keeper->getPlayList("seq")->fadeState, MusicManager::PlayList::FADE_NONE);
}

TEST_F(MusicManagerTest, AnEmptyListCanBeSelectedAndPlaysNothing) {
    read(kThreeTracks);
    // The list exists although its one item was dropped, so it becomes current and the frame has
    // to cope with no items.
    keeper->setPlayList("empty");
    update(16);
    EXPECT_EQ(keeper->getCurrentPlayListName(), "empty");
    EXPECT_EQ(sounding(), nullptr);
    EXPECT_TRUE(journal->played.empty());
}

}  // namespace
