#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "foundation/EventDispatcher.h"

class ImageLoaderThread;
class ScalingImage;

// One folder of the resolution chain: its name under the resolution root and the factor by which
// its images are enlarged when drawn (1.0 for the window's folder, 2.0 for half-size images).
struct ResolutionInfo {
    std::string folder;
    float scale = 0.0f;
};

// What the image cache needs of the Application: the resource path of a name in the folder of a
// resolution-chain entry ("resolution", the folder, the name). It is called from the loader thread
// too, so it must be safe to call from any thread.
class ResolutionPaths {
  public:
    virtual ~ResolutionPaths() = default;
    virtual std::string getResolutionPath(const std::string& name, int key) = 0;
};

struct ImageRecord {
    uint32_t state = 0;
    uint32_t refCount = 0;
    std::unique_ptr<ScalingImage> image;
};

// The cache of every image drawn: images are shared by resolved path with reference counts, names
// fall back through the resolution chain, shrink rules and smaller file variants (_2, _4) save
// memory, and a loader thread decodes requested images in the background. Textures are made only by
// getImage and uploadDecoded, on the drawing thread; the loader thread only decodes.
class ImageManager : public EventListener {
  public:
    enum State : uint32_t {
        kLoading = 1,
        kDecoded = 2,
        kReady = 3,
        kFailed = 4,
    };
    // How often a texture that OpenGL refuses is tried before the image counts as failed.
    static constexpr int kTextureAttempts = 3;

    // paths must outlive the manager.
    explicit ImageManager(ResolutionPaths* paths);
    ~ImageManager() override;
    ImageManager(const ImageManager&) = delete;
    ImageManager& operator=(const ImageManager&) = delete;

    // A ready image with one more reference, loaded now when needed; null when it cannot be had in
    // any folder from key on. fullPath takes the name as the path (no fallback).
    ScalingImage* getImage(const std::string& name, bool keepPixels = false, bool fullPath = false,
                           int key = 0);
    // Gives one reference back; the image stays cached until purgeUnused.
    void releaseImage(const std::string& name, bool fullPath = false);
    // Deletes every image nobody holds; true when at least one went.
    bool purgeUnused();

    // A copy of the chain entry (an absent key is added empty, with scale 0).
    ResolutionInfo getResolutionInfo(int key);
    void setResolutionInfo(int key, const ResolutionInfo& info);
    int getResolutionCount();
    // A second rule for a name is ignored, as are factors of 0 or less.
    void addShrinkRule(const std::string& name, float factor);

    // "system_aspect_changing_event" empties the resolution chain. Never consumes the event.
    bool onEvent(Event* event) override;

    // The loader thread's work: decode without a texture (no effect for fullPath names). True when
    // this call decoded the image.
    bool loadInBackground(const std::string& name, bool keepPixels, bool fullPath, int key);
    // Drawing thread: makes the texture of the oldest picture the loader decoded that nobody has
    // taken since; it stays cached, ready and without a reference, so that getImage only counts it.
    // False when no decoded picture waits.
    bool uploadDecoded();
    // Whether getImage of the name would decode, following the chain from key 0 past failed
    // folders: done when a folder holds it decoded or ready, or every folder failed; under way while
    // a folder is loading it; absent when nobody asked for it (or a purge took it).
    enum class Decoding { kAbsent, kUnderWay, kDone };
    Decoding decodingOf(const std::string& name);
    // The same name in the first folder of scale 2.0 (empty when key's folder is already enlarged
    // or there is none).
    std::string getAlternativePath(const std::string& name, int key);

    // The cache key of a name: its resolved path, with "/" in front.
    std::string cacheKeyOf(const std::string& name, bool fullPath, int key);

    struct RecordView {
        uint32_t state = 0;
        uint32_t refCount = 0;
        const ScalingImage* image = nullptr;
    };
    // What the cache holds under a cache key.
    std::optional<RecordView> findRecord(const std::string& cacheKey);
    size_t recordCount();

    ImageLoaderThread* getLoader() { return loader_.get(); }

  private:
    struct Loaded {
        std::unique_ptr<ScalingImage> image;
        int status = 1;
    };

    std::string resolvePath(const std::string& name, bool fullPath, int key);
    float chainScale(int key);
    ScalingImage* loadNow(const std::string& name, const std::string& path, const std::string& alternative,
                          bool keepPixels, bool fullPath, const std::string& cacheKey);
    ScalingImage* completeDecoded(ImageRecord& record, const std::string& path, bool keepPixels);
    int makeTexture(ImageRecord& record, const std::string& path, bool keepPixels);
    Loaded loadWithRules(const std::string& name, const std::string& path, const std::string& alternative,
                         bool keepPixels, bool fullPath, bool decodeOnly);
    Loaded createImage(const std::string& path, float shrink, float fileFactor, bool keepPixels,
                       bool fullPath, bool decodeOnly);

    std::map<int, ResolutionInfo> chain_;
    std::map<std::string, ImageRecord> cache_;
    // Cache keys and paths of the pictures the loader decoded, oldest first.
    std::deque<std::pair<std::string, std::string>> decoded_;
    std::recursive_mutex mutex_;
    std::map<std::string, float> shrinkRules_;
    ResolutionPaths* paths_;
    std::unique_ptr<ImageLoaderThread> loader_;
};
