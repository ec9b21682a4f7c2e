#pragma once

#include "screens/widgets/ElementImage.h"

// The element picture that element slots and the mini-games hold: made empty, then given an
// element name and a frame kind.
class ElementWidget : public ElementImage {
  public:
    ElementWidget() = default;
};
