#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ui/widgets/JImage.h"

class ScalingImage;

// A duration text in milliseconds: a number with an optional unit, none or "s" for seconds, "ms" for
// milliseconds; any other unit gives 100 ms.
double parseDuration(const std::string& text);

// A picture widget that shows a sequence of pictures, each for its own time, once or in a loop.
// A frame stays on screen until the time spent on it exceeds its duration; left-over time carries
// into the next frame. A frame of 0 ms or less is passed at once. Whole cycles that a long step
// spans are skipped in one go, and an update then passes at most one cycle of frames, so a loop of
// frames without time never stalls it.
//
// XML: the attributes of "Image", then "duration" (the default frame time, 100 ms), "fps" (the
// default frame time becomes 1000 / fps ms), "loop" (1), "stopped" (0) and "Frame" children with
// "image" and an optional "duration".
class AnimatedImage : public JImage {
  public:
    struct FrameDef {
        std::string image;
        double durationMs = 0.0;
    };
    struct Frame {
        ScalingImage* image = nullptr;
        double durationMs = 0.0;
    };

    AnimatedImage();
    explicit AnimatedImage(const std::string& name);

    void load(const std::string& file, const TiXmlElement* element) override;
    // The widget's refresh, then the first frame is shown; time and playing stay as they were.
    void refresh() override;
    // The picture of "image" first; then the frames are fetched (async only queues their requests).
    void loadOwnResources(bool async) override;
    // Forgets the frames and gives back their pictures, then the picture of "image".
    void unloadOwnResources() override;
    void update(double& dt) override;

    // Starts again from the first frame; nothing without frames.
    void play();
    // Shows that frame when there is one at the index; time and playing are left alone.
    void setFrame(int index);

    const std::vector<FrameDef>& getFrameDefs() const { return frameDefs_; }
    const std::vector<Frame>& getFrames() const { return frames_; }
    size_t getCurrentFrame() const { return currentFrame_; }
    double getFrameElapsed() const { return frameElapsed_; }
    bool isLooping() const { return loop_; }
    bool isPlaying() const { return playing_; }

  protected:
    void showCurrentFrame();

    std::vector<FrameDef> frameDefs_;
    std::vector<Frame> frames_;
    size_t currentFrame_ = 0;
    double frameElapsed_ = 0.0;
    bool loop_ = true;
    bool playing_ = true;

  private:
    void releaseHeldFrames();

    // Names of the frame pictures fetched, one entry per reference held.
    std::vector<std::string> heldFrames_;
};

// An animated image that plays its sequence once, waits a random time and plays it again. The wait
// is drawn uniformly between base - spread and base + spread seconds.
//
// XML: the attributes of "Animation", then "period" ("base,spread" in seconds; one number gives
// both), which also makes the sequence play once and start stopped.
class PeriodicAnimatedImage : public AnimatedImage {
  public:
    PeriodicAnimatedImage() = default;
    explicit PeriodicAnimatedImage(const std::string& name) : AnimatedImage(name) {}

    void load(const std::string& file, const TiXmlElement* element) override;
    // The animated image's refresh, then a fresh wait, stopped.
    void refresh() override;
    void update(double& dt) override;

    float getPeriodBase() const { return periodBase_; }
    float getPeriodSpread() const { return periodSpread_; }
    double getWaitMs() const { return waitMs_; }

  private:
    double drawWait() const;

    float periodBase_ = 1.0f;
    float periodSpread_ = 1.0f;
    double waitMs_ = 0.0;
};
