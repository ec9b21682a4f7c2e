/*
 * Hands out images by name from a cache of counted records, trying each resolution in turn until
 * one yields a picture. A record starts as loading, which claims the work for one thread, and ends
 * as ready or failed; a background load stops at decoded, with pixels but no texture. Either
 * uploadDecoded or the next getImage then makes the texture. Cache, chain, shrink rules and upload
 * queue share one recursive lock, so methods holding it can call others that take it. Releasing
 * only lowers a count; memory comes back when an allocation fails and purgeUnused runs.
 */
#include "graphics/ImageManager.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "foundation/EventNames.h"
#include "graphics/ImageLoaderThread.h"
#include "graphics/ScalingImage.h"
#include "kit/ofUtils.h"
#include "platform/Device.h"

namespace {

// The pause between looks at a record that another thread is loading.
constexpr auto kPollInterval = std::chrono::milliseconds(5);

}  // namespace

ImageManager::ImageManager(ResolutionPaths* paths) : paths_(paths) {
    // The thread starts here, but it touches the manager only when a request has been queued.
    loader_ = std::make_unique<ImageLoaderThread>(this);
}

ImageManager::~ImageManager() {
    // The thread finishes what is queued; it must be gone before the cache.
    loader_->waitForThread();
    loader_.reset();
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    cache_.clear();
}

std::string ImageManager::resolvePath(const std::string& name, bool fullPath, int key) {
    if (fullPath || !paths_) return name;
    return paths_->getResolutionPath(name, key);
}

// Gives a path one form, with a leading slash, so "a/b.png" and "/a/b.png" share a record.
std::string ImageManager::cacheKeyOf(const std::string& name, bool fullPath, int key) {
    std::string path = resolvePath(name, fullPath, key);
    return (!path.empty() && path[0] == '/') ? path : "/" + path;
}

float ImageManager::chainScale(int key) {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    // Indexing adds a default entry for a key the chain lacks, and getResolutionCount then counts
    // it.
    return chain_[key].scale;
}

ResolutionInfo ImageManager::getResolutionInfo(int key) {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return chain_[key];
}

void ImageManager::setResolutionInfo(int key, const ResolutionInfo& info) {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    chain_[key] = info;
}

int ImageManager::getResolutionCount() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return static_cast<int>(chain_.size());
}

void ImageManager::addShrinkRule(const std::string& name, float factor) {
    // Written as a negation so that NaN is refused along with zero and negative factors.
    if (!(factor > 0.0f)) {
        ofLog(OF_LOG_WARNING, "ImageManager: shrink factor %f for \"%s\" ignored",
              static_cast<double>(factor), name.c_str());
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    // The first rule for a name stands; emplace ignores later ones.
    shrinkRules_.emplace(name, factor);
}

bool ImageManager::onEvent(Event* event) {
    if (event && event->name == event_names::kSystemAspectChangingEvent) {
        std::lock_guard<std::recursive_mutex> guard(mutex_);
        // Only the chain is emptied. Cached images stay under the paths they were loaded from.
        chain_.clear();
    }
    return false;
}

// Finds the path of the same picture in the resolution whose scale is exactly 2. The result is
// empty when there is none, or when the asked resolution is itself scaled above 1.
std::string ImageManager::getAlternativePath(const std::string& name, int key) {
    int found = -1;
    {
        std::lock_guard<std::recursive_mutex> guard(mutex_);
        if (chain_[key].scale > 1.0f) return {};
        for (const auto& [k, info] : chain_) {
            if (info.scale == 2.0f) {
                found = k;
                break;
            }
        }
    }
    return found < 0 ? std::string() : resolvePath(name, false, found);
}

// Follows the same fallback order as loading: a failed record passes the question to the next key.
// With key 0 failed and key 1 loading the answer is kUnderWay; with every key failed it is kDone,
// as there is nothing left to wait for.
ImageManager::Decoding ImageManager::decodingOf(const std::string& name) {
    const int count = getResolutionCount();
    // Key 0 is looked at even while the chain is empty.
    for (int key = 0; key < std::max(count, 1); ++key) {
        const std::string cacheKey = cacheKeyOf(name, false, key);
        std::lock_guard<std::recursive_mutex> guard(mutex_);
        const auto found = cache_.find(cacheKey);
        if (found == cache_.end()) return Decoding::kAbsent;
        if (found->second.state == kLoading) return Decoding::kUnderWay;
        if (found->second.state != kFailed) return Decoding::kDone;
    }
    return Decoding::kDone;
}

// Each non-null result adds one reference, to be given back through releaseImage; the cache keeps
// ownership of the image. The call can block while another thread loads the same picture, and it
// returns null only after the remaining resolutions have failed too.
ScalingImage* ImageManager::getImage(const std::string& name, bool keepPixels, bool fullPath, int key) {
    const std::string path = resolvePath(name, fullPath, key);
    const std::string alternative = fullPath ? std::string() : getAlternativePath(name, key);
    const std::string cacheKey = (!path.empty() && path[0] == '/') ? path : "/" + path;

    ScalingImage* image = nullptr;
    for (;;) {
        std::unique_lock<std::recursive_mutex> guard(mutex_);
        auto found = cache_.find(cacheKey);
        if (found == cache_.end()) {
            ImageRecord& record = cache_[cacheKey];
            // Inserting the record under the lock claims the load: other callers find it loading
            // and wait instead of decoding the same file. The count of 1 is already this caller's
            // reference.
            record.state = kLoading;
            record.refCount = 1;
            guard.unlock();
            image = loadNow(name, path, alternative, keepPixels, fullPath, cacheKey);
            break;
        }
        ImageRecord& record = found->second;
        if (record.state == kReady) {
            ++record.refCount;
            image = record.image.get();
            break;
        }
        // A failure is remembered, so the file is not tried again; the search goes on with the
        // next resolution below.
        if (record.state == kFailed) break;
        if (record.state == kDecoded) {
            image = completeDecoded(record, path, keepPixels);
            // Without the record, a later request starts over from the file.
            if (!image) cache_.erase(cacheKey);
            break;
        }
        // Someone else is loading it; look again shortly (a record that went meanwhile is loaded
        // afresh on the next look).
        guard.unlock();
        std::this_thread::sleep_for(kPollInterval);
    }

    if (image) {
        const float scale = chainScale(key);
        std::lock_guard<std::recursive_mutex> guard(mutex_);
        // Worked out on each request, so a chain changed since the load takes effect. A shrink of
        // 1, a file scale of 2 and a chain scale of 2 give 4.
        image->totalScale = image->shrinkScale * image->fileScale * scale;
        return image;
    }
    // With 3 resolutions, keys 0 and 1 pass the request on and key 2 ends it. Full paths have no
    // other resolution to try.
    if (!fullPath && key < getResolutionCount() - 1) return getImage(name, keepPixels, false, key + 1);
    return nullptr;
}

// Loads on the calling thread and settles the record that getImage claimed, as ready or failed.
// Waiting callers depend on this, since they poll until the state changes.
ScalingImage* ImageManager::loadNow(const std::string& name, const std::string& path,
                                    const std::string& alternative, bool keepPixels, bool fullPath,
                                    const std::string& cacheKey) {
    int refused = 0;
    for (;;) {
        Loaded loaded = loadWithRules(name, path, alternative, keepPixels, fullPath, false);
        if (loaded.status == OF_IMAGE_LOADED) {
            std::lock_guard<std::recursive_mutex> guard(mutex_);
            ImageRecord& record = cache_[cacheKey];
            record.state = kReady;
            record.image = std::move(loaded.image);
            return record.image.get();
        }
        if (loaded.status == OF_IMAGE_NOT_DECODED) break;
        if (loaded.status == OF_IMAGE_OUT_OF_MEMORY) {
            // Retries only if the purge erased something, so the loop ends once nothing unused is
            // left.
            if (purgeUnused()) continue;
            break;
        }
        // OpenGL refused the texture: try again a few times, then give up.
        if (++refused >= kTextureAttempts) {
            ofLog(OF_LOG_ERROR, "ImageManager: OpenGL refused the texture of \"%s\" %d times", path.c_str(),
                  refused);
            break;
        }
    }
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    ImageRecord& record = cache_[cacheKey];
    // The record stays as a mark of the failure, with no image and no holder.
    record.state = kFailed;
    record.refCount = 0;
    record.image.reset();
    return nullptr;
}

ScalingImage* ImageManager::completeDecoded(ImageRecord& record, const std::string& path, bool keepPixels) {
    // Runs under the lock. While its texture is made the record counts as loading, so that a purge
    // made to free texture memory leaves it alone.
    record.state = kLoading;
    // On null the record is still marked loading, so the caller has to drop it before letting go
    // of the lock, as getImage does; otherwise others would wait on it.
    if (makeTexture(record, path, keepPixels) != OF_IMAGE_LOADED) return nullptr;
    record.state = kReady;
    ++record.refCount;
    return record.image.get();
}

int ImageManager::makeTexture(ImageRecord& record, const std::string& path, bool keepPixels) {
    ScalingImage* image = record.image.get();
    int status = image->loadImage(path, !keepPixels);
    while (status == OF_IMAGE_OUT_OF_MEMORY && purgeUnused()) status = image->loadImage(path, !keepPixels);
    return status;
}

// Handles at most one texture per call, so a caller can spread a backlog over several. True means
// that an upload was attempted, even if it was refused.
bool ImageManager::uploadDecoded() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    while (!decoded_.empty()) {
        const auto [cacheKey, path] = std::move(decoded_.front());
        decoded_.pop_front();
        const auto found = cache_.find(cacheKey);
        // The entry is out of date when the record was purged, or when getImage has completed it
        // already.
        if (found == cache_.end() || found->second.state != kDecoded) continue;
        // Loading while its texture is made, as in getImage; a texture refused keeps the pixels for
        // getImage to try again.
        ImageRecord& record = found->second;
        record.state = kLoading;
        // No reference is added: until getImage asks for it, the image is ready but open to a
        // purge.
        record.state = makeTexture(record, path, false) == OF_IMAGE_LOADED ? kReady : kDecoded;
        return true;
    }
    return false;
}

ImageManager::Loaded ImageManager::loadWithRules(const std::string& name, const std::string& path,
                                                 const std::string& alternative, bool keepPixels,
                                                 bool fullPath, bool decodeOnly) {
    // The loader's decode runs without the lock, so that it never holds up the drawing thread; a
    // load that makes a texture keeps it, as textures are made and freed under it.
    float rule = 0.0f;
    std::unique_lock<std::recursive_mutex> guard(mutex_);
    auto found = shrinkRules_.find(name);
    if (found != shrinkRules_.end()) rule = found->second;
    if (decodeOnly) guard.unlock();
    if (rule == 0.0f) return createImage(path, 1.0f, 1.0f, keepPixels, fullPath, decodeOnly);
    // A factor of 2 can be met by the picture from the resolution of scale 2. That gives shrink 1
    // and file scale 2, the same product as shrink 2 and file scale 1 from the ordinary path used
    // as the fallback.
    if (rule == 2.0f && !alternative.empty()) {
        Loaded loaded = createImage(alternative, 1.0f, 2.0f, keepPixels, fullPath, decodeOnly);
        if (loaded.image) return loaded;
    }
    return createImage(path, rule, 1.0f, keepPixels, fullPath, decodeOnly);
}

ImageManager::Loaded ImageManager::createImage(const std::string& path, float shrink, float fileFactor,
                                               bool keepPixels, bool fullPath, bool decodeOnly) {
    auto image = std::make_unique<ScalingImage>();
    if (shrink != 1.0f) image->shrinkScale = shrink;
    int status = OF_IMAGE_NOT_DECODED;
    int variant = 1;
    // Tries the plain path, then the names ending in "_2" and "_4". Only a file that does not
    // decode moves the search on; lack of memory or a refused texture ends it, so that loadNow can
    // react to that status.
    for (int n : {1, 2, 4}) {
        variant = n;
        const std::string file = n == 1 ? path : stringFormat("%s_%d", path.c_str(), n);
        if (decodeOnly) {
            status = image->decodeImage(file);
        } else if (!fullPath) {
            status = image->loadImage(file, !keepPixels);
        } else if (gDevice) {
            // The device's answer is read only as zero or not, so any failure on this route counts
            // as not decoded and leads to the next variant.
            status = gDevice->loadImage(file, keepPixels, image.get()) != 0 ? OF_IMAGE_NOT_DECODED
                                                                            : OF_IMAGE_LOADED;
        } else {
            status = image->loadImage(file, !keepPixels) != 0 ? OF_IMAGE_NOT_DECODED : OF_IMAGE_LOADED;
        }
        if (status != OF_IMAGE_NOT_DECODED) break;
    }
    if (status != OF_IMAGE_LOADED && status != OF_IMAGE_TEXTURE_REFUSED) return {nullptr, status};
    // The "_2" variant of a picture with file factor 2 gets 2 * 2 = 4. A product of 1 leaves the
    // image's own value alone.
    if (static_cast<float>(variant) * fileFactor > 1.0f)
        image->fileScale = static_cast<float>(variant) * fileFactor;
    return {std::move(image), status};
}

bool ImageManager::purgeUnused() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    bool erased = false;
    for (auto it = cache_.begin(); it != cache_.end();) {
        const ImageRecord& record = it->second;
        // A loading record is still in use by the thread that claimed it. A failed one holds no
        // image, so erasing it would report memory as freed when none was, and would lose the
        // mark.
        if (record.refCount == 0 && record.state != kLoading && record.state != kFailed) {
            it = cache_.erase(it);
            erased = true;
        } else {
            ++it;
        }
    }
    if (erased) {
        // Queue entries go with their records, so the upload queue does not keep names of erased
        // pictures.
        std::erase_if(decoded_, [this](const std::pair<std::string, std::string>& entry) {
            return cache_.count(entry.first) == 0;
        });
    }
    return erased;
}

// Looks through the resolutions in order and takes the first record that has not failed, since
// getImage may have fallen back to a later one. At a count of 0 the image stays cached for reuse
// until a purge.
void ImageManager::releaseImage(const std::string& name, bool fullPath) {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    ImageRecord* record = nullptr;
    const int count = static_cast<int>(chain_.size());
    for (int key = 0; key < count && !record; ++key) {
        auto found = cache_.find(cacheKeyOf(name, fullPath, key));
        if (found != cache_.end() && found->second.state != kFailed) record = &found->second;
    }
    if (!record) {
        // With an empty chain the loop above makes no pass, so the name itself is tried as a key;
        // it can match only if it begins with a slash.
        auto found = cache_.find(name);
        if (found != cache_.end()) record = &found->second;
    }
    if (record && record->state == kReady && record->refCount > 0) --record->refCount;
}

// Called by the loader thread: decodes the pixels and leaves the texture to uploadDecoded or
// getImage. True only if this call, or its fallback to a later resolution, decoded something; a
// picture already cached gives false.
bool ImageManager::loadInBackground(const std::string& name, bool keepPixels, bool fullPath, int key) {
    if (fullPath) return false;
    const std::string path = resolvePath(name, false, key);
    const std::string cacheKey = (!path.empty() && path[0] == '/') ? path : "/" + path;

    bool decoded = false;
    bool haveImage = false;
    {
        std::unique_lock<std::recursive_mutex> guard(mutex_);
        auto found = cache_.find(cacheKey);
        if (found != cache_.end()) {
            haveImage = found->second.image != nullptr;
        } else {
            ImageRecord& fresh = cache_[cacheKey];
            fresh.state = kLoading;
            // Nobody holds the picture yet; until the decode ends, the loading state alone
            // protects the record from a purge.
            fresh.refCount = 0;
            guard.unlock();

            // The same rules, variants and half-size folder as a load on the drawing thread.
            const std::string alternative = getAlternativePath(name, key);
            Loaded loaded = loadWithRules(name, path, alternative, keepPixels, false, true);
            const float scale = chainScale(key);

            guard.lock();
            // Looked up again because the lock was released during the decode.
            ImageRecord& record = cache_[cacheKey];
            if (loaded.image) {
                loaded.image->totalScale = loaded.image->shrinkScale * loaded.image->fileScale * scale;
                record.state = kDecoded;
                record.image = std::move(loaded.image);
                // Queued under the same lock that sets the state, so uploadDecoded finds the
                // record decoded and complete.
                decoded_.emplace_back(cacheKey, path);
                decoded = haveImage = true;
            } else {
                record.state = kFailed;
                record.image.reset();
            }
        }
    }
    if (!haveImage && key < getResolutionCount() - 1)
        return loadInBackground(name, keepPixels, false, key + 1);
    return decoded;
}

// Returns a snapshot. Its image pointer adds no reference, so a later purge can invalidate it. The
// key needs the leading slash that cacheKeyOf gives.
std::optional<ImageManager::RecordView> ImageManager::findRecord(const std::string& cacheKey) {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    auto found = cache_.find(cacheKey);
    if (found == cache_.end()) return std::nullopt;
    return RecordView{found->second.state, found->second.refCount, found->second.image.get()};
}

size_t ImageManager::recordCount() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return cache_.size();
}
