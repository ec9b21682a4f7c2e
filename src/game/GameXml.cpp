/*
 * Reads attributes leniently for the element game's loaders and picks where their data files come
 * from: the device when there is one, the disk otherwise.
 */
#include "game/GameXml.h"

#include <tinyxml.h>

#include <string>

#include "foundation/StringUtils.h"
#include "kit/ofUtils.h"
#include "platform/Device.h"
#include "platform/FileAccess.h"

namespace gamexml {

bool hasAttribute(const TiXmlElement* element, const char* name) {
    return element != nullptr && element->Attribute(name) != nullptr;
}

int32_t intAttribute(const TiXmlElement* element, const char* name, int32_t fallback) {
    if (!hasAttribute(element, name)) return fallback;
    const std::string value = element->Attribute(name);
    size_t i = 0;
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t' || value[i] == '\n' || value[i] == '\r'))
        ++i;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) ++i;
    // Only the beginning is tested: " -7" goes on to parseInt, while "", "-" and "x5" give the
    // fallback. ok is not looked at, so text after the digits does not bring the fallback.
    if (i >= value.size() || value[i] < '0' || value[i] > '9') return fallback;
    bool ok = false;
    return parseInt(value, ok);
}

FileTextReader defaultReader() {
    return [](const std::string& path, std::string& content) {
        content.clear();
        // gDevice is looked up at each read, so a reader made before the device exists uses it
        // once it is there.
        if (gDevice != nullptr) return gDevice->readFile(ofToDataPath(path), content);
        return fileaccess::readWhole(ofToDataPath(path), content);
    };
}

}  // namespace gamexml
