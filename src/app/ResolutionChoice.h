#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/ImageManager.h"

// The choice of the aspect folder (the design size nearest the window's shape) and of the image set
// (the set of that shape with at least the window's pixels, else the largest), from folder names
// "<W>x<H>" in listing order.

struct AspectChoice {
    bool found = false;
    std::string folder;
    // From the folder's name; 0 when it does not read as two numbers.
    uint32_t width = 0;
    uint32_t height = 0;
};

struct ResolutionChoice {
    bool found = false;
    std::string folder;
    // The set's size over the design size: the smaller of the two ratios.
    float contentScale = 1.0f;
};

// Among equal deviations from the window's shape a landscape or square window takes the widest
// folder, a portrait window the narrowest; among folders of one ratio the one listed last wins.
AspectChoice chooseAspectFolder(const std::vector<std::string>& names, uint32_t windowWidth, uint32_t windowHeight);

// Sets whose shape differs from the design's by 0.002 or more are never taken; among equal areas
// the one listed first wins.
ResolutionChoice chooseResolutionFolder(const std::vector<std::string>& names, uint32_t designWidth,
                                        uint32_t designHeight, uint32_t windowWidth, uint32_t windowHeight);

// The fallback sets of a "fallback.xml" text in order ("Resolution" elements of the first
// "Fallback": "value", "upscale" defaulting to 1); empty for a missing or unreadable text.
std::vector<ResolutionInfo> readFallbackList(const std::string& text);
