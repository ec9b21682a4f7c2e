#pragma once

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "kit/ofxThread.h"
#include "ui/layouts/Layout.h"

class JImage;

// The screen shown from the end of set-up until the game has started: it plays the pictures of
// "data/splash.xml", each for its time, and from its first update runs the start of the game on a
// worker thread of its own while the main thread keeps drawing it and running the set-up queue. It
// hides itself once the start has finished, the set-up queue is empty and its time-out has passed
// since the last picture.
class WinSplash : public Layout, public ofxThread {
  public:
    // Pictures showing (the start may be running); pictures done, start not begun; start running
    // after the pictures; start finished after the pictures.
    enum State : int { kPlaying = 0, kPicturesDone = 1, kStarting = 2, kStarted = 3 };

    // What the splash runs and waits for; the Application by default.
    class Host {
      public:
        virtual ~Host() = default;
        virtual void startGame() = 0;
        virtual bool isSetupQueueEmpty() = 0;
        virtual void onStartFinished() = 0;
    };

    WinSplash();
    ~WinSplash() override;

    // Reads "timeout" (seconds) on top of the screen's attributes.
    void load(const std::string& file, const TiXmlElement* element) override;
    // Builds the picture show.
    void refresh() override;
    void update(double& dt) override;
    // Drawn fitted to the window: moved by the letterbox offsets and scaled by the fit scale.
    void draw() override;

    // Runs on the worker thread: the start, then the report that it has finished.
    void threadedFunction() override;
    void finishLoading();

    // Tests give a host of their own (not owned); null puts the Application back.
    void setHost(Host* host) { host_ = host; }
    State getState() const;
    // Whether the worker has been started (main thread).
    bool isStartBegun() const { return workerStarted_; }
    // Whether the start on the worker has finished (any thread).
    bool isStartFinished() const { return startFinished_.load(); }
    double getTimeout() const { return timeout_; }
    size_t getPictureCount() const { return pictures_.size(); }
    size_t getCurrentPicture() const { return current_; }
    // The picture widget of index i; null past the end.
    JImage* getPicture(size_t i) const { return i < pictures_.size() ? pictures_[i].first : nullptr; }

  private:
    Host* host() const;
    void readPictures();
    void showPicture(size_t index, bool visible);

    double timeout_ = 5000.0;
    double elapsed_ = 0.0;
    // Main thread.
    bool playing_ = false;
    bool workerStarted_ = false;
    std::atomic<bool> startFinished_{false};
    std::vector<std::pair<JImage*, double>> pictures_;
    size_t current_ = 0;
    bool picturesAdopted_ = false;
    Host* host_ = nullptr;
};
