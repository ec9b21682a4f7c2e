/*
 * Stands in for the sound device: FakeSoundFactory hands out FakeSound and FakeMusic objects,
 * which enter their birth, their death and the playbacks they start in a Journal. The factory and
 * its objects share that Journal through a shared_ptr, so a test can still read it when the
 * objects are gone. Sound loads pass a gate that a test can shut with hold() to look at the state
 * in the middle of a load; music loads do not. FakeHost answers file reads from a map.
 */
#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "sound/BaseSound.h"
#include "sound/SoundFactory.h"
#include "sound/SoundHost.h"

// Test doubles of the platform side of the sound keepers: sound objects that record what they were
// asked, a factory that makes them (and can hold a load back), and a host with in-memory list files.
namespace soundtest {

// What every object made by one factory did, in order; outlives the objects.
struct Journal {
    // Guards the two lists and the set of live objects; the atomics do without it. The methods
    // below take it themselves and it is not recursive, so calling one while holding it would
    // deadlock.
    std::mutex lock;
    std::vector<std::string> created;  // paths
    std::vector<std::string> played;   // paths, one per started or resumed playback
    std::set<const void*> alive;
    std::atomic<int> inside{0};  // calls running at once on one object
    std::atomic<bool> overlapped{false};

    void note(std::vector<std::string>& list, const std::string& what) {
        std::lock_guard<std::mutex> g(lock);
        list.push_back(what);
    }
    size_t count(const std::vector<std::string>& list, const std::string& what) {
        std::lock_guard<std::mutex> g(lock);
        size_t n = 0;
        for (const auto& s : list) n += s == what;
        return n;
    }
    size_t size(const std::vector<std::string>& list) {
        std::lock_guard<std::mutex> g(lock);
        return list.size();
    }
    // The pointer is only compared, never followed, so a destroyed object may be asked about. A
    // later object at the same address would answer true again.
    bool isAlive(const void* object) {
        std::lock_guard<std::mutex> g(lock);
        return alive.count(object) != 0;
    }
};

// Marks a call on an object; two at once on one object set the journal's overlap flag.
class CallScope {
  public:
    CallScope(std::atomic<int>& inside, Journal& journal, bool linger) : inside(inside) {
        // fetch_add returns the count before the call: 0 for a lone caller, 1 for one that enters
        // while another is still inside.
        if (inside.fetch_add(1) != 0) journal.overlapped = true;
        // The pause keeps the call open longer, so that a second thread has a real chance to run
        // into it.
        if (linger) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ~CallScope() { inside.fetch_sub(1); }

  private:
    std::atomic<int>& inside;
};

class FakeSound : public Sound {
  public:
    FakeSound(const std::string& path, std::shared_ptr<Journal> journal, bool linger)
        : Sound(path), journal(std::move(journal)), linger(linger) {
        // The parameter of the same name has been moved from and is null here, hence
        // this->journal.
        std::lock_guard<std::mutex> g(this->journal->lock);
        this->journal->alive.insert(this);
    }
    ~FakeSound() override {
        std::lock_guard<std::mutex> g(journal->lock);
        journal->alive.erase(this);
    }
    void play() override {
        CallScope scope(inside, *journal, linger);
        ++plays;
        journal->note(journal->played, name);
    }
    void stop() override { ++stops; }
    void setVolume(float v) override { applied = v; }
    SoundChannel playChannel(bool loop) override {
        CallScope scope(inside, *journal, linger);
        loops = loops || loop;
        journal->note(journal->played, name);
        // Channels count from 1, so the first one differs from the 0 that nextChannel starts with.
        SoundChannel c = ++nextChannel;
        live.insert(c);
        return c;
    }
    void stopChannel(SoundChannel& channel) override {
        stoppedChannels.push_back(channel);
        live.erase(channel);
    }

    std::shared_ptr<Journal> journal;
    bool linger;
    std::atomic<int> inside{0};
    std::atomic<int> plays{0};
    int stops = 0;
    bool loops = false;
    // Stays -1 until the first setVolume().
    float applied = -1.0f;
    SoundChannel nextChannel = 0;
    std::set<SoundChannel> live;
    std::vector<SoundChannel> stoppedChannels;
};

// A track: started, paused, resumed and ended by the test.
class FakeMusic : public Music {
  public:
    FakeMusic(const std::string& path, std::shared_ptr<Journal> journal)
        : Music(path), journal(std::move(journal)) {
        std::lock_guard<std::mutex> g(this->journal->lock);
        this->journal->alive.insert(this);
    }
    ~FakeMusic() override {
        std::lock_guard<std::mutex> g(journal->lock);
        journal->alive.erase(this);
    }
    void play() override {
        // Only a paused track resumes and keeps its position. Any other call starts from 0, even
        // while the track sounds, and only such a start is written to the journal.
        if (sounding && paused) {
            paused = false;
            ++resumes;
        } else {
            sounding = true;
            paused = false;
            position = 0.0;
            ++starts;
            journal->note(journal->played, name);
        }
    }
    void stop() override {
        sounding = false;
        paused = false;
        ++stops;
    }
    void setVolume(float v) override { applied = v; }
    bool isPlaying() override { return sounding && !paused; }
    void pause() override {
        // A pause while nothing sounds is dropped, so the next play() counts as a start and not as
        // a resume.
        if (sounding) paused = true;
    }
    double getPosition() override { return sounding ? position : 0.0; }
    bool supportsPosition() override { return true; }
    void setPosition(double& ms) override { position = ms; }
    void update(double& dt) override {
        ++updates;
        if (isPlaying()) position += dt;
    }
    // The track has played to its end.
    void end() {
        // Leaves stops alone, so a test can tell a track that ran out from one that was stopped.
        sounding = false;
        paused = false;
    }

    std::shared_ptr<Journal> journal;
    bool sounding = false;
    bool paused = false;
    double position = 0.0;
    float applied = -1.0f;
    int starts = 0;
    int resumes = 0;
    int stops = 0;
    int updates = 0;
};

class FakeSoundFactory : public SoundFactory {
  public:
    explicit FakeSoundFactory(std::shared_ptr<Journal> journal) : journal(std::move(journal)) {}
    ~FakeSoundFactory() override { release(); }

    BaseSound* createSound(const std::string& path, bool /*loop*/) override {
        {
            std::unique_lock<std::mutex> g(gateLock);
            // Counted and announced before the wait, so waitForHeld() can see this load. With the
            // gate open the count goes up and down under one lock and nobody sees it.
            ++waiting;
            gateChanged.notify_all();
            gateChanged.wait(g, [this] { return !held; });
            --waiting;
        }
        // Noted after the gate, so a held load is not in created yet; a refused path is listed all
        // the same.
        journal->note(journal->created, path);
        if (refused.count(path) != 0) return nullptr;
        return new FakeSound(path, journal, linger);
    }
    BaseSound* createMusic(const std::string& path) override {
        journal->note(journal->created, path);
        if (refused.count(path) != 0) return nullptr;
        return new FakeMusic(path, journal);
    }

    // Loads wait while held.
    void hold() {
        std::lock_guard<std::mutex> g(gateLock);
        held = true;
    }
    void release() {
        std::lock_guard<std::mutex> g(gateLock);
        held = false;
        // Loads and waitForHeld() sleep on the same condition, so waking just one could pick a
        // sleeper whose condition is still false.
        gateChanged.notify_all();
    }
    // Waits until n loads are held at the gate.
    void waitForHeld(int n) {
        std::unique_lock<std::mutex> g(gateLock);
        gateChanged.wait(g, [&] { return waiting >= n; });
    }

    std::shared_ptr<Journal> journal;
    std::set<std::string> refused;
    // Handed over when a sound is made; a later change does not reach existing sounds.
    bool linger = false;

  private:
    std::mutex gateLock;
    std::condition_variable gateChanged;
    bool held = false;
    int waiting = 0;
};

class FakeHost : public SoundHost {
  public:
    bool readFile(const std::string& path, std::string& text) override {
        auto it = files.find(path);
        text = it != files.end() ? it->second : std::string();
        return it != files.end();
    }
    bool canCrossfadeMusic() override { return crossfade; }

    std::map<std::string, std::string> files;
    bool crossfade = true;
};

}  // namespace soundtest
