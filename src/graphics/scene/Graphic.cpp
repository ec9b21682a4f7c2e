/*
 * Keeps scene graphics placed, coloured and animated, and draws them as pictures, texts or lists.
 * A position is held twice, as centre and as top-left corner; setting one recomputes the other
 * from the virtual getWidth and getHeight, so the size must be right first. draw moves the origin
 * to the centre and calls render, where subclasses paint around that origin. update runs the
 * effectors, and a container then deletes a graphic that is marked for it and has no unfinished
 * effector left.
 */
#include "graphics/scene/Graphic.h"

#include <algorithm>
#include <cmath>

#include "foundation/TextLayout.h"
#include "graphics/ScalingFont.h"
#include "graphics/ScalingImage.h"
#include "graphics/ScreenScaler.h"
#include "graphics/scene/SceneEffector.h"
#include "kit/ofUtils.h"

namespace im {

bool PropertyContainer::hasProperty(int32_t key) const {
    return properties_.find(key) != properties_.end();
}

// Asking creates the key, and hasProperty is true from then on. For kDeleteWhenDoneProperty that
// alone marks a graphic for deletion by its container, so test with hasProperty.
std::string& PropertyContainer::getProperty(int32_t key) {
    return properties_[key];
}

void PropertyContainer::setProperty(int32_t key, const std::string& value) {
    auto found = properties_.find(key);
    if (found != properties_.end()) {
        found->second = value;
    } else {
        putProperty(key, value);
    }
}

void PropertyContainer::putProperty(int32_t key, const std::string& value) {
    properties_[key] = value;
}

void PropertyContainer::removeProperty(int32_t key) {
    properties_.erase(key);
}

void PropertyContainer::clearProperties() {
    properties_.clear();
}

}  // namespace im

namespace graphic {

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;

float contentScale() {
    return ScreenScaler::instance().contentScale;
}

}  // namespace

Graphic::~Graphic() {
    clearEffectors();
}

void Graphic::setAlpha(int a) {
    a_ = static_cast<float>(a);
}

void Graphic::setColor(const ofColor& color) {
    r_ = color.r;
    g_ = color.g;
    b_ = color.b;
    a_ = color.a;
}

void Graphic::setScale(float s) {
    scaleX_ = s;
    scaleY_ = s;
    updateCorner();
}

void Graphic::setScaleX(float s) {
    scaleX_ = s;
    updateCorner();
}

void Graphic::setScaleY(float s) {
    scaleY_ = s;
    updateCorner();
}

void Graphic::setCenter(const ofPoint& p) {
    centerX_ = p.x;
    centerY_ = p.y;
    updateCorner();
}

void Graphic::setCorner(const ofPoint& p) {
    cornerX_ = p.x;
    cornerY_ = p.y;
    updateCenter();
}

void Graphic::setOffset(const ofPoint& p) {
    offsetX_ = p.x;
    offsetY_ = p.y;
}

ofPoint Graphic::getOffset() const {
    return {offsetX_, offsetY_, 0.0f};
}

void Graphic::setAngle(float radians) {
    // fmod keeps huge and tiny values from looping: one correction is enough afterwards.
    if (!std::isfinite(radians)) radians = 0.0f;
    float a = std::fmod(radians, kTwoPi);
    if (a < 0.0f) a += kTwoPi;
    // Needed for tiny negative angles: -1e-9 plus kTwoPi rounds to kTwoPi itself, which lies
    // outside the range and becomes 0 here.
    if (a >= kTwoPi) a -= kTwoPi;
    angle_ = a;
}

int Graphic::getWidth() {
    return 0;
}

int Graphic::getHeight() {
    return 0;
}

void Graphic::draw() {
    const float cs = contentScale();
    ofPushMatrix();
    // The calls reach the content in reverse order: it is scaled, then turned about the centre,
    // then moved into place.
    ofTranslate((centerX_ + offsetX_) * cs, (centerY_ + offsetY_) * cs, 0.0f);
    ofRotateZ(angle_ * 180.0f / kPi);
    ofScale(scaleX_, scaleY_, 1.0f);
    render();
    ofPopMatrix();
}

void Graphic::render() {}

void Graphic::update(float dt) {
    updateEffectors(dt);
}

// The target is set before step, so the first step has its graphic. An effector that finishes
// there stays listed until updateEffectors removes it.
void Graphic::addEffector(Effector* effector) {
    if (effector == nullptr) return;
    effector->setTarget(this);
    // Most graphics take a few effectors at a time: room for them at once.
    if (effectors_.capacity() == 0) effectors_.reserve(4);
    effectors_.push_back(effector);
    effector->step();
}

void Graphic::setEffector(Effector* effector) {
    clearEffectors();
    addEffector(effector);
}

// The swap empties the list before any delete, so an effector's destructor finds no dangling
// pointers in it. Effectors not deleted with their target are only dropped.
void Graphic::clearEffectors() {
    std::vector<Effector*> listed;
    listed.swap(effectors_);
    for (Effector* e : listed)
        if (e->isDeletedWithTarget()) delete e;
}

// Walks by index because an update may append effectors and reallocate the vector. A finished
// effector is deleted whatever isDeletedWithTarget says. An update must not clear the list or
// delete this graphic, as the effector is used again right after.
void Graphic::updateEffectors(float dt) {
    for (size_t i = 0; i < effectors_.size();) {
        Effector* e = effectors_[i];
        e->update(dt);
        if (e->isFinished()) {
            effectors_.erase(effectors_.begin() + static_cast<std::ptrdiff_t>(i));
            delete e;
        } else {
            ++i;
        }
    }
}

bool Graphic::allEffectorsFinished() const {
    return std::all_of(effectors_.begin(), effectors_.end(),
                       [](const Effector* e) { return e->isFinished(); });
}

void Graphic::finishEffectors() {
    const auto waiting = [this] {
        return std::any_of(effectors_.begin(), effectors_.end(),
                           [](const Effector* e) { return !e->isEndless() && !e->isFinished(); });
    };
    // The limit of 100000 steps of 0.01 s covers 1000 seconds of animation; an effector of 1.5 s
    // takes about 150.
    int steps = 0;
    while (waiting()) {
        if (steps++ >= kMaxFinishSteps) {
            ofLog(OF_LOG_WARNING, "graphic: effectors still running after %d steps; finishing stopped",
                  kMaxFinishSteps);
            return;
        }
        updateEffectors(0.01f);
    }
}

// Offset and angle play no part. With a corner at 10, a width of 20 and scale 1, x from 10 to 29
// is inside and 30 is not.
bool Graphic::containsPoint(int x, int y) {
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    return cornerX_ <= fx && fx < cornerX_ + static_cast<float>(getWidth()) * scaleX_ && cornerY_ <= fy &&
           fy < cornerY_ + static_cast<float>(getHeight()) * scaleY_;
}

// Reads the size at the moment of the call: a centre of 100, a width of 40 and a scale of 2 give a
// corner of 60.
void Graphic::updateCorner() {
    cornerX_ = centerX_ - static_cast<float>(getWidth()) * scaleX_ / 2.0f;
    cornerY_ = centerY_ - static_cast<float>(getHeight()) * scaleY_ / 2.0f;
}

void Graphic::updateCenter() {
    centerX_ = cornerX_ + static_cast<float>(getWidth()) * scaleX_ / 2.0f;
    centerY_ = cornerY_ + static_cast<float>(getHeight()) * scaleY_ / 2.0f;
}

void Graphic::applyColor() const {
    ofSetColor(static_cast<int>(r_), static_cast<int>(g_), static_cast<int>(b_), static_cast<int>(a_));
}

// --- pictures ----------------------------------------------------------------------------------

RenderedImage::RenderedImage(ScalingImage* image) : image_(image) {}

int RenderedImage::getWidth() {
    return image_ != nullptr ? static_cast<int>(image_->getWidth()) : 0;
}

int RenderedImage::getHeight() {
    return image_ != nullptr ? static_cast<int>(image_->getHeight()) : 0;
}

void RenderedImage::render() {
    if (image_ == nullptr) return;
    applyColor();
    const int w = getWidth();
    const int h = getHeight();
    image_->draw(static_cast<float>(-(w / 2)), static_cast<float>(-(h / 2)), static_cast<float>(w),
                 static_cast<float>(h));
}

// --- texts -------------------------------------------------------------------------------------

BaseRenderedText::BaseRenderedText(ScalingFont* font, const std::string& text) : font_(font), text_(text) {}

void BaseRenderedText::setText(const std::string& text) {
    text_ = text;
    dirty_ = true;
}

int BaseRenderedText::getWidth() {
    if (font_ == nullptr) return 0;
    return static_cast<int>(font_->ofTrueTypeFont::stringWidth(text_, true) / contentScale());
}

int BaseRenderedText::getHeight() {
    if (font_ == nullptr) return 0;
    return static_cast<int>(font_->stringHeight(text_));
}

void StupidText::render() {
    if (dirty_) {
        dirty_ = false;
        cachedWidth_ = static_cast<float>(getWidth());
        cachedHeight_ = static_cast<float>(getHeight());
    }
    applyColor();
    if (font_ != nullptr) font_->drawString(text_, -cachedWidth_ * 0.5f, -cachedHeight_ * 0.5f);
}

WrappedText::WrappedText(ScalingFont* font, const std::string& text)
    : StupidText(font, text),
      lineHeight_(font != nullptr ? font->ofTrueTypeFont::getLineHeight() / contentScale() : -1.0f) {}

void WrappedText::setBox(float x, float y, float width, float height) {
    // The size has to be stored before setCorner, which works out the centre from it through
    // getWidth and getHeight. A box of 100 by 40 at (10, 20) with scale 1 gets its centre at (60,
    // 40).
    cachedWidth_ = width;
    cachedHeight_ = height;
    setCorner({x, y, 0.0f});
    autoSize_ = !(width > 0.0f && height > 0.0f);
}

int WrappedText::getWidth() {
    return static_cast<int>(cachedWidth_);
}

int WrappedText::getHeight() {
    return static_cast<int>(cachedHeight_);
}

void WrappedText::render() {
    if (dirty_ && autoSize_) {
        dirty_ = false;
        // getWidth returns the box here, not a text measurement, so this only cuts the stored size
        // to whole units, 120.7 to 120.
        cachedWidth_ = font_ != nullptr ? static_cast<float>(getWidth()) : 0.0f;
        cachedHeight_ = font_ != nullptr ? static_cast<float>(getHeight()) : 0.0f;
    }
    applyColor();
    TextLayoutFont* layout = layoutFont();
    if (layout == nullptr) return;
    const ofRectangle box(-cachedWidth_ / 2.0f, -cachedHeight_ / 2.0f, cachedWidth_, cachedHeight_);
    // The text takes the graphic's colour (alpha included), as markup-free runs would.
    const auto channel = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 255.0f)); };
    // Packed as alpha, red, green, blue from the top byte: 255, 255, 128, 0 becomes 0xFFFF8000.
    // The clamp matters because converting a negative float to unsigned is undefined.
    const uint32_t colour = channel(a_) << 24 | channel(r_) << 16 | channel(g_) << 8 | channel(b_);
    drawnLines_ = layoutTextLines(*layout, box, text_, true, colour, static_cast<int>(lineHeight_),
                                  kTextAlignHCenter | kTextAlignVCenter | kTextAlignSnap);
}

ofRectangle WrappedText::getTextBlock() {
    TextLayoutFont* layout = layoutFont();
    if (layout == nullptr) return {};
    int widest = 0;
    int height = 0;
    // Wraps the text afresh, so no render is needed first. A widest line of 80 at scale 0.5 around
    // x 100 gives a block from 80 to 120.
    wrapColoredText(text_, *layout, static_cast<int>(cachedWidth_), static_cast<int>(lineHeight_), &widest, &height);
    const float w = static_cast<float>(widest) * scaleX_;
    const float h = static_cast<float>(height) * scaleY_;
    return {centerX_ + offsetX_ - w / 2.0f, centerY_ + offsetY_ - h / 2.0f, w, h};
}

TextLayoutFont* WrappedText::layoutFont() const {
    return font_ != nullptr ? &font_->textLayout() : nullptr;
}

// --- containers --------------------------------------------------------------------------------

GraphicsContainer::~GraphicsContainer() {
    clear();
}

// A marked graphic with no effectors at all is deleted on its first update, since
// allEffectorsFinished is true for an empty list. Only the presence of the key counts, not its
// text.
void GraphicsContainer::update(float dt) {
    for (size_t i = 0; i < graphics_.size();) {
        Graphic* g = graphics_[i];
        g->update(dt);
        if (g->allEffectorsFinished() && g->hasProperty(kDeleteWhenDoneProperty)) {
            graphics_.erase(graphics_.begin() + static_cast<std::ptrdiff_t>(i));
            delete g;
        } else {
            ++i;
        }
    }
}

void GraphicsContainer::draw() {
    // Later graphics cover earlier ones. A draw must not add or remove graphics, which would break
    // this loop.
    for (Graphic* g : graphics_) g->draw();
}

void GraphicsContainer::remove(Graphic* graphic) {
    auto found = std::find(graphics_.begin(), graphics_.end(), graphic);
    if (found == graphics_.end()) return;
    graphics_.erase(found);
    delete graphic;
}

void GraphicsContainer::clear() {
    std::vector<Graphic*> listed;
    // As in clearEffectors, the list is empty before the first delete.
    listed.swap(graphics_);
    for (Graphic* g : listed) delete g;
}

void GraphicsContainer::findByProperty(std::vector<Graphic*>& result, int32_t key,
                                       const std::string& value) const {
    result.clear();
    // hasProperty comes first because getProperty would insert an empty text under a missing key.
    // The graphics found stay owned by the container.
    for (Graphic* g : graphics_)
        if (g->hasProperty(key) && g->getProperty(key) == value) result.push_back(g);
}

}  // namespace graphic
