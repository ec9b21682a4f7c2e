/*
 * Writes a text-to-text bag to XML, reads it back, and offers typed access to single entries.
 * Points and colours are held as plain text, so the helpers convert at each call. Those built on
 * findProperty leave the bag unchanged, while getPoint goes through getProperty.
 */
#include "foundation/StringStringProperty.h"

#include <tinyxml.h>

#include <cstdlib>

#include "foundation/PlaneGeometry.h"
#include "kit/ofUtils.h"

namespace {

constexpr uint32_t kDefaultColor = 0xFFFF0000u;

// The leading decimal number of text as a "%f" scan reads it; 0 when there is none.
float leadingFloat(const std::string& text) {
    return std::strtof(text.c_str(), nullptr);
}

}  // namespace

bool StringStringProperty::saveXml(TiXmlElement* element) {
    if (element == nullptr) return false;
    // LinkEndChild hands ownership to the parent node, so the nodes created here are not deleted
    // in this method.
    auto* properties = new TiXmlElement("Properties");
    for (const auto& [name, value] : getProperties()) {
        auto* property = new TiXmlElement("Property");
        property->SetAttribute("key", name);
        property->LinkEndChild(new TiXmlText(value));
        properties->LinkEndChild(property);
    }
    element->LinkEndChild(properties);
    return true;
}

bool StringStringProperty::loadXml(TiXmlElement* element) {
    // Cleared before the checks, so a failed load leaves an empty bag and not the old entries.
    clearProperties();
    if (element == nullptr) return false;
    TiXmlElement* properties = element->FirstChildElement("Properties");
    if (properties == nullptr) return false;
    for (TiXmlElement* property = properties->FirstChildElement("Property"); property != nullptr;
         property = property->NextSiblingElement("Property")) {
        const char* key = property->Attribute("key");
        if (key == nullptr || *key == '\0') continue;
        const char* text = property->GetText();
        // GetText gives null for an element without text, which is stored as an empty value. A
        // later entry with the same key replaces the earlier one.
        getProperty(key) = text != nullptr ? text : "";
    }
    return true;
}

std::string getString(const StringProperties& bag, const std::string& name, const std::string& fallback) {
    const std::string* value = bag.findProperty(name);
    return value != nullptr ? *value : fallback;
}

ofPoint getPoint(StringProperties* bag, const std::string& name) {
    if (bag == nullptr || name.empty()) return {};
    const float x = leadingFloat(bag->getProperty(name + "_x"));
    const float y = leadingFloat(bag->getProperty(name + "_y"));
    return {x, y, 0.0f};
}

void setPoint(StringProperties* bag, const std::string& name, const ofPoint& point) {
    if (bag == nullptr || name.empty()) return;
    // Rounds what is stored: x = 1.234 becomes "1.23", and getPoint then returns 1.23.
    bag->setProperty(name + "_x", stringFormat("%.2f", static_cast<double>(point.x)));
    bag->setProperty(name + "_y", stringFormat("%.2f", static_cast<double>(point.y)));
}

uint32_t getColor(const StringProperties& bag, const std::string& name) {
    const std::string* value = bag.findProperty(name);
    if (value == nullptr) return kDefaultColor;
    return parseColor(*value, kDefaultColor);
}
