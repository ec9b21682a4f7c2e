/*
 * Picks the design folder for a window's shape and the image set for its pixel count, both from
 * folder names read as "<W>x<H>", and reads the fallback sets from XML. The two choices share one
 * pattern: names go through readSize, those that qualify are sorted into a map by the deciding
 * number, and the answer is taken from that map. Nothing is kept between calls, and an empty map
 * gives the default result with found false.
 */
#include "app/ResolutionChoice.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "foundation/XmlValues.h"

namespace {

// Two non-negative decimal numbers joined by "x" at the start of the name, as "%ux%u" reads them.
bool readSize(const std::string& name, uint32_t& width, uint32_t& height) {
    // The first character must be a digit because "%u" alone would also accept leading blanks or a
    // sign. Text after the second number is not looked at, so "1024x768_b" reads as 1024 and 768.
    if (name.empty() || name[0] < '0' || name[0] > '9') return false;
    unsigned a = 0, b = 0;
    if (std::sscanf(name.c_str(), "%ux%u", &a, &b) != 2) return false;
    width = a;
    height = b;
    return true;
}

}  // namespace

AspectChoice chooseAspectFolder(const std::vector<std::string>& names, uint32_t windowWidth, uint32_t windowHeight) {
    AspectChoice choice;
    if (windowHeight == 0) return choice;
    const float s = static_cast<float>(windowWidth) / static_cast<float>(windowHeight);
    // Sorted by deviation, then by ratio. For a window of 1000 x 1000, "3x2" and "1x2" both
    // deviate by 0.5, and the square window takes "3x2", the last inner entry.
    std::map<float, std::map<float, std::string>> candidates;
    for (const std::string& name : names) {
        uint32_t a = 0, b = 0;
        if (!readSize(name, a, b) || a == 0 || b == 0) continue;
        const float r = static_cast<float>(a) / static_cast<float>(b);
        const float d = std::fabs(r / s - 1.0f);
        candidates[d][r] = name;
    }
    if (candidates.empty()) return choice;
    const auto& nearest = candidates.begin()->second;
    choice.folder = s >= 1.0f ? nearest.rbegin()->second : nearest.begin()->second;
    choice.found = true;
    uint32_t w = 0, h = 0;
    if (readSize(choice.folder, w, h) && w != 0 && h != 0) {
        choice.width = w;
        choice.height = h;
    }
    return choice;
}

ResolutionChoice chooseResolutionFolder(const std::vector<std::string>& names, uint32_t designWidth,
                                        uint32_t designHeight, uint32_t windowWidth, uint32_t windowHeight) {
    ResolutionChoice choice;
    struct Candidate {
        uint32_t width, height;
        size_t position;
    };
    std::map<uint32_t, Candidate> byArea;  // a later folder of an equal area is not added
    for (size_t i = 0; i < names.size(); ++i) {
        uint32_t w = 0, h = 0;
        if (!readSize(names[i], w, h)) continue;
        const float rx = static_cast<float>(w) / static_cast<float>(designWidth);
        const float ry = static_cast<float>(h) / static_cast<float>(designHeight);
        // Written as a negated "less than" so that a NaN, as from a design size of 0 x 0, is
        // skipped too.
        if (!(std::fabs(rx - ry) < 0.002f)) continue;
        byArea.emplace(w * h, Candidate{w, h, i});
    }
    if (byArea.empty()) return choice;
    const uint32_t area = windowWidth * windowHeight;
    // The smallest set with at least the window's area. A 1366 x 768 window has 1049088 pixels, so
    // 2048x1536 is taken before 1024x768, which has only 786432.
    auto chosen = byArea.lower_bound(area);
    if (chosen == byArea.end()) chosen = std::prev(byArea.end());
    const Candidate& c = chosen->second;
    choice.found = true;
    choice.folder = names[c.position];
    const float sx = static_cast<float>(c.width) / static_cast<float>(designWidth);
    const float sy = static_cast<float>(c.height) / static_cast<float>(designHeight);
    choice.contentScale = sx > sy ? sy : sx;
    return choice;
}

std::vector<ResolutionInfo> readFallbackList(const std::string& text) {
    std::vector<ResolutionInfo> list;
    TiXmlDocument document;
    if (!parseXmlDocument(&document, text)) return list;
    const TiXmlElement* fallback = document.FirstChildElement("Fallback");
    if (fallback == nullptr) return list;
    for (const TiXmlElement* entry = fallback->FirstChildElement("Resolution"); entry != nullptr;
         entry = entry->NextSiblingElement("Resolution")) {
        list.push_back(ResolutionInfo{getXmlString(entry, "value"), getXmlFloat(entry, "upscale", 1.0f)});
    }
    return list;
}
