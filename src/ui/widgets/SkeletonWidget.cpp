/*
 * Plays skeletal animations as a widget: an atlas and a skeleton file are turned into a posed
 * skeleton whose image regions are drawn as textured quads. Loading the layout only records paths,
 * scale and an optional JSON scenario; a refresh builds the skeleton and runs the scenario, and
 * deactivating frees the skeleton again. Scenario commands, from the layout or from a JSON event
 * listened for, drive the animation track. Each update advances that track and poses the bones,
 * and drawing reads the resulting world transforms. Events keyed in an animation are sent on
 * through the event dispatcher.
 */
#include "ui/widgets/SkeletonWidget.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "foundation/XmlValues.h"
#include "graphics/ImageManager.h"
#include "graphics/OGLVertexBuffer.h"
#include "graphics/ScalingImage.h"
#include "graphics/ScreenScaler.h"
#include "kit/ofGraphics.h"
#include "kit/ofUtils.h"
#include "platform/Device.h"
#include "ui/UiHost.h"

namespace {

// A whole or decimal number; fallback for anything else.
float commandNumber(const JsonNode& node, float fallback) {
    if (node.isNull()) return fallback;
    const JsonKind kind = node.node()->kind;
    if (kind == JsonKind::Int) return static_cast<float>(node.node()->value.intValue);
    if (kind == JsonKind::Float) return node.node()->value.floatValue;
    return fallback;
}

// Turns a 0 to 1 colour factor into a byte, cutting off the fraction: 0.5 gives 127.5 and so 127.
// The negated test also sends NaN to 0, and anything above 1 ends at 255.
uint8_t channel(float value) {
    const float scaled = value * 255.0f;
    if (!(scaled > 0.0f)) return 0;
    return static_cast<uint8_t>(static_cast<uint32_t>(std::min(scaled, 255.0f)) & 0xFF);
}

}  // namespace

// --- SkeletonPageTexture ------------------------------------------------------------------------

std::string SkeletonPageTexture::imageName(const std::string& path) {
    // Keeps what follows the folder below "resolution", with its leading slash:
    // "data/resolution/hd/ui/a.png" becomes "/ui/a.png". A path without that word, or without two
    // separators after it, gives an empty name, and then no image is fetched.
    const size_t folder = path.find("resolution");
    if (folder == std::string::npos) return {};
    const size_t first = path.find_first_of("/\\", folder);
    if (first == std::string::npos) return {};
    const size_t second = path.find_first_of("/\\", first + 1);
    if (second == std::string::npos) return {};
    return path.substr(second);
}

SkeletonPageTexture::SkeletonPageTexture(const std::string& path) : name_(imageName(path)) {
    if (name_.empty()) return;
    if (ImageManager* images = uiHost().getImageManager()) image_ = images->getImage(name_, false, false, 0);
}

SkeletonPageTexture::~SkeletonPageTexture() {
    // Releases only what the constructor really obtained, under the same name, so that fetches and
    // releases at the image manager stay paired.
    if (image_ == nullptr || name_.empty()) return;
    if (ImageManager* images = uiHost().getImageManager()) images->releaseImage(name_, false);
}

// --- SkeletonWidget -----------------------------------------------------------------------------

SkeletonWidget::SkeletonWidget() : SkeletonWidget(std::string()) {}

SkeletonWidget::SkeletonWidget(const std::string& name) : Widget(name) {
    // A static setting, shared by all skeletons and not just this widget's.
    skel::Skeleton::setYDown(true);
}

SkeletonWidget::~SkeletonWidget() {
    // The atlas was given this widget as its texture loader, so it is freed here, while the widget
    // is still whole.
    unloadSkeleton();
    scenario_.reset();
    // The dispatcher may already be gone when the program shuts down, hence the flag.
    if (eventBusAlive) EventDispatcher::instance()->removeListenerFromAll(this);
}

void SkeletonWidget::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    // While a skeleton is loaded, the paths, scale and scenario it was built with stay as they
    // are.
    if (element == nullptr || skeleton_) return;
    if (const char* atlas = element->Attribute("atlas")) atlasPath_ = uiHost().getResolutionPath(atlas);
    if (const char* data = element->Attribute("data")) dataPath_ = uiHost().getResourcePath(data);
    baseScale_ = getXmlFloat(element, "base_scale", 1.0f);
    if (const TiXmlElement* scenario = element->FirstChildElement("Scenario")) {
        const char* text = scenario->GetText();
        if (text != nullptr && *text != '\0') scenario_ = std::make_unique<JsonDocument>(text);
    }
}

void SkeletonWidget::refresh() {
    Widget::refresh();
    if (!listenEvent_.empty()) EventDispatcher::instance()->addListener(listenEvent_, this);
    // The scenario has to come after the loading: its animation commands do nothing until the
    // animation state exists. Since loading replaces an existing skeleton, each refresh starts the
    // scenario afresh.
    loadSkeleton();
    runScenario(scenario_.get());
}

void SkeletonWidget::deactivate() {
    // The paths and the scenario are kept, so a later refresh can register the listener again and
    // rebuild everything.
    if (eventBusAlive) EventDispatcher::instance()->removeListenerFromAll(this);
    unloadSkeleton();
    Widget::deactivate();
}

bool SkeletonWidget::onEvent(Event* event) {
    if (event == nullptr || listenEvent_.empty() || event->name != listenEvent_) return false;
    // An event with the right name but no JSON document changes nothing. The result is false in
    // either case, so the event is never consumed.
    if (auto* json = dynamic_cast<JEvent*>(event)) runScenario(json->document());
    return false;
}

void SkeletonWidget::createPageTexture(skel::AtlasPage& page) {
    auto texture = std::make_unique<SkeletonPageTexture>(page.path);
    ScalingImage* image = texture->getImage();
    // Without an image the page is left untouched and the temporary wrapper is deleted on return.
    if (image == nullptr) return;
    const ofTextureData& data = image->getTextureReference().getTextureData();
    page.width = static_cast<int>(data.width);
    page.height = static_cast<int>(data.height);
    // From here the page's raw pointer owns the wrapper; disposePageTexture is the counterpart
    // that deletes it.
    page.texture = texture.release();
}

void SkeletonWidget::disposePageTexture(skel::AtlasPage& page) {
    delete static_cast<SkeletonPageTexture*>(page.texture);
    page.texture = nullptr;
}

// Builds in order of dependence: atlas, skeleton data, skeleton, animation state, vertex buffer. A
// failure is logged and leaves none of them behind, so the other methods can test the pointers to
// see whether there is anything to work on.
void SkeletonWidget::loadSkeleton() {
    if (atlasPath_.empty() || dataPath_.empty()) return;
    if (atlas_ || skeletonData_) unloadSkeleton();

    std::string text;
    if (!uiHost().readDataFile(atlasPath_, text) || text.empty()) {
        ofLog(OF_LOG_ERROR, "SkeletonWidget: cannot read the atlas %s", atlasPath_.c_str());
        return;
    }
    // The folder keeps its trailing separator: "a/b/hero.atlas" gives "a/b/". A bare file name
    // gives an empty folder.
    const size_t slash = atlasPath_.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string() : atlasPath_.substr(0, slash + 1);
    std::string error;
    atlas_ = skel::TextureAtlas::parse(text, folder, this, error);
    if (!atlas_) {
        ofLog(OF_LOG_ERROR, "SkeletonWidget: the atlas %s is broken: %s", atlasPath_.c_str(), error.c_str());
        return;
    }
    if (!uiHost().readDataFile(dataPath_, text) || text.empty()) {
        ofLog(OF_LOG_ERROR, "SkeletonWidget: Unable to read skeleton file: %s", dataPath_.c_str());
        unloadSkeleton();
        return;
    }
    skeletonData_ = skel::SkeletonData::read(text, *atlas_, error);
    if (!skeletonData_) {
        ofLog(OF_LOG_ERROR, "SkeletonWidget: the skeleton %s is broken: %s", dataPath_.c_str(),
              error.c_str());
        unloadSkeleton();
        return;
    }

    skeleton_ = std::make_unique<skel::Skeleton>(*skeletonData_);
    state_ = std::make_unique<skel::AnimationState>();
    state_->setListener([this](skel::TrackEventType type, const skel::TrackEntry&,
                               const skel::SkeletonEvent* event, int) { onTrackEvent(type, event); });
    applyFlip();
    // Puts the first bone at the widget's origin. This follows applyFlip because that resets the
    // bones to their setup pose, and precedes the world transform so that the other bones are
    // computed from the new place.
    if (!skeleton_->bones.empty()) {
        skeleton_->bones.front().x = 0.0f;
        skeleton_->bones.front().y = 0.0f;
    }
    skeleton_->updateWorldTransform();
    // The capacity grows with the number of bones and has a floor: 12 bones ask for 96, none for
    // 6.
    vertexBuffer_ = createVertexBuffer(std::max(8 * static_cast<int>(skeletonData_->bones.size()), 6));
}

// Frees in the reverse order of building, as the state and the skeleton refer to the skeleton
// data, and that was read against the atlas. Calling it with nothing loaded, or only the atlas, is
// fine.
void SkeletonWidget::unloadSkeleton() {
    state_.reset();
    skeleton_.reset();
    skeletonData_.reset();
    atlas_.reset();
    vertexBuffer_.reset();
}

std::unique_ptr<VertexBuffer> SkeletonWidget::createVertexBuffer(int capacity) {
    // Without a graphics device there is no buffer; the skeleton still animates, but drawSelf
    // returns at once.
    if (gDevice == nullptr) return nullptr;
    return std::unique_ptr<VertexBuffer>(gDevice->createVertexBuffer(capacity));
}

void SkeletonWidget::applyFlip() {
    if (!skeleton_) return;
    skeleton_->flipX = isFlipX();
    skeleton_->flipY = isFlipY();
    // A flip also drops the current pose; the next update applies the running animation again.
    skeleton_->setBonesToSetupPose();
    skeleton_->setSlotsToSetupPose();
}

void SkeletonWidget::setFlip(bool x, bool y) {
    Flip::setFlip(x, y);
    applyFlip();
}

void SkeletonWidget::setFlipX(bool x) {
    Flip::setFlipX(x);
    applyFlip();
}

void SkeletonWidget::setFlipY(bool y) {
    Flip::setFlipY(y);
    applyFlip();
}

void SkeletonWidget::setAnimation(const std::string& name, bool loop) {
    // The state exists only together with the skeleton data, so testing the state also covers the
    // lookup below.
    if (name.empty() || !state_) return;
    const skel::Animation* animation = skeletonData_->findAnimation(name);
    if (animation == nullptr) {
        ofLog(OF_LOG_WARNING, "SkeletonWidget: no animation %s in %s", name.c_str(), dataPath_.c_str());
        return;
    }
    state_->setAnimation(animation, loop);
}

void SkeletonWidget::addAnimation(const std::string& name, bool loop, float delay) {
    if (name.empty() || !state_) return;
    const skel::Animation* animation = skeletonData_->findAnimation(name);
    if (animation == nullptr) {
        ofLog(OF_LOG_WARNING, "SkeletonWidget: no animation %s in %s", name.c_str(), dataPath_.c_str());
        return;
    }
    // Queues behind what is already on the track, whereas setAnimation replaces it. The delay is
    // in seconds, the unit in which update advances the state.
    state_->addAnimation(animation, loop, delay);
}

// Runs the children of the root in document order. For example, a "play" of "jump" followed by an
// "add" of "idle" with "loop" true plays the jump once and then idles. Commands with an unknown
// "id" are skipped.
void SkeletonWidget::runScenario(const JsonDocument* document) {
    if (document == nullptr || document->root() == nullptr) return;
    for (JsonNodeData* child = document->root()->firstChild; child != nullptr; child = child->next) {
        const JsonNode command(child, const_cast<JsonDocument*>(document));
        const std::string id = command.find("id").asString();
        const bool loop = command.find("loop").getBool(false);
        if (id == "play") {
            setAnimation(command.find("ani").asString(), loop);
        } else if (id == "add") {
            addAnimation(command.find("ani").asString(), loop, commandNumber(command.find("delay"), 0.0f));
        } else if (id == "clear") {
            if (state_) state_->clearTrack();
        } else if (id == "flip") {
            // An axis the command leaves out keeps its present flip; likewise "timeScale" without
            // a number keeps the present scale.
            setFlip(command.find("x").getBool(isFlipX()), command.find("y").getBool(isFlipY()));
        } else if (id == "timeScale") {
            timeScale_ = commandNumber(command.find("scale"), timeScale_);
        }
    }
}

void SkeletonWidget::update(double& dt) {
    Widget::update(dt);
    if (!skeleton_ || !state_) return;
    // Frame time comes in milliseconds. With dt 16 and a time scale of 0.5 the skeleton's own time
    // grows by 0.016 s, but the animation by 0.008 s.
    const auto seconds = static_cast<float>(dt / 1000.0);
    skeleton_->time += seconds;
    state_->update(seconds * timeScale_);
    state_->apply(*skeleton_);
    // Must follow apply, which changes only the bones' local values; drawSelf works from the world
    // transforms.
    skeleton_->updateWorldTransform();
}

void SkeletonWidget::onTrackEvent(skel::TrackEventType type, const skel::SkeletonEvent* event) {
    if (type != skel::TrackEventType::Event || event == nullptr || event->data == nullptr) return;
    // The event carries a pointer to this local copy, so a listener that wants the text after the
    // dispatch must copy it.
    std::string payload = event->stringValue;
    Event posted(std::string(event->data->name), this);
    posted.setPayload(&payload);
    EventDispatcher::instance()->dispatch(&posted);
}

void SkeletonWidget::drawSelf() {
    if (!vertexBuffer_ || !skeleton_) return;
    ofSetColor(255, 255, 255, 255);
    const ofColor tint = ofGetStyle().color;
    // Scales from the units the skeleton was made in to the screen's: content scale 2 with base
    // scale 4 gives 0.5, so a vertex at 100 lands at 50. A base scale of 0 would divide by zero
    // and counts as no scaling.
    const float f = baseScale_ == 0.0f ? 1.0f : ScreenScaler::instance().contentScale / baseScale_;

    const skel::Skeleton& skeleton = *skeleton_;
    const float red = skeleton.r * static_cast<float>(tint.r) / 255.0f;
    const float green = skeleton.g * static_cast<float>(tint.g) / 255.0f;
    const float blue = skeleton.b * static_cast<float>(tint.b) / 255.0f;
    const float alpha = skeleton.a * static_cast<float>(tint.a) / 255.0f;
    float world[8];
    // Slots are drawn in their stored order, so later ones cover earlier ones. Only region
    // attachments give a quad.
    for (const skel::Slot& slot : skeleton.slots) {
        const skel::Attachment* attachment = slot.attachment;
        if (attachment == nullptr || attachment->type != skel::AttachmentType::Region) continue;
        skel::computeWorldVertices(*attachment, skeleton.x, skeleton.y,
                                   skeleton.bones[static_cast<size_t>(slot.bone)], world);
        VertexQuad quad;
        const uint8_t r = channel(red * slot.r);
        const uint8_t g = channel(green * slot.g);
        const uint8_t b = channel(blue * slot.b);
        const uint8_t a = channel(alpha * slot.a);
        float tw = 1.0f;
        float th = 1.0f;
        const auto* texture = attachment->page != nullptr
                                  ? static_cast<SkeletonPageTexture*>(attachment->page->texture)
                                  : nullptr;
        if (texture != nullptr && texture->getImage() != nullptr) {
            ScalingImage* image = texture->getImage();
            // The texture may have been unloaded since the atlas was read; it is brought back
            // before its size is taken.
            if (!image->getTextureReference().bAllocated()) image->reload();
            quad.image = image;
            const ofTextureData& data = image->getTextureReference().getTextureData();
            tw = data.width;
            th = data.height;
        }
        for (int i = 0; i < 4; ++i) {
            Vertex& v = quad.vertices[i];
            v.x = f * world[2 * i];
            v.y = f * world[2 * i + 1];
            v.z = 0.0f;
            v.r = r;
            v.g = g;
            v.b = b;
            v.a = a;
            // Texture coordinates become texture units: 0.25 on a texture 512 wide gives 128.
            // Without an image the factor stays 1.
            v.u = tw * attachment->uvs[2 * i];
            v.v = th * attachment->uvs[2 * i + 1];
        }
        vertexBuffer_->addQuad(quad);
    }
    vertexBuffer_->flush();
}
