#pragma once

#include <string>
#include <vector>

#include "screens/reaction/LayoutReactionResult.h"

class GroupImage;
class JImage;
class ScalingImage;

// The result screen of the portrait set: a small group picture per result flies in from the side
// into the "groups" row, the element pictures stand in the "elements" row, and a turning, growing
// ray lies behind each new element. Closing leaves the group pictures' places for the groups
// screen ("GROUPS_INITIAL"); leaving tells the tutorials the first result's group.
//
// Children: "field" (parent of the pictures; the screen when absent), PaneSwitcher "status_bar".
// Properties: "rayName" (ray picture, "interface/new_element.png" by default), "particleSystemName".
class LayoutReactionResultPortrait : public LayoutReactionResult {
  public:
    // One presented result; the screen owns the three pictures.
    struct PresentedResult {
        Widget* elementPicture = nullptr;
        GroupImage* groupPicture = nullptr;
        JImage* rayPicture = nullptr;
    };

    static constexpr char kDefaultRay[] = "interface/new_element.png";
    static constexpr float kRayTurnPerFrame = 0.72f;
    static constexpr float kRayMaxScale = 1.5f;
    static constexpr double kFlightMs = 200.0;

    ~LayoutReactionResultPortrait() override;

    void unloadResources() override;
    void update(double& dt) override;

    const std::vector<PresentedResult>& getPresentedResults() const { return presentedResults_; }
    bool isClosing() const { return closing_; }
    // The "GROUPS_INITIAL" text of the pictures as they stand.
    std::string groupsInitialText() const;

  protected:
    void presentResults(Game* game, Widget* groups, Widget* elements) override;
    bool close(const std::vector<std::string>& params) override;
    Widget* createElementPicture(const Game::ElementInfo* element) override;

  private:
    void clearPresented();
    void releaseRay();

    std::vector<PresentedResult> presentedResults_;
    ScalingImage* rayImage_ = nullptr;
    std::string rayName_;
    bool closing_ = false;
    double elapsed_ = 0.0;
};
