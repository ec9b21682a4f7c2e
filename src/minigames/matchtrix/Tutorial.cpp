/*
 * Shows a tutorial as a row of framed texts with arrows. The init methods fill the step map from
 * JSON anchors, startStep picks a step, each touch moves on one frame, and draw paints whatever
 * currentFrame returns. The box arithmetic sits in a free function, apart from fonts and pictures,
 * and the rules also work without a renderer. currentStep, frameIndex and showing together hold
 * the position; a step that is done does not start again until reset.
 */
#include "minigames/matchtrix/Tutorial.h"

#include <algorithm>

#include "foundation/JsonDocument.h"
#include "foundation/Localization.h"
#include "graphics/FontManager.h"
#include "graphics/ImageManager.h"
#include "graphics/ScalingFont.h"
#include "graphics/ScalingImage.h"
#include "graphics/ScreenScaler.h"
#include "kit/ofGraphics.h"
#include "minigames/common/MiniGameShared.h"
#include "ui/UiHost.h"

namespace za_matchtrix {

namespace {

struct FrameKind {
    const char* key;
    int32_t arrowKind;
    float textPlace;
};

// The array order is the order in which the frames are shown. Each key names both the localized
// text and the anchor in the JSON.
constexpr FrameKind kStartupFrames[] = {{"MT_TUT_01", 2, 0.08f}, {"MT_TUT_02", 2, 0.88f}, {"MT_TUT_03", 3, 0.8f}};
// Anchors give only a top left corner, while the arrow aims at the centre of the square: an anchor
// at (3, 45) is pointed at in (18, 60).
constexpr double kAnchorSize = 30.0;

}  // namespace

bool rectContains(const FrameRect& rect, double px, double py) {
    return rect.x <= px && px < rect.x + rect.width && rect.y <= py && py < rect.y + rect.height;
}

FrameGeometry frameGeometry(const FrameRect& rect, float t, int32_t k, float aw, float ah, float fw, float fh,
                            float tw, float th) {
    const float px = static_cast<float>(rect.x + rect.width / 2.0);
    const float py = static_cast<float>(rect.y + rect.height / 2.0);
    // A text 200 wide with a frame picture 90 wide gives 250 + 30 = 280. An empty text gives only
    // 30, which the maximum below raises to 90.
    float w = tw * 1.25f + fw / 3.0f;
    float h = th * 1.25f + fh / 3.0f;
    w = std::max(w, fw);
    h = std::max(h, fh);
    float bx = 0.0f;
    float by = 0.0f;
    FrameGeometry g;
    switch (k) {
        case 0:
            // The box overlaps the arrow by 0.145 of its width: with px 100, aw 40 and w 200 it
            // starts at 111, not at 140. Case 1 mirrors this, as 0.855 is 1 - 0.145.
            bx = px + aw - 0.145f * w;
            by = py - t * h - ah / 2.0f;
            g.arrowX = px;
            g.arrowY = py - ah / 2.0f;
            break;
        case 1:
            bx = px - aw - 0.855f * w;
            by = py - t * h - ah / 2.0f;
            g.arrowX = px - aw;
            g.arrowY = py - ah / 2.0f;
            break;
        case 2:
            // The arrow starts t * w right of the box's left edge. For a box 200 wide, 0.08 puts
            // it 16 units in and 0.88 puts it 176 units in.
            bx = px - t * w - aw / 2.0f;
            by = py + ah - 0.145f * h;
            g.arrowX = px - aw / 2.0f;
            g.arrowY = py;
            break;
        default:
            bx = px - t * w - aw / 2.0f;
            by = py - ah - 0.855f * h;
            g.arrowX = px - aw / 2.0f;
            g.arrowY = py - ah;
            break;
    }
    g.box = {bx, by, w, h};
    g.textX = bx + (w - tw) / 2.0f;
    g.textY = by + (h - th) / 2.0f;
    return g;
}

TutFrameRender::TutFrameRender() {
    ImageManager* images = uiHost().getImageManager();
    // Without an image manager the pictures stay null, and draw counts them as having no size.
    if (images == nullptr) return;
    for (int i = 0; i < 4; ++i)
        if (!arrowNames[i].empty()) arrows[i] = images->getImage(arrowNames[i]);
    frame = images->getImage("tutorial/dialog_help_small.png");
}

void TutFrameRender::drawFrame(ScalingImage* image, float x, float y, float w, float h) {
    drawNineSlice(image, x, y, w, h);
}

void TutFrameRender::draw(const std::string& text, const FrameRect& rect, float t, int32_t kind) {
    // The kind indexes the four arrows, so a value out of range is pulled to the nearest one.
    kind = std::clamp(kind, 0, 3);
    ScalingImage* arrow = arrows[kind];
    const float aw = arrow != nullptr ? arrow->getWidth() : 0.0f;
    const float ah = arrow != nullptr ? arrow->getHeight() : 0.0f;
    FontManager* fonts = uiHost().getFontManager();
    ScalingFont* font = fonts != nullptr ? fonts->findFont("font") : nullptr;
    float tw = 0.0f;
    float th = 0.0f;
    if (font != nullptr) {
        const ofRectangle box = font->getStringBoundingBox(text, 0.0f, 0.0f);
        tw = box.width;
        th = box.height;
    }
    const float fw = frame != nullptr ? frame->getWidth() : 0.0f;
    const float fh = frame != nullptr ? frame->getHeight() : 0.0f;
    const FrameGeometry g = frameGeometry(rect, t, kind, aw, ah, fw, fh, tw, th);
    ofEnableAlphaBlending();
    ofSetColor(255, 255, 255);
    drawFrame(frame, static_cast<float>(g.box.x), static_cast<float>(g.box.y), static_cast<float>(g.box.width),
              static_cast<float>(g.box.height));
    if (arrow != nullptr) arrow->draw(g.arrowX, g.arrowY);
    if (font != nullptr) {
        ofSetColor(105, 50, 1);
        const ofRectangle box = font->getStringBoundingBox(text, 0.0f, 0.0f);
        // The box's top may lie above the pen position: the text's ink starts at textY.
        font->drawString(text, g.textX - box.x, g.textY - box.y);
        // The colour is drawing state that outlives this call; white keeps the text's brown from
        // tinting what is drawn next.
        ofSetColor(255, 255, 255);
    }
}

// The position fields are left alone. If a step was showing, currentFrame no longer finds it and
// returns null.
void MatchTrixTut::clear() {
    steps.clear();
    renderer.reset();
}

void MatchTrixTut::initFromAnchors(const std::string& json, bool withRenderer) {
    clear();
    if (withRenderer) renderer = std::make_unique<TutFrameRender>();
    auto step = std::make_unique<TutorialStep>();
    step->name = "startup";
    const JsonDocument doc(json);
    for (const FrameKind& kind : kStartupFrames) {
        TutorialFrame frame;
        // Without localization the key itself is shown as the text.
        frame.text = gLocalization != nullptr ? gLocalization->getText(kind.key) : std::string(kind.key);
        const JsonNode anchor = doc.find(kind.key);
        frame.rect = {anchor.find("x").getFloat(0.0f), anchor.find("y").getFloat(0.0f), kAnchorSize, kAnchorSize};
        frame.arrowKind = kind.arrowKind;
        frame.textPlace = kind.textPlace;
        step->frames.push_back(frame);
    }
    steps["startup"] = std::move(step);
}

void MatchTrixTut::initDefault(bool withRenderer) {
    const ScreenScaler& scaler = ScreenScaler::instance();
    const int w = static_cast<int>(scaler.designWidth);
    const int h = static_cast<int>(scaler.designHeight);
    // On a 1024 by 768 design screen the second anchor is at x 994, so its 30-unit square ends at
    // the right edge, and the third is at (944, 683).
    initFromAnchors("{\"MT_TUT_01\":{\"x\":3,\"y\":45},\"MT_TUT_02\":{\"x\":" + std::to_string(w - 30) +
                        ",\"y\":45},\"MT_TUT_03\":{\"x\":" + std::to_string(w - 80) + ",\"y\":" +
                        std::to_string(h - 85) + "}}",
                    withRenderer);
}

// The pointer leads into the step's own frame list and is valid until the steps are cleared or
// built again. It doesn't depend on showing.
const TutorialFrame* MatchTrixTut::currentFrame() const {
    auto found = steps.find(currentStep);
    if (found == steps.end() || frameIndex < 0 || frameIndex >= static_cast<int32_t>(found->second->frames.size()))
        return nullptr;
    return &found->second->frames[static_cast<size_t>(frameIndex)];
}

void MatchTrixTut::draw() {
    if (!showing || renderer == nullptr) return;
    if (const TutorialFrame* frame = currentFrame())
        renderer->draw(frame->text, frame->rect, frame->textPlace, frame->arrowKind);
}

void MatchTrixTut::reset() {
    showing = false;
    for (auto& [name, step] : steps) step->done = false;
}

// A request is dropped, not queued, while a step is showing, so a running step can't be cut off by
// another.
void MatchTrixTut::startStep(const std::string& name) {
    auto found = steps.find(name);
    if (found == steps.end() || found->second->done || showing) return;
    currentStep = name;
    frameIndex = 0;
    showing = true;
}

// The position doesn't matter: a touch anywhere moves on, and the one that closes the last frame
// is consumed too.
bool MatchTrixTut::touch(int32_t /*x*/, int32_t /*y*/) {
    if (!showing) return false;
    nextFrame();
    return true;
}

void MatchTrixTut::nextFrame() {
    // With three frames the index goes 0, 1, 2; the third touch makes it 3, which marks the step
    // done and hides it.
    ++frameIndex;
    auto found = steps.find(currentStep);
    if (found == steps.end() || frameIndex >= static_cast<int32_t>(found->second->frames.size())) {
        if (found != steps.end()) found->second->done = true;
        showing = false;
    }
}

// Only the flag is set: a step already showing stays on screen, and an unknown name is ignored.
void MatchTrixTut::markDone(const std::string& name) {
    auto found = steps.find(name);
    if (found != steps.end()) found->second->done = true;
}

std::string MatchTrixTut::doneStepsText(const std::string& separator) const {
    std::string out;
    // The map is sorted by name, so the text lists the steps in that order, not in the order they
    // were finished.
    for (const auto& [name, step] : steps) {
        if (!step->done) continue;
        if (!out.empty()) out += separator;
        out += name;
    }
    return out;
}

}  // namespace za_matchtrix
