#pragma once

#include <string>
#include <vector>

#include "ui/layouts/Layout.h"

class ElementImage;

// The screen of the first hint: the element the player can make next in "result", the sentence
// "whatif" naming it, a turning "glow" and two pulsing widgets "e1" and "e2".
class LayoutHint1 : public Layout {
  public:
    LayoutHint1();
    ~LayoutHint1() override;

    void refresh() override;
    void unloadResources() override;
    void update(double& dt) override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;

    const std::string& getElementName() const { return elementName; }
    const ElementImage* getResultPicture() const { return resultPicture; }

  private:
    std::string elementName;
    // The element shown last; shown again when the screen comes back without a new one.
    std::string lastElementName;
    std::string whatIfText;
    float pulsePhase1 = 0;
    float pulsePhase2 = 0;
    Widget* pulse1 = nullptr;
    Widget* pulse2 = nullptr;
    double pulseClock = 0;
    // A child of "result" while shown.
    ElementImage* resultPicture = nullptr;
};
