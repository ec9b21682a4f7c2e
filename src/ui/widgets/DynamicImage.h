#pragma once

#include <string>

#include "ui/widgets/JImage.h"

// A picture widget whose picture may be chosen by the running game: with "property", the current
// game's property of that name names the picture (taken as it is, not resolved against the layout
// file); without a current game, or when the game lacks the property, the layout's "image" is shown.
class DynamicImage : public JImage {
  public:
    DynamicImage() = default;
    explicit DynamicImage(const std::string& name) : JImage(name) {}

    void load(const std::string& file, const TiXmlElement* element) override;
    // Picks the picture name, then loads it as JImage does.
    void loadOwnResources(bool async) override;

    const std::string& getPropertyKey() const { return propertyKey_; }
    const std::string& getDefaultImageName() const { return defaultImageName_; }

  private:
    std::string propertyKey_;
    std::string defaultImageName_;
};
