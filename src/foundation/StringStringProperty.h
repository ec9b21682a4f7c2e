#pragma once

#include <cstdint>
#include <string>

#include "foundation/PropertyContainer.h"
#include "kit/ofPoint.h"

// The text-to-text property bag under widgets, layouts, games and the Application. Its XML form is
// a "Properties" element with one "Property" child per entry: the name in the attribute "key",
// the value as the element's text.
class StringStringProperty : public PropertyContainer<std::string, std::string> {
  public:
    // Appends a "Properties" element to element; always true for a non-null element.
    bool saveXml(TiXmlElement* element) override;
    // Empties the bag, then reads the first "Properties" child; false when there is none.
    bool loadXml(TiXmlElement* element) override;
};

using StringProperties = PropertyContainer<std::string, std::string>;

// The value under name, or fallback when the name is missing; never inserts.
std::string getString(const StringProperties& bag, const std::string& name, const std::string& fallback);

// The point stored under name + "_x" and name + "_y" (z = 0); (0, 0, 0) for a null bag or an empty
// name. Missing coordinates read as 0 and are left behind with empty values.
ofPoint getPoint(StringProperties* bag, const std::string& name);

// Stores x and y under name + "_x" and name + "_y" with two decimals; nothing for a null bag or an
// empty name.
void setPoint(StringProperties* bag, const std::string& name, const ofPoint& point);

// The hexadecimal ARGB colour under name; opaque red when it is missing or unreadable.
uint32_t getColor(const StringProperties& bag, const std::string& name);
