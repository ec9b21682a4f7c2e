#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ScalingImage;

namespace za_matchtrix {

struct FrameRect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// Left and top edges inside, right and bottom edges outside.
bool rectContains(const FrameRect& rect, double px, double py);

// Where the parts of one tutorial box go, in design units.
struct FrameGeometry {
    FrameRect box;
    float arrowX = 0.0f;
    float arrowY = 0.0f;
    float textX = 0.0f;
    float textY = 0.0f;
};

// The box around a text of size (tw, th) with its arrow of kind k (0 left, 1 right, 2 up, 3 down,
// of size (aw, ah)) pointing at the centre of rect; t places the arrow along the box's side. A
// frame picture of (fw, fh) adds a third of its size and is the smallest box.
FrameGeometry frameGeometry(const FrameRect& rect, float t, int32_t k, float aw, float ah, float fw, float fh,
                            float tw, float th);

// Draws a tutorial box: a nine-part frame around the text and an arrow touching the anchor.
class TutFrameRender {
  public:
    TutFrameRender();
    virtual ~TutFrameRender() = default;

    void draw(const std::string& text, const FrameRect& rect, float t, int32_t kind);
    // Nine parts cut at a third of the picture from each edge; corners unscaled.
    static void drawFrame(ScalingImage* image, float x, float y, float w, float h);

    std::string arrowNames[4] = {"tutorial/dialog_help_arrow_left.png", "tutorial/dialog_help_arrow_right.png",
                                 "tutorial/dialog_help_arrow_up.png", "tutorial/dialog_help_arrow_down.png"};
    ScalingImage* arrows[4] = {nullptr, nullptr, nullptr, nullptr};
    ScalingImage* frame = nullptr;
};

struct TutorialFrame {
    FrameRect rect;
    std::string text;
    int32_t arrowKind = 0;
    float textPlace = 0.0f;
};

struct TutorialStep {
    std::vector<TutorialFrame> frames;
    std::string name;
    bool done = false;
};

// The game's one framed tutorial step "startup": three frames pointing at the layout's anchors.
class MatchTrixTut {
  public:
    MatchTrixTut() = default;
    virtual ~MatchTrixTut() = default;
    MatchTrixTut(const MatchTrixTut&) = delete;
    MatchTrixTut& operator=(const MatchTrixTut&) = delete;

    void clear();
    // The JSON text maps "MT_TUT_01".."03" to {"x", "y"}; a missing anchor is (0, 0). Without
    // withRenderer no pictures are loaded (the rules alone).
    virtual void initFromAnchors(const std::string& json, bool withRenderer = true);
    // The same frames at fixed places: the top left, the top right and the lower right of the
    // design screen.
    virtual void initDefault(bool withRenderer = true);
    virtual void draw();

    void reset();
    void startStep(const std::string& name);
    // Consumed while showing: the next frame.
    bool touch(int32_t x, int32_t y);
    void nextFrame();
    void markDone(const std::string& name);
    std::string doneStepsText(const std::string& separator) const;
    const TutorialFrame* currentFrame() const;

    std::map<std::string, std::unique_ptr<TutorialStep>> steps;
    std::string currentStep;
    int32_t frameIndex = 0;
    bool showing = false;
    std::unique_ptr<TutFrameRender> renderer;
};

}  // namespace za_matchtrix
