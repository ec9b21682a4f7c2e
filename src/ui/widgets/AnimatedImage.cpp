/*
 * Turns XML frame definitions into a timed sequence of pictures, and adds a variant that rests for
 * a random time between runs. Loading the XML only stores paths and durations; the synchronous
 * resource load fetches the pictures and builds the frames that update steps through. Time gathers
 * in one counter measured from the start of the current frame. The variant drives the same
 * stepping by switching the playing flag, so a finished sequence is its signal to draw the next
 * wait.
 */
#include "ui/widgets/AnimatedImage.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/Random.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "graphics/ImageLoaderThread.h"
#include "graphics/ImageManager.h"
#include "ui/UiHost.h"

namespace {

constexpr double kDefaultFrameMs = 100.0;
constexpr char kFrameTag[] = "Frame";

// The time a frame takes from the running clock: a frame of 0 ms or less takes none.
double spentOn(const AnimatedImage::Frame& frame) {
    return std::max(frame.durationMs, 0.0);
}

}  // namespace

double parseDuration(const std::string& text) {
    // strtod leaves end at the first character it can't use, so the rest is the unit: "1.5" gives
    // 1500, "250 ms" gives 250 and "2 min" gives 100. Text without a number leaves end at the
    // start and is judged as a unit as a whole.
    const char* start = text.c_str();
    char* end = nullptr;
    const double number = std::strtod(start, &end);
    std::string unit(end != nullptr ? end : start);
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    unit.erase(unit.begin(), std::find_if_not(unit.begin(), unit.end(), blank));
    unit.erase(std::find_if_not(unit.rbegin(), unit.rend(), blank).base(), unit.end());
    if (unit.empty() || unit == "s") return number * 1000.0;
    if (unit == "ms") return number;
    return kDefaultFrameMs;
}

// --- AnimatedImage ------------------------------------------------------------------------------

AnimatedImage::AnimatedImage() = default;

AnimatedImage::AnimatedImage(const std::string& name) : JImage(name) {}

void AnimatedImage::load(const std::string& file, const TiXmlElement* element) {
    JImage::load(file, element);
    if (element == nullptr) return;
    double defaultMs = kDefaultFrameMs;
    if (const char* duration = element->Attribute("duration")) defaultMs = parseDuration(duration);
    // Read after "duration", so "fps" wins when both are given: 25 fps gives 40 ms. A frame's own
    // "duration" still beats either.
    if (element->Attribute("fps") != nullptr) defaultMs = 1000.0 / getXmlFloat(element, "fps", 0.0f);
    if (element->Attribute("loop") != nullptr) loop_ = getXmlInt(element, "loop", 1) != 0;
    if (element->Attribute("stopped") != nullptr && getXmlInt(element, "stopped", 0) != 0) playing_ = false;
    for (const TiXmlElement* frame = element->FirstChildElement(kFrameTag); frame != nullptr;
         frame = frame->NextSiblingElement(kFrameTag)) {
        const char* image = frame->Attribute("image");
        if (image == nullptr) continue;
        const char* duration = frame->Attribute("duration");
        frameDefs_.push_back(
            {normalizePath(file, image), duration != nullptr ? parseDuration(duration) : defaultMs});
    }
}

void AnimatedImage::refresh() {
    JImage::refresh();
    if (frames_.empty()) return;
    currentFrame_ = 0;
    showCurrentFrame();
}

void AnimatedImage::loadOwnResources(bool async) {
    JImage::loadOwnResources(async);
    // The shown picture is let go before the held references are given back below, so the widget
    // doesn't point at a picture it no longer holds.
    frames_.clear();
    currentFrame_ = 0;
    setImage(nullptr);
    ImageManager* manager = uiHost().getImageManager();
    // A second load without an unload between must not keep the first references.
    if (!async) releaseHeldFrames();
    for (const FrameDef& def : frameDefs_) {
        // An asynchronous pass builds no frames, so update shows no picture until a synchronous
        // load follows. References from an earlier load stay noted in heldFrames_ until that load
        // or an unload.
        if (async) {
            ImageLoaderThread* loader = manager != nullptr ? manager->getLoader() : nullptr;
            if (loader != nullptr && !def.image.empty()) loader->requestLoad(def.image, getPrior());
            continue;
        }
        ScalingImage* picture =
            manager != nullptr && !def.image.empty() ? manager->getImage(def.image) : nullptr;
        // Only pictures really obtained are noted, once per frame, so a picture used by two frames
        // is released twice. A missing picture still gets its frame below, which keeps indexes and
        // timing in line with the definitions.
        if (picture != nullptr) heldFrames_.push_back(def.image);
        frames_.push_back({picture, def.durationMs});
    }
    frameElapsed_ = 0.0;
}

void AnimatedImage::unloadOwnResources() {
    frames_.clear();
    currentFrame_ = 0;
    setImage(nullptr);
    releaseHeldFrames();
    JImage::unloadOwnResources();
}

void AnimatedImage::releaseHeldFrames() {
    if (ImageManager* manager = uiHost().getImageManager()) {
        for (const std::string& name : heldFrames_) manager->releaseImage(name);
    }
    heldFrames_.clear();
}

void AnimatedImage::update(double& dt) {
    Widget::update(dt);
    if (frames_.empty()) {
        setImage(nullptr);
        return;
    }
    if (!playing_) return;
    frameElapsed_ += dt;

    if (loop_) {
        // Whole cycles beyond the last one the step spans land on the same frame: skip them at once.
        double cycle = 0.0;
        for (const Frame& frame : frames_) cycle += spentOn(frame);
        // Leaves a rest above 0 and up to one full cycle. With three frames of 100 ms, 950 becomes
        // 50, and 900 becomes 300 rather than 0, so the step ends on the same frame as it would
        // without the skip. An endless frame makes the cycle infinite, and then nothing is
        // skipped.
        if (cycle > 0.0 && std::isfinite(cycle) && std::isfinite(frameElapsed_) && frameElapsed_ > cycle)
            frameElapsed_ -= cycle * (std::ceil(frameElapsed_ / cycle) - 1.0);
    }

    size_t passed = 0;
    // The comparison is strict: a frame of 100 ms is still shown at exactly 100 ms elapsed.
    while (frames_[currentFrame_].durationMs < frameElapsed_) {
        if (passed == frames_.size()) {
            // A full cycle took no time: nothing can use what is left of the step.
            frameElapsed_ = 0.0;
            break;
        }
        // spentOn counts a negative duration as 0, so passing such a frame doesn't add time to the
        // step.
        frameElapsed_ -= spentOn(frames_[currentFrame_]);
        ++passed;
        if (currentFrame_ + 1 < frames_.size()) {
            ++currentFrame_;
        } else if (loop_) {
            currentFrame_ = 0;
        } else {
            // A sequence that runs once stops on its last frame and keeps showing it. The time
            // left over stays in the counter until play clears it.
            playing_ = false;
            showCurrentFrame();
            break;
        }
        showCurrentFrame();
    }
}

void AnimatedImage::play() {
    if (frames_.empty()) return;
    frameElapsed_ = 0.0;
    currentFrame_ = 0;
    showCurrentFrame();
    playing_ = true;
}

void AnimatedImage::setFrame(int index) {
    if (index < 0 || static_cast<size_t>(index) >= frames_.size()) return;
    currentFrame_ = static_cast<size_t>(index);
    showCurrentFrame();
}

void AnimatedImage::showCurrentFrame() {
    if (currentFrame_ < frames_.size()) setImage(frames_[currentFrame_].image);
}

// --- PeriodicAnimatedImage ----------------------------------------------------------------------

void PeriodicAnimatedImage::load(const std::string& file, const TiXmlElement* element) {
    AnimatedImage::load(file, element);
    if (element == nullptr) return;
    const char* period = element->Attribute("period");
    // Without "period" the loop setting stands, and a looping sequence, once started, never stops
    // for another wait.
    if (period == nullptr) return;
    loop_ = false;
    playing_ = false;
    const ofPoint range = parsePoint(period);
    periodBase_ = range.x;
    periodSpread_ = range.y;
}

void PeriodicAnimatedImage::refresh() {
    AnimatedImage::refresh();
    waitMs_ = drawWait();
    // Stops a sequence that was under way, so that only the end of the new wait starts it.
    playing_ = false;
}

void PeriodicAnimatedImage::update(double& dt) {
    // A wait of 0 or more is running; a negative one means the sequence has been started. Once the
    // sequence stops by itself, the next update draws a new wait. A draw below 0, possible when
    // the spread exceeds the base, is likewise replaced at the next update.
    if (waitMs_ >= 0.0) {
        waitMs_ -= dt;
        if (waitMs_ < 0.0) play();
    } else if (!playing_) {
        waitMs_ = drawWait();
    }
    AnimatedImage::update(dt);
}

double PeriodicAnimatedImage::drawWait() const {
    const double low = static_cast<double>(periodBase_) - periodSpread_;
    const double high = static_cast<double>(periodBase_) + periodSpread_;
    // Adding 1.0 to the maximum keeps high itself out of reach and makes the division one of
    // doubles. Base 5 and spread 2 give waits from 3000 ms up to just under 7000 ms.
    return (low + (high - low) * zentriRand() / (kZentriRandMax + 1.0)) * 1000.0;
}
