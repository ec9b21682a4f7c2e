#pragma once

#include <memory>
#include <string>

#include "foundation/EventDispatcher.h"
#include "graphics/skeleton/AnimationState.h"
#include "graphics/skeleton/Skeleton.h"
#include "graphics/skeleton/TextureAtlas.h"
#include "kit/ofRectangle.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Widget.h"

class JsonDocument;
class ScalingImage;
class VertexBuffer;

// The texture of one atlas page: the image of the page's path taken from the image manager, named
// by the part of the path after the image set's folder ("data/resolution/<set>/a/b.png" gives
// "/a/b.png"). Gives the image back when it goes.
class SkeletonPageTexture {
  public:
    explicit SkeletonPageTexture(const std::string& path);
    ~SkeletonPageTexture();
    SkeletonPageTexture(const SkeletonPageTexture&) = delete;
    SkeletonPageTexture& operator=(const SkeletonPageTexture&) = delete;

    // The text from the second separator after "resolution" on; empty when the path has none.
    static std::string imageName(const std::string& path);

    const std::string& getName() const { return name_; }
    ScalingImage* getImage() const { return image_; }

  private:
    std::string name_;
    ScalingImage* image_ = nullptr;
};

// Shows a skeletal animation: reads the atlas ("atlas", in the image set) and the skeleton
// ("data"), runs the command script of its "Scenario" child (JSON: a list of objects with "id"
// "play", "add", "clear", "flip" or "timeScale"), advances the animation every frame, draws the
// picture slots in setup order and posts the animation's keyed events on the bus, with the widget
// as sender and a text (the event's string) as payload.
//
// A missing or broken file leaves the widget empty and says why in the log.
class SkeletonWidget : public Widget, public Flip, public EventListener, private skel::AtlasTextureHost {
  public:
    SkeletonWidget();
    explicit SkeletonWidget(const std::string& name);
    ~SkeletonWidget() override;

    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    void deactivate() override;
    void update(double& dt) override;
    void drawSelf() override;
    bool onEvent(Event* event) override;

    void setFlip(bool x, bool y) override;
    void setFlipX(bool x) override;
    void setFlipY(bool y) override;

    // Starts the animation of that name on the track, repeating it when loop is set.
    virtual void setAnimation(const std::string& name, bool loop);
    // Queues the animation of that name (see skel::AnimationState::addAnimation).
    virtual void addAnimation(const std::string& name, bool loop, float delay);
    // Runs the commands of the document's root in order; nothing without a document or root.
    void runScenario(const JsonDocument* document);

    // Reads both files and makes the skeleton in its setup pose; nothing unless both paths are set.
    void loadSkeleton();
    void unloadSkeleton();

    void setPaths(const std::string& atlasPath, const std::string& dataPath) {
        atlasPath_ = atlasPath;
        dataPath_ = dataPath;
    }
    const std::string& getAtlasPath() const { return atlasPath_; }
    const std::string& getDataPath() const { return dataPath_; }
    float getBaseScale() const { return baseScale_; }
    void setBaseScale(float scale) { baseScale_ = scale; }
    float getTimeScale() const { return timeScale_; }
    const std::string& getListenEvent() const { return listenEvent_; }
    void setListenEvent(const std::string& name) { listenEvent_ = name; }
    const JsonDocument* getScenario() const { return scenario_.get(); }
    const ofRectangle& getContentRect() const { return contentRect_; }

    // Null while nothing is loaded.
    skel::Skeleton* getSkeleton() const { return skeleton_.get(); }
    skel::AnimationState* getAnimationState() const { return state_.get(); }
    const skel::SkeletonData* getSkeletonData() const { return skeletonData_.get(); }

  protected:
    // The buffer the slots are drawn through; null when there is no device.
    virtual std::unique_ptr<VertexBuffer> createVertexBuffer(int capacity);

  private:
    void applyFlip();
    void onTrackEvent(skel::TrackEventType type, const skel::SkeletonEvent* event);
    void createPageTexture(skel::AtlasPage& page) override;
    void disposePageTexture(skel::AtlasPage& page) override;

    std::unique_ptr<skel::TextureAtlas> atlas_;
    std::unique_ptr<skel::SkeletonData> skeletonData_;
    std::unique_ptr<skel::Skeleton> skeleton_;
    std::unique_ptr<skel::AnimationState> state_;
    float timeScale_ = 1.0f;
    std::unique_ptr<JsonDocument> scenario_;
    std::string listenEvent_;
    std::unique_ptr<VertexBuffer> vertexBuffer_;
    float baseScale_ = 1.0f;
    ofRectangle contentRect_;
    std::string dataPath_;
    std::string atlasPath_;
};
