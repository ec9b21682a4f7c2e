#pragma once

#include <string>

#include "ui/widgets/JButton.h"

class ScalingImage;

// The button of the game screens' toolbar: a highlight picture ("tap"), centred on the button and
// drawn under its own picture, shows while the button is pressed and for a moment after a release
// inside it, so that a quick click stays visible.
class ToolbarButton : public JButton {
  public:
    static constexpr double kTapShowMs = 300.0;
    static constexpr char kDefaultTapImage[] = "/toolbar/tap.png";

    // The button's attributes, then "tap" as written (default "/toolbar/tap.png"; empty: none).
    void load(const std::string& file, const TiXmlElement* element) override;
    // The highlight picture is fetched at once, whatever deferred says.
    void loadOwnResources(bool deferred) override;
    void unloadOwnResources() override;
    void update(double& dt) override;
    void touchUp(const ofPoint& p) override;
    void drawSelf() override;

    const std::string& getTapImage() const { return tapImage_; }
    ScalingImage* getTapPicture() const { return tapPicture_; }
    // Milliseconds the highlight still shows after a release.
    double getTapTime() const { return tapTime_; }

  private:
    std::string tapImage_ = kDefaultTapImage;
    ScalingImage* tapPicture_ = nullptr;
    double tapTime_ = 0.0;
};
