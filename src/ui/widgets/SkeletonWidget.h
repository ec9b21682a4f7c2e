#pragma once

#include <string>

#include "ui/widgets/JImage.h"
#include "ui/widgets/Widget.h"

// The widget that shows a skeletal animation, as other widgets see it: it plays an animation by
// name and mirrors through its Flip interface. This is the base the skeletal runtime fills in;
// here playing does nothing and mirroring only keeps the flags.
class SkeletonWidget : public Widget, public Flip {
  public:
    SkeletonWidget() = default;
    explicit SkeletonWidget(const std::string& name) : Widget(name) {}

    // Starts the animation of that name, repeating it when loop is set.
    virtual void setAnimation(const std::string& /*name*/, bool /*loop*/) {}
};
