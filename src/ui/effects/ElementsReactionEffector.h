#pragma once

#include "kit/ofRectangle.h"
#include "ui/effects/CatmullRomSpline.h"
#include "ui/effects/Effector.h"
#include "ui/widgets/Widget.h"

// Flies the two elements of a reaction along curves into the middle of an area and draws them
// itself. Each curve starts at its element's centre, swings through a random point of the area
// (drawn at construction) and ends at the area's centre; the element is placed at the curve's point
// for the eased value. Finished at the time end. The elements are not owned; a null one is skipped.
class ElementsReactionEffector : public Effector {
  public:
    // area in design units.
    ElementsReactionEffector(double durationMs, Widget* first, Widget* second, const ofRectangle& area);

    // Draws the first element's own picture, then the second's.
    void draw() override;

    const CatmullRomSpline& getFirstPath() const { return firstPath_; }
    const CatmullRomSpline& getSecondPath() const { return secondPath_; }

  protected:
    void apply(float value) override;

  private:
    WidgetRef first_;
    WidgetRef second_;
    CatmullRomSpline firstPath_;
    CatmullRomSpline secondPath_;
};

// A white rectangle that fades out: drawn with alpha 255 - level * 255 for the eased value, level.
// An area of four negative values stands for the whole window, in design units, taken on the first
// apply. Finished at the time end.
class FlashEffector : public Effector {
  public:
    static constexpr float kWholeScreen = -1.0f;

    explicit FlashEffector(double durationMs, const ofRectangle& area = {kWholeScreen, kWholeScreen,
                                                                         kWholeScreen, kWholeScreen});

    void draw() override;

    float getLevel() const { return level_; }
    const ofRectangle& getArea() const { return area_; }

  protected:
    void apply(float value) override;

  private:
    float level_ = 0.0f;
    ofRectangle area_;
};
