/*
 * Builds a tree of hidden frame widgets from an animation's XML and shows one of them at a time by
 * the clock. Loading creates the frames, fills them recursively with picture nodes and fixes rate
 * and duration; until it has succeeded, update does nothing beyond the base class's work. Each
 * update turns the elapsed time into a frame index, swaps visibility and fires the events between
 * the furthest fraction reached so far and the current one. Pictures come through a cache by path,
 * whose references the destructor gives back.
 */
#include "ui/widgets/SWFAnim.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "foundation/EventDispatcher.h"
#include "foundation/JsonDocument.h"
#include "foundation/PlaneGeometry.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "graphics/ImageManager.h"
#include "kit/ofUtils.h"
#include "ui/UiHost.h"
#include "ui/widgets/JImage.h"

namespace {

// Nodes nest at most this deep; deeper ones are logged and skipped.
constexpr int kMaxNodeDepth = 64;
constexpr float kPi = 3.1415927f;

}  // namespace

SWFAnim::EventInfo::~EventInfo() {
    // Deleted in this file because the header only declares JsonDocument, and its destructor runs
    // only where the type is complete.
    delete payload;
}

void SWFAnim::EventInfo::load(const TiXmlElement* element) {
    if (element == nullptr) return;
    id = getXmlString(element, "id");
    // The number is a fraction, so 0.5 is halfway. Without the attribute -1 is raised to 0, and
    // the event goes out at the first update.
    fraction = std::clamp(getXmlFloat(element, "percent", -1.0f), 0.0f, 1.0f);
    once = getXmlInt(element, "once", 0) != 0;
    if (const char* text = element->GetText()) {
        delete payload;
        payload = new JsonDocument(text);
    }
}

SWFAnim::~SWFAnim() {
    ImageManager* manager = uiHost().getImageManager();
    if (manager != nullptr)
        for (const auto& [path, image] : textures_) manager->releaseImage(path, false);
    textures_.clear();
}

void SWFAnim::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    if (element == nullptr) return;

    const std::string ani = getXmlString(element, "ani");
    const std::string path = ani.empty() ? std::string() : uiHost().getAspectPath(normalizePath(file, ani));
    // Textures are joined to this folder, which comes from the layout file and not from the
    // animation's path.
    const std::string folder = normalizePath(file, "");
    autoPlay_ = getXmlInt(element, "autoPlay", 1) != 0;

    for (const TiXmlElement* child = element->FirstChildElement("Event"); child != nullptr;
         child = child->NextSiblingElement("Event")) {
        auto event = std::make_unique<EventInfo>();
        event->load(child);
        // An event without an id is dropped, as listeners are found by name.
        if (!event->id.empty()) events_.push_back(std::move(event));
    }

    const TiXmlDocument* document = path.empty() ? nullptr : getXmlDocument(path);
    const TiXmlElement* root = document != nullptr && !document->Error() ? document->RootElement() : nullptr;
    if (root == nullptr) {
        ofLog(OF_LOG_ERROR, "file: %s: animation \"%s\" is missing or unreadable; nothing is shown",
              file.c_str(), ani.c_str());
        return;
    }
    const TiXmlElement* list = root->FirstChildElement("Frames");
    for (const TiXmlElement* f = list != nullptr ? list->FirstChildElement("Frame") : nullptr; f != nullptr;
         f = f->NextSiblingElement("Frame")) {
        auto* frame = new Widget(getXmlString(f, "id"));
        frame->setOwned(true);
        loadNodes(frame, f, folder, 0);
        frame->setVisible(false);
        addChild(frame, 0, true);
        frames_.push_back(frame);
    }

    // A rate that cannot time a frame would make the frame index meaningless.
    const float fps = getXmlTextFloat(root->FirstChildElement("FPS"), kDefaultFrameRate);
    frameRate_ = std::isfinite(fps) && fps > 0.0f ? fps : kDefaultFrameRate;
    // In seconds: 60 frames at 30 per second last 2. It is 0 without frames, and update returns
    // before dividing by it.
    duration_ = static_cast<float>(frames_.size()) / frameRate_;
    currentFrame_ = 0;
    if (frames_.empty()) {
        ofLog(OF_LOG_ERROR, "file: %s: animation \"%s\" has no frames; nothing is shown", file.c_str(),
              ani.c_str());
        return;
    }
    // Matches currentFrame_ = 0; update touches visibility only when the index changes, so frame 0
    // would otherwise stay hidden at the start.
    frames_[0]->setVisible(true);
}

void SWFAnim::loadNodes(Widget* parent, const TiXmlElement* element, const std::string& folder, int depth) {
    for (const TiXmlElement* n = element->FirstChildElement("Node"); n != nullptr;
         n = n->NextSiblingElement("Node")) {
        // Bounds the recursion and so the call stack. Returning also skips the siblings, which lie
        // just as deep.
        if (depth >= kMaxNodeDepth) {
            ofLog(OF_LOG_ERROR, "animation nodes nest deeper than %d levels; the rest is skipped",
                  kMaxNodeDepth);
            return;
        }
        auto* node = new JImage(getXmlString(n, "name"));
        node->setOwned(true);
        node->setColor(getXmlHex(n, "color", 0xFFFFFFFFu));

        const std::string textureName = getXmlString(n, "texture");
        if (!textureName.empty()) {
            node->setAutoSize(true);
            node->setImage(texture(joinPath(folder, textureName)));
        }

        std::vector<float> m;
        parseFloatList(m, getXmlString(n, "matrix"));
        // Six numbers are needed, the last two being the position; a shorter list places the node
        // unturned and unscaled at 0, 0.
        if (m.size() < 6) m = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
        node->setPosition({m[4], m[5], 0.0f});
        // asin covers only -90 to 90 degrees, so the sign of m[0] picks the other half turn.
        // Without scaling, m[2] = -0.5 gives 30 degrees, or 150 when m[0] is negative.
        float theta = -std::asin(m[2]);
        if (m[0] < 0.0f) theta = kPi - theta;
        float degrees = theta * 180.0f / kPi;
        normalizeAngle(degrees);
        node->setRotation(degrees);
        node->getTransform().setScale(
            {std::sqrt(m[0] * m[0] + m[2] * m[2]), std::sqrt(m[1] * m[1] + m[3] * m[3]), 0.0f});
        node->getTransform().setCenter({0.0f, 0.0f, 0.0f});

        parent->addChild(node, 0, true);
        loadNodes(node, n, folder, depth + 1);
    }
}

ScalingImage* SWFAnim::texture(const std::string& path) {
    const auto found = textures_.find(path);
    if (found != textures_.end()) return found->second;
    ImageManager* manager = uiHost().getImageManager();
    ScalingImage* image = manager != nullptr ? manager->getImage(path) : nullptr;
    // Only a found picture is remembered, so there is one reference to release per entry, and a
    // failed path is tried again by the next node that uses it.
    if (image != nullptr) textures_.emplace(path, image);
    return image;
}

void SWFAnim::refresh() {
    Widget::refresh();
    if (autoPlay_) started_ = true;
}

void SWFAnim::update(double& dt) {
    Widget::update(dt);
    if (frames_.empty()) return;

    elapsed_ += dt;
    const float frameTime = 1.0f / frameRate_;
    // With 10 frames at 30 per second, 510 ms is 15.3 frame times, cut to 15 and wrapped to frame
    // 5.
    const double count = static_cast<double>(frames_.size());
    // In double and reduced with fmod: a long run or an odd clock never indexes past the frames.
    double index = std::fmod(std::trunc(elapsed_ / 1000.0 / frameTime), count);
    // fmod keeps the sign, so -3 of 10 frames becomes 7. A NaN fails both comparisons of the next
    // test and falls back to 0.
    if (index < 0.0) index += count;
    if (!(index >= 0.0 && index < count)) index = 0.0;
    const auto frame = static_cast<uint32_t>(index);

    if (frame != currentFrame_) {
        frames_[currentFrame_]->setVisible(false);
        frames_[frame]->setVisible(true);
        currentFrame_ = frame;
    }

    const float fraction = static_cast<float>(frame) * frameTime / duration_;
    // The mark starts at -1, so the first update also fires events at 0. A jump over several
    // frames fires everything in between: from 0.2 to 0.5, an event at 0.3 still goes out. Within
    // one step the order is that of the list, not of the fractions.
    if (fraction > eventMark_) {
        for (const auto& event : events_)
            if (event->fraction > eventMark_ && event->fraction <= fraction) fire(*event);
        eventMark_ = fraction;
    }
}

void SWFAnim::fire(EventInfo& event) {
    if (event.once && event.firedCount > 0) return;
    // The event lives on the stack, so a listener must not keep its pointer after the dispatch.
    Event posted(event.id, this);
    posted.setPayload(event.payload);
    EventDispatcher::instance()->dispatch(&posted);
    ++event.firedCount;
}
