#pragma once

#include <memory>
#include <string>

#include "kit/ofPoint.h"
#include "ui/widgets/Widget.h"

class ActionRepeat;

// The pointing hand of the tutorials: it makes its parent move from the place the parent had at
// the first refresh by an offset and snap back, over and over. XML: "offset_x", "offset_y" (0),
// "duration" (seconds, 1.0), "repeat" (-1; below 1 repeats for ever).
class TutorialHand : public Widget {
  public:
    TutorialHand();
    ~TutorialHand() override;

    void load(const std::string& file, const TiXmlElement* element) override;
    // Builds the move of the parent once; later refreshes keep it running.
    void refresh() override;
    void update(double& dt) override;

    const ofPoint& getOffset() const { return offset; }
    float getDuration() const { return duration; }
    int getRepeat() const { return repeat; }
    ActionRepeat* getAction() const { return action.get(); }

  private:
    std::unique_ptr<ActionRepeat> action;
    ofPoint offset{0.0f, 0.0f, 0.0f};
    float duration = 1.0f;
    int repeat = -1;
};
