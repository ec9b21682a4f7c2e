#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/widgets/Widget.h"

class JsonDocument;
class ScalingImage;

// Plays a frame-by-frame animation file ("ani"): each frame of the file is a hidden child widget of
// picture nodes placed by 2x3 matrices and tinted; playing shows one frame child at a time at the
// file's frame rate, looping for ever. Named events are posted when playback first passes given
// fractions of the animation.
//
// XML: "ani" (the animation file, resolved against the layout file, then in the aspect folder),
// "autoPlay", and "Event" children ("id", "percent", "once", JSON text as payload).
class SWFAnim : public Widget {
  public:
    // One event posted at a playback fraction.
    class EventInfo {
      public:
        virtual ~EventInfo();
        // Reads "id", "percent" (limited to 0 ... 1), "once" and the JSON text.
        void load(const TiXmlElement* element);

        std::string id;
        JsonDocument* payload = nullptr;  // owned; null without text
        float fraction = -1.0f;
        bool once = false;
        uint32_t firedCount = 0;
    };

    // A frame rate that is not a positive finite number counts as this.
    static constexpr float kDefaultFrameRate = 30.0f;

    SWFAnim() = default;
    ~SWFAnim() override;

    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    // dt in milliseconds: the children, then the frame for the elapsed time and the events up to it.
    void update(double& dt) override;

    const std::vector<Widget*>& getFrames() const { return frames_; }
    const std::vector<std::unique_ptr<EventInfo>>& getEvents() const { return events_; }
    uint32_t getCurrentFrame() const { return currentFrame_; }
    float getFrameRate() const { return frameRate_; }
    float getDuration() const { return duration_; }
    float getEventMark() const { return eventMark_; }
    double getElapsed() const { return elapsed_; }
    bool isAutoPlay() const { return autoPlay_; }
    bool isStarted() const { return started_; }
    // The pictures this widget holds a reference of, by path.
    const std::map<std::string, ScalingImage*>& getTextures() const { return textures_; }

  private:
    void loadNodes(Widget* parent, const TiXmlElement* element, const std::string& folder, int depth);
    ScalingImage* texture(const std::string& path);
    void fire(EventInfo& event);

    std::map<std::string, ScalingImage*> textures_;
    double elapsed_ = 0.0;
    float frameRate_ = kDefaultFrameRate;
    float duration_ = 0.0f;
    std::vector<Widget*> frames_;
    std::vector<std::unique_ptr<EventInfo>> events_;
    uint32_t currentFrame_ = 0;
    float eventMark_ = -1.0f;
    bool autoPlay_ = true;
    bool started_ = false;
};
