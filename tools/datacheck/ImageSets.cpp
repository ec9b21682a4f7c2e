#include "datacheck/ImageSets.h"

#include <tinyxml.h>

#include <cstdint>

#include "foundation/XmlValues.h"
#include "kit/ofUtils.h"

namespace datacheck {

namespace {

// The pixel size of a PNG from its header; false for anything else.
bool pngSize(const std::string& bytes, int& width, int& height) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return false;
    auto word = [&bytes](size_t at) {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    if (word(16) > 1u << 30 || word(20) > 1u << 30) return false;
    width = static_cast<int>(word(16));
    height = static_cast<int>(word(20));
    return true;
}

// The file the image decoder opens for a picture name: ".png" added when the last part has no dot.
std::string pictureFile(const std::string& name) {
    const size_t slash = name.find_last_of('/');
    const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    return last.find('.') == std::string::npos ? name + ".png" : name;
}

}  // namespace

std::vector<ChainLevel> readChain(const std::string& set, const FileTextReader& reader) {
    std::vector<ChainLevel> chain{{set, 1.0f}};
    TiXmlDocument fallback;
    if (!loadXmlDocument(&fallback, "resolution/" + set + "/fallback.xml", reader)) return chain;
    if (const TiXmlElement* list = fallback.FirstChildElement("Fallback")) {
        for (const TiXmlElement* level = list->FirstChildElement("Resolution"); level != nullptr;
             level = level->NextSiblingElement("Resolution")) {
            chain.push_back({getXmlString(level, "value"), getXmlFloat(level, "upscale", 1.0f)});
        }
    }
    return chain;
}

FoundPicture findPicture(const std::string& name, const std::vector<ChainLevel>& chain,
                         const FileTextReader& reader) {
    FoundPicture result;
    for (const ChainLevel& level : chain) {
        if (level.folder.empty()) continue;
        for (int n : {1, 2, 4}) {
            const std::string variant = n == 1 ? name : stringFormat("%s_%d", name.c_str(), n);
            std::string bytes;
            if (!reader("resolution/" + level.folder + "/" + pictureFile(variant), bytes)) continue;
            result.found = true;
            result.factor = static_cast<float>(n) * level.scale;
            result.sized = pngSize(bytes, result.width, result.height);
            return result;
        }
    }
    return result;
}

}  // namespace datacheck
