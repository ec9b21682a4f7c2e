#pragma once

#include <cstdint>
#include <string>

class PlanetImage;
class TiXmlElement;

// One element the planet can show: whether it is opened, when it was presented (0: not yet),
// whether a replay picked it, and its picture and direction on the planet.
class PlanetElement {
  public:
    explicit PlanetElement(const std::string& elementName) : name(elementName) {}
    virtual ~PlanetElement() = default;

    // "id" and a child "showed" with showTime.
    void save(TiXmlElement* element) const;

    uint32_t showTime = 0;
    bool opened = false;
    bool replayMark = false;
    std::string name;
    PlanetImage* image = nullptr;
    bool startElement = false;
    float angle = 0.0f;
};
