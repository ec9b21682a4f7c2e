#pragma once

#include <string>

#include "screens/widgets/ElementImage.h"

// The element picture that layout files name "ElementImage": shows the element of its "element"
// attribute; read without a size it takes its frame's.
class TeaserElementImage : public ElementImage {
  public:
    TeaserElementImage() = default;

    void load(const std::string& file, const TiXmlElement* element) override;
};
