// Any bytes load as an XML document (or fail to) without a crash; every attribute of every element is
// read with each typed reader, every element text with the text readers, and a child is appended.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/XmlValues.h"

namespace {

void readElement(TiXmlElement* element, unsigned& sink) {
    for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next()) {
        const std::string name = attribute->Name();
        const std::string value = getXmlString(element, name, "\x01");
        if (value != attribute->Value()) std::abort();
        sink += static_cast<unsigned>(getXmlInt(element, name, 1));
        sink += getXmlHex(element, name, 2u) & 1u;
        sink += std::isnan(getXmlFloat(element, name, 3.0f)) ? 1 : 0;
        float range = getXmlFloatRange(element, name, 4.0f, [] { return 12345; });
        sink += std::isnan(range) ? 1 : 0;
        ofPoint point = getXmlPoint(element, name, 5.0f, 6.0f, 7.0f);
        if (point.z != 7.0f) std::abort();
        point = getXmlPointRange(element, name, 5.0f, 6.0f, 7.0f);
        if (point.z != 7.0f) std::abort();
        point = parsePoint3(value, 1.0f, 2.0f, 3.0f);
        sink += std::isnan(point.x) ? 1 : 0;
    }
    sink += static_cast<unsigned>(getXmlText(element, "d").size());
    sink += static_cast<unsigned>(getXmlTextInt(element, 8));
    sink += std::isnan(getXmlTextFloat(element, 9.0f)) ? 1 : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TiXmlDocument document;
    if (!parseXmlDocument(&document, text)) return 0;

    // Walk every element without recursion: first child, next sibling, back up through the parents.
    unsigned sink = 0;
    TiXmlNode* node = document.FirstChildElement();
    while (node != nullptr) {
        readElement(node->ToElement(), sink);
        TiXmlNode* next = node->FirstChildElement();
        while (next == nullptr && node != nullptr) {
            next = node->NextSiblingElement();
            if (next == nullptr) {
                node = node->Parent();
                if (node == &document) node = nullptr;
            }
        }
        node = next;
    }

    TiXmlElement* root = document.RootElement();
    TiXmlElement* child = appendXmlElement(root, "Fuzz");
    if (root != nullptr && child == nullptr) std::abort();
    const int value = static_cast<int>(sink & 0x3FFFFFFFu);
    appendXmlTextValue(child, value);
    if (root != nullptr && getXmlTextInt(child, value + 1) != value) std::abort();
    return 0;
}
