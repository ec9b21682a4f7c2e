#pragma once

#include <vector>

#include "screens/reaction/LayoutReactionResult.h"

// The result screen of the landscape set: one group picture per result drops from above the
// window into the "groups" strip, the element pictures stand in the "elements" strip below them, a
// rainbow and a turning light fade in and "synthesis_complete" plays. Runs the game flow's step.
//
// Children: "rainbow", JImage "light", "facebook_button", PaneSwitcher "status_bar".
// Properties: "particleSystemName".
class LayoutReactionResultLandscape : public LayoutReactionResult {
  public:
    static constexpr double kDropDelayMs = 300.0;
    static constexpr double kDropMs = 300.0;

    ~LayoutReactionResultLandscape() override;

    void deactivate() override;
    void unloadResources() override;
    void update(double& dt) override;

    // For each result, its group picture then its element picture.
    const std::vector<Widget*>& getCreatedPictures() const { return createdPictures_; }

  protected:
    void presentResults(Game* game, Widget* groups, Widget* elements) override;
    void setupButtons(const JsonNode& message) override;
    Widget* createElementPicture(const Game::ElementInfo* element) override;

  private:
    void deletePictures();

    std::vector<Widget*> createdPictures_;
};
