#pragma once

#include <string>

#include "ui/widgets/JImage.h"

// A picture widget that stretches its texture rectangle without distorting corners and edges: the
// rectangle is cut into thirds; the corners keep their size, the edges stretch along one axis and
// the centre along both. A widget smaller than two corners is drawn as a plain stretched picture.
// The nine cells are drawn unmirrored.
class JImageScale9 : public JImage {
  public:
    JImageScale9() = default;
    explicit JImageScale9(const std::string& name) : JImage(name) {}

    void drawSelf() override;
};
