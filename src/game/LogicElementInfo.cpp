/*
 * Writes an element's definition to XML and reads it back, so both methods must agree on which
 * values are attributes and which are children. The element table of an episode has another
 * layout, which LogicEpisode::readElements reads by itself.
 */
#include "game/LogicElementInfo.h"

#include <tinyxml.h>

#include "foundation/XmlValues.h"
#include "game/GameXml.h"

namespace {

void appendChildText(TiXmlElement* parent, const char* name, const std::string& value) {
    auto* child = new TiXmlElement(name);
    // The child is written even for an empty value, only without a text node.
    if (!value.empty()) child->LinkEndChild(new TiXmlText(value));
    parent->LinkEndChild(child);
}

bool readFlag(const TiXmlElement* parent, const char* name) {
    // Any non-zero number counts, so "2" reads as true although saving writes only "1" or "0".
    return getXmlTextInt(parent->FirstChildElement(name), 0) != 0;
}

}  // namespace

bool LogicElementInfo::saveXml(TiXmlElement* element) {
    // A null element is no failure: nothing is written and the result is still true, as in
    // loadXml.
    if (element == nullptr) return true;
    element->SetAttribute("name", name);
    element->SetAttribute("tags", tags);
    element->SetAttribute("jsondata", jsondata);
    appendChildText(element, "Adult", Adult ? "1" : "0");
    appendChildText(element, "Quest", Quest ? "1" : "0");
    appendChildText(element, "AsLast", AsLast ? "1" : "0");
    appendChildText(element, "Group", group);
    return true;
}

bool LogicElementInfo::loadXml(TiXmlElement* element) {
    if (element == nullptr) return true;
    name = getXmlString(element, "name");
    tags = getXmlString(element, "tags");
    jsondata = getXmlString(element, "jsondata");
    Adult = readFlag(element, "Adult");
    Quest = readFlag(element, "Quest");
    AsLast = readFlag(element, "AsLast");
    group = getXmlText(element->FirstChildElement("Group"));
    return true;
}
